#include "Platform/Files/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {
namespace {

THandle Open(const TBytes& path, TLockFileOptions options) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (options.Links == TLinks::Keep ? O_NOFOLLOW : 0);
  THandle file(open(path.c_str(), flags | O_RDWR | (options.CreateIfMissing ? O_CREAT : 0), 0666));
  const int error = errno;
  // Another user's file can still be locked.
  if (!file && error == EACCES) file = THandle(open(path.c_str(), flags | O_RDONLY));
  if (!file) throw EOSError(error);
  return file;
}

}  // namespace

std::unique_ptr<TLockFile> TLockFile::TryAcquire(const TGuardedPath& path, TLockFileOptions options) {
  const TBytes nativePath = ToNativePath(path);
  for (;;) {
    THandle file = Open(nativePath, options);
    if (!LockExclusively(file, TDeadline::InRealTime(TMilliSeconds(0)))) return nullptr;
    // Its last holder may have removed the file between our opening and our locking.
    if (Native::LeadsTo(nativePath, file.Get(), options.Links))
      return std::unique_ptr<TLockFile>(new TLockFile(path, nativePath, std::move(file), options));
  }
}

TLockFile::~TLockFile() {
  if (FOptions.DeleteOnUnlock && Native::LeadsTo(FNativePath, FFile.Get(), FOptions.Links)) unlink(FNativePath.c_str());
  flock(FFile.Get(), LOCK_UN);  // a child that is just being started shares the open file
}

}  // namespace Norvik::Os
