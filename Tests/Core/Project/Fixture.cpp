/*
 * Supplies the sample action and the helpers on which the project tests build, save and load
 * projects. The suite's set-up registers the classes once, after which actions are created by
 * class name through the registry. The helpers reach a project's contents through its start action
 * list, and TearDown puts back the process-wide settings that a test may have changed.
 */
#include "Core/Project/Fixture.h"

#include "Core/Init.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Support/OwnPath.h"

namespace Norvik::Core::ProjectTesting {

// Extra is left out here on purpose of the tests: it travels through HasProperty, UpdateProperty
// and WriteProperties as a custom property.
void TSampleAction::Describe(TClassBuilder<TSampleAction>& self) {
  self.StoredAs(u"test.sample");
  CZ_PROPERTY(self, Text);
  CZ_PROPERTY(self, Secret).Encrypted(Crypto::TPassPhrase::ActionSecret);
  CZ_PROPERTY(self, Token).Encrypted(Crypto::TPassPhrase::ActionSecret).AcceptsClearText();
  CZ_PROPERTY(self, Code).TypeName(ScriptPropertyTypeName);
  CZ_PROPERTY(self, Lines);
  // Must agree with the member's initial value, because a property at its default is not written
  // and a reader then keeps the initial value.
  CZ_PROPERTY(self, Flag).Default(true);
  CZ_PROPERTY(self, Ratio);
  CZ_PROPERTY(self, Kind).Default(TTargetParamType::paString);
}

bool TSampleAction::Validate(ICZActionValidationError& error) {
  if (Text == u"invalid") error.AddError(u"Text", u"is invalid");
  return Text != u"invalid";
}

void TProjectTest::SetUpTestSuite() {
  // The set-up runs once for each test suite, while the registry is shared by the whole process,
  // so the flag keeps a second suite from registering again.
  static std::once_flag registered;
  std::call_once(registered, [] {
    InitCore();
    TSerializationRegistry::RegisterClass<TSampleAction>();
    TSerializationRegistry::RegisterEnumValueAlias<TTargetParamType>(u"paNumber", u"paInteger");
  });
}

void TProjectTest::TearDown() {
  // The hook and the encoding are global; left in place, they would change the result of whichever
  // test runs next.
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
  // Throws when the root has no child or its first child is of another class, so a test fails here
  // instead of reading a wrong object.
  return dynamic_cast<TSampleAction&>(*RootOf(project).ChildActions().at(0));
}

std::vector<String> TProjectTest::TargetNames(const ICZProject& project) {
  std::vector<String> names;
  for (const Ref<ITarget>& target : project.GetActionLists()->ToList()) names.push_back(target->Name);
  return names;
}

void TProjectTest::Save(ICZProject& project, StringView name) {
  TProjectWriterFactory::CreateWriter(name)->WriteToFile(project, OwnPath(TestPath(name)));
}

Ref<ICZProject> TProjectTest::Load(StringView name) {
  return TProjectReaderFactory::CreateReader(name)->LoadFromFile(TestPath(name));
}

Ref<ICZProject> TProjectTest::Load(StringView name, TBytesView bytes) { return Load(WriteTestFile(name, bytes)); }

void TProjectTest::RaiseForUnknownClasses() {
  TSerializationRegistry::SetClassNotFoundProc([](StringView, bool& raise) { raise = true; });
}

}  // namespace Norvik::Core::ProjectTesting
