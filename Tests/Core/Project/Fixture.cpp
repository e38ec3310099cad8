#include "Core/Project/Fixture.h"

#include "Core/Actions/ActionService.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core::ProjectTesting {
namespace {

// The project model knows the actions above it only by these names.

class TRunActionListAction final : public TCZAction {
  CZ_CLASS(TRunActionListAction, TCZAction)
  String FActionListID;
};

void TRunActionListAction::Describe(TClassBuilder<TRunActionListAction>& self) {
  self.StoredAs(u"test.run");
  self.Property(u"ActionListID", &TRunActionListAction::FActionListID);
}

class TExportLogAction final : public TCZAction {
  CZ_CLASS(TExportLogAction, TCZAction)
  String FActionListID;
  String FExportFragment;
};

void TExportLogAction::Describe(TClassBuilder<TExportLogAction>& self) {
  self.StoredAs(u"test.export");
  self.Property(u"ActionListID", &TExportLogAction::FActionListID);
  self.Property(u"ExportFragment", &TExportLogAction::FExportFragment);
}

#define PLAIN_ACTION(Name)              \
  class Name final : public TCZAction { \
    CZ_CLASS(Name, TCZAction)           \
  };                                    \
  void Name::Describe(TClassBuilder<Name>& self) { self.StoredAs(u"test." #Name); }

PLAIN_ACTION(TCZTryAction)
PLAIN_ACTION(TCZExceptAction)
PLAIN_ACTION(TCZStopBuildAction)
PLAIN_ACTION(TCZEndBlockAction)

}  // namespace

void TSampleAction::Describe(TClassBuilder<TSampleAction>& self) {
  self.StoredAs(u"test.sample");
  self.Property(u"Text", &TSampleAction::Text);
  self.Property(u"Secret", &TSampleAction::Secret).Encrypted(Crypto::TPassPhrase::ActionSecret);
  self.Property(u"Code", &TSampleAction::Code).TypeName(ScriptPropertyTypeName);
  self.Property(u"Lines", &TSampleAction::Lines);
  self.Property(u"Flag", &TSampleAction::Flag).Default(true);
  self.Property(u"Ratio", &TSampleAction::Ratio);
  self.Property(u"Kind", &TSampleAction::Kind).Default(TTargetParamType::paString);
}

bool TSampleAction::Validate(ICZActionValidationError& error) {
  if (Text == u"invalid") error.AddError(u"Text", u"is invalid");
  return Text != u"invalid";
}

void TProjectTest::SetUpTestSuite() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterVariableTypes();
    RegisterActionServiceTypes();
    RegisterTargetParamValueTypes();
    RegisterTargetTypes();
    RegisterProjectTypes();
    TSerializationRegistry::RegisterClasses<TSampleAction, TRunActionListAction, TExportLogAction, TCZTryAction,
                                            TCZExceptAction, TCZStopBuildAction, TCZEndBlockAction>();
    TSerializationRegistry::RegisterEnumValueAlias<TTargetParamType>(u"paNumber", u"paInteger");
  });
}

void TProjectTest::TearDown() {
  TSerializationRegistry::SetClassNotFoundProc(nullptr);
  SetFileEncoding(u"UTF-16");
}

Ref<ICZAction> TProjectTest::AddAction(ICZAction& parent, StringView className) {
  auto action = TSerializationRegistry::FindClassByClassName(className)->CreateInstance().As<ICZAction>();
  action->SetParent(&parent);
  return action;
}

Ref<TSampleAction> TProjectTest::AddSample(ICZAction& parent, StringView text) {
  auto action = AddAction(parent, u"TSampleAction").As<TSampleAction>();
  action->Text = text;
  return action;
}

ICZAction& TProjectTest::RootOf(const ICZProject& project) {
  return *project.GetActionLists()->GetStartActionList()->GetRootAction();
}

TSampleAction& TProjectTest::FirstSampleOf(const ICZProject& project) {
  return dynamic_cast<TSampleAction&>(*RootOf(project).ChildActions().at(0));
}

std::vector<String> TProjectTest::TargetNames(const ICZProject& project) {
  std::vector<String> names;
  for (const Ref<ITarget>& target : project.GetActionLists()->ToList()) names.push_back(target->Name);
  return names;
}

bool TProjectTest::Save(ICZProject& project, StringView name) {
  return TProjectWriterFactory::CreateWriter(name)->WriteToFile(project, TestPath(name));
}

Ref<ICZProject> TProjectTest::Load(StringView name) {
  return TProjectReaderFactory::CreateReader(name)->LoadFromFile(TestPath(name));
}

Ref<ICZProject> TProjectTest::Load(StringView name, TBytesView bytes) { return Load(WriteTestFile(name, bytes)); }

void TProjectTest::RaiseForUnknownClasses() {
  TSerializationRegistry::SetClassNotFoundProc([](StringView, bool& raise) { raise = true; });
}

}  // namespace Norvik::Core::ProjectTesting
