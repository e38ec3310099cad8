#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyOptions.h"
#include "PlugIns/FileAndMiscPackage/Iterators/ListSeparator.h"
#include "PlugIns/FileAndMiscPackage/Pages.h"
#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

constexpr StringView Files = u"Files & Directories", Iterators = u"Iterators", Stores = u"Registry & Ini",
                     System = u"Windows OS", Misc = u"Misc", Variables = u"Variables";

constexpr TIconResource Icons[] = {
#include "Icons.inc"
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
      {Stores, ReadIniFileAction, u"HREADINI", {ReadIniFrame}},
      {Stores, WriteIniFileAction, u"HWRITEINI", {WriteIniFrame}},
      {Stores, EraseIniFileSectionAction, u"HWRITEINI", {WriteIniFrame}},
      {Misc, ScriptAction, u"SCRIPTACTION"},
      {Files, TouchFilesAction, u"HTOUCHFILES", {TouchFrame}},
      {System, RunProgramAction, u"HEXECUTEPROG", {RunProgramFrame}},
      {System, RunDosCMDAction, u"HRUNDOS", {RunDosCmdFrame, RunDOSReadme}},
      {Files, ConcatAction, u"HCONCAT", {ConcatFilesFrame}},
      {u"Disk Management", DiskInfoAction, u"HDISKSPACE", {DiskFreeSpaceFrame}},
      {Misc, DateTimeAction, u"HDATETIME", {GetDateTimeFrame}},
      {Misc, DateDiffAction, u"HDATETIME", {DateDiffActionFrame}},
      {Stores, ReadRegValueAction, u"CZREADREG", {ReadRegistryFrame}},
      {Stores, SetRegValueAction, u"CZSETREG", {SetRegistryFrame}},
      {Stores, DeleteRegValueAction, u"CZDELREG", {DeleteRegistryFrame}},
      {Files, RenameDirAction, u"HRENAMEFILE", {RenameDirFrame}},
      {Files, CreateTextFileAction, u"HCREATEFILE", {CreateFileFrame}},
      {Files, WriteToTextFileAction, u"WRITETOTEXTFILE", {WriteToTextFileFrame}},
      {Files, GetFileSizeAction, u"FILESIZE", {GetFileSizeFrame}},
      {System, IfCOMClassRegistered, u"HIFCOMREG", {IfCOMClassRegFrame}},
      {Files, XCopyAction, u"HXCOPY", {XCopyMainFrame, XCopyOptionsFrame, XCopyAttribFrame, XCopyExcludeFilesFrame}},
      {Files,
       RobocopyCopyAction,
       u"ROBOCOPYICON",
       {RobocopyMainFrame, RobocopyCopyOptionsFrame, RobocopyIncludeFrame, RobocopyExcludeFrame,
        RobocopyIncludeFilesFrame, RobocopyExcludeFilesFrame, RobocopyExcludeDirFrame, RobocopyLogOptionsFrame}},
      {Files, RobocopyJobAction, u"ROBOCOPYJOB", {RobocopyMainFrame, RobocopyJobsFrame, RobocopyLogOptionsFrame}},
      {Files,
       RobocopyMoveAction,
       u"ROBOCOPYMOVE",
       {RobocopyMainFrame, RobocopyMoveOptionsFrame, RobocopyIncludeFrame, RobocopyExcludeFrame,
        RobocopyIncludeFilesFrame, RobocopyExcludeFilesFrame, RobocopyExcludeDirFrame, RobocopyLogOptionsFrame}},
      {Files,
       RobocopyMirrorAction,
       u"ROBOCOPYMIRROR",
       {RobocopyMainFrame, RobocopyIncludeFrame, RobocopyExcludeFrame, RobocopyIncludeFilesFrame,
        RobocopyExcludeFilesFrame, RobocopyExcludeDirFrame, RobocopyMirrorOptionsFrame, RobocopyLogOptionsFrame}},
      {Files, ReadTextFileAction, u"READTEXTFILE", {ReadFileFrame}},
      {Iterators, ReadTextFileIterator, u"READTEXTFILEITERATOR", {ReadTextFileIteratorFrame}},
      {Iterators, IniFileIterator, u"INIFILEITERATOR", {IniFileIteratorFrame}},
      {Files, ExtractFileVerInfoAction, u"EXTRACTFILEINFO", {ExtractFileVersionInfoFrame}},
      {Iterators, ListIterator, u"LISTITERATOR", {ListIteratorFrame, ListIteratorSeparatorFrame}},
      {Files, FileCRCAction, u"CRC32", {FileCRCFrame}},
      {Files, FileMD5Action, u"MD5", {FileMD5Frame}},
      {System, ShellExecuteAction, u"HSHELLEXECUTE", {ShellExecuteFrame}},
      {Files, TextReplaceAction, u"TEXTREPLACE", {TextReplaceFrame}},
      {Variables, VariablesSaveAction, u"SAVEVARTOINI", {VariablesSaveLoadForm, VariablesSaveOptionsFrame}},
      {Variables, VariablesLoadAction, u"LOADVARFROMINI", {VariablesSaveLoadForm, VariablesLoadOptionsFrame}},
      {Misc, TextFindAction, u"TEXTFIND", {TextFindFrame, TextFindReplaceFrame, TextFindBehaviourFrame}},
      {Files, FileCompareAction, u"FILECOMPARE", {FileCompareFrame}},
      {Variables, LogVariablesAction, u"LOGVARIABLEVALS", {LogVarFrame}},
      {System, CloseProcessAction, u"CLOSEPROCESS", {CloseProcessFrame}},
      {u"File Sets", FileSetCopyMoveAction, u"FILESETCOPY", {FileSetCopyMoveFrame}},
      {Variables, ReplaceVariablesAction, u"REPLACEVARS", {ReplaceVariablesFrame}},
      {Misc, RandomNumberAction, u"FILESIZE", {RandomFrame}},
      {Misc, SortAction, u"HSORT", {SortFrame}},
      {Misc, TextGetLineAction, u"HSORT", {TextGetLineFrame}},
      {Misc, ImagesAction, u"IMAGEACTION", {ImagesFilesFrame, ImagesOutputFrame, ImagesRotateFrame, ImagesResizeFrame}},
      {Misc,
       JPEGLosslessTransformAction,
       u"IMAGEACTION",
       {JPEGLosslessTransformFilesFrame, JPEGLosslessTransformFrame}},
      {Misc, MutexAction, u"MUTEXACTION", {MutexActionFrame}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" const char16_t DESCRIPTION[] = u"Corzelle 7 File and Misc Package";

extern "C" void CZRegister(IPackageLoadContext& context) {
  RegisterRegistryConstants();
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TCZListSeparator>());
  OptionsService().RegisterOptions(TCZRobocopyOptions::Class(), u"ROBOCOPYICON");
  ActionService()->SetPackageIcons(Icons);
  const std::vector<TActionRow> rows = ActionRows();
  ActionService()->RegisterActions(rows, context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  for (const TActionRow& row : rows) {
    if (row.Category == Iterators) CoreScriptingService().RegisterMethod(row.Class(), u"Reset");
  }
  if (!context.GetIsIDE()) return;
  RegisterFileEditors();
  RegisterFolderEditors();
  RegisterIniEditors();
  RegisterProgramEditors();
  RegisterRegistryEditors();
  OptionsService().RegisterOptionPages(TCZRobocopyOptions::Class(), {RobocopyOptionsFrame});
}

}  // namespace Norvik::FilePackage
