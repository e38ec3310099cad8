#include "Platform/Files/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

int FlagsFor(TWriteMode mode) {
  switch (mode) {
    case TWriteMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    case TWriteMode::CreatePrivate: return O_RDWR | O_CREAT | O_EXCL;
    case TWriteMode::Create: break;
  }
  return O_RDWR | O_CREAT | O_TRUNC;
}

StringView KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return u"FIFO";
  if (S_ISSOCK(mode)) return u"socket";
  if (S_ISCHR(mode)) return u"character device";
  if (S_ISBLK(mode)) return u"block device";
  return u"special file";
}

[[noreturn]] void FailToOpen(int code, int flags, StringView path) {
  if (flags & O_CREAT) throw EFCreateError(code, u"create file", path);
  throw EFOpenError(code, u"open file", path);
}

/// Opening a FIFO waits for a writer, and a device may wait as well, so the file is opened without waiting and looked
/// at before anything is read from it. Taking the look from the open file leaves no moment in which a FIFO could take
/// the place of the file that was looked at.
THandle OpenRegularFile(StringView path) {
  const TBytes native = ToNativePath(path);
  THandle handle(Uninterrupted([&] { return open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
  struct stat status;
  if (!handle) {
    const int error = errno;
    // A socket cannot be opened at all.
    if (error == ENXIO && stat(native.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
      throw ENotRegularFile(path, KindOf(status.st_mode));
    FailToOpen(error, O_RDONLY, path);
  }
  if (fstat(handle.Get(), &status) != 0) FailToOpen(errno, O_RDONLY, path);
  if (S_ISDIR(status.st_mode)) FailToOpen(EISDIR, O_RDONLY, path);
  if (!S_ISREG(status.st_mode)) throw ENotRegularFile(path, KindOf(status.st_mode));
  // A regular file never waits anyway, but a child that gets the file as its standard input must find it as usual.
  if (fcntl(handle.Get(), F_SETFL, O_RDONLY) != 0) FailToOpen(errno, O_RDONLY, path);
  return handle;
}

/// Opens `name` in `folder`, a descriptor or `AT_FDCWD`; `path` names it in a failure.
THandle OpenFileAt(int folder, const TBytes& name, int flags, mode_t permissions, StringView path) {
  if (struct stat status; !(flags & O_EXCL) && fstatat(folder, name.c_str(), &status, 0) == 0) {
    if (S_ISDIR(status.st_mode)) FailToOpen(EISDIR, flags, path);
    if (flags != O_RDONLY && !(status.st_mode & S_IWUSR)) FailToOpen(EACCES, flags, path);
    // A writer must wait for a pipe's reader, or what it writes is lost.
    if (S_ISFIFO(status.st_mode) && (flags & O_TRUNC)) flags = O_WRONLY;
  }
  if (EndsWithPathDelimiter(path)) FailToOpen(EISDIR, flags, path);  // a name that must be a folder
  THandle handle(
      Uninterrupted([&] { return openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOCTTY, permissions); }));
  if (!handle) FailToOpen(errno, flags, path);
  return handle;
}

THandle OpenFile(const TGuardedPath& path, int flags, mode_t permissions) {
  const TReachedPath at(path, flags & O_CREAT ? u"create file" : u"open file");
  return OpenFileAt(at.Folder(), at.Name(), flags, permissions, path);
}

THandle OpenFile(StringView path, int flags, mode_t permissions) {
  const TBytes native = ToNativePath(path);
  if (struct stat status; !(flags & O_EXCL) && stat(native.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) FailToOpen(EISDIR, flags, path);
    if (flags != O_RDONLY && !(status.st_mode & S_IWUSR)) FailToOpen(EACCES, flags, path);
    // A writer must wait for a pipe's reader, or what it writes is lost.
    if (S_ISFIFO(status.st_mode) && (flags & O_TRUNC)) flags = O_WRONLY;
  }
  THandle handle(Uninterrupted([&] { return open(native.c_str(), flags | O_CLOEXEC | O_NOCTTY, permissions); }));
  if (!handle) FailToOpen(errno, flags, path);
  return handle;
}

}  // namespace

ENotRegularFile::ENotRegularFile(StringView path, StringView kind)
    : EFOpenError(ENOTSUP, Format(u"Cannot open file \"%s\". It is a %s, not a regular file", path, kind)),
      Kind(kind) {}

EFileTooLarge::EFileTooLarge(StringView path, TReadBound bound)
    : EFOpenError(EFBIG, Format(u"Cannot read file \"%s\". It holds more than %d MB, the most for %s", path,
                                bound.Bytes >> 20, bound.Kind)),
      Bound(bound.Bytes) {}

TFile::TFile(StringView path, TOpenMode mode)
    : TFile(mode == TOpenMode::Read ? OpenRegularFile(path) : OpenFile(path, O_RDONLY, 0), path) {}

TFile::TFile(const TGuardedPath& path, TWriteMode mode)
    : TFile(OpenFile(path, FlagsFor(mode), mode == TWriteMode::CreatePrivate ? 0600 : 0666), path) {}

String TFile::NameForLibraries() const { return u"/proc/self/fd/" + FromUtf8(std::to_string(Descriptor())); }

int64_t TFile::Checked(int64_t result, StringView verb) const {
  if (result < 0) throw EOSError(errno, verb, FPath);
  return result;
}

size_t TFile::Read(std::span<char> buffer) {
  return Checked(Uninterrupted([&] { return read(Descriptor(), buffer.data(), buffer.size()); }), u"read file");
}

TBytes TFile::ReadToEnd(TReadBound bound) {
  const int64_t size = GetSize();
  if (size > bound.Bytes) throw EFileTooLarge(FPath, bound);
  // The size is only a hint: pipes, devices and the files of /proc have none, and a file may grow meanwhile. One
  // byte beyond the bound tells a file that is too large.
  const size_t most = static_cast<size_t>(bound.Bytes) + 1;
  TBytes bytes(std::min<size_t>(std::max<int64_t>(size + 1, 4096), most), '\0');
  size_t used = 0;
  while (const size_t count = Read(std::span(bytes).subspan(used))) {
    used += count;
    if (used == most) throw EFileTooLarge(FPath, bound);
    if (used == bytes.size()) bytes.resize(std::min(2 * used, most));
  }
  bytes.resize(used);
  return bytes;
}

void TFile::Write(TBytesView bytes) {
  while (!bytes.empty()) {
    bytes.remove_prefix(
        Checked(Uninterrupted([&] { return write(Descriptor(), bytes.data(), bytes.size()); }), u"write file"));
  }
}

int64_t TFile::GetPosition() const { return Checked(lseek(Descriptor(), 0, SEEK_CUR), u"seek in file"); }

void TFile::SetPosition(int64_t position) { Checked(lseek(Descriptor(), position, SEEK_SET), u"seek in file"); }

int64_t TFile::GetSize() const {
  struct stat status;
  Checked(fstat(Descriptor(), &status), u"read file");
  return status.st_size;
}

void TFile::SetSize(int64_t size) { Checked(ftruncate(Descriptor(), size), u"write file"); }

void TFile::Sync() { Checked(fsync(Descriptor()), u"write file"); }

void TFile::StartWriteback() {
  // Only a hint: a file system that cannot do it writes the data at `Sync`.
  sync_file_range(Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TFile::Close() {
  if (FHandle && close(FHandle.Detach()) != 0 && errno != EINTR) throw EOSError(errno, u"write file", FPath);
}

TBytes ReadFileBytes(StringView path, TReadBound bound, TOpenMode mode) { return TFile(path, mode).ReadToEnd(bound); }

TFileReplacement::TFileReplacement(const TGuardedPath& path, TFileAccess access) : FFile(Open(path, access), path) {}

THandle TFileReplacement::Open(const TGuardedPath& path, TFileAccess access) {
  const bool isPrivate = access == TFileAccess::Private;
  const TReachedPath at(path, u"create file");
  FTarget = at.Name();
  struct stat old;
  const bool keepsOld = !isPrivate && fstatat(at.Folder(), FTarget.c_str(), &old, 0) == 0;
  if (keepsOld && !S_ISREG(old.st_mode)) return OpenFileAt(at.Folder(), FTarget, O_WRONLY | O_CREAT, 0666, path);
  if (keepsOld && (!(old.st_mode & S_IWUSR) || faccessat(at.Folder(), FTarget.c_str(), W_OK, AT_EACCESS) != 0))
    throw EFCreateError(EACCES, u"create file", path);
  if (!isPrivate && !keepsOld && errno != ENOENT) throw EFCreateError(errno, u"create file", path);
  if (FTarget.empty() || EndsWithPathDelimiter(path)) throw EFCreateError(ENOENT, u"create file", path);

  // A link in the file's place is followed, from the folder that was reached, unless the file is private.
  struct stat entry;
  if (!isPrivate && fstatat(at.Folder(), FTarget.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode)) {
    FTarget = ToNativePath(CanonicalPath(FromNativePath(at.Anywhere())));
  } else if (at.Folder() != AT_FDCWD) {
    FFolder = THandle(fcntl(at.Folder(), F_DUPFD_CLOEXEC, 0));
    if (!FFolder) throw EFCreateError(errno, u"create file", path);
  }
  const int folder = FFolder ? FFolder.Get() : AT_FDCWD;
  FTemporary = Native::TemporaryNameBeside(FTarget, Native::ReplacementDraftExtension);
  THandle handle(
      openat(folder, FTemporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, isPrivate || keepsOld ? 0600 : 0666));
  if (!handle) throw EFCreateError(errno, u"create file", path);
  // Locked before a byte is written: a cleaner takes an empty draft for one that is being made.
  if (flock(handle.Get(), LOCK_EX) == 0) FLock = THandle(fcntl(handle.Get(), F_DUPFD_CLOEXEC, 0));
  if (keepsOld) {
    Native::CopyStoredBits(at.Anywhere(), handle.Get());
    const bool keptOwner = fchown(handle.Get(), old.st_uid, old.st_gid) == 0;
    if (!keptOwner) std::ignore = fchown(handle.Get(), static_cast<uid_t>(-1), old.st_gid);
    fchmod(handle.Get(), old.st_mode & (keptOwner ? 07777 : 0777));
  }
  return handle;
}

TFileReplacement::~TFileReplacement() {
  if (!FTemporary.empty()) unlinkat(FFolder ? FFolder.Get() : AT_FDCWD, FTemporary.c_str(), 0);
}

void TFileReplacement::Commit() {
  // The draft reaches the disk before it takes the old file's name, and the name after: a power loss then leaves the
  // old file or the new one, never a name for contents that were not yet written.
  if (!FTemporary.empty()) FFile.Sync();
  FFile.Close();
  if (FTemporary.empty()) return;
  const int folder = FFolder ? FFolder.Get() : AT_FDCWD;
  if (renameat(folder, FTemporary.c_str(), folder, FTarget.c_str()) != 0)
    throw EFCreateError(errno, u"create file", FFile.Path());
  FTemporary.clear();
  FLock = {};
  if (FFolder)
    fsync(folder);
  else
    Native::SyncFolderOf(FTarget);
}

void RemoveStaleDrafts(StringView folder) {
  constexpr size_t GuidLength = 36;
  const auto isDraftName = [](StringView name) {
    const auto isGuidCharacter = [](char16_t c) {
      return c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    return name.size() == 3 + GuidLength + Native::ReplacementDraftExtension.size() &&
           std::ranges::all_of(name.substr(3, GuidLength), isGuidCharacter);
  };
  std::vector<TFolderEntry> entries;
  try {
    entries = ListFolder(folder, u".cz*" + FromUtf8(Native::ReplacementDraftExtension));
  } catch (const std::exception&) {
    return;
  }
  for (const TFolderEntry& entry : entries) {
    if (!isDraftName(entry.Name)) continue;
    const TBytes path = ToNativePath(entry.Path);
    const THandle draft(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (!draft || fstat(draft.Get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const TFileStatus seen{.Size = status.st_size,
                           .Modified = {status.st_mtim.tv_sec, static_cast<uint32_t>(status.st_mtim.tv_nsec)}};
    // A draft is locked while its writer lives.
    if (seen.MayAwaitItsLock()) continue;
    if (flock(draft.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (Native::LeadsTo(path, draft.Get(), TLinks::Keep)) unlink(path.c_str());
  }
}

void ReplaceFile(const TGuardedPath& path, TBytesView bytes, TFileAccess access) {
  TFileReplacement replacement(path, access);
  replacement.File().Write(bytes);
  replacement.Commit();
}

}  // namespace Norvik::Os
