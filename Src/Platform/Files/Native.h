#pragma once

// What the sources of the file layer share. Names here are the system's bytes, and a failure leaves `errno` set.

#include "Platform/Files/FileStatus.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os::Native {

/// The extended attribute that holds the hidden, system and archive bits, one letter for each bit that is set.
inline constexpr const char* StoredBitsAttribute = "user.czattrib";
inline constexpr TFileAttributes StorableBits{TFileAttribute::Hidden, TFileAttribute::System, TFileAttribute::Archive};
/// How many folders of one way the file layer keeps open for the entries that follow (ReachedPath.h, `TOpenedFolder`):
/// the deepest ones, where the next entries of a listing lie, and few enough that a tree of any depth stays far below a
/// process's usual limit of 1,024 descriptors.
inline constexpr size_t HeldFolders = 64;
/// The stored bits of `path`, none where it has none.
TFileAttributes ReadStoredBits(const TBytes& path);
/// Stores `bits` of `StorableBits` for `path`, with `errno` set on a failure.
bool WriteStoredBits(const TBytes& path, TFileAttributes bits);

/// An empty name, which must come with a real descriptor, asks about `folder` itself.
std::optional<TFileStatus> StatusAt(int folder, const TBytes& name, TLinks links);
THandle OpenFolderAt(int folder, const TBytes& name, TLinks links);
/// Opens the folder `path` only where no link is on its way, at its end neither: `ELOOP` where one is, and `ENOSYS`
/// where the system cannot tell.
THandle OpenFolderWithoutLinks(int folder, const TBytes& path);
/// Flushes the folder that holds `path` to the disk, so that a name given to a file there survives a power loss.
/// Where the folder cannot be opened or flushed, as on some network file systems, nothing more can be done.
void SyncFolderOf(const TBytes& path);
/// Visits all names in an open folder but "." and "..", in no order. False on a failure.
bool ForEachName(const THandle& folder, const std::function<void(TBytesView name, bool mayBeFolder)>& visit);
std::optional<std::vector<TBytes>> ReadNames(const THandle& folder);
/// The one maker of a `TFoundPath`: what a listing of the disk found, `depth` real folders below the folder that it
/// was given, each entered through the one before and not through a link.
struct TFoundEntries {
  static TFoundPath Of(String path, size_t depth = 0);
};
/// The entry of that name in an open folder, as a listing gives it; nothing when there is none. `depth` is the
/// folder's own, as `TFoundEntries` counts it.
std::optional<TFolderEntry> EntryOfOpenFolder(const THandle& folder, StringView path, TBytesView name,
                                              size_t depth = 0);
/// The entries of an open folder that `isWanted` chooses, sorted as `ListFolder` sorts them; `path` names the folder
/// in their paths and in a failure.
std::vector<TFolderEntry> ListOpenFolder(const THandle& folder, StringView path, const TEntryFilter& isWanted = {},
                                         size_t depth = 0);
/// Gives the open file `to` the stored bits of `from`, as far as its file system can hold them.
void CopyStoredBits(const TBytes& from, int to);
void CopyStoredBits(int from, int to);
/// Whether `path` still names the open `file`, which another process may have removed or replaced since.
bool LeadsTo(const TBytes& path, int file, TLinks links);
/// The same for the entry `name` of the open `folder`, or of `AT_FDCWD`.
bool LeadsToAt(int folder, const TBytes& name, int file, TLinks links);
/// Deletes the file or link `name` of the open `folder` only while it is the entry that a copy read as `copied`
/// (`TFileStatus::IsAsCopied`), looked at from the same folder just before: 0 when it went or had gone, `ESTALE` when
/// it changed and stays, or the `errno` value of a failure. When the file keeps other names and `left` is given, it
/// receives their status once this name went, whose status-change time the unlink moved.
int UnlinkIfAsCopied(int folder, const TBytes& name, const TFileStatus& copied,
                     std::optional<TFileStatus>* left = nullptr);
/// A hidden name in the folder of `path` that nothing else uses. Only the drafts of `TFileReplacement` take the
/// extension `ReplacementDraftExtension`, since only they are locked while they are written (see `RemoveStaleDrafts`).
TBytes TemporaryNameBeside(const TBytes& path, std::string_view extension = ".part");
inline constexpr std::string_view ReplacementDraftExtension = ".tmp";
void RaiseIfCancelled(const TCancelFlag& isCancelled);

}  // namespace Norvik::Os::Native
