/*
 * Sends an instance of each action class that the package registered through a project file and
 * compares its stored form before and after. The classes come from the action service's
 * categories, so a newly registered action is covered without a change here. The same loop expects
 * that no property pages are registered in this program.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Support/OwnPath.h"
#include "Support/Pages.h"

namespace Norvik::ExtrasPackage {
namespace {

using Registration = TPackageTest;

std::vector<const TClassInfo*> PackageActions() {
  std::vector<const TClassInfo*> classes;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->Package.ends_with(u"CZExtras.bpl")) classes.push_back(type->ActionClass);
    }
  }
  return classes;
}

TEST_F(Registration, EveryActionSurvivesItsFileAndAConsoleGetsNoPages) {
  // Without this check a package that registered nothing would pass, as the loop would have no
  // turns.
  ASSERT_FALSE(PackageActions().empty());
  for (const TClassInfo* type : PackageActions()) {
    EXPECT_TRUE(ActionService()->GetPropertyPages(*type).empty());
    const Ref<ICZProject> project = ProjectFromOutline(u"log parent");
    // Finds the log action in either project, so the loaded copy is reached by the same path as
    // the one that was written.
    const auto parentIn = [](ICZProject& owner) {
      return owner.GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
    };
    const auto action = type->CreateInstance().As<TCZAction>();
    action->SetParent(parentIn(*project));
    for (const TPropertyInfo* row : type->Properties()) {
      if (!row->IsStorable() || TCZAction::Class().FindProperty(row->Name)) continue;
      // Each text holds its own property's name and a star, so a value that lands in another
      // property shows as a difference.
      if (row->Type.Kind == TTypeKind::Text) row->SetValue(*action, Variant(row->Name + u"*"));
      // Inverting the initial value matters: a Boolean that the file lost would come back as it
      // began and fail the comparison.
      if (row->Type.Kind == TTypeKind::Boolean) row->SetValue(*action, !row->GetValue(*action).AsBoolean());
    }
    const String file = TestPath(u"p.czp8");
    TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
    const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
    EXPECT_EQ(StoredFormOf(*parentIn(*loaded)->GetChildAction(0)), StoredFormOf(*action)) << ToUtf8(type->ClassName());
  }
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
