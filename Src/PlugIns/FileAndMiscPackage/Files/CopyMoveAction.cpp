/*
 * Runs a copy or move from a file spec to a target, leaving the wording and the transfer of a
 * single file to the subclass. Execute expands both paths and turns exceptions from the transfer
 * into log lines; TransferAll has the paths judged and walks the matches; TransferFile applies the
 * overwrite options to one file and calls DoCopyMove. FFilesAffected is reset at the start of a
 * run, counted up per file, and read afterwards for the summary and the zero-files check. The
 * first failing file ends the walk, and files already transferred stay where they are.
 */
#include "PlugIns/FileAndMiscPackage/Files/CopyMoveAction.h"

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

/// Ends the walk. Its lines are logged after the group of files.
class TCustomCopyFilesAction::TFailure : public Exception {
 public:
  explicit TFailure(StringView message, StringView reason = {}) : Exception(message), Reason(reason) {}

  String Reason;
  /// Which path the guard stopped, and why.
  String Explanation;
};

void TCustomCopyFilesAction::Describe(TClassBuilder<TCustomCopyFilesAction>& self) {
  using T = TCustomCopyFilesAction;
  self.Property(u"FileSpec", &T::FFileSpec, &T::SetFileSpec);
  CZ_PROPERTY(self, Target).Writes();
  CZ_PROPERTIES(self, Force);
  self.Property(u"TargetIsDir", &T::FTargetIsDir, &T::SetTargetIsDir);
  CZ_PROPERTIES(self, FailIfExists, Overwrite, OverwriteReadOnly, ClearAttributes, FailIfZeroFiles);
  self.Property(u"FilesAffected", [](const T& action) { return action.FFilesAffected; });
  CZ_PROPERTY(self, LogFilesAffected);
  self.Hidden({u"ErrorCount", u"FilesAffected"});
}

void TCustomCopyFilesAction::DescribeTexts(TActionBuilder& self, const TTexts& texts) {
  self.Section(texts.Section);
  self.About(u"Force")
      .Caption(u"Force Directories")
      .Help(u"Use force directories to create a directory and all parent directories that do not already exist.");
  self.About(u"FileSpec").Caption(u"File Specification").Help(texts.FileSpec);
  self.About(u"Target").Caption(u"Destination").Help(u"The destination file or directory");
  self.About(u"TargetIsDir")
      .Caption(u"Destination is a directory")
      .Help(u"Specifies that the destination is a directory");
  self.About(u"FailIfExists").Caption(u"Fail if file exists").Help(u"Fail if the target file exists");
  self.About(u"OverwriteReadOnly").Caption(u"Overwrite read only").Help(u"Overwrite read only files");
  self.About(u"Recurse").Caption(u"Recurse subdirectories").Help(texts.Recurse);
  self.About(u"ClearAttributes").Caption(u"Clear attributes").Help(texts.ClearAttributes);
  self.About(u"FailIfZeroFiles").Caption(u"Fail if zero files affected");
  self.Section(u"Logging");
  self.About(u"LogFilesAffected").Caption(u"Log each file affected").Help(texts.LogFilesAffected);
}

void TCustomCopyFilesAction::SetFileSpec(StringView spec) {
  // Only a changed spec turns the flag on, so setting "*.txt" a second time does not undo a
  // TargetIsDir that was cleared in between. Going back to a spec without wildcards leaves the
  // flag as it is.
  if (spec != FFileSpec && Os::HasWildcards(spec)) FTargetIsDir = true;
  FFileSpec = spec;
}

void TCustomCopyFilesAction::SetRecurse(bool recurse) {
  FRecurse = recurse;
  if (recurse) FTargetIsDir = true;
}

void TCustomCopyFilesAction::SetTargetIsDir(bool isDir) {
  FTargetIsDir = isDir;
  // Together with SetRecurse this keeps FRecurse from being true while FTargetIsDir is false.
  if (!isDir) FRecurse = false;
}

String TCustomCopyFilesAction::GetFormattedDescription() const {
  return Format(u"%s [ %s -> %s ]", GetActionName(), FFileSpec, Target);
}

bool TCustomCopyFilesAction::Validate(ICZActionValidationError& error) {
  // The first result is stored and combined last, so that the target is checked even when the spec
  // is blank and both errors get reported.
  const bool hasSpec = Require(error, FFileSpec, u"File Spec", u"The file spec has not been set");
  return Require(error, Target, u"Target", u"The target file/directory has not been set") && hasSpec;
}

bool TCustomCopyFilesAction::Execute() {
  FFilesAffected = 0;
  std::optional<Os::TWrittenPath> spec = TryExpandPath(u"Source File Spec", FFileSpec, TIfBlank::Fail, TTrim::Blanks);
  // The target is expanded only if the spec was, so the one test below covers both.
  std::optional<Os::TWrittenPath> target =
      spec ? TryExpandPath(u"Target File Spec", Target, TIfBlank::Fail, TTrim::Blanks) : std::nullopt;
  if (!target) return false;

  SendMessage(Format(u"%s files: %s -> %s", Verb().Progressive, spec->Expanded(), target->Expanded()));
  // A lambda, because the count must be read when the line is logged, not before the transfer.
  // Three copied files give "3 files copied".
  const auto summary = [this] { return Format(u"%d files %s", FFilesAffected, LowerCase(Verb().Past)); };
  try {
    TransferAll(*spec, *target);
  } catch (const Exception& error) {
    SendMessage(error.Message(), Error);
    // Other exceptions have just their message. A TFailure may carry a reason and an explanation
    // too, each logged on its own line unless blank.
    if (const auto* failure = dynamic_cast<const TFailure*>(&error)) {
      for (const String& line : {failure->Reason, failure->Explanation})
        if (!line.empty()) SendMessage(line, Error);
    }
    if (FFilesAffected > 0) SendMessage(summary() + u" before error occurred", Error);
    return false;
  }
  // Skipped files are not counted, so a run that passed over every match as already existing also
  // ends here.
  if (FFilesAffected == 0 && FailIfZeroFiles) return Fail(u"Failing because zero files " + LowerCase(Verb().Past));
  SendMessage(summary(), Success);
  return true;
}

void TCustomCopyFilesAction::TransferAll(const Os::TWrittenPath& writtenSpec, const Os::TWrittenPath& writtenTarget) {
  TMessageGroup group(*this, u"Files " + Verb().Past, LogFilesAffected);
  const String& spec = writtenSpec.Expanded();
  const String& target = writtenTarget.Expanded();
  // Both paths are judged before the first folder or file is made. For an action that keeps the
  // default CheckFileSpec, as copying does, `leaving` stays empty.
  std::optional<Os::TGuardedPath> leaving, judgedTarget;
  try {
    leaving = CheckFileSpec(writtenSpec);
    judgedTarget = Os::GuardDestination(writtenTarget, Verb().Operation);
  } catch (const Os::EOSError& error) {
    throw FileFailure(spec, target, u"Win32 Error : ", error);
  }

  // The folders that a recursive copy makes mirror those that the search enters.
  const bool isMove = Verb().Operation == Os::TGuardedOperation::Move;
  TFolderMaker folders = FTargetIsDir ? TFolderMaker(*judgedTarget, Os::ExtractFileDir(spec),
                                                     isMove ? Os::TOwnership::Source : Os::TOwnership::Copier)
                                      : TFolderMaker();
  // Also when a file fails, the folders made get their sources' mode and time.
  const Finally statuses([&] { folders.TakeSourceStatusAfterFailure(); });
  // Set by whatever the search finds, also a folder or a skipped entry, so that "nothing matched"
  // can be told from "nothing was transferred".
  bool hasMatch = false;
  const auto visit = [&](const Os::TFolderEntry& entry, StringView subfolder) {
    hasMatch = true;
    // A link to a folder is passed over as the folder is, unless the link itself is copied.
    if (entry.Status.IsFolder() && !KeepsLink(entry)) return true;
    if (Verb().Operation == Os::TGuardedOperation::Copy && entry.Status.Kind == Os::TFileKind::Special) {
      SendMessage(u"Skipping " + entry.Path + u" : a pipe, socket or device is not copied", Warning);
      return true;
    }
    // The subfolder is joined to the name with nothing between them, so it has to bring its own
    // delimiter: "sub\" and "a.txt" end up as sub\a.txt below the target. If the target is a file,
    // each match gets that same path.
    const Os::TGuardedPath file = FTargetIsDir ? judgedTarget->Below(subfolder + entry.Name) : *judgedTarget;
    try {
      if (Force) folders.MakeFolderOf(file);
    } catch (const Os::EOSError& error) {
      throw TFailure(Format(u"Failed to create directory structure for directory \"%s\". %s", Os::ExtractFilePath(file),
                            error.Message()));
    }
    // Must outlive the TransferFile call, which gets a pointer to it, or null if the files stay in
    // the file spec.
    const std::optional<Os::TGuardedPath> from = leaving ? std::optional(leaving->Found(entry.Found)) : std::nullopt;
    TransferFile(entry, from ? &*from : nullptr, file);
    return true;
  };
  // Asked before the search goes into a folder. The target is kept out, because a copy of C:\a
  // into C:\a\out would otherwise come upon its own results. Other folders are announced to the
  // folder maker as they are entered.
  const Os::TFolderFilter isNotTarget = [&](const Os::TFolderEntry& folder) {
    if (Os::IsSameFile(folder.Path, target)) return false;
    folders.Entering(folder);
    return true;
  };
  // Without a filter the search stays in the folder of the file spec.
  Os::SearchFileSpec(spec, visit, FRecurse ? isNotTarget : nullptr);
  // Comes after the last file, since creating files in a folder changes that folder's time.
  folders.TakeSourceStatus();

  // Closed by hand so that the messages below stand outside the group.
  group.Close();
  // This only explains the failure. The failing result comes from Execute, which finds the count
  // still at 0.
  if (!hasMatch && FailIfZeroFiles && !FRecurse) {
    SendMessage(Format(u"File not found \"%s\"", spec), Error);
    // Users expect the project's folder, which is seldom the current one.
    if (!Os::IsAbsolutePath(spec)) {
      SendMessage(u"That is " + Os::ExpandFileName(spec) + u": a relative path starts from the current folder.", Error);
    }
  }
}

void TCustomCopyFilesAction::TransferFile(const Os::TFolderEntry& source, const Os::TGuardedPath* leaving,
                                          const Os::TGuardedPath& target) {
  // A link that is copied as a link replaces what is in its place, never what that leads to.
  const Os::TLinks links = KeepsLink(source) ? Os::TLinks::Keep : Os::TLinks::Follow;
  // A folder in the target's place passes this check and is left to DoCopyMove. FailIfExists is
  // tested before Overwrite, and the read-only test is reached only when overwriting is allowed. A
  // skipped file returns normally, so the walk goes on.
  if (const std::optional<Os::TFileStatus> old = Os::FindFileStatus(target, links); old && !old->IsFolder()) {
    if (FailIfExists) throw FileFailure(source.Path, target, u"File Already Exists!");
    if (!Overwrite) return SendMessage(u"Skipping existing file " + target.Path());
    if (old->IsReadOnly() && !OverwriteReadOnly)
      throw FileFailure(source.Path, target, u"File Already Exists and is marked as Read Only");
  }

  const String progressText = Verb().Progressive + u" File : " + source.Path + u" to : " + target.Path();
  int percent = 0;
  SendProgress(progressText, percent);
  // Called with the bytes done so far, but sends a message only when the whole percentage changes:
  // results of 10, 10 and 11 send 10 and 11.
  const auto progress = [&](int64_t bytes) {
    const int now = Percentage(bytes, source.Status.Size);
    if (std::exchange(percent, now) != now) SendProgress(progressText, now);
  };

  using enum Os::TOverwrite;
  try {
    // The options go along as an overwrite mode, so that they also hold for a target that turned
    // up after the check above. The defaults, Overwrite on and OverwriteReadOnly off, give
    // UnlessReadOnly. False means the file stayed where it was, so it is neither counted nor
    // logged as done.
    if (!DoCopyMove(source, leaving, target,
                    FailIfExists || !Overwrite ? Never
                    : OverwriteReadOnly        ? Always
                                               : UnlessReadOnly,
                    progress))
      return;
    // Counted before the attributes are cleared: the file is across by then, even if the next step
    // raises an error.
    ++FFilesAffected;
    if (ClearAttributes) ClearAllAttributes(target);
  } catch (const Os::EOSError& error) {
    throw FileFailure(source.Path, target, u"Win32 Error : ", error);
  }
  if (LogFilesAffected) SendMessage(Verb().Past + u" " + source.Path + u" to " + target.Path());
}

TCustomCopyFilesAction::TFailure TCustomCopyFilesAction::FileFailure(StringView source, StringView target,
                                                                     StringView reason) const {
  return TFailure(Format(u"Failed to %s File : %s -> %s", LowerCase(Verb().Present), source, target), reason);
}

TCustomCopyFilesAction::TFailure TCustomCopyFilesAction::FileFailure(StringView source, StringView target,
                                                                     StringView prefix,
                                                                     const Os::EOSError& error) const {
  const std::vector<String> lines = SystemLines(prefix, error);
  // The first line becomes the reason, so SystemLines has to give at least one. If there are more,
  // the last becomes the explanation.
  TFailure failure = FileFailure(source, target, lines.front());
  if (lines.size() > 1) failure.Explanation = lines.back();
  return failure;
}

}  // namespace Norvik::FilePackage
