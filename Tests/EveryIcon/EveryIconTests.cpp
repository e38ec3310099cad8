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

TEST(EveryIcon, EveryRegisteredNameHasADrawing) {
  Os::SetIsIDE();
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(BinaryPath(u"."), u"*.bpl")) LoadPlugInWithPages(plugIn.Name);
  std::set<std::string> missing;
  int drawn = 0;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->IconName.empty()) continue;
      type->ImageIndex < 0 ? void(missing.insert(ToUtf8(Os::ExtractFileName(type->Package) + u" " + type->IconName)))
                           : void(++drawn);
    }
  }
  EXPECT_THAT(missing, testing::IsEmpty()) << "These names have no Icons/NAME.svg in the library that registers them";
  EXPECT_GT(drawn, 100);
}

}  // namespace
}  // namespace Norvik::Core
