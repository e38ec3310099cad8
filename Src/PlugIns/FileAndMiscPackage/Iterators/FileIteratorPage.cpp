/*
 * Lays out the settings page of the file iterator. The choice between file specification and
 * FileSet enables the options that apply to it, and the rules at the end keep the recursion and
 * path boxes in agreement.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void FileIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"File source");
  const TFileSource source(page, u"Iterate file spec (ie c:\\MyDir\\*.exe)", u"Iterate FileSet");
  Ui::TCheck& recurse = page.Check(u"Recurse", u"Recurse");
  page.EnabledWhen(recurse, source.IsFileSpec);
  page.EnabledWhen(page.Check(u"Include hidden and system files", u"FindAnyFile"), source.IsFileSpec);
  page.Check(u"Strict extension match", u"StrictExtensionMatch");
  page.Choice({}, u"IncludedAttributes", {u"Files only", u"Directories only", u"Files & directories"});
  page.EnabledWhen(page.Check(u"Refresh FileSet contents before first iteration", u"FileSetRefreshBefore"),
                   source.IsFileSet);
  page.EnabledWhen(page.Check(u"Refresh FileSet contents after each iteration", u"FileSetRefreshAfterEach"),
                   source.IsFileSet);

  page.Section(u"Iterator variable to set");
  page.Variable({}, u"CZVariable");
  Ui::TCheck& path = page.Check(u"Include path when setting variable", u"IncludeFilePath");
  Ui::TCheck& relativePath = page.Check(u"Include relative path when setting variable", u"IncludeRelativePath");
  page.EnabledWhen(relativePath, source.IsFileSet);
  page.Note(u"Only available on FileSets. Uses base folder of FileSet to determine relative path.");

  // These rules mirror the setters of the iterator: recursion needs the full path, and the full
  // and relative paths exclude each other. Both path boxes may be off, which gives bare names.
  Implies(recurse, true, path, true);
  Implies(path, false, recurse, false);
  Implies(path, true, relativePath, false);
  Implies(relativePath, true, path, false);
}

}  // namespace Norvik::FilePackage
