/*
 * Checks that the Subversion actions are registered in a fixed order, and that actions and options
 * keep their property values when saved and loaded. PackageActions picks the classes out of the
 * action service, SetProperties fills an instance, and the stored forms are compared after a trip
 * through each of two project files. The options go through the product's ini file instead, and
 * the options service has to be shut down between saving and reading.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/OwnPath.h"
#include "Support/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using Registration = TSubversionTest;

// The classes come category by category, in the order the service lists them, which the exact list
// of names in the first test depends on.
std::vector<const TClassInfo*> PackageActions() {
  std::vector<const TClassInfo*> classes;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->Package.ends_with(u"CZSubversion.bpl")) classes.push_back(type->ActionClass);
    }
  }
  return classes;
}

/// Every text gets a value of its own, and every flag the same value.
void SetProperties(TCZAction& action, bool flags) {
  for (const TPropertyInfo* row : action.ClassType().Properties()) {
    // Properties that TCZAction itself has are left alone, so only those that the Subversion
    // classes add get a value. Kinds other than text and Boolean keep their defaults.
    if (!row->IsWritable || TCZAction::Class().FindProperty(row->Name)) continue;
    if (row->Type.Kind == TTypeKind::Text) row->SetValue(action, Variant(row->Name + u" *"));
    if (row->Type.Kind == TTypeKind::Boolean) row->SetValue(action, Variant(flags));
  }
}

TEST_F(Registration, TheActionsComeInTheirOrderAndSurviveTheirFileWithoutAPasswordInClear) {
  std::vector<String> names;
  for (const TClassInfo* type : PackageActions()) names.push_back(String(type->ClassName()));
  EXPECT_THAT(
      names, ElementsAre(u"TCZSubversionAdd", u"TCZSubversionDelete", u"TCZSubversionCheckout", u"TCZSubversionCleanup",
                         u"TCZSubversionCommit", u"TCZSubversionCopy", u"TCZSubversionExport", u"TCZSubversionImport",
                         u"TCZSubversionInfo", u"TCZSubversionMkDir", u"TCZSubversionRevert", u"TCZSubversionStatus",
                         u"TCZSubversionSwitch", u"TCZSubversionUpdate", u"TCZSubversionGeneric",
                         u"TCZSubversionPinExternal"));
  EXPECT_TRUE(OptionsService().GetOptionInfoFor(*Options()).value().Pages.empty());
  for (const TClassInfo* type : PackageActions()) {
    EXPECT_TRUE(ActionService()->GetPropertyPages(*type).empty());
    // Whatever default a Boolean has, one of the two passes gives it the other value.
    for (const bool flags : {false, true}) {
      const Ref<ICZProject> project = ProjectFromOutline(u"log parent");
      // Takes the project as a parameter so that the same path finds the parent in the project
      // that was built and in the one that was loaded.
      const auto parentIn = [](ICZProject& owner) {
        return owner.GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
      };
      const auto action = type->CreateInstance().As<TCZAction>();
      action->SetParent(parentIn(*project));
      SetProperties(*action, flags);

      // The factories see nothing but the path, and the two names differ only in their extension.
      for (const StringView file : {u"p.czp8", u"p.czx8"}) {
        TProjectWriterFactory::CreateWriter(TestPath(file))->WriteToFile(*project, OwnPath(TestPath(file)));
        const Ref<ICZProject> loaded =
            TProjectReaderFactory::CreateReader(TestPath(file))->LoadFromFile(TestPath(file));
        EXPECT_EQ(StoredFormOf(*parentIn(*loaded)->GetChildAction(0)), StoredFormOf(*action))
            << ToUtf8(type->ClassName());
        EXPECT_THAT(ReadTestFile(file), Not(testing::HasSubstr("Cookie *")));
      }
    }
  }
}

TEST_F(Registration, PinExternalsReadsAPasswordThatAnOlderProjectHoldsInClear) {
  // The password stands in this file as plain text, and the reader has to hand it over unchanged.
  WriteTestFile(
      u"old.czp8",
      "project\nbegin\n  targets\n  begin\n    target\n    begin\n      name = Default\n      rootaction\n"
      "      begin\n        action.svn.pinexternal\n        begin\n          password = hunter22\n        end\n"
      "      end\n    end\n  end\nend\n");
  const Ref<ICZProject> project =
      TProjectReaderFactory::CreateReader(TestPath(u"old.czp8"))->LoadFromFile(TestPath(u"old.czp8"));
  const Ref<ICZAction> action = project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  EXPECT_EQ(action->ClassType().GetProperty(u"Password").GetValue(*action).AsString(), u"hunter22");
}

TEST_F(Registration, TheOptionsSurviveTheirFileWithoutThePasswordInClear) {
  const Ref<ICZOptionsObject> options = Options();
  // The keys are views, so the property names behind them must outlive the shutdown of the service
  // below.
  std::map<StringView, Variant> values;
  for (const TPropertyInfo* row : options->ClassType().Properties()) {
    // A property that is neither text nor Boolean gets 3, so a new one of another kind must accept
    // that number.
    const Variant value = row->Type.Kind == TTypeKind::Text      ? Variant(row->Name + u" x")
                          : row->Type.Kind == TTypeKind::Boolean ? Variant(true)
                                                                 : Variant(3);
    row->SetValue(*options, value);
    // Keeps what the getter returns, not what was set, so a setter that adjusts its value does not
    // fail the comparison.
    values[row->Name] = row->GetValue(*options);
  }
  EXPECT_TRUE(options->IsModified());
  OptionsList()->SaveOptions();
  EXPECT_THAT(ReadTestFile(Os::GetProductIniFileName()), Not(testing::HasSubstr("DefaultPassword x")));
  // Without this, Options() could hand back the object still in memory, and the loop would compare
  // it with itself.
  ShutDownOptionsService();
  const Ref<ICZOptionsObject> reloaded = Options();
  for (const TPropertyInfo* row : reloaded->ClassType().Properties()) {
    EXPECT_EQ(row->GetValue(*reloaded).AsString(), values[row->Name].AsString()) << ToUtf8(row->Name);
  }
}

}  // namespace
}  // namespace Norvik::SubversionPackage
