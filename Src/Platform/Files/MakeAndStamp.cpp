// Making folders, and stamping an entry with times and attributes: the changing operations of FileOperations.h that
// neither delete nor copy.

#include <fcntl.h>
#include <sys/stat.h>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"

namespace Norvik::Os {
namespace {

using enum TFileAttribute;

// The system takes the umask away from these modes: with 022, 0777 becomes 0755.
mode_t ModeOf(TNewFolder access) { return access == TNewFolder::OwnerOnly ? 0700 : 0777; }

/// The `errno` value, or 0.
int MakeFolders(const TBytes& path, mode_t mode) {
  // Tries the whole path first and goes up only on `ENOENT`. For "a/b/c" where only "a" exists,
  // the first `mkdir` fails, the recursion makes "a/b", and the second `mkdir` makes "a/b/c".
  // Parents made on the way get the same mode.
  if (DirectoryExists(FromNativePath(path)) || mkdir(path.c_str(), mode) == 0) return 0;
  if (errno == ENOENT) {
    const size_t separator = path.rfind('/');
    // No parent is left to make: the path has a single name, or its parent is the root.
    if (separator == 0 || separator == TBytes::npos) return ENOENT;
    if (const int error = MakeFolders(path.substr(0, separator), mode)) return error;
    if (mkdir(path.c_str(), mode) == 0) return 0;
  }
  const int error = errno;
  return DirectoryExists(FromNativePath(path)) ? 0 : error;  // somebody else may have made it just now
}

timespec ToTimespec(const std::optional<TFileTime>& time) {
  // `UTIME_OMIT` tells the system to leave that time as it is.
  return time ? timespec{time->Seconds, time->NanoSeconds} : timespec{0, UTIME_OMIT};
}

}  // namespace

void CreateDir(const TGuardedPath& path, TNewFolder access) {
  // Makes just the last folder, and raises if the parent is missing or the name is already taken,
  // even by a folder.
  if (mkdir(ToNativePath(path).c_str(), ModeOf(access)) != 0) throw EOSError(errno, u"create directory", path);
}

// True when this call made the folder, false when a folder or a link to one was already there.
// Anything else under that name raises with `EEXIST`.
bool CreateDirIfMissing(const TGuardedPath& path, TNewFolder access) {
  const TReachedPath at(path, u"create directory");
  if (mkdirat(at.Folder(), at.Name().c_str(), ModeOf(access)) == 0) return true;
  const int error = errno;
  if (error == EEXIST) {
    const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Follow);
    if (status && status->IsFolder()) return false;
  }
  throw EOSError(error, u"create directory", path);
}

namespace {

/// The `errno` value, or 0. Below a lead each folder is made in the one above it, as it was reached.
int MakeFolders(const TGuardedPath& path, TNewFolder access) {
  try {
    using enum TReachedPath::TWay;
    const TReachedPath at(path, u"create directory", TReachedPath::TEnd::Named,
                          access == TNewFolder::OwnerOnly ? MadeOwnerOnly : Made);
    // A whole path from the current folder has no opened parent to work from, so the version that
    // goes by path takes over.
    if (at.Folder() == AT_FDCWD) return MakeFolders(ToNativePath(path), ModeOf(access));
    if (mkdirat(at.Folder(), at.Name().c_str(), ModeOf(access)) == 0) return 0;
    const int error = errno;
    const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Follow);
    return status && status->IsFolder() ? 0 : error;
  } catch (const EGuardedPath&) {
    throw;  // a refusal says why
  } catch (const EOSError& error) {
    // Handed back as a code, so that `ForceDirectories` can raise it with the full path and
    // `TryForceDirectories` can answer false.
    return error.Code();
  }
}

}  // namespace

void ForceDirectories(const TGuardedPath& path, TNewFolder access) {
  if (const int error = MakeFolders(path, access)) throw EOSError(error, u"create directory", path);
}

bool TryForceDirectories(const TGuardedPath& path) {
  try {
    return MakeFolders(path, TNewFolder::Open) == 0;
  } catch (const EGuardedPath&) {
    return false;
  }
}

void SetFileTime(const TGuardedPath& path, std::optional<TFileTime> modified, std::optional<TFileTime> accessed) {
  // The system expects the access time first, the reverse of this function's parameters.
  const timespec times[] = {ToTimespec(accessed), ToTimespec(modified)};
  const TReachedPath at(path, u"set the time of");
  if (utimensat(at.Folder(), at.Name().c_str(), times, 0) != 0) throw EOSError(errno, u"set the time of", path);
}

// Shows `stamp` the current status and sets the modification time it returns; with none, the file
// is left alone and the answer is still true. False means that the entry is missing.
bool StampFileTime(const TGuardedPath& path, const std::function<std::optional<TFileTime>(const TFileStatus&)>& stamp) {
  std::optional<TReachedPath> at;
  try {
    at.emplace(path, u"set the time of");
  } catch (const EOSError& error) {
    if (error.Code() == ENOENT) return false;
    throw;
  }
  std::optional<TFileStatus> status = Native::StatusAt(at->Folder(), at->Name(), TLinks::Follow);
  // A link that leads nowhere is still an entry, so its own status is used before the entry is
  // called missing.
  if (!status && errno == ENOENT) status = Native::StatusAt(at->Folder(), at->Name(), TLinks::Keep);
  if (!status) {
    if (errno == ENOENT) return false;
    throw EOSError(errno, u"access", path);
  }
  if (const std::optional<TFileTime> modified = stamp(*status)) {
    const timespec times[] = {ToTimespec({}), ToTimespec(modified)};
    if (utimensat(at->Folder(), at->Name().c_str(), times, 0) != 0) throw EOSError(errno, u"set the time of", path);
  }
  return true;
}

void ChangeFileAttributes(const TGuardedPath& path, TFileAttributes set, TFileAttributes clear) {
  // The bits are reached through the folder that was reached, which only a name through /proc can do for them.
  const TReachedPath at(path, u"set the attributes of");
  const TBytes native = at.Anywhere();
  const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Follow);
  if (!status) throw EOSError(errno, u"access", path);
  const uint32_t oldMode = status->Mode;
  uint32_t mode = oldMode;
  // `mode` follows what the file has now, so a change to the same mode makes no system call.
  const auto changeMode = [&](uint32_t newMode) {
    if (newMode != mode && fchmodat(at.Folder(), at.Name().c_str(), newMode, 0) != 0)
      throw EOSError(errno, u"set the attributes of", path);
    mode = newMode;
  };

  const TFileAttributes stored = Native::ReadStoredBits(native);
  // A bit in both `set` and `clear` ends up set. Nothing is written when the stored bits would
  // stay the same.
  if (const TFileAttributes newBits = ((stored - clear) | set) & Native::StorableBits; newBits != stored) {
    changeMode(oldMode | S_IWUSR);  // only a writable file takes extended attributes
    if (!Native::WriteStoredBits(native, newBits)) {
      // Built before the mode is put back, because that call may overwrite `errno`.
      const EOSError error(errno, u"set the attributes of", path);
      changeMode(oldMode);
      throw error;
    }
  }
  if (set.Contains(ReadOnly)) {
    // Worked out from `oldMode`, so the write bit lent above does not remain. Setting takes write
    // access from everyone, 0644 to 0444; clearing gives it back to the owner alone, 0444 to 0644.
    changeMode(oldMode & ~0222u);
  } else {
    changeMode(clear.Contains(ReadOnly) ? oldMode | S_IWUSR : oldMode);
  }
}

}  // namespace Norvik::Os
