#pragma once

// The changing operations of the file layer: making folders, setting times and attributes, deleting, copying and
// moving, of paths that the guard judged (`TGuardedPath`, see DeletionGuard.h). Deleting and moving act on a link and
// never on its target; whether a copy reads through a link or copies it as a link, `TCopyScope` alone decides.
// No file's mode is changed on the way, since its hard links share it. Failures raise `EOSError`: "Permission denied"
// for a read-only file, and `EGuardedPath` ("Operation not permitted"), before anything is changed, for a folder that
// the deletion guard keeps (see DeletionGuard.h).

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// Who may enter a folder that is made: whom the process's mask lets, or only its owner, as a copy makes a folder that
/// it fills and then gives its source's mode (`TakeFolderStatus`), so that none is ever more open than its source. A
/// set-group-ID bit passes from the folder above either way.
enum class TNewFolder { Open, OwnerOnly };

/// Makes one folder, which must not exist yet. Like every operation that changes the disk, it takes only a path that
/// the guard judged (a destination, for a user's folder) or that the program named for its own files.
void CreateDir(const TGuardedPath& path, TNewFolder access = TNewFolder::Open);
/// Makes one folder in the one above it, which must exist: true where it made it, false where a folder (or a link to
/// one) is in its place already. One call where it is missing, as `cp` makes what it fills, not a look first.
bool CreateDirIfMissing(const TGuardedPath& path, TNewFolder access = TNewFolder::Open);
/// Makes a folder and those above it, as far as they are missing; `access` is that of each one made.
void ForceDirectories(const TGuardedPath& path, TNewFolder access = TNewFolder::Open);
bool TryForceDirectories(const TGuardedPath& path);

/// Sets the times that are given, without opening the file.
void SetFileTime(const TGuardedPath& path, std::optional<TFileTime> modified, std::optional<TFileTime> accessed = {});
/// Gives the entry `path` the modification time that `stamp` answers for its status, reaching it once for both: the
/// status of what a link leads to, or the link's own where it leads nowhere. `stamp` answers nothing to leave it as it
/// is. False where there is no entry, or a folder on its way is gone.
bool StampFileTime(const TGuardedPath& path, const std::function<std::optional<TFileTime>(const TFileStatus&)>& stamp);

/// Setting read-only clears all write bits; clearing it adds the owner's only. A dot file stays hidden.
void ChangeFileAttributes(const TGuardedPath& path, TFileAttributes set, TFileAttributes clear = {});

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
  /// Whether it is the folder whose status was read before, by its identity.
  bool IsSameAs(const TFileStatus& status) const;
  /// Removes it once it is empty, through the folder that held it when it was opened. The `errno` value, or 0; what
  /// has gone already counts as removed.
  int Remove() const;

  /// The way from this folder to `path`, such as "a/b.o", when `path` names an entry below it by text.
  std::optional<String> WayTo(StringView path) const;
  /// Deletes the file or link `way` below this folder, as `DeleteFile` does. The folders on the way are entered
  /// without following a link, so that one swapped for a link since a listing leads nowhere, and a folder on which
  /// another file system is mounted is not entered (EBUSY), as a tree's deletion stops there.
  void DeleteBelow(StringView way, TDeletion deletion = TDeletion::Plain) const;
  /// The same for an entry that a move copied, read-only or not, which goes only while it is the one copied: its status
  /// then was `copied` (`TFileStatus::IsAsCopied`). False when it changed, and stays; what has gone, or whose folder
  /// has, counts as deleted. `left` is as `Native::UnlinkIfAsCopied` gives it, for a file that keeps other names.
  bool DeleteCopied(StringView way, const TFileStatus& copied, std::optional<TFileStatus>* left = nullptr) const;
  /// Opens the folder `way` below this one in the same way, to delete in it; the root of another file system is not
  /// opened (EBUSY).
  TOpenedFolder OpenBelow(StringView way, TDeletion deletion = TDeletion::Plain) const;

 private:
  TOpenedFolder(String path, THandle parent, TBytes name, TDeletion deletion);
  /// The folder of `way`, opened from this one without following a link, and the last name of `way`. The folders on
  /// the way of the previous call are held for the next, which enters only those that are new on its way, since a
  /// listing gives the entries of one folder together, and those of a folder below it after it.
  std::pair<int, TBytes> Reach(StringView way) const;

  String FPath;
  THandle FParent;
  TBytes FName;
  THandle FFolder;
  /// The folders that `Reach` holds, by their names, from the one below this down.
  mutable std::vector<std::pair<TBytes, THandle>> FReached;
};

/// What to do when the target exists. Pipes, sockets and devices are never replaced.
enum class TOverwrite { Never, UnlessReadOnly, Always };

/// Hears how many bytes are done, after each step of a copy.
using TCopyProgress = std::function<void(int64_t bytes)>;

/// Copies a file that the caller names, such as one that a user named without recursion, or one of its own, with its
/// whole mode, attributes and modification time; a set-id bit only where the copy has the owner or group that the bit
/// names, so that no copy runs as somebody whom its source did not name. A link is followed, as `cp` follows its
/// operands. The target appears whole or not at all: a new one is written without a name and then linked in place, so
/// that even a killed copy leaves nothing behind, and one that exists is replaced through a draft beside it; a link
/// there is written through, as `cp` does, unless it leads nowhere (ENOENT, "not writing through dangling symlink").
/// Two paths that lead to one file fail.
void CopyFile(StringView source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::UnlessReadOnly,
              const TCancelFlag& isCancelled = {}, const TCopyProgress& progress = {});

/// What a copy copies, which alone decides whether it keeps a link as a link. This is the one place where that is
/// decided, for every copy and move of the file layer and of the actions:
/// - `Named`: the files that an action names, one or by a mask, without recursion: a link is followed and what it
///   leads to is copied, as `cp` follows its operands;
/// - `Tree`: the entries of a tree that a copy goes through, of a file set, and of a move that falls back to a copy:
///   a link is copied as a link with the same target text, as `cp -R` does, whether it leads to a file, a folder or
///   nowhere, and it replaces what is in its place, never what that leads to.
/// A move itself takes the link, as `mv` does.
enum class TCopyScope { Named, Tree };
/// Whether a copy of `scope` takes the entry as the link that it is. `own` is a link's own status, not its target's.
bool CopiesAsLink(const TFolderEntry& entry, TCopyScope scope);
bool CopiesAsLink(const TFileStatus& own, TCopyScope scope);

/// Copies an entry that a listing found, reached as the listing reached it (`TFoundPath`), so that a folder swapped
/// for a link since then leads nowhere: a link as `scope` says, with its text and modification time, anything else as
/// `CopyFile` copies a file. The entry's status, the mode and time that the copy gets, is taken as the listing read
/// it. Two paths that name one file or link fail.
void CopyFound(const TFolderEntry& source, const TGuardedPath& target, TCopyScope scope,
               TOverwrite overwrite = TOverwrite::UnlessReadOnly, const TCancelFlag& isCancelled = {},
               const TCopyProgress& progress = {});
/// The same for an entry of which only the path is kept, such as a file set's, with its own status `own` (a link's, not
/// its target's) as the caller has just read it, through the folders that `target`'s judgment holds (ReachedPath.h).
void CopyFound(const TFoundPath& source, const TFileStatus& own, const TGuardedPath& target, TCopyScope scope,
               TOverwrite overwrite = TOverwrite::UnlessReadOnly, const TCancelFlag& isCancelled = {},
               const TCopyProgress& progress = {});

/// Whose a copy is: the copier's, as a copy is, or its source's owner's and group's, as a move keeps them, where the
/// system lets the copier give it away (as `cp -a` does).
enum class TOwnership { Copier, Source };
/// Gives a folder that a copy made, once it is filled, the mode and modification time of the folder `source` that it
/// copies, with a set-id bit only where it has the owner or group that the bit names. A set-group-ID bit that it took
/// from the folder above it when it was made stays, as GNU `cp` keeps it, so that the group still passes to what is
/// made in it.
void TakeFolderStatus(const TGuardedPath& folder, const TFileStatus& source, TOwnership ownership);

/// Gives a file, link or folder a new path on the same file system. Two paths that lead to one file fail.
void RenamePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::Never);
/// Hears what a move leaves where it was, with the reason.
using TLeftOut = std::function<void(const EOSError& reason)>;
/// The same, except that it also reaches another file system, where the copy is safe before the source goes: a link
/// gets there as a link, and a folder as its tree that `cp -a` would make, every mode bit, owner and group kept where
/// the system lets it, less the pipes, sockets and devices in it, which stay where they are, named to `leftOut`;
/// without it such a folder stays whole. A pipe, socket or device itself does not cross. What appears in the folder
/// while it is moved stays there too. Each entry that was copied goes only while it is the one copied (see
/// `TOpenedFolder::DeleteCopied`); what changed meanwhile stays, is named to `leftOut`, and fails the move (ESTALE),
/// since the target holds what it was.
void MovePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite = TOverwrite::Never,
              const TCopyProgress& progress = {}, const TLeftOut& leftOut = {});

/// Hears each move to another file system once its copy is whole and before its source goes, on the thread that
/// moves, with the source's path: the one place that every such move passes, so that a test can change the source in
/// between. An empty one stops it.
void ListenToMoves(std::function<void(StringView source)> listener);

}  // namespace Norvik::Os
