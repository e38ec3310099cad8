#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyOptions.h"
#include "PlugIns/FileAndMiscPackage/Pages.h"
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
      {Files, FileExistsAction, u"HCHECKFILE", {CheckFileFrame}},
      {Files, CreateDirectoryAction, u"HCREATE_DIR", {CreateDirectoryFrame}},
      {Files, DeleteDirectoryAction, u"HDELETE_DIR", {DeleteDirFrame}},
      {Files, MoveDirectoryAction, u"HMOVEDIR", {MoveDirectoryFrame}},
      {Files, CleanDirectoryAction, u"HDELETE_DIR", {CleanDirectoryFrame}},
      {Files, DeleteFilesAction, u"HDELETE_FILE", {DeleteFilesFrame}},
      {Files, CopyFilesAction, u"HCOPYFILES", {CopyFrame}},
      {Files, MoveFilesAction, u"HMOVEFILES", {CopyFrame}},
      {Files, SetFileAttributesAction, u"HSETFILEATTRIB", {FileAttributeFrame}},
      {Iterators, FileIterator, u"HFILEITERATOR", {FileIteratorFrame}},
      {Iterators, FolderIterator, u"FOLDERITERATOR", {FolderIteratorFrame}},
      {Stores, ReadIniFileAction, u"HREADINI"},
      {Stores, WriteIniFileAction, u"HWRITEINI"},
      {Stores, EraseIniFileSectionAction, u"HWRITEINI"},
      {Misc, ScriptAction, u"SCRIPTACTION"},
      {Files, TouchFilesAction, u"HTOUCHFILES", {TouchFrame}},
      {System, RunProgramAction, u"HEXECUTEPROG"},
      {System, RunDosCMDAction, u"HRUNDOS"},
      {Stores, ReadRegValueAction, u"CZREADREG"},
      {Stores, SetRegValueAction, u"CZSETREG"},
      {Stores, DeleteRegValueAction, u"CZDELREG"},
      {Files, RenameDirAction, u"HRENAMEFILE", {RenameDirFrame}},
      {Files, XCopyAction, u"HXCOPY"},
      {Files, RobocopyCopyAction, u"ROBOCOPYICON"},
      {Files, RobocopyJobAction, u"ROBOCOPYJOB"},
      {Files, RobocopyMoveAction, u"ROBOCOPYMOVE"},
      {Files, RobocopyMirrorAction, u"ROBOCOPYMIRROR"},
      {Files, FileCRCAction, u"CRC32", {FileCRCFrame}},
      {Files, FileMD5Action, u"MD5", {FileMD5Frame}},
      {System, ShellExecuteAction, u"HSHELLEXECUTE"},
      {Files, FileCompareAction, u"FILECOMPARE", {FileCompareFrame}},
      {System, CloseProcessAction, u"CLOSEPROCESS"},
      {u"File Sets", FileSetCopyMoveAction, u"FILESETCOPY", {FileSetCopyMoveFrame}},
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
  if (!context.GetIsIDE()) return;
  RegisterFileEditors();
  RegisterFolderEditors();
}

}  // namespace Norvik::FilePackage
