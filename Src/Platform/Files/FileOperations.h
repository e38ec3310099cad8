#pragma once

// Deleting, copying and moving, of paths that the guard judged (`TGuardedPath`, see DeletionGuard.h). Deleting and
// moving act on a link and never on its target; copying reads through it.
// No file's mode is changed on the way, since its hard links share it. Failures raise `EOSError`: "Permission denied"
// for a read-only file, and `EGuardedPath` ("Operation not permitted"), before anything is changed, for a folder that
// the deletion guard keeps (see DeletionGuard.h).

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// Forcing deletes read-only files too, and opens inner folders to their owner before emptying them.
enum class TDeletion { Plain, Forced };

/// Deletes anything but a real folder.
void DeleteFile(const TGuardedPath& path, TDeletion deletion = TDeletion::Plain);
/// For tidying up, where a failure changes nothing. It deletes a read-only file too.
bool TryDeleteFile(const TGuardedPath& path);
/// Removes an empty folder, or a link to a folder.
void RemoveDir(const TGuardedPath& path);
/// Removes a folder with all that it holds, but never enters a mount point. It removes what it can, and then raises the
/// first failure.
void DeleteTree(const TGuardedPath& path, TDeletion deletion = TDeletion::Plain, const TCancelFlag& isCancelled = {});

/// Follows the emptying of a folder. An operation that raises ends it at once.
class TDeletionObserver {
 public:
  virtual ~TDeletionObserver() = default;

  virtual void BeforeFile(StringView /*path*/) {}
  virtual void FileDeleted(StringView /*path*/) {}
  virtual void FileFailed(StringView /*path*/, int /*code*/) {}
  virtual void BeforeEmptying(StringView /*folder*/) {}
  /// `remove` tries to remove an inner folder. Both answer the `errno` value, or 0.
  virtual int RemoveFolder(StringView /*folder*/, const std::function<int()>& remove) { return remove(); }
};

/// As `DeleteTree`, but the folder itself stays. One that is named through a link is emptied too.
void CleanFolder(const TGuardedPath& path, TDeletion deletion = TDeletion::Plain, const TCancelFlag& isCancelled = {},
                 TDeletionObserver&& observer = {});

/// What a deletion in an opened folder may take: all that it holds, which a folder that the guard keeps refuses, or
/// the matches of a mask with a literal character, which such a folder allows when the path names it, not through a
/// link at its end.
enum class TScope { Everything, Matches };

/// A folder opened once to delete in it, so that another process which swaps it for a link meanwhile cannot lead the
/// deletion elsewhere: the guard checks what was opened, by its identity, and not only the path; below it no link is
/// followed, and every entry is deleted relative to it.
class TOpenedFolder {
 public:
  /// A link at the end of `path` is followed only with `TLinks::Follow`, and only when it was a link as it was looked
  /// at, so that a folder swapped for a link is not opened at all. A folder that the guard keeps is refused by its path
  /// and by what was opened; with `TScope::Matches` only when the path does not name it itself, as after a swap.
  /// `verb` names the operation in a failure.
  TOpenedFolder(const TGuardedPath& path, TLinks links, TScope scope, StringView verb,
                TDeletion deletion = TDeletion::Plain);

  /// The entries that match a search mask, as `ListFolder` gives them.
  std::vector<TFolderEntry> List(StringView mask) const;
  /// Deletes an entry that `List` found, as `DeleteFile` does.
  void DeleteFile(const TFolderEntry& entry, TDeletion deletion) const;
  /// Deletes all that it holds, as `CleanFolder`.
  void Empty(TDeletion deletion, const TCancelFlag& isCancelled, TDeletionObserver& observer) const;
  /// Gives its owner the right to write it.
  void ClearReadOnly() const;
  /// Whether another file system is mounted on it.
  bool IsMountPoint() const;
  /// Removes it once it is empty, through the folder that held it when it was opened. The `errno` value, or 0; what
  /// has gone already counts as removed.
  int Remove() const;

  /// The way from this folder to `path`, such as "a/b.o", when `path` names an entry below it by text.
  std::optional<String> WayTo(StringView path) const;
  /// Deletes the file or link `way` below this folder, as `DeleteFile` does. The folders on the way are entered
  /// without following a link, so that one swapped for a link since a listing leads nowhere, and a folder on which
  /// another file system is mounted is not entered (EBUSY), as a tree's deletion stops there.
  void DeleteBelow(StringView way, TDeletion deletion = TDeletion::Plain) const;
  /// Opens the folder `way` below this one in the same way, to delete in it; the root of another file system is not
  /// opened (EBUSY).
  TOpenedFolder OpenBelow(StringView way, TDeletion deletion = TDeletion::Plain) const;

 private:
  TOpenedFolder(String path, THandle parent, TBytes name, TDeletion deletion);
  /// The folder of `way`, opened from this one without following a link, and the last name of `way`. The folder of
  /// the previous call is kept for the next, since a listing gives the entries of one folder together.
  std::pair<int, TBytes> Reach(StringView way) const;

  String FPath;
  THandle FParent;
  TBytes FName;
  THandle FFolder;
  mutable String FReachedWay;
  mutable THandle FReached;
};

/// What to do when the target exists. Pipes, sockets and devices are never replaced.
enum class TOverwrite { Never, UnlessReadOnly, Always };

/// Hears how many bytes are done, after each step of a copy.
using TCopyProgress = std::function<void(int64_t bytes)>;

/// Copies a file with its mode (less the set-id bits), attributes and modification time. The target appears whole or
/// not at all: a new one is written without a name and then linked in place, so that even a killed copy leaves nothing
/// behind, and one that exists is replaced through a draft beside it. Two paths that lead to one file fail.
void CopyFile(StringView source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::UnlessReadOnly,
              const TCancelFlag& isCancelled = {}, const TCopyProgress& progress = {});
/// The same, for a file that a listing has just found: its status, the mode and time that the copy gets, is taken as
/// the listing read it.
void CopyFile(const TFolderEntry& source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::UnlessReadOnly,
              const TCancelFlag& isCancelled = {}, const TCopyProgress& progress = {});

/// Gives a file, link or folder a new path on the same file system. Two paths that lead to one file fail.
void RenamePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::Never);
/// The same, except that a file or link also reaches another file system, where it is safe before the source goes.
void MovePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::Never,
              const TCopyProgress& progress = {});

}  // namespace Norvik::Os
