/*
 * Builds the pages on which an xcopy action is set up. Controls are tied to the action's
 * properties by name, and linked boxes keep out combinations of switches that do not belong
 * together. Two helpers add behaviour: one puts a folder button beside a path field, the other
 * checks entries of the exclude list for wildcards.
 */
#include "Core/Pages/DesignUtils.h"
#include "Forms/FilesAndDirListFrame.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

/// The chosen folder gets a separator, and then `mask`.
void AddFolderButton(TPageBuilder& page, Ui::TEdit& edit, StringView mask) {
  // The lambda outlives this call, so the page and the field must live as long as the button. The
  // mask is a view, so its text must last too; the callers pass literals or nothing.
  edit.AddButton(u"Folder...", u"Browse for Folder", [&page, &edit, mask] {
    // Choosing C:\Data with the mask *.* enters C:\Data\*.*, and an empty mask leaves C:\Data\.
    // Cancelling leaves the field as it was.
    if (String folder; TUIFunctions::BrowseForDirectory(page.Expander(), edit.GetText(), folder, u"Select Directory"))
      edit.Type(Os::IncludeTrailingPathDelimiter(folder) + mask);
  });
}

// Returns whether the entry may be used. Yes changes it first, No keeps it as typed, and Cancel
// rejects it.
bool OfferToDropWildcards(String& entry) {
  using enum Ui::TModalResult;
  if (!Contains(entry, u"*")) return true;
  // Only the file name is stripped: C:\Logs\*.tmp becomes C:\Logs\.tmp, which xcopy then matches
  // as a substring.
  const String name = Os::ExtractFileName(entry), stripped = ReplaceAll(name, u"*", {});
  const Ui::TModalResult answer =
      Ui::ShowMessage({.Text = Format(u"Filename %s contains wildcard character *. \r\n\r\n"
                                      u"XCopy does not support wildcards, only substring matching. \r\n\r\n"
                                      u"Change %s to %s?",
                                      name, name, stripped),
                       .Title = u"Invalid Wildcard",
                       .Kind = Ui::TMessageKind::Confirmation,
                       .Buttons = {Yes, No, Cancel}});
  if (answer == Yes) entry = Os::ExtractFilePath(entry) + stripped;
  return answer == Yes || answer == No;
}

}  // namespace

void XCopyMainFrame(TPageBuilder& page) {
  page.Name(u"Main");
  page.Section(u"File locations");
  AddFolderButton(
      page, page.File(u"Source (file, directory, or directory with filespec)", u"Source", {.Filter = u"All Files|*.*"}),
      u"*.*");
  AddFolderButton(page, page.Text(u"Destination directory", u"Destination"), {});
  page.Note(u"(existing destination files will be overwritten)");
  page.Section(u"Logging options");
  page.Radios({}, u"XCopyLogMode", {u"Normal", u"Quiet", u"Verbose"});
  page.Section(u"Modes");
  // The captions follow the order of TCZXCopyMode, as those above follow TCZXCopyLogMode.
  page.Radios(
      {}, u"XCopyMode",
      {u"Normal file/directory copy mode", u"Recursive file/directory copy mode",
       u"Test mode (displays files that would be copied)", u"Create directory structure (does not copy files)"});
}

void XCopyOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Copy options");
  page.Check(u"Only copy files which already exist in destination", u"OnlyFilesThatAlreadyExist");
  page.Check(u"Copy using short names", u"CopyUsingShortNames");
  page.Check(u"Copy networked files in restartable mode", u"CopyNetworkedFiles");
  Ui::TCheck& newer = page.Check(u"Only copy newer files", u"CopyNewerFiles");
  page.Row([&] {
    Ui::TCheck& changedAfter = page.Check(u"Copy files changed after:", u"CopyFilesChnagedAfter");
    page.Date({}, u"ChangedAfterDate");
    // Ticking either box unticks the other, because the action would otherwise add both /D and /D:
    // with a date. Both may be off.
    Implies(newer, true, changedAfter, false);
    Implies(changedAfter, true, newer, false);
  });
  page.Check(u"Verify files after copying", u"Verify");
  page.Check(u"Continue copying if error occurs", u"IgnoreErrors");
  page.Check(u"Copy empty directories (recursive copies only)", u"CopyEmptyDirectories");
}

void XCopyAttribFrame(TPageBuilder& page) {
  page.Name(u"Attributes && Security");
  page.Section(u"Attributes");
  Ui::TCheck& archive = page.Check(u"Only copy files with the archive bit set", u"OnlyArchiveFiles");
  // The action looks at this flag only together with OnlyArchiveFiles, so the box is disabled
  // without it.
  page.EnabledWhen(page.Check(u"and turn off archive bit of files copied", u"TurnOffArchiveBit"), archive);
  page.Check(u"Copy hidden and system files also", u"CopyHiddenAndSys");
  page.Check(u"Overwrite readOnly files", u"OverwriteReadOnly");
  page.Check(u"Copy attributes (normally read-only attributes will be reset)", u"CopyAttributes");
  page.Section(u"Security options");
  Ui::TCheck& ownership = page.Check(u"Copy file ownership and ACL information", u"CopyOwnershipAndACL");
  // In xcopy, /X for audit settings implies /O for ownership and ACLs, so ticking the first ticks
  // the second.
  Implies(page.Check(u"Copy file audit settings", u"CopyFileAuditSettings"), true, ownership, true);
  page.Check(u"Allow copying of encrypted files to destination that does not support encryption",
             u"CopyEncryptedIfNotSupportedInDest");
}

void XCopyExcludeFilesFrame(TPageBuilder& page) {
  page.Name(u"Exclude Files");
  // The check may rewrite an entry, since it receives the text by reference.
  Forms::FilesAndDirList(page, u"ExcludeFiles").CheckFileName = OfferToDropWildcards;
}

}  // namespace Norvik::FilePackage
