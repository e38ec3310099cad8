#include "Core/Actions/ActionService.h"
#include "Core/BuiltInActions/CoreActions.h"
#include "Core/Classes/PropertyText.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Fixture.h"
#include "Support/OwnPath.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// A value that the property does not have now.
Variant OtherValue(const TPropertyInfo& property, TPersistent& object) {
  const Variant now = property.GetValue(object);
  switch (property.Type.Kind) {
    case TTypeKind::Boolean: return !now.AsBoolean();
    case TTypeKind::Integer:
    case TTypeKind::Int64: return now.AsInt64() + 1;
    case TTypeKind::Enumeration: return static_cast<int>((now.AsInteger() + 1) % property.Type.Enum->Names().size());
    case TTypeKind::Text: return object.ClassName() + u"'s <\"" + property.Name + u"\">";
    case TTypeKind::Strings: return u"one\r\ntwo = 2\r\n";
    default: return now;
  }
}

std::vector<String> StoredValues(ICZProject& project) {
  std::vector<String> values;
  for (const Ref<ICZAction>& action : project.GetActionLists()->GetStartActionList()->GetRootAction()->ChildActions()) {
    for (const TPropertyInfo* property : action->ClassType().PropertiesByName()) {
      if (!property->IsStored(*action)) continue;
      values.push_back(action->ClassName() + u"." + property->Name + u"=" + GetPropAsString(*action, *property));
    }
  }
  return values;
}

TEST(CoreActions, AreRegisteredOnce) {
  ProjectFromOutline({});
  RegisterCoreActions();
  size_t count = 0;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) count += category.Actions.size();
  EXPECT_EQ(count, 61u);
  EXPECT_EQ(ActionService()->GetCategories().size(), 8u);
  EXPECT_EQ(ActionService()->GetActionClass(u"Set Metrics"), nullptr);
}

TEST(CoreActions, EveryTypeSurvivesEveryFormat) {
  const Ref<ICZProject> project = ProjectFromOutline({});
  const Ref<ICZAction> root = project->GetActionLists()->GetStartActionList()->GetRootAction();
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      const Ref<ISerializable> action = TSerializationRegistry::CreateObject(*type->ActionClass, root, {});
      action->SetRootObject(project);
      action->RequireObjectID();
      for (const TPropertyInfo* property : action->ClassType().PropertiesByName()) {
        const bool isOwn = !TCZAction::Class().FindProperty(property->Name);
        if (isOwn && property->IsStored(*action)) property->SetValue(*action, OtherValue(*property, *action));
      }
      root->AddChildObject(action);
      action->Loaded();
    }
  }
  for (const StringView name : {u"all.czp8", u"all.czx8", u"all.czz8"}) {
    const String path = TestPath(name);
    TProjectWriterFactory::CreateWriter(path)->WriteToFile(*project, OwnPath(path));
    const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(path)->LoadFromFile(path);
    EXPECT_THAT(StoredValues(*loaded), testing::ContainerEq(StoredValues(*project))) << ToUtf8(name);
  }
}

TEST(CoreActions, KnowTheirOlderNames) {
  ProjectFromOutline({});
  EXPECT_EQ(TSerializationRegistry::FindClass(u"action.actionlist.run").ClassType,
            ActionService()->GetActionClass(u"Run Target"));
  EXPECT_EQ(TSerializationRegistry::GetClassAlias(u"TListIteratorAction"), u"TStackQueueIteratorAction");
}

TEST(CoreActions, TheExampleOfSetsRuns) {
  Shell("cp '" + ToUtf8(SourcePath(u"Examples/Sets.czp8")) + "' .");
  EXPECT_THAT(Czcmd("Sets.czp8").Output, HasSubstr("Stamp " + ToUtf8(TestPath(u"Sets.czp8")) + " with 2.0.0.1\n"));
}

}  // namespace
}  // namespace Norvik::Core
