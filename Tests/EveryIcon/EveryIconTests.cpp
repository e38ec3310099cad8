// Guards the icons of every plug-in: each name that a registration gives must have a drawing in the registering
// library's Icons folder.

#include "Core/Actions/ActionService.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SystemInfo.h"
#include "Support/Pages.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// Packages whose drawings are still to come. Each leaves the list with its drawings.
const std::set<String> PackagesToDraw = {};

TEST(EveryIcon, EveryRegisteredNameHasADrawing) {
  Os::SetIsIDE();
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(BinaryPath(u"."), u"*.bpl")) LoadPlugInWithPages(plugIn.Name);
  std::set<std::string> missing;
  std::set<String> undrawn;
  int drawn = 0;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->IconName.empty()) continue;
      const String package = Os::ExtractFileName(type->Package);
      if (type->ImageIndex >= 0) {
        ++drawn;
      } else if (PackagesToDraw.contains(package)) {
        undrawn.insert(package);
      } else {
        missing.insert(ToUtf8(package + u" " + type->IconName));
      }
    }
  }
  EXPECT_THAT(missing, testing::IsEmpty()) << "These names have no Icons/NAME.svg in the library that registers them";
  for (const String& package : PackagesToDraw) {
    EXPECT_TRUE(undrawn.contains(package)) << ToUtf8(package) << " has all its drawings: take it out of PackagesToDraw";
  }
  EXPECT_GT(drawn, 100);
}

}  // namespace
}  // namespace Norvik::Core
