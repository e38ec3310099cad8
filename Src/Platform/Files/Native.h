#pragma once

// What the sources of the file layer share. Names here are the system's bytes, and a failure leaves `errno` set.

#include <memory>
#include <mutex>

#include "Platform/Files/FileSystem.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {
class TGuardedPath;
enum class TGuardedOperation;
}  // namespace Norvik::Os

namespace Norvik::Os::Native {

/// The folder that a way below a judged folder last reached, which the paths made from one judgment share, so that the
/// many files of one folder, such as those that a copy puts there, do not each enter it again: one descriptor,
/// entered and judged once, serves them all.
struct TEnteredWay {
  std::mutex Lock;
  String Way;
  std::shared_ptr<const THandle> Folder;
};

/// Where a changing operation of the file layer finds a guarded path: the folder that holds its entry, and the entry's
/// name there, for the calls that take a folder and a name. A path that starts with a lead is found below the folder
/// that the guard opened and judged, the folders on the rest of the way entered as `EnterOnTheWay` enters them, so
/// that a link that took the place of a folder since the judgment is judged as one found then. Any other path is found
/// by its whole name, from the current folder, as the system resolves it. Every changing operation reaches its path
/// through this, so none can open the lead's name again.
class TReachedPath {
 public:
  /// How a path written out ends: as an entry, whose "." and ".." at the end are taken by text (see `EntryOf`), or
  /// as it is named, less a separator at its end. Below a lead, "." and ".." are always taken by text.
  enum class TEnd { Named, Entry };
  /// Whether the folders on the way below a lead must exist, or are made where they are missing, as a folder that is
  /// made with the folders above it needs.
  enum class TWay { Existing, Made };
  /// Raises `EOSError` with `verb` and the path when a folder on the way cannot be entered.
  TReachedPath(const TGuardedPath& path, StringView verb, TEnd end = TEnd::Named, TWay way = TWay::Existing);

  /// A descriptor, or `AT_FDCWD`.
  int Folder() const { return FFolder; }
  /// The entry's name in `Folder`: one name below a lead, the whole path otherwise; a path that names the lead's
  /// folder itself is found by its name, which its parent needs, and `Lead` is then what the guard opened.
  const TBytes& Name() const { return FName; }
  /// The lead's folder as the guard opened it, when the path names that folder itself.
  const THandle* Lead() const { return FIsLead ? FLead.get() : nullptr; }
  /// A name of the entry that the system resolves from anywhere, also below a lead: through the open folder.
  TBytes Anywhere() const;

 private:
  std::shared_ptr<const THandle> FLead;
  std::shared_ptr<const THandle> FHeld;
  int FFolder;
  TBytes FName;
  bool FIsLead{false};
};

/// Enters the folder `name` of the open `folder` on the way to `path`, which `operation` was judged for, as the system
/// enters it: a link is followed, and the folder that it reaches is judged by its identity (DeletionGuard.h), refused
/// with `EGuardedPath` that names `path`, the link `shown` and where it leads. Nothing, with `errno` set, where there
/// is no such folder.
THandle EnterOnTheWay(int folder, const TBytes& name, TGuardedOperation operation, StringView path, StringView shown);

/// The extended attribute that holds the hidden, system and archive bits.
inline constexpr const char* StoredBitsAttribute = "user.czattrib";

/// An empty name, which must come with a real descriptor, asks about `folder` itself.
std::optional<TFileStatus> StatusAt(int folder, const TBytes& name, TLinks links);
THandle OpenFolderAt(int folder, const TBytes& name, TLinks links);
/// Flushes the folder that holds `path` to the disk, so that a name given to a file there survives a power loss.
/// Where the folder cannot be opened or flushed, as on some network file systems, nothing more can be done.
void SyncFolderOf(const TBytes& path);
/// Visits all names in an open folder but "." and "..", in no order. False on a failure.
bool ForEachName(const THandle& folder, const std::function<void(TBytesView name, bool mayBeFolder)>& visit);
std::optional<std::vector<TBytes>> ReadNames(const THandle& folder);
/// The entry of that name in an open folder, as a listing gives it; nothing when there is none.
std::optional<TFolderEntry> EntryOfOpenFolder(const THandle& folder, StringView path, TBytesView name);
/// The entries of an open folder that `isWanted` chooses, sorted as `ListFolder` sorts them; `path` names the folder
/// in their paths and in a failure.
std::vector<TFolderEntry> ListOpenFolder(const THandle& folder, StringView path, const TEntryFilter& isWanted = {});
/// Gives the open file `to` the stored bits of `from`, as far as its file system can hold them.
void CopyStoredBits(const TBytes& from, int to);
void CopyStoredBits(int from, int to);
/// Whether `path` still names the open `file`, which another process may have removed or replaced since.
bool LeadsTo(const TBytes& path, int file, TLinks links);
/// The same for the entry `name` of the open `folder`, or of `AT_FDCWD`.
bool LeadsToAt(int folder, const TBytes& name, int file, TLinks links);
/// A hidden name in the folder of `path` that nothing else uses. Only the drafts of `TFileReplacement` take the
/// extension `ReplacementDraftExtension`, since only they are locked while they are written (see `RemoveStaleDrafts`).
TBytes TemporaryNameBeside(const TBytes& path, std::string_view extension = ".part");
inline constexpr std::string_view ReplacementDraftExtension = ".tmp";
void RaiseIfCancelled(const TCancelFlag& isCancelled);

}  // namespace Norvik::Os::Native
