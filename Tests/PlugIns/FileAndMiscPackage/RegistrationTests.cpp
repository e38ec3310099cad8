/*
 * Checks how the package's actions are registered: each one is filled with telling values, written
 * into a project file, read back and compared in its stored form, and a console host has to find
 * no pages or icons for them. PackageActions picks the actions out by the package path that the
 * action service reports, and both tests loop over its list.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Support/OwnPath.h"
#include "Support/Pages.h"

namespace Norvik::FilePackage {
namespace {

using Registration = TPackageTest;

std::vector<const TClassInfo*> PackageActions() {
  std::vector<const TClassInfo*> classes;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->Package.ends_with(u"CZFile.bpl")) classes.push_back(type->ActionClass);
    }
  }
  return classes;
}

/// Every text gets a wildcard, and then every flag the same value.
void SetProperties(TCZAction& action, bool flags) {
  for (const TTypeKind kind : {TTypeKind::Text, TTypeKind::Boolean}) {
    for (const TPropertyInfo* row : action.ClassType().Properties()) {
      // What TCZAction itself declares is passed over too, so only the properties that are added
      // beyond it are filled.
      if (!row->IsWritable || row->Name == u"VariableNotCompulsory" || row->Type.Kind != kind ||
          TCZAction::Class().FindProperty(row->Name))
        continue;
      // This iterator sets variables of its own, and does not store the usual one.
      if (row->Name == u"CZVariable" && action.ClassName() == u"TIniFileIterator") continue;
      // The text is the property's own name and a star, FileSpec becoming "FileSpec*", so two
      // values that change places in the file show up in the comparison.
      row->SetValue(action, kind == TTypeKind::Text ? Variant(row->Name + u"*") : Variant(flags));
    }
  }
}

TEST_F(Registration, EveryActionSurvivesItsFile) {
  // Without this check an empty list would let the loops below pass with nothing tested.
  ASSERT_FALSE(PackageActions().empty());
  for (const TClassInfo* type : PackageActions()) {
    // Whatever default a flag has, one of the two rounds gives it the other value.
    for (const bool flags : {false, true}) {
      const Ref<ICZProject> project = ProjectFromOutline(u"log parent");
      const auto parentIn = [](ICZProject& owner) {
        return owner.GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
      };
      const auto action = type->CreateInstance().As<TCZAction>();
      action->SetParent(parentIn(*project));
      SetProperties(*action, flags);

      const String file = TestPath(u"p.czp8");
      TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
      const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
      EXPECT_EQ(StoredFormOf(*parentIn(*loaded)->GetChildAction(0)), StoredFormOf(*action))
          << ToUtf8(type->ClassName());
    }
  }
}

TEST_F(Registration, AConsoleHostGetsNoPagesEditorsOrIconsButTheDescription) {
  for (const TClassInfo* type : PackageActions()) {
    EXPECT_TRUE(ActionService()->GetPropertyPages(*type).empty());
    EXPECT_EQ(ActionService()->GetImageIndex(*type), -1);
  }
  const TPackageList& known = CorePackageLoaderService()->GetKnownPackages();
  const auto entry =
      std::ranges::find_if(known, [](const TPackageEntry& each) { return each.Path.ends_with(u"/CZFile.bpl"); });
  ASSERT_NE(entry, known.end());
  EXPECT_EQ(entry->Description, u"Corzelle 7 File and Misc Package");
  EXPECT_FALSE(CreatePropertyEditor(*ActionService()->GetActionClass(u"Copy File(s)")->CreateInstance(), u"FileSpec"));
}

}  // namespace
}  // namespace Norvik::FilePackage
