#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"
#include "PlugIns/FileAndMiscPackage/Files/FileExistsAction.h"

namespace Norvik::FilePackage {

void CheckFileFrame(TPageBuilder& page) {
  using enum TFileExistsMode;
  page.Name(u"Details");
  Ui::TCheck& isFileSpec = page.Radio(u"UseFileSpec", {u"File spec or folder name", true});
  Ui::TEdit& path = page.File({}, u"FileOrDirectory");
  path.Hint = u"Filespec or Directory";
  page.AddFolderButton(path);
  page.EnabledWhen(path, isFileSpec);
  Ui::TCheck& isFileSet = page.Radio(u"UseFileSpec", {u"FileSet", false});
  page.EnabledWhen(page.FileSet({}, u"FileSet"), isFileSet);

  page.Radios(u"Fail action if", u"ExistsMode",
              {{u"File or folder is missing", feFailIfMissing},
               {u"File or folder exists", feFailIfExists},
               {u"Do not fail", feIgnore}});
  page.Section(u"Set variable");
  page.Variable({}, u"Variable");
  page.Note(u"The variable will be set to true if the file/folder is found, false otherwise");
}

}  // namespace Norvik::FilePackage
