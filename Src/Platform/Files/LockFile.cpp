#include "Platform/Files/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"

namespace Norvik::Os {
namespace {

THandle Open(int folder, const TBytes& name, TLockFileOptions options) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (options.Links == TLinks::Keep ? O_NOFOLLOW : 0);
  THandle file(openat(folder, name.c_str(), flags | O_RDWR | (options.CreateIfMissing ? O_CREAT : 0), 0666));
  const int error = errno;
  // Another user's file can still be locked.
  if (!file && error == EACCES) file = THandle(openat(folder, name.c_str(), flags | O_RDONLY));
  if (!file) throw EOSError(error);
  return file;
}

}  // namespace

std::unique_ptr<TLockFile> TLockFile::TryAcquire(const TGuardedPath& path, TLockFileOptions options) {
  const TReachedPath at(path, u"lock");
  for (;;) {
    THandle file = Open(at.Folder(), at.Name(), options);
    if (!LockExclusively(file, TDeadline::InRealTime(TMilliSeconds(0)))) return nullptr;
    // Its last holder may have removed the file between our opening and our locking.
    if (Native::LeadsToAt(at.Folder(), at.Name(), file.Get(), options.Links)) {
      THandle folder(at.Folder() == AT_FDCWD ? -1 : fcntl(at.Folder(), F_DUPFD_CLOEXEC, 0));
      if (at.Folder() != AT_FDCWD && !folder) throw EOSError(errno, u"lock", path);
      return std::unique_ptr<TLockFile>(new TLockFile(path, std::move(folder), at.Name(), std::move(file), options));
    }
  }
}

TLockFile::~TLockFile() {
  const int folder = FFolder ? FFolder.Get() : AT_FDCWD;
  if (FOptions.DeleteOnUnlock && Native::LeadsToAt(folder, FName, FFile.Get(), FOptions.Links))
    unlinkat(folder, FName.c_str(), 0);
  flock(FFile.Get(), LOCK_UN);  // a child that is just being started shares the open file
}

}  // namespace Norvik::Os
