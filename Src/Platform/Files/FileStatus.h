#pragma once

// What the file layer says of an entry: its kind, times, status and attributes, and the entries that a listing finds.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::Os {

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
  /// The permission bits, with the set-id and sticky bits.
  uint32_t Mode{0};
  /// The ids of the owner and the group.
  uint32_t Owner{0}, Group{0};
  uint64_t Device{0};
  uint64_t Inode{0};
  /// How many names the file has.
  uint32_t Links{1};
  /// Where the file system keeps no birth time, `Created` is `Modified`.
  TFileTime Created, Modified, Accessed;
  /// When the file or its status last changed: every write, rename, change of mode or of time moves it, and nothing
  /// short of the system's clock sets it back.
  TFileTime Changed;

  bool IsFolder() const { return Kind == TFileKind::Folder; }
  /// By the owner's write bit, since root may write anything.
  bool IsReadOnly() const { return !(Mode & 0200); }
  bool IsSameFile(const TFileStatus& other) const { return Device == other.Device && Inode == other.Inode; }
  /// Whether it is still the entry whose status a copy read as `copied`: the same file, and for a file one of the same
  /// size, modification time and status-change time, to the nanosecond. Only such an entry may go once it is copied,
  /// so that what changed stays: a rewrite whose modification time is set back still moves the status-change time.
  bool IsAsCopied(const TFileStatus& copied) const {
    return IsSameFile(copied) && Kind == copied.Kind &&
           (Kind != TFileKind::File ||
            (Size == copied.Size && Modified == copied.Modified && Changed == copied.Changed));
  }
  bool operator==(const TFileStatus&) const = default;
  /// Whether it is empty and changed so recently that its writer may not yet have locked it. A writer locks a file
  /// that it makes before writing a byte, so only a killed one leaves an old file empty and unlocked.
  bool MayAwaitItsLock() const;
};

/// Hidden is a leading dot or a stored bit. System is a pipe, socket or device, or a stored bit.
enum class TFileAttribute { ReadOnly, Hidden, System, Archive };
using TFileAttributes = TSet<TFileAttribute>;
inline constexpr TFileAttributes AllFileAttributes{TFileAttribute::ReadOnly, TFileAttribute::Hidden,
                                                   TFileAttribute::System, TFileAttribute::Archive};

class THandle;

namespace Native {
struct TFoundEntries;
}

/// The path of an entry that a listing, walk or search of the file layer found, as it named it. Only they make one, so
/// a judged folder's `Found` (DeletionGuard.h) leads only to what was there, not to a text of anybody's.
///
/// It also knows how the listing reached the entry: the folder that it was given, entered as the system resolves its
/// name, and below that the real folders that it entered through the folder before, never through a link. So the file
/// layer reaches the entry again the same way (`TReachedPath`), and a folder that was swapped for a link since the
/// listing leads nowhere, instead of to wherever the link points.
class TFoundPath {
 public:
  const String& Path() const { return FPath; }
  /// Where in `Path` the folders begin that the listing entered through no link: at the entry's own name when it lay
  /// in the folder that the listing was given.
  size_t ListedAt() const { return FListedAt; }

 private:
  TFoundPath(String path, size_t listedAt) : FPath(std::move(path)), FListedAt(listedAt) {}
  friend struct Native::TFoundEntries;

  String FPath;
  size_t FListedAt;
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
  /// The folder that holds it, where the search that found it holds that folder open while it visits the entry: the
  /// work on the entry then goes through that very folder (ReachedPath.h). Empty once the search let it go.
  std::weak_ptr<const THandle> Listing;

  /// A folder that a walk may enter: not a link to one.
  bool IsRealFolder() const { return Status.IsFolder() && !IsLink; }
};

/// Asked between the steps of long work, which raises `EOSError` with `ECANCELED` once it answers true. May be empty.
using TCancelFlag = std::function<bool()>;

/// Chooses entries before their status is read, which costs a system call each. A link need not count as a folder.
using TEntryFilter = std::function<bool(StringView name, bool mayBeFolder)>;

}  // namespace Norvik::Os
