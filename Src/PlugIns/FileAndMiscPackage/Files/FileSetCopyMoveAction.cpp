#include "PlugIns/FileAndMiscPackage/Files/FileSetCopyMoveAction.h"

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

using enum TCopyOverwriteMode;

CZ_EXCEPTION(ECopyMoveError, Exception);

/// Puts `words` before the system's message when `step` fails; with `TNaming::Paths` the failure's own line, which
/// names the file, follows.
enum class TNaming { Reason, Paths };
void Attempt(StringView words, const std::function<void()>& step, TNaming naming = TNaming::Reason) {
  try {
    step();
  } catch (const Os::EOSError& error) {
    std::vector<String> lines = SystemLines(words, error);
    if (naming == TNaming::Paths && lines.size() == 1 && error.Message() != error.SystemMessage())
      lines.push_back(error.Message());
    throw ECopyMoveError(Join(lines, LineBreak));
  }
}

}  // namespace

void TCZFileSetCopyMoveAction::Describe(TClassBuilder<TCZFileSetCopyMoveAction>& self) {
  self.StoredAs(u"action.fileset.copy").Action({.Name = u"FileSet Copy/Move", .HelpTopic = 6330});
  CZ_PROPERTY(self, DestinationFolder)
      .Writes()
      .Caption(u"Destination Folder")
      .Help(u"The new location to move or copy the files to");
  CZ_PROPERTY(self, RecreateHierarchy)
      .Caption(u"Recreate Hierarchy")
      .Help(
          u"If this option is not set, then all the files in the FileSet (regardless of their path) will be placed in "
          u"the destination directory");
  CZ_PROPERTY(self, Move).Caption(u"Move Files").Help(u"Set this to Move files, otherwise a copy will be performed");
  CZ_PROPERTY(self, FailIfFileNotFound)
      .Caption(u"Fail if file not found")
      .Help(u"The action will fail if any of the files in the FileSet are not found when performing the copy or move");
  CZ_PROPERTY(self, RefreshBefore)
      .Caption(u"Refresh before copy/move")
      .Help(
          u"If this option is set the FileSet will be refreshed before this action runs.  This means it will be "
          u"recreated by using the patterns/filters from the FileSet Define action.");
  CZ_PROPERTY(self, OverwriteMode)
      .Caption(u"Overwrite mode")
      .Help(
          u"Select what you would like the action to do if files of the same name are found in the destination "
          u"directory");
  CZ_PROPERTY(self, ClearAttributes)
      .Caption(u"Clear attributes")
      .Help(u"This option removes the following flags from the newly created files: ReadOnly, System, Hidden, Archive");
  self.About(u"FileSetName").Caption(u"FileSet name").Help(u"The name of the FileSet to use");
}

String TCZFileSetCopyMoveAction::GetFormattedDescription() const {
  return FileSetName.empty() ? GetActionName() : (Move ? u"FileSet Move [ " : u"FileSet Copy [ ") + FileSetName + u" ]";
}

bool TCZFileSetCopyMoveAction::DoFileSetOperation(ICZFileSet& fileSet) {
  try {
    if (RefreshBefore) {
      SendMessage(u"Refreshing file list...");
      fileSet.RefreshFileSet(this);
    }
    // The files of a move leave the file set's base, so it is judged whole.
    const std::optional<Os::TGuardedPath> leaving =
        Move ? std::optional(fileSet.GuardWholesale(Os::TGuardedOperation::Move, Os::TDepth::Folder)) : std::nullopt;
    const std::optional<Os::TWrittenPath> destination = TryExpandPath(u"Destination Folder", DestinationFolder);
    if (!destination) return false;
    const Os::TGuardedPath judged =
        Os::GuardDestination(*destination, Move ? Os::TGuardedOperation::Move : Os::TGuardedOperation::Copy);
    if (!ProcessAll(fileSet, leaving ? &*leaving : nullptr, judged)) return false;
  } catch (const ECopyMoveError& error) {
    return Fail(error.Message());
  } catch (const Exception& error) {
    return Fail(u"An error occurred : " + error.Message());
  }
  SendMessage(Format(u"Finished %s files in FileSet %s", Verb(), FileSetName), Success);
  return true;
}

bool TCZFileSetCopyMoveAction::ProcessAll(ICZFileSet& fileSet, const Os::TGuardedPath* leaving,
                                          const Os::TGuardedPath& destination) {
  const String baseFolder = fileSet.GetExpandedBaseDirectory();
  const TFileList files = fileSet.GetFileList();
  // The folders that it makes below the destination mirror those below the base.
  TRun run{.TotalBytes = fileSet.GetTotalSize(),
           .Folders = TFolderMaker(destination, baseFolder, Move ? Os::TOwnership::Source : Os::TOwnership::Copier)};
  // Also when a file fails, or the run is stopped, the folders made get their sources' mode and time.
  const Finally statuses([&] { run.Folders.TakeSourceStatusAfterFailure(); });
  const TMessageGroup group(*this, Format(u"%s %d files", Verb(), files->size()));
  // The folders that a move made anew, which it takes away where its files have left them empty.
  std::vector<Os::TGuardedPath> emptied;
  for (const TFileRec& record : *files) {
    const String& file = record.Path();
    if (IsTerminateRequested()) return false;
    const std::optional<Os::TGuardedPath> moved = leaving ? std::optional(leaving->Found(record.Found)) : std::nullopt;
    // Each entry is reached as the listing reached it, so that a folder swapped for a link since leads nowhere,
    // through the folders that the copy or move of the entries before it holds.
    std::optional<Os::TFileStatus> status;
    Attempt(
        u"Error : Unable to copy file. Received ",
        [&] { status = Os::FindFileStatus(record.Found, Os::TLinks::Keep, moved ? *moved : destination); },
        TNaming::Paths);
    if (!status) {
      if (FailIfFileNotFound) throw ECopyMoveError(u"File not found : " + file);
      SendMessage(u"Skipping file not found : " + file, Warning);
      continue;
    }
    const Os::TGuardedPath target = destination.Below(RelativeTarget(baseFolder, file));
    RefuseMadeLink(target, run);
    if (status->IsFolder()) {
      MakeFolder(file, *status, target, run);
      if (moved) emptied.push_back(*moved);
    } else if (status->Kind == Os::TFileKind::Special && !moved) {
      SendMessage(u"Skipping " + file + u" : a pipe, socket or device is not copied", Warning);
    } else {
      ProcessFile(record.Found, *status, moved ? &*moved : nullptr, target, run);
    }
  }
  run.Folders.TakeSourceStatus();
  std::ranges::sort(emptied, std::greater(), [](const Os::TGuardedPath& folder) { return folder.Path().size(); });
  for (const Os::TGuardedPath& folder : emptied) {
    // One that still holds what the set did not list stays, with that.
    try {
      Os::RemoveDir(folder);
    } catch (const Os::EOSError& error) {
      if (error.Code() != ENOTEMPTY && error.Code() != EEXIST) throw ECopyMoveError(SystemText(u"Error : ", error));
    }
  }
  return true;
}

void TCZFileSetCopyMoveAction::RefuseMadeLink(const Os::TGuardedPath& target, const TRun& run) {
  if (run.MadeLinks.empty()) return;
  const String& path = target.Path();
  if (run.MadeLinks.contains(path))
    throw ECopyMoveError(u"Error : Destination file " + path + u" is a link that this copy made.");
  // Each folder above it, which costs a look-up each and not one for every link made.
  for (size_t slash = path.find(u'/', 1); slash != String::npos; slash = path.find(u'/', slash + 1)) {
    if (const String link = path.substr(0, slash); run.MadeLinks.contains(link))
      throw ECopyMoveError(u"Error : Destination file " + path + u" lies below the link " + link +
                           u" that this copy made.");
  }
}

void TCZFileSetCopyMoveAction::MakeFolder(StringView source, const Os::TFileStatus& status,
                                          const Os::TGuardedPath& target, TRun& run) {
  const String text = Format(u"%s %s to %s...", Verb(), source, target.Path());
  SendMessage(text);
  Attempt(u"Error : Unable to create directory " + target.Path() + u" - ",
          [&] { run.Folders.MakeFolder(target, &status); });
}

String TCZFileSetCopyMoveAction::RelativeTarget(StringView baseFolder, StringView file) {
  if (RecreateHierarchy) {
    if (std::optional<String> below = PathBelow(baseFolder, file)) return *below;
    SendMessage(u"WARNING : File " + file +
                    u" not contained within FileSet base directory. Cannot recreate hierarchy. File will be copied to "
                    u"root of target directory.",
                Warning);
  }
  return Os::ExtractFileName(file);
}

void TCZFileSetCopyMoveAction::ProcessFile(const Os::TFoundPath& source, const Os::TFileStatus& status,
                                           const Os::TGuardedPath* moved, const Os::TGuardedPath& target, TRun& run) {
  const String progressText = Format(u"%s %s to %s...", Verb(), source.Path(), target.Path());
  SendMessage(progressText);
  SendProgress(progressText, run.Percent);
  Attempt(u"Error : Unable to create directory " + Os::ExtractFilePath(target.Path()) + u" - ",
          [&] { run.Folders.MakeFolderOf(target); });
  // The entries of a set are copied as those of a tree: a link as the link that it is, which so replaces what is in
  // its place, never what that leads to.
  const bool isLink = Os::CopiesAsLink(status, Os::TCopyScope::Tree);
  if (!MayReplace(target, isLink ? Os::TLinks::Keep : Os::TLinks::Follow)) return;

  const auto progress = [&, before = run.DoneBytes](int64_t bytes) {
    run.DoneBytes = before + bytes;
    const int percent = Percentage(run.DoneBytes, run.TotalBytes);
    if (std::exchange(run.Percent, percent) != percent) SendProgress(progressText, percent);
  };
  using enum Os::TOverwrite;
  const Os::TOverwrite overwrite = OverwriteMode == owReadOnly    ? Always
                                   : OverwriteMode == owOverwrite ? UnlessReadOnly
                                                                  : Never;
  if (moved && status.Kind == Os::TFileKind::Special) {
    // A pipe, socket or device that cannot cross to another file system stays where it is, which the warning says.
    try {
      return Os::MovePath(*moved, target, overwrite);
    } catch (const Os::EOSError& error) {
      if (error.Code() != EXDEV) throw ECopyMoveError(SystemText(u"Error : Unable to copy file. Received ", error));
      return SendMessage(error.Message(), Warning);
    }
  }
  Attempt(
      u"Error : Unable to copy file. Received ",
      [&] {
        if (moved) return Os::MovePath(*moved, target, overwrite, progress);
        Os::CopyFound(
            source, status, target, Os::TCopyScope::Tree, overwrite, [this] { return IsTerminateRequested(); },
            progress);
      },
      TNaming::Paths);
  if (isLink) run.MadeLinks.insert(target.Path());
  if (ClearAttributes)
    Attempt(u"Error : Could not clear attributes on destination file. Received ", [&] { ClearAllAttributes(target); });
}

bool TCZFileSetCopyMoveAction::MayReplace(StringView target, Os::TLinks links) {
  const std::optional<Os::TFileStatus> old = Os::FindFileStatus(target, links);
  if (!old || old->IsFolder()) return true;
  if (OverwriteMode == owFail) throw ECopyMoveError(u"Error : Destination file " + target + u" already exists.");
  if (OverwriteMode == owIgnore) {
    SendMessage(u"(Destination file already exists. Skipping.)", Warning);
    return false;
  }
  SendMessage(u"Overwriting destination file " + target, Warning);
  if (OverwriteMode == owOverwrite && old->IsReadOnly())
    throw ECopyMoveError(u"Error : Destination file " + target + u" is read only.");
  return true;
}

const TClassInfo& FileSetCopyMoveAction() { return TCZFileSetCopyMoveAction::Class(); }

}  // namespace Norvik::FilePackage
