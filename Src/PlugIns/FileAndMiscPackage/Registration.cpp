#include "Core/Actions/ActionService.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyOptions.h"
#include "PlugIns/FileAndMiscPackage/Package.h"
#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

constexpr StringView Files = u"Files & Directories", Iterators = u"Iterators", Stores = u"Registry & Ini",
                     System = u"Windows OS", Misc = u"Misc";

struct TActionRow {
  StringView Category;
  const TClassInfo& (*Class)();
  StringView Icon;
  /// In the order of their tabs.
  std::vector<TPropertyPageClass> Pages;
};

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {Files, FileExistsAction, u"HCHECKFILE"},
      {Files, CreateDirectoryAction, u"HCREATE_DIR"},
      {Files, DeleteDirectoryAction, u"HDELETE_DIR"},
      {Files, MoveDirectoryAction, u"HMOVEDIR"},
      {Files, CleanDirectoryAction, u"HDELETE_DIR"},
      {Files, DeleteFilesAction, u"HDELETE_FILE"},
      {Files, CopyFilesAction, u"HCOPYFILES"},
      {Files, MoveFilesAction, u"HMOVEFILES"},
      {Files, SetFileAttributesAction, u"HSETFILEATTRIB"},
      {Iterators, FileIterator, u"HFILEITERATOR"},
      {Iterators, FolderIterator, u"FOLDERITERATOR"},
      {Stores, ReadIniFileAction, u"HREADINI"},
      {Stores, WriteIniFileAction, u"HWRITEINI"},
      {Stores, EraseIniFileSectionAction, u"HWRITEINI"},
      {Misc, ScriptAction, u"SCRIPTACTION"},
      {Files, TouchFilesAction, u"HTOUCHFILES"},
      {System, RunProgramAction, u"HEXECUTEPROG"},
      {System, RunDosCMDAction, u"HRUNDOS"},
      {Stores, ReadRegValueAction, u"CZREADREG"},
      {Stores, SetRegValueAction, u"CZSETREG"},
      {Stores, DeleteRegValueAction, u"CZDELREG"},
      {Files, RenameDirAction, u"HRENAMEFILE"},
      {Files, XCopyAction, u"HXCOPY"},
      {Files, RobocopyCopyAction, u"ROBOCOPYICON"},
      {Files, RobocopyJobAction, u"ROBOCOPYJOB"},
      {Files, RobocopyMoveAction, u"ROBOCOPYMOVE"},
      {Files, RobocopyMirrorAction, u"ROBOCOPYMIRROR"},
      {Files, FileCRCAction, u"CRC32"},
      {Files, FileMD5Action, u"MD5"},
      {System, ShellExecuteAction, u"HSHELLEXECUTE"},
      {Files, FileCompareAction, u"FILECOMPARE"},
      {System, CloseProcessAction, u"CLOSEPROCESS"},
      {Misc, MutexAction, u"MUTEXACTION"},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  RegisterRegistryConstants();
  OptionsService().RegisterOptions(TCZRobocopyOptions::Class(), u"ROBOCOPYICON");
  const Ref<ICoreActionService> service = ActionService();
  for (TActionRow& row : ActionRows()) {
    service->RegisterAction(row.Category, row.Class(), row.Icon);
    if (row.Category == Iterators) CoreScriptingService().RegisterMethod(row.Class(), u"Reset");
    if (context.GetIsIDE()) service->RegisterPropertyPages(row.Class(), std::move(row.Pages));
  }
}

}  // namespace Norvik::FilePackage
