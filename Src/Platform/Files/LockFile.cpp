#include "Platform/Files/LockFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {
namespace {

THandle OpenOrCreate(const TBytes& path) {
  constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  THandle file(open(path.c_str(), Flags | O_RDWR | O_CREAT, 0666));
  const int error = errno;
  // Another user's file can still be locked.
  if (!file && error == EACCES) file = THandle(open(path.c_str(), Flags | O_RDONLY));
  if (!file) throw EOSError(error);
  return file;
}

bool LeadsTo(const TBytes& path, const THandle& file) {
  const auto named = Native::StatusAt(AT_FDCWD, path, TLinks::Keep);
  const auto opened = Native::StatusAt(file.Get(), {}, TLinks::Keep);
  return named && opened && named->IsSameFile(*opened);
}

}  // namespace

std::unique_ptr<TLockFile> TLockFile::TryAcquire(StringView path) {
  const TBytes nativePath = ToNativePath(path);
  for (;;) {
    THandle file = OpenOrCreate(nativePath);
    if (!LockExclusively(file, TDeadline::InRealTime(TMilliSeconds(0)))) return nullptr;
    // Its last holder may have removed the file between our opening and our locking.
    if (LeadsTo(nativePath, file)) return std::unique_ptr<TLockFile>(new TLockFile(path, nativePath, std::move(file)));
  }
}

TLockFile::~TLockFile() {
  if (LeadsTo(FNativePath, FFile)) unlink(FNativePath.c_str());
}

}  // namespace Norvik::Os
