/*
 * Wraps the Linux calls for status, folder listing, deletion and extended attributes on which the
 * file layer builds. A listing runs from raw directory records through the caller's filter to a
 * status for each wanted name, and ends as sorted entries. It looks names up relative to the open
 * folder, so renaming that folder meanwhile does not divert it. The simple lookups report a
 * failure by an empty result and `errno`, which must be read before another call changes it, while
 * listings throw.
 */
#include "Platform/Files/Native.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os::Native {
namespace {

TFileKind KindOf(unsigned mode) {
  if (S_ISREG(mode)) return TFileKind::File;
  if (S_ISDIR(mode)) return TFileKind::Folder;
  return S_ISLNK(mode) ? TFileKind::Link : TFileKind::Special;
}

TFileTime TimeOf(const statx_timestamp& time) { return {time.tv_sec, time.tv_nsec}; }

/// `size` is what reading the bits answered.
void SetStoredBits(int to, const std::array<char, 16>& bits, ssize_t size) {
  // A missing attribute, or one longer than the 16 bytes, arrives here as -1, and `to` then keeps
  // the bits it has. A failed write is ignored too.
  if (size > 0) fsetxattr(to, StoredBitsAttribute, bits.data(), size, 0);
}

// The order here is the order of writing, so hidden and archive together are stored as "HA";
// reading accepts the letters in any order.
constexpr std::pair<TFileAttribute, char> StoredLetters[] = {
    {TFileAttribute::Hidden, 'H'}, {TFileAttribute::System, 'S'}, {TFileAttribute::Archive, 'A'}};

/// `prefix` is the folder's path with a separator after it.
std::optional<TFolderEntry> EntryAt(const THandle& folder, StringView path, StringView prefix, TBytesView bytes,
                                    String name, size_t depth) {
  const TBytes raw(bytes);
  // The entry itself is asked first, without following a link, so that a link whose target is
  // missing is still listed.
  std::optional<TFileStatus> status = StatusAt(folder.Get(), raw, TLinks::Keep);
  if (!status && errno == ENOENT) return std::nullopt;
  if (!status) throw EOSError(errno, u"list directory", path);
  const bool isLink = status->Kind == TFileKind::Link;
  // A link to a folder thus gets the folder's status with `isLink` true, while one that leads
  // nowhere keeps its own status and the kind `Link`.
  if (isLink) status = StatusAt(folder.Get(), raw, TLinks::Follow).value_or(*status);
  String entryPath = prefix + name;
  // `Of` takes a copy of the path, so this must come before the next line moves `entryPath` away.
  TFoundPath found = TFoundEntries::Of(entryPath, depth);
  return TFolderEntry{std::move(name), std::move(entryPath), std::move(found), *status, isLink};
}

}  // namespace

std::optional<TFileStatus> StatusAt(int folder, const TBytes& name, TLinks links) {
  // AT_EMPTY_PATH makes an empty name mean the descriptor itself. Without it, an empty name with
  // AT_FDCWD fails with ENOENT instead of answering for the current folder.
  const int flags = (links == TLinks::Keep ? AT_SYMLINK_NOFOLLOW : 0) | (folder == AT_FDCWD ? 0 : AT_EMPTY_PATH);
  struct statx status;
  if (statx(folder, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return std::nullopt;
  // A file system may leave the birth time out or give zero; the modification time then stands in
  // as `Created`.
  const bool hasBirth = (status.stx_mask & STATX_BTIME) && status.stx_btime.tv_sec != 0;
  // The mask keeps the permission, set-id and sticky bits and drops the kind: 0100644 becomes
  // 0644.
  return TFileStatus{.Kind = KindOf(status.stx_mode),
                     .Size = S_ISDIR(status.stx_mode) ? 0 : static_cast<int64_t>(status.stx_size),
                     .Mode = status.stx_mode & 07777u,
                     .Owner = status.stx_uid,
                     .Group = status.stx_gid,
                     .Device = makedev(status.stx_dev_major, status.stx_dev_minor),
                     .Inode = status.stx_ino,
                     .Links = status.stx_nlink,
                     .Created = TimeOf(hasBirth ? status.stx_btime : status.stx_mtime),
                     .Modified = TimeOf(status.stx_mtime),
                     .Accessed = TimeOf(status.stx_atime),
                     .Changed = TimeOf(status.stx_ctime)};
}

int UnlinkIfAsCopied(int folder, const TBytes& name, const TFileStatus& copied, std::optional<TFileStatus>* left) {
  const std::optional<TFileStatus> now = StatusAt(folder, name, TLinks::Keep);
  // An entry that is already gone counts as success, here and when it vanishes just before the
  // unlink below.
  if (!now) return errno == ENOENT ? 0 : errno;
  if (!now->IsAsCopied(copied)) return ESTALE;
  // Only a file of several names costs a handle, through which the status is read that the others keep.
  const THandle file(left && now->Kind == TFileKind::File && now->Links > 1
                         ? openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                         : -1);
  // What took its place between the look and this call is the one change that no call of the system can rule out.
  if (unlinkat(folder, name.c_str(), 0) != 0) return errno == ENOENT ? 0 : errno;
  // The descriptor still reaches the file after its name is gone, so the empty name reads the
  // status as the unlink left it. If the handle could not be opened, `left` stays as the caller
  // passed it.
  if (file) *left = StatusAt(file.Get(), {}, TLinks::Keep);
  return 0;
}

THandle OpenFolderAt(int folder, const TBytes& name, TLinks links) {
  // O_NOFOLLOW concerns the last part of the name alone; links earlier in it are followed either
  // way.
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == TLinks::Keep ? O_NOFOLLOW : 0);
  return THandle(openat(folder, name.c_str(), flags));
}

THandle OpenFolderWithoutLinks(int folder, const TBytes& path) {
  // The structure must start out zeroed, since the kernel refuses a call with unknown bits, or
  // with a mode when no file is created.
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  return THandle(static_cast<int>(syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how)));
}

void SyncFolderOf(const TBytes& path) {
  // The slash is kept so that "/name" leads to "/" and not to an empty name.
  const THandle folder = OpenFolderAt(AT_FDCWD, path.substr(0, path.rfind('/') + 1), TLinks::Follow);
  if (folder) fsync(folder.Get());
}

bool ForEachName(const THandle& folder, const std::function<void(TBytesView name, bool mayBeFolder)>& visit) {
  // The records are read in place as `dirent64`, hence the alignment.
  alignas(dirent64) std::array<char, 32 * 1024> buffer;
  // Zero marks the end of the folder. Reading moves the descriptor's offset, so a second walk over
  // the same handle continues where this one stopped.
  while (const ssize_t size = getdents64(folder.Get(), buffer.data(), buffer.size())) {
    if (size < 0) return false;
    for (ssize_t offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
      // The name points into the buffer, which the next read overwrites; a visitor that keeps it
      // must copy it, as `ReadNames` does.
      if (const TBytesView name = entry->d_name; name != "." && name != "..") {
        // Some file systems do not tell the type, so an unknown one may be a folder. A link
        // reports false even when it leads to one.
        visit(name, entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN);
      }
      offset += entry->d_reclen;
    }
  }
  return true;
}

std::optional<std::vector<TBytes>> ReadNames(const THandle& folder) {
  std::vector<TBytes> names;
  if (!ForEachName(folder, [&](TBytesView name, bool) { names.emplace_back(name); })) return std::nullopt;
  return names;
}

TFileAttributes ReadStoredBits(const TBytes& path) {
  std::array<char, 16> buffer;
  const ssize_t size = getxattr(path.c_str(), StoredBitsAttribute, buffer.data(), buffer.size());
  // A failed read gives -1, which becomes an empty text and so no bits.
  const TBytesView letters(buffer.data(), std::max<ssize_t>(size, 0));
  TFileAttributes bits;
  for (const auto& [bit, letter] : StoredLetters) bits.Set(bit, letters.find(letter) != TBytesView::npos);
  return bits;
}

bool WriteStoredBits(const TBytes& path, TFileAttributes bits) {
  TBytes letters;
  for (const auto& [bit, letter] : StoredLetters) {
    if (bits.Contains(bit)) letters += letter;
  }
  // With no bit set the attribute is removed, not left behind empty.
  if (letters.empty()) return removexattr(path.c_str(), StoredBitsAttribute) == 0;
  return setxattr(path.c_str(), StoredBitsAttribute, letters.data(), letters.size(), 0) == 0;
}

TFoundPath TFoundEntries::Of(String path, size_t depth) {
  // The names of the folders that were entered below the first one stand just before the entry's own.
  size_t listedAt = path.find_last_of(PathDelimiters) + 1;
  // Each round steps back over one folder name. For "/a/b/c/f" and depth 2 the start moves from
  // "f" (7) to "c" (5) to "b" (3), leaving "b/c/f" as the listed part. Subtracting 2 skips the
  // separator before the name, and the test for more than 1 keeps that from wrapping below zero.
  for (; depth > 0 && listedAt > 1; --depth) listedAt = path.find_last_of(PathDelimiters, listedAt - 2) + 1;
  return TFoundPath(std::move(path), listedAt);
}

std::optional<TFolderEntry> EntryOfOpenFolder(const THandle& folder, StringView path, TBytesView name, size_t depth) {
  return EntryAt(folder, path, IncludeTrailingPathDelimiter(NormalizeSeparators(path)), name, FromNativePath(name),
                 depth);
}

std::vector<TFolderEntry> ListOpenFolder(const THandle& folder, StringView path, const TEntryFilter& isWanted,
                                         size_t depth) {
  std::vector<TFolderEntry> entries;
  const String prefix = IncludeTrailingPathDelimiter(NormalizeSeparators(path));
  const auto add = [&](TBytesView bytes, bool mayBeFolder) {
    String name = FromNativePath(bytes);
    // The filter runs before the status is read, so an unwanted name costs no system call.
    if (isWanted && !isWanted(name, mayBeFolder)) return;
    // One that is gone since the listing is left out.
    if (std::optional<TFolderEntry> entry = EntryAt(folder, path, prefix, bytes, std::move(name), depth))
      entries.push_back(std::move(*entry));
  };
  if (!ForEachName(folder, add)) throw EOSError(errno, u"list directory", path);
  std::ranges::sort(entries, [](const TFolderEntry& left, const TFolderEntry& right) {
    const int order = CompareText(left.Name, right.Name);
    // Names that `CompareText` holds equal are told apart by their characters, so the result does
    // not depend on the order on the disk.
    return order != 0 ? order < 0 : left.Name < right.Name;
  });
  return entries;
}

void CopyStoredBits(const TBytes& from, int to) {
  std::array<char, 16> bits;
  // `bits` goes by reference and the read is an argument, so the array is filled before the
  // function's body uses it.
  SetStoredBits(to, bits, getxattr(from.c_str(), StoredBitsAttribute, bits.data(), bits.size()));
}

void CopyStoredBits(int from, int to) {
  std::array<char, 16> bits;
  SetStoredBits(to, bits, fgetxattr(from, StoredBitsAttribute, bits.data(), bits.size()));
}

bool LeadsTo(const TBytes& path, int file, TLinks links) { return LeadsToAt(AT_FDCWD, path, file, links); }

bool LeadsToAt(int folder, const TBytes& name, int file, TLinks links) {
  const auto named = StatusAt(folder, name, links);
  // The empty name asks about the open file itself, whatever its path leads to by now. If either
  // status fails, the answer is false.
  const auto opened = StatusAt(file, {}, TLinks::Keep);
  return named && opened && named->IsSameFile(*opened);
}

TBytes TemporaryNameBeside(const TBytes& path, std::string_view extension) {
  // For "/data/a.txt" this gives "/data/.cz", the 36 characters of the GUID without its braces,
  // and the extension. Staying in the same folder lets a later rename onto `path` stay within one
  // folder.
  return path.substr(0, path.rfind('/') + 1) + ".cz" + ToUtf8(NewGUIDString().substr(1, 36)) + TBytes(extension);
}

void RaiseIfCancelled(const TCancelFlag& isCancelled) {
  // An empty flag means that the work cannot be cancelled.
  if (isCancelled && isCancelled()) throw EOSError(ECANCELED);
}

}  // namespace Norvik::Os::Native
