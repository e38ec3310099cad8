#include "Core/Actions/ActionService.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

constexpr StringView Files = u"Files & Directories", Iterators = u"Iterators";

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
      {Files, TouchFilesAction, u"HTOUCHFILES"},
      {Files, RenameDirAction, u"HRENAMEFILE"},
      {Files, FileCRCAction, u"CRC32"},
      {Files, FileMD5Action, u"MD5"},
      {Files, FileCompareAction, u"FILECOMPARE"},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  const Ref<ICoreActionService> service = ActionService();
  for (TActionRow& row : ActionRows()) {
    service->RegisterAction(row.Category, row.Class(), row.Icon);
    if (row.Category == Iterators) CoreScriptingService().RegisterMethod(row.Class(), u"Reset");
    if (context.GetIsIDE()) service->RegisterPropertyPages(row.Class(), std::move(row.Pages));
  }
}

}  // namespace Norvik::FilePackage
