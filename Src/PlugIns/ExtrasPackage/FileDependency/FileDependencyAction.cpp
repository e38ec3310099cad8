/*
 * Decides whether the children of an action run by comparing the modification times of watched
 * files with one comparison date. Execute asks CheckOverride first and then FilesHaveChanged,
 * which expands the watched names and gets the date from MatchDateTime. The verdict stays in
 * FChanged, from which GetNextActionSource later decides whether the children are skipped. In
 * dmLastRun the start of the run waits in FPendingLastRun until StoreLastRun writes it, so Execute
 * has to come before GetNextActionSource.
 */
#include "PlugIns/ExtrasPackage/FileDependency/FileDependencyAction.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::ExtrasPackage {

using enum TDateMatchMode;

// The pages refer to these properties by strings such as "FileNames", so renaming one needs the
// same change there.
void TFileDependencyAction::Describe(TClassBuilder<TFileDependencyAction>& self) {
  self.StoredAs(u"action.filedependency.check")
      .Action({.Name = u"File Dependency",
               .HelpTopic = 5540,
               .QuickHelp = u"Plugins\\FileDependency.html",
               .Keywords = u"newer changed date modified"});
  self.Section(u"Files to check");
  CZ_PROPERTY(self, FileNames).Caption(u"File Names").Help(u"Files, folders and masks, one a line");
  CZ_PROPERTY(self, RecurseFolders).Caption(u"Recurse Folders").Help(u"Search the subfolders of folders and masks too");
  CZ_PROPERTY(self, LogMatches).Caption(u"Log Matches").Help(u"Log every newer file");
  CZ_PROPERTY(self, FailIfFilesNonExistent)
      .Caption(u"Fail If Files Non Existent")
      .Help(u"Fail when a plain file name does not exist");
  CZ_PROPERTY(self, Fail).Caption(u"Fail").Help(u"Fail when nothing is newer, rather than skip the children");
  self.Section(u"Date to compare");
  CZ_PROPERTY(self, MatchMode).Caption(u"Match Mode").Help(u"Where the comparison date comes from");
  CZ_PROPERTY(self, StaticDate).Caption(u"Static Date").Help(u"The comparison date of dmStatic");
  CZ_PROPERTY(self, DateFileFolderPath)
      .Caption(u"Date File/Folder Path")
      .Help(u"The files whose newest or oldest date is compared with");
  CZ_PROPERTY(self, DateFolderRecurse)
      .Caption(u"Date Folder Recurse")
      .Help(u"Search the subfolders of that selection too");
  CZ_PROPERTY(self, AllowTolerance)
      .Caption(u"Allow Tolerance")
      .Help(u"Add ToleranceLength minutes to the comparison date");
  CZ_PROPERTY(self, ToleranceLength).Caption(u"Tolerance Length").Help(u"In minutes");
  CZ_PROPERTY(self, AllowOverride).Caption(u"Allow Override").Help(u"Run the children while OverrideVariable is true");
  CZ_PROPERTY(self, OverrideVariable).NamesVariable().Caption(u"Override Variable").Help(u"A Boolean variable");
  CZ_PROPERTY(self, ExecuteOnFileNotFound)
      .Caption(u"Execute On File Not Found")
      .Help(u"Run the children when the date selection matches no file");
}

// The date is kept as the text of its day count: 38353.5 is noon on 2005-01-01.
TDateTime TFileDependencyAction::GetLastRunDateTime() const {
  return TDateTime{TryStrToFloat(RetrieveValue(u"LastRun", {})).value_or(DateEpoch.Days)};
}

void TFileDependencyAction::SetLastRunDateTime(TDateTime value) {
  if (GetLastRunDateTime() != value) PersistValue({}, u"LastRun", FloatToStr(value.Days));
}

bool TFileDependencyAction::Execute() {
  // What an earlier run left is cleared first, so a failure below leaves neither a pending date
  // nor an old verdict behind.
  FPendingLastRun.reset();
  FChanged = false;
  // Taken before the files are looked at: a file that changes while the check or the children run
  // is then later than the stored date and counts as newer next time.
  const TDateTime began = Now();
  bool result = false;
  try {
    if (const std::optional<bool> overridden = CheckOverride()) {
      result = *overridden;
    } else {
      FChanged = FilesHaveChanged();
      // With Fail off, finding nothing newer is still a success, and GetNextActionSource skips the
      // children.
      result = FChanged || !Fail;
    }
  } catch (const EFileNotFoundException& error) {
    // FileFolderDateTime raises this type; missing watched files raise a plain Exception and fail
    // even when ExecuteOnFileNotFound is set. The property Fail hides the base method of that
    // name, hence the qualified call.
    if (!ExecuteOnFileNotFound) return TCZAction::Fail(u"Error : " + ExceptionMessage(error));
    SendMessage(ExceptionMessage(error) + u" Executing...");
    FChanged = result = true;
  } catch (const std::exception& error) {
    return TCZAction::Fail(u"Error : " + ExceptionMessage(error));
  }
  // This also holds after an override, and when nothing was newer but Fail is off, so such runs
  // move the date too.
  if (result && MatchMode == dmLastRun) FPendingLastRun = began;
  return result;
}

// Nothing means that the normal check goes on; a value becomes the result of Execute.
std::optional<bool> TFileDependencyAction::CheckOverride() {
  if (!AllowOverride) return std::nullopt;
  if (OverrideVariable.empty()) return TCZAction::Fail(u"Override Variable not specified");
  bool isSet = false;
  try {
    isSet = GetVariableValue(OverrideVariable).AsBoolean();
  } catch (const std::exception&) {
    return TCZAction::Fail(u"Error : The override variable \"" + OverrideVariable + u"\" is not a boolean variable.");
  }
  if (!isSet) return std::nullopt;
  SendMessage(u"Overriding dependency check as variable \"" + OverrideVariable + u"\" has value true.", Success);
  // FChanged has to be set as well, or GetNextActionSource would skip the children when Fail is
  // off.
  return FChanged = true;
}

void TFileDependencyAction::GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) {
  if (state == TCZNextActionSourceState::nsAfterChildren) {
    // After a child error the old date stays, so the same files count as newer again at the next
    // run. The next Execute drops the pending date.
    if (!GetHasChildErrors()) StoreLastRun();
    return;
  }
  if (!Fail && !FChanged) next = TCZNextAction::naDelegateToParent;
  // When no child will run there is nothing to wait for, so the date is stored at once. After a
  // failed check nothing is pending and the call has no effect.
  if (next == TCZNextAction::naDelegateToParent || !GetFirstExecutableChildAction()) StoreLastRun();
}

void TFileDependencyAction::StoreLastRun() {
  // The exchange empties the pending date, so a second call stores nothing.
  if (const std::optional<TDateTime> began = std::exchange(FPendingLastRun, std::nullopt)) SetLastRunDateTime(*began);
}

bool TFileDependencyAction::FilesHaveChanged() {
  const std::optional<String> names = TryExpandExpression(u"File and Directory List", FileNames);
  if (!names) throw Exception(u"File and directory list could not be expanded.");
  const TFoundFiles found = ExpandPathNames(*names, RecurseFolders);
  if (found.IsMissing && FailIfFilesNonExistent) throw Exception(u"Failing because some files could not be found.");
  if (found.Files.empty()) throw Exception(u"No files were found.");

  const TDateTime comparison = MatchDateTime();
  bool isNewer = false;
  for (const TFoundFile& file : found.Files) {
    // A file that has exactly the comparison date is not newer.
    if (file.Modified <= comparison) continue;
    isNewer = true;
    // One newer file settles the result; the others are visited just to log their names.
    if (!LogMatches) break;
    SendMessage(u"File " + file.Name + u" is newer than dependency.", Success);
  }
  if (isNewer) {
    SendMessage(u"Some files are newer than dependency.", Success);
  } else {
    SendMessage(u"No files are newer than dependency", Error);
  }
  return isNewer;
}

TDateTime TFileDependencyAction::MatchDateTime() {
  TDateTime comparison;
  switch (MatchMode) {
    case dmStatic:
      comparison = StaticDate;
      SendMessage(u"Using static comparison timestamp : " + DateTimeToStr(comparison));
      break;
    case dmLastRun:
      comparison = GetLastRunDateTime();
      SendMessage(u"Comparing file dates to last run : " + DateTimeToStr(comparison));
      break;
    case dmFileFolderNewest:
    case dmFileFolderOldest: comparison = FileFolderDateTime(); break;
  }
  // The tolerance moves the comparison date later: with 5 minutes, 12:00 becomes 12:05, and a file
  // of 12:04 no longer counts as newer. The product is formed in 64 bits because 32 would overflow
  // from 35792 minutes on.
  return AllowTolerance ? IncMilliSecond(comparison, int64_t{ToleranceLength} * 60'000) : comparison;
}

TDateTime TFileDependencyAction::FileFolderDateTime() {
  const std::optional<String> selection = TryExpandExpression(u"Filespec for dependency", DateFileFolderPath);
  if (!selection) {
    throw Exception(u"The filespec to use for dependency timestamp (" + DateFileFolderPath + u") was invalid.");
  }
  const TFoundFiles found = ExpandPathNames(*selection, DateFolderRecurse);
  if (found.Files.empty()) throw EFileNotFoundException(Format(u"No files were found to match %s.", *selection));

  const bool wantsNewest = MatchMode == dmFileFolderNewest;
  const TFoundFile* best = &found.Files.front();
  for (const TFoundFile& file : found.Files) {
    // Both comparisons are strict, so the first of several files with the same date is kept.
    if (wantsNewest ? file.Modified > best->Modified : file.Modified < best->Modified) best = &file;
  }
  SendMessage((wantsNewest ? u"Newest comparison file found : " : u"Oldest comparison file found : ") + best->Name);
  SendMessage(u"File comparison date : " + DateTimeToStr(best->Modified));
  return best->Modified;
}

// Takes one entry a line: a mask with "*", a folder, or a plain file name. Only a plain name can
// set IsMissing; a mask or folder without matches just adds no files. A file that two entries
// cover is listed twice, which changes no verdict.
TFileDependencyAction::TFoundFiles TFileDependencyAction::ExpandPathNames(StringView text, bool recurse) {
  TFoundFiles found;
  const auto add = [&](StringView name, const Os::TFileStatus& status) {
    // Watched files and comparison files both pass through here, so their dates are in the same
    // local time.
    found.Files.push_back({String(name), status.Modified.ToLocal()});
  };
  for (const String& entry : SplitLines(text)) {
    const bool isSearch = Contains(entry, u"*");
    const std::optional<Os::TFileStatus> status = isSearch ? std::nullopt : Os::FindFileStatus(entry);
    if (!isSearch && !(status && status->IsFolder())) {
      // A plain name that is a link itself is reported as missing, in line with the search below,
      // which passes over links.
      if (status && status->Kind != Os::TFileKind::Link) {
        add(entry, *status);
      } else {
        SendMessage(u"File not found : " + entry, Error);
        found.IsMissing = true;
      }
      continue;
    }
    const String spec = isSearch ? entry : Os::IncludeTrailingPathDelimiter(entry) + u"*.*";
    Os::SearchFileSpec(
        spec,
        [&](const Os::TFolderEntry& match, StringView) {
          if (!match.Status.IsFolder() && match.Status.Kind != Os::TFileKind::Link) add(match.Path, match.Status);
          return true;
        },
        recurse ? Os::AllFolders : Os::TFolderFilter());
  }
  return found;
}

const TClassInfo& FileDependencyAction() { return TFileDependencyAction::Class(); }

}  // namespace Norvik::ExtrasPackage
