/*
 * Checks the package as the core sees it once loaded: the actions it registers, how they come back
 * from a project file, its entry among the known packages and the effect of property order while
 * an outline loads. The helpers feed the round trip: the action classes are collected from the
 * action service, one instance of each is filled by property type, and that instance is hung below
 * a parent step, written, read back and compared in stored form.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Support/OwnPath.h"
#include "Support/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Registration = TPackageTest;

// An action belongs to the package if its module path ends with the library's name, so the folder
// in front does not matter. Nothing removes duplicates: a class listed under two categories would
// be returned twice.
std::vector<const TClassInfo*> PackageActions() {
  std::vector<const TClassInfo*> classes;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->Package.ends_with(u"CZDotNetFrameWork.bpl")) classes.push_back(type->ActionClass);
    }
  }
  return classes;
}

/// Every text gets a value of its own, every enumeration its second value, and then every flag the same value.
void SetProperties(TCZAction& action, bool flags) {
  // The kind is the outer loop, so a flag is written only once all texts and enumerations hold
  // their values. With the loops swapped, the order of declaration would decide.
  for (const TTypeKind kind : {TTypeKind::Text, TTypeKind::Enumeration, TTypeKind::Boolean}) {
    for (const TPropertyInfo* row : action.ClassType().Properties()) {
      // Properties that the base action class already has keep their defaults; only those a
      // derived class adds are changed.
      if (!row->IsWritable || row->Type.Kind != kind || TCZAction::Class().FindProperty(row->Name)) continue;
      // A text named OutputFile becomes "OutputFile*", so two texts that change places in the file
      // show up as a difference.
      row->SetValue(action, kind == TTypeKind::Text          ? Variant(row->Name + u"*")
                            : kind == TTypeKind::Enumeration ? Variant(1)
                                                             : Variant(flags));
    }
  }
}

Ref<ICZAction> FirstAction(ICZProject& project) {
  return project.GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
}

TEST_F(Registration, EveryActionSurvivesItsFile) {
  // With no classes the loop below would pass without having checked anything.
  ASSERT_FALSE(PackageActions().empty());
  for (const TClassInfo* type : PackageActions()) {
    EXPECT_TRUE(ActionService()->GetPropertyPages(*type).empty()) << ToUtf8(type->ClassName());
    // A flag that is stored wrongly may still match its default, so both values are tried.
    for (const bool flags : {false, true}) {
      // The log step is there only as a parent: the action under test becomes its child 0, and is
      // found at the same place after loading.
      const Ref<ICZProject> project = ProjectFromOutline(u"log first");
      const auto action = type->CreateInstance().As<TCZAction>();
      action->SetParent(FirstAction(*project));
      SetProperties(*action, flags);

      const String file = TestPath(u"p.czp8");
      TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
      const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
      EXPECT_EQ(StoredFormOf(*FirstAction(*loaded)->GetChildAction(0)), StoredFormOf(*action))
          << ToUtf8(type->ClassName());
    }
  }
}

TEST_F(Registration, TheLibraryDescribesItself) {
  const TPackageList& known = CorePackageLoaderService()->GetKnownPackages();
  const auto entry = std::ranges::find_if(
      known, [](const TPackageEntry& each) { return each.Path.ends_with(u"/CZDotNetFrameWork.bpl"); });
  // Stops here when nothing was found, as the next check reads through the iterator.
  ASSERT_NE(entry, known.end());
  EXPECT_EQ(entry->Description, u"Corzelle 7 .Net Framework Package");
  // A console host edits no property in a grid.
  EXPECT_FALSE(CreatePropertyEditor(
      *ActionService()->GetActionClass(u"Microsoft C# Project Compiler")->CreateInstance(), u"ProjectFile"));
}

TEST_F(Registration, TheVersionLoadsInEitherOrder) {
  // The same two settings, swapped: the version must hold even when it is read before the flag
  // that makes it count.
  for (const StringView outline : {u"msbuild.run OverrideSDKDefault=true SDKVersion=v3.5",
                                   u"msbuild.run SDKVersion=v3.5 OverrideSDKDefault=true"}) {
    const Ref<ICZProject> project = ProjectFromOutline(outline);
    TCZAction& action = dynamic_cast<TCZAction&>(*FirstAction(*project));
    EXPECT_EQ(action.ClassType().FindProperty(u"SDKVersion")->GetValue(action).AsString(), u"v3.5");
    // A project from before there was a choice of builder takes the framework's.
    EXPECT_EQ(action.ClassType().FindProperty(u"MSBuildVersion")->GetValue(action).AsInteger(), 2);  // v35
  }
  // Off, the default holds, whatever the file says.
  const Ref<ICZProject> project = ProjectFromOutline(u"msbuild.run SDKVersion=v3.5 OverrideSDKDefault=false");
  TCZAction& action = dynamic_cast<TCZAction&>(*FirstAction(*project));
  // The outline gives v3.5 first and then switches the override off, and the property answers
  // v4.0.
  EXPECT_EQ(action.ClassType().FindProperty(u"SDKVersion")->GetValue(action).AsString(), u"v4.0");
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
