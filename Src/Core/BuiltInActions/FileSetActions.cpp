// The actions that define, read, refresh and delete a file set.

#include <cerrno>
#include <unordered_set>

#include "Core/Actions/MessageGroup.h"
#include "Core/BuiltInActions/FileSetBaseAction.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

/// A line that says why a set found nothing, when its folder is missing; empty otherwise.
String MissingFolderLine(const ICZFileSet& fileSet) {
  // An empty base directory yields no line, so a set without one is never reported as missing its
  // folder. The caller tests the result with `empty()` to learn whether there is something to say.
  const String base = fileSet.GetExpandedBaseDirectory();
  if (base.empty() || Os::DirectoryExists(base)) return {};
  return u"The base directory " + base + u" does not exist";
}

// Refreshes the set it is about to define, logs the files found and the order they are in, and
// fails on a stop or, if asked, on an empty result. The set itself is the object held by the base
// class; the folder property reads and writes through to it.
class TCZFileSetDefineAction final : public TDefineObjectAction {
  CZ_CLASS(TCZFileSetDefineAction, TDefineObjectAction)
 public:
  // Also decides how a missing base folder is told: as part of the failure when set, as a warning
  // when not.
  bool FailIfNoFiles{false};
  bool IncludeDateSizeInLog{true};

  TCZFileSetDefineAction() : TDefineObjectAction(Kind) { SetCanTerminate(true); }

  // Passes a terminate on to `StopSignalled`, so that both ways of ending the action run the same
  // stop handling.
  void TerminateAction() override {
    Inherited::TerminateAction();
    StopSignalled();
  }

 protected:
  bool Define() override;
  // Both names excluded here hand out the file set object itself rather than a setting of it.
  bool ShowInCodeCompleteEx(StringView, StringView propertyName) const override {
    return propertyName != u"FileSetObject" && propertyName != u"FileSet";
  }

 private:
  static constexpr TKind Kind{FileSetCategory, u"File set name is blank",
                              u"File set object is nil - have you set the file set name?",
                              u"File Set names cannot contain spaces."};
  // Limits how much text one message gathers. A set of 600'000 files goes out as messages of
  // 250'001, 250'001 and 99'998 lines.
  static constexpr size_t MaxLinesInMessage = 250'001;

  Ref<ICZFileSet> GetFileSet() const { return GetObject().As<ICZFileSet>(); }
  void SetFileSet(Ref<ICZFileSet> fileSet) { SetObject(std::move(fileSet)); }
  // Without an object the folder reads as empty, and the setter below drops what it is given, so
  // the object has to be in place before a base directory is assigned.
  String GetBaseDirectory() const { return GetObject() ? GetFileSet()->GetBaseDirectory() : String(); }
  void SetBaseDirectory(StringView folder) {
    if (GetObject()) GetFileSet()->SetBaseDirectory(folder);
  }

  bool IsStopped() const { return IsStopSignalled() || IsTerminateRequested(); }
  void LogFiles(const std::vector<TFileRec>& files);
  void LogOrder(const ICZFileSet& fileSet);
};

void TCZFileSetDefineAction::Describe(TClassBuilder<TCZFileSetDefineAction>& self) {
  using T = TCZFileSetDefineAction;
  self.StoredAs(u"action.fileset.define")
      .Action({.Name = u"FileSet define", .HelpTopic = 6230, .QuickHelp = u"FileSets.html"});
  self.Section();
  self.Property(u"FileSetName", &T::GetObjectName, &T::SetObjectName)
      .Caption(u"FileSet Name")
      .Help(u"The name of the FileSet.  Use this name in other actions that refer to the FileSet");
  self.Property(u"FileSetObject", &T::GetFileSet, &T::SetFileSet);
  CZ_PROPERTY(self, FailIfNoFiles)
      .Caption(u"Fail if no files found")
      .Help(u"Fail the action if no files found that match the patterns and filters when the action runs");
  // The folder lives in the file set object, so the action stores no second copy that could
  // disagree with it.
  self.Property(u"BaseDirectory", &T::GetBaseDirectory, &T::SetBaseDirectory)
      .NotStored()
      .LandsInChild()
      .Caption(u"Base Directory");
  CZ_PROPERTY(self, IncludeDateSizeInLog);
  self.Property(u"FileSet", [](T& action) { return ToScriptValue(action.GetObject()); }).Hidden();
}

// The order of the checks matters: a failed refresh ends at once, a stop outranks an empty result,
// and the closing message is sent only when neither applies.
bool TCZFileSetDefineAction::Define() {
  const Ref<ICZFileSet> fileSet = GetFileSet();
  try {
    fileSet->RefreshFileSet(this);
  } catch (const std::exception& error) {
    return Fail({u"Failed to define file set:", ExceptionMessage(error)});
  }
  const TFileList files = fileSet->GetFileList();
  // The folder is looked up only when nothing was found, since a set with files needs no
  // explanation.
  const String missing = files->empty() ? MissingFolderLine(*fileSet) : String();
  if (!IsStopped()) LogFiles(*files);
  // With `FailIfNoFiles` the line is left to the failure below, which includes it; sending it here
  // as well would report it twice.
  if (!missing.empty() && !FailIfNoFiles) SendMessage(missing, TStatusTag::Warning);
  // Tested again because `LogFiles` leaves its loop on a stop without reporting it. It stands
  // before the empty test so that a stopped search that found nothing is reported as stopped, not
  // as a set without files.
  if (IsStopped()) return Fail(u"Stop Requested");
  if (FailIfNoFiles && files->empty()) {
    if (missing.empty()) return Fail(u"Unable to define fileset, no files found.");
    return Fail({u"Unable to define fileset, no files found.", missing});
  }
  LogOrder(*fileSet);
  SendMessage(u"FileSet " + GetObjectName() + u" defined.", Success);
  return true;
}

void TCZFileSetDefineAction::LogFiles(const std::vector<TFileRec>& files) {
  if (files.empty()) return SendMessage(u"No files found");
  const TMessageGroup group(*this, u"Found " + IntToStr(std::ssize(files)) + u" files");
  String lines;
  // `done` is raised as the entry is read, so in the rest of the body it is the number of files
  // taken, counted from 1, and not an index.
  for (size_t done = 0; done < files.size() && !IsStopped();) {
    const TFileRec& file = files[done++];
    // The break goes in front of every line but the first of a batch, so no message ends in an
    // empty line.
    if (!lines.empty()) lines += LineBreak;
    lines += IncludeDateSizeInLog
                 ? Format(u"%s, Size:%s, Date:%s", file.Path(), IntToStr(file.Size), DateTimeToStr(file.Time.ToLocal()))
                 : file.Path();
    // A batch goes out when it is full, at the last file, or when a stop signal is seen, as the
    // loop then ends. `std::exchange` leaves `lines` empty, so the next batch starts without a
    // leading break.
    if (done % MaxLinesInMessage == 0 || done == files.size() || IsStopSignalled())
      SendMessage(std::exchange(lines, {}));
  }
}

void TCZFileSetDefineAction::LogOrder(const ICZFileSet& fileSet) {
  // By `TFileSetSorting`.
  constexpr StringView Orders[] = {u"", u"Files naturally sorted by name", u"Files ASCII sorted by name",
                                   u"Files sorted by size", u"Files sorted by date"};
  // The enum value is the index, so the texts must keep the order of the enum, and a value added
  // there needs a text here. The empty first text means that nothing is logged.
  const StringView order = Orders[static_cast<size_t>(fileSet.GetSortBy())];
  if (!order.empty()) SendMessage(order + (fileSet.GetSortAscending() ? u"" : u" (Descending)"));
}

// Writes the list of files as one text into a variable. Quoting and separator are chosen
// independently, each either from the action's own settings or from the defaults of the set.
class TCZFileSetToVariableAction final : public TFileSetBaseAction {
  CZ_CLASS(TCZFileSetToVariableAction, TFileSetBaseAction)
 public:
  String CZVariable;
  TFileSetQuoteType QuoteType{TFileSetQuoteType::qtDouble};
  // When set, `QuoteType` is ignored and the quoting comes from the set. `UseDefaultSeparator`
  // does the same for the separator.
  bool UseDefaultQuote{false};
  TFileSetSepType SeparatorType{TFileSetSepType::spCRLF};
  // Read only for `spOther` without `UseDefaultSeparator`, and expanded as an expression before
  // use.
  String SeparatorChar;
  bool UseDefaultSeparator{false};

  String GetFormattedDescription() const override {
    return Inherited::GetFormattedDescription() + u" -> [ " + CZVariable + u" ]";
  }

 protected:
  bool DoFileSetOperation(ICZFileSet& fileSet) override;
};

void TCZFileSetToVariableAction::Describe(TClassBuilder<TCZFileSetToVariableAction>& self) {
  self.StoredAs(u"action.fileset.tovariable").Action({.Name = u"FileSet to Variable", .HelpTopic = 6240});
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTIES(self, QuoteType, UseDefaultQuote, SeparatorType, SeparatorChar, UseDefaultSeparator);
}

bool TCZFileSetToVariableAction::DoFileSetOperation(ICZFileSet& fileSet) {
  std::optional<String> ownSeparator;
  if (!UseDefaultSeparator && SeparatorType == TFileSetSepType::spOther) {
    // Expanded before the variable is touched, so a separator that can't be expanded leaves the
    // old value in place.
    ownSeparator = TryExpandExpression(u"Separator", SeparatorChar);
    if (!ownSeparator) return false;
  }
  if (CZVariable.empty()) return Fail(u"Error: Variable not set");
  // Comes before the list is read and the variable set. An exception thrown here is caught in
  // `TFileSetBaseAction::Execute` and fails the action.
  Os::GuardSource(fileSet.GetWrittenBaseDirectory());
  SendMessage(u"Setting variable: " + CZVariable);
  const TFileSetQuoteType quote = UseDefaultQuote ? fileSet.GetOutputQuoting() : QuoteType;
  const TFileSetSepType separator = UseDefaultSeparator ? fileSet.GetOutputSeparator() : SeparatorType;
  // `separator` counts only while `ownSeparator` is empty. The action's own `spOther` therefore
  // always takes the first overload, and the second gets a listed separator or the default of the
  // set.
  SetVariableToText(CZVariable, ownSeparator ? fileSet.GetFileListAsString(quote, *ownSeparator)
                                             : fileSet.GetFileListAsString(quote, separator));
  SendMessage(u"Success", Success);
  return true;
}

// Sends all names as one message and their number as a second. It asks for no refresh, and takes
// the names as the set gives them.
class TCZFileSetLogFilesAction final : public TFileSetBaseAction {
  CZ_CLASS(TCZFileSetLogFilesAction, TFileSetBaseAction)
 protected:
  bool DoFileSetOperation(ICZFileSet& fileSet) override {
    const std::vector<String> names = fileSet.GetFileNames();
    SendMessage(Join(names, LineBreak));
    SendMessage(u"Logged " + IntToStr(std::ssize(names)) + u" files", Success);
    return true;
  }
};

void TCZFileSetLogFilesAction::Describe(TClassBuilder<TCZFileSetLogFilesAction>& self) {
  self.StoredAs(u"action.fileset.logfiles").Action({.Name = u"FileSet log files", .HelpTopic = 6250});
}

class TCZFileSetRefreshAction final : public TFileSetBaseAction {
  CZ_CLASS(TCZFileSetRefreshAction, TFileSetBaseAction)
 protected:
  bool DoFileSetOperation(ICZFileSet& fileSet) override {
    // Caught here, ahead of the handler in the base class, so that the message says that it was
    // the refresh that failed.
    try {
      fileSet.RefreshFileSet(this);
    } catch (const std::exception& error) {
      return Fail(u"Failed to refresh FileSet: " + ExceptionMessage(error));
    }
    SendMessage(u"Files found: " + IntToStr(fileSet.GetCount()));
    SendMessage(u"FileSet " + FileSetName + u" refreshed", Success);
    return true;
  }
};

void TCZFileSetRefreshAction::Describe(TClassBuilder<TCZFileSetRefreshAction>& self) {
  self.StoredAs(u"action.fileset.refresh").Action({.Name = u"FileSet Refresh", .HelpTopic = 6260});
}

// Deletes the entries of the set one by one. With `PurgeFolders` a listed folder goes with
// everything in it; otherwise each entry is deleted as a file, without looking at what it is.
class TCZFileSetDeleteAction final : public TFileSetBaseAction {
  CZ_CLASS(TCZFileSetDeleteAction, TFileSetBaseAction)
 public:
  // Covers the `EOSError` of a single entry. Any other exception still leaves the loop and fails
  // the action in the base class.
  bool IgnoreDeleteFailures{false};
  // Governs the detail lines only; failures, retries and the final count are logged either way.
  bool LogEachFileDelete{false};
  bool PurgeFolders{false};

 protected:
  bool DoFileSetOperation(ICZFileSet& fileSet) override;

 private:
  // The state of one run, shared by `DeleteEntry` and `TPurge`. It is made anew in
  // `DoFileSetOperation`, so nothing carries over to the next run.
  struct TProgress {
    // Counts files, not folders: a purged folder adds the files deleted inside it, but not itself.
    int64_t DeletedFiles{0};
    // Kept without a trailing delimiter, which is the form `IsInPurgedFolder` looks up.
    std::unordered_set<String> PurgedFolders;

    bool IsInPurgedFolder(StringView path) const;
  };

  // Nested, so that it may use the protected and private members of the action, such as
  // `LogDetail`.
  class TPurge;

  void DeleteEntry(const Os::TGuardedPath& path, const Os::TOpenedFolder* base, TProgress& progress);
  void LogDetail(StringView text) {
    if (LogEachFileDelete) SendMessage(text);
  }
};

void TCZFileSetDeleteAction::Describe(TClassBuilder<TCZFileSetDeleteAction>& self) {
  self.StoredAs(u"action.fileset.deletefiles").Action({.Name = u"FileSet Delete Files", .HelpTopic = 7570});
  self.Section();
  CZ_PROPERTY(self, IgnoreDeleteFailures)
      .Caption(u"Ignore delete failures")
      .Help(u"Do not fail the action or stop deleting files if a file fails to be deleted");
  CZ_PROPERTY(self, LogEachFileDelete)
      .Caption(u"Log each file deleted")
      .Help(u"Write the filename to the log for each file as it's being deleted");
  CZ_PROPERTY(self, PurgeFolders);
  self.About(u"FileSetName").Caption(u"FileSet name").Help(u"The name of the FileSet to use");
}

// Looks up each parent of the path, cut at the slashes, but not the path itself. For "/a/b/c.txt"
// it tries "", "/a" and "/a/b". Whole names are compared, so "/a/bc" doesn't count as lying in
// "/a/b".
bool TCZFileSetDeleteAction::TProgress::IsInPurgedFolder(StringView path) const {
  for (size_t end = path.find(u'/'); end != StringView::npos; end = path.find(u'/', end + 1)) {
    if (PurgedFolders.contains(String(path.substr(0, end)))) return true;
  }
  return false;
}

/// Counts and logs what goes with a folder, and ends at the first failure.
class TCZFileSetDeleteAction::TPurge final : public Os::TDeletionObserver {
 public:
  TPurge(TCZFileSetDeleteAction& action, TProgress& progress) : FAction(action), FProgress(progress) {}

  void FileDeleted(StringView path) override {
    FAction.LogDetail(u"Deleted: " + path);
    ++FProgress.DeletedFiles;
  }
  // The exception ends the purge and reaches the loop in `DoFileSetOperation`, where the whole
  // folder counts as one failed entry under its listed path. Files deleted before it stay counted.
  void FileFailed(StringView, int code) override { throw Os::EOSError(code); }
  void BeforeEmptying(StringView folder) override { FAction.LogDetail(u"Recursing directory [" + folder + u"]"); }

  // Tries a second time after a pause, and throws if that fails too, so the only value it returns
  // is 0.
  int RemoveFolder(StringView folder, const std::function<int()>& remove) override {
    FAction.LogDetail(u"Removing directory [" + folder + u"]");
    if (const int code = remove()) {
      FAction.SendMessage(Os::SysErrorMessage(code) + u" : Retrying...", Warning);
      FAction.Sleep(1000);
      if (const int again = remove()) throw Os::EOSError(again);
    }
    return 0;
  }

 private:
  TCZFileSetDeleteAction& FAction;
  TProgress& FProgress;
};

bool TCZFileSetDeleteAction::DoFileSetOperation(ICZFileSet& fileSet) {
  // Obtained before anything is deleted. The depth is the whole tree when folders are purged,
  // because their contents go as well.
  const Os::TGuardedPath baseFolder =
      fileSet.GuardWholesale(Os::TGuardedOperation::Delete, PurgeFolders ? Os::TDepth::Tree : Os::TDepth::Folder);
  TMessageGroup group(*this, u"Files deleted");
  TProgress progress;
  // The listed entries below the base are reached from it, opened once, through no link: a folder swapped for a link
  // since the listing leads nowhere.
  std::optional<Os::TOpenedFolder> base;
  // A missing base is no error here: `base` stays empty, and `DeleteEntry` then works with full
  // paths.
  if (Os::DirectoryExists(baseFolder)) base.emplace(baseFolder, Os::TLinks::Follow, Os::TScope::Matches, u"delete");
  const TFileList files = fileSet.GetFileList();
  for (const TFileRec& file : *files) {
    // Each entry has its own handler, so that with `IgnoreDeleteFailures` the loop can go on to
    // the next one.
    try {
      DeleteEntry(baseFolder.Found(file.Found), base ? &*base : nullptr, progress);
    } catch (const Os::EOSError& error) {
      const String text = u"Delete failed (" + error.SystemMessage() + u") : " + file.Path();
      if (!IgnoreDeleteFailures) return Fail(text);
      SendMessage(text);
    }
  }
  // Closed first, so that the total stands outside the group.
  group.Close();
  SendMessage(u"Deleted " + IntToStr(progress.DeletedFiles) + u" files.", Success);
  return true;
}

void TCZFileSetDeleteAction::DeleteEntry(const Os::TGuardedPath& path, const Os::TOpenedFolder* base,
                                         TProgress& progress) {
  const auto status = PurgeFolders ? Os::FindFileStatus(path, Os::TLinks::Keep) : std::nullopt;
  // A set can list a folder and also files in it. Once "/a/b" is purged, "/a/b/c.txt" has no
  // status any more and is skipped, as the purge has already counted it. An entry missing for
  // another reason goes on to the delete below.
  if (PurgeFolders && !status && progress.IsInPurgedFolder(path)) return;
  // Empty without an opened base, or when the base gives no way to the path; both the folder and
  // the file branch then use the full path.
  const std::optional<String> way = base ? base->WayTo(path) : std::nullopt;
  if (status && status->IsFolder()) {
    // Recorded before the emptying starts. If that fails half way and failures are ignored, later
    // entries that are already gone are still recognized.
    progress.PurgedFolders.insert(Os::ExcludeTrailingPathDelimiter(path.Path()));
    // Emptied and removed through what was opened, whatever the path leads to meanwhile.
    const Os::TOpenedFolder folder =
        way ? base->OpenBelow(*way) : Os::TOpenedFolder(path, Os::TLinks::Keep, Os::TScope::Everything, u"delete");
    // Another file system is left whole, as Delete Tree leaves it.
    if (folder.IsMountPoint()) throw Os::EOSError(EBUSY, u"delete", path);
    TPurge purge(*this, progress);
    folder.Empty(Os::TDeletion::Forced, {}, purge);
    // `Remove` reports failure by its return value, so it is turned into the exception that the
    // caller handles for each entry.
    if (const int code = folder.Remove()) throw Os::EOSError(code, u"remove directory", path);
  } else {
    way ? base->DeleteBelow(*way) : Os::DeleteFile(path);
    // Reached only when the delete didn't throw, so a failed file is neither counted nor logged as
    // deleted.
    ++progress.DeletedFiles;
  }
  LogDetail(u"Deleted: " + path.Path());
}

}  // namespace

// The action classes are local to this file, so other code reaches them through these functions.
const TClassInfo& FileSetDefineAction() { return TCZFileSetDefineAction::Class(); }
const TClassInfo& FileSetToVariableAction() { return TCZFileSetToVariableAction::Class(); }
const TClassInfo& FileSetLogFilesAction() { return TCZFileSetLogFilesAction::Class(); }
const TClassInfo& FileSetRefreshAction() { return TCZFileSetRefreshAction::Class(); }
const TClassInfo& FileSetDeleteAction() { return TCZFileSetDeleteAction::Class(); }

}  // namespace Norvik::Core
