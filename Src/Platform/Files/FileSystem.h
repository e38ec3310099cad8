#pragma once

// What is on the disk: the status and attributes of an entry, and the entries of a folder. Failures raise `EOSError`.

#include <functional>
#include <optional>

#include "Platform/Kernel/Error.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::Os {

class TGuardedPath;

/// `Special` is a pipe, socket or device. `Link` is a link that was not followed, or that leads nowhere.
enum class TFileKind { File, Folder, Link, Special };
enum class TLinks { Follow, Keep };

/// A moment, counted from 1970-01-01 00:00 UTC.
struct TFileTime {
  int64_t Seconds{0};
  uint32_t NanoSeconds{0};

  static TFileTime FromLocal(TDateTime local);
  /// To the millisecond.
  TDateTime ToLocal() const;
  auto operator<=>(const TFileTime&) const = default;
};

struct TFileStatus {
  TFileKind Kind{TFileKind::File};
  /// 0 for a folder.
  int64_t Size{0};
  /// The permission bits.
  uint32_t Mode{0};
  uint64_t Device{0};
  uint64_t Inode{0};
  /// Where the file system keeps no birth time, `Created` is `Modified`.
  TFileTime Created, Modified, Accessed;

  bool IsFolder() const { return Kind == TFileKind::Folder; }
  /// By the owner's write bit, since root may write anything.
  bool IsReadOnly() const { return !(Mode & 0200); }
  bool IsSameFile(const TFileStatus& other) const { return Device == other.Device && Inode == other.Inode; }
  bool operator==(const TFileStatus&) const = default;
  /// Whether it is empty and changed so recently that its writer may not yet have locked it. A writer locks a file
  /// that it makes before writing a byte, so only a killed one leaves an old file empty and unlocked.
  bool MayAwaitItsLock() const;
};

/// Nothing when the entry is missing or cannot be reached.
std::optional<TFileStatus> FindFileStatus(StringView path, TLinks links = TLinks::Follow);
TFileStatus GetFileStatus(StringView path, TLinks links = TLinks::Follow);

/// Whether the path leads to anything but a folder.
bool FileExists(StringView path);
bool DirectoryExists(StringView path);
/// Whether there is an entry of any kind; a link that leads nowhere counts.
bool PathExists(StringView path);
/// Whether both paths lead to one file or folder.
bool IsSameFile(StringView left, StringView right);
/// Whether it exists, is not read-only, and this user may write it.
bool IsWritable(StringView path);
/// Whether it is a file that this user may run.
bool IsExecutable(StringView path);

/// Makes one folder, which must not exist yet. Like every operation that changes the disk, it takes only a path that
/// the guard judged (a destination, for a user's folder) or that the program named for its own files.
void CreateDir(const TGuardedPath& path);
/// Makes a folder and those above it, as far as they are missing.
void ForceDirectories(const TGuardedPath& path);
bool TryForceDirectories(const TGuardedPath& path);

/// Sets the times that are given, without opening the file.
void SetFileTime(const TGuardedPath& path, std::optional<TFileTime> modified, std::optional<TFileTime> accessed = {});

/// Hidden is a leading dot or a stored bit. System is a pipe, socket or device, or a stored bit.
enum class TFileAttribute { ReadOnly, Hidden, System, Archive };
using TFileAttributes = TSet<TFileAttribute>;
inline constexpr TFileAttributes AllFileAttributes{TFileAttribute::ReadOnly, TFileAttribute::Hidden,
                                                   TFileAttribute::System, TFileAttribute::Archive};

/// Those of `wanted` that the entry has. The stored bits cost a system call, which is made only when they are wanted.
TFileAttributes GetFileAttributes(StringView path, TFileAttributes wanted = AllFileAttributes);
TFileAttributes GetFileAttributes(StringView path, const TFileStatus& status, TFileAttributes wanted);
/// Setting read-only clears all write bits; clearing it adds the owner's only. A dot file stays hidden.
void ChangeFileAttributes(const TGuardedPath& path, TFileAttributes set, TFileAttributes clear = {});

namespace Native {
struct TFoundEntries;
}

/// The path of an entry that a listing, walk or search of the file layer found, as it named it. Only they make one, so
/// a judged folder's `Found` (DeletionGuard.h) leads only to what was there, not to a text of anybody's.
class TFoundPath {
 public:
  const String& Path() const { return FPath; }

 private:
  explicit TFoundPath(String path) : FPath(std::move(path)) {}
  friend struct Native::TFoundEntries;

  String FPath;
};

struct TFolderEntry {
  String Name;
  /// The folder as the caller named it, with "/" for separators, and `Name`.
  String Path;
  /// The same path, as what the listing found.
  TFoundPath Found;
  /// For a link, that of its target. The kind is `Link` only when there is no target.
  TFileStatus Status;
  bool IsLink{false};

  /// A folder that a walk may enter: not a link to one.
  bool IsRealFolder() const { return Status.IsFolder() && !IsLink; }
  TFileAttributes Attributes(TFileAttributes wanted) const { return GetFileAttributes(Path, Status, wanted); }
};

/// The entries that match a search mask, without "." and "..", sorted by upper-cased name and then exactly.
std::vector<TFolderEntry> ListFolder(StringView folder, StringView mask = u"*");
/// Chooses entries before their status is read, which costs a system call each. A link need not count as a folder.
using TEntryFilter = std::function<bool(StringView name, bool mayBeFolder)>;
std::vector<TFolderEntry> ListFolder(StringView folder, const TEntryFilter& isWanted);

/// Asked between the steps of long work, which raises `EOSError` with `ECANCELED` once it answers true. May be empty.
using TCancelFlag = std::function<bool()>;

enum class TWalkStep { Continue, SkipFolder, Stop };

struct TWalkOptions {
  TCancelFlag IsCancelled;
  /// Called after the entries of a folder that was entered.
  std::function<void(const TFolderEntry&)> OnLeave;
  /// Called for an inner folder that cannot be listed, after which the walk goes on. Without it, the walk raises.
  std::function<void(const TFolderEntry&, const EOSError&)> OnError;
};

/// Visits everything below `folder` in the order of `ListFolder`, a folder before its entries. Each folder is listed in
/// full first, so `visit` may change it. A link to a folder is visited but never entered.
void WalkFolder(StringView folder, const std::function<TWalkStep(const TFolderEntry&)>& visit,
                const TWalkOptions& options = {});

/// What a file spec such as "src/*.c" leads to. It answers false to end the search. `subfolder` is the way
/// from the file spec's folder to the entry's: empty, or like "a/b/".
using TSpecVisitor = std::function<bool(const TFolderEntry& entry, StringView subfolder)>;
/// Whether a search enters a folder. Without one, it stays in the file spec's own.
using TFolderFilter = std::function<bool(const TFolderEntry& folder)>;
inline bool AllFolders(const TFolderEntry&) { return true; }

/// Visits the matches of a folder, and then searches its real subfolders for the same mask. A folder that does not
/// exist has no matches. False when `visit` ended the search.
bool SearchFileSpec(StringView spec, const TSpecVisitor& visit, const TFolderFilter& enters = {});

}  // namespace Norvik::Os
