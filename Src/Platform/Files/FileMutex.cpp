#include "Platform/Files/FileMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <unordered_map>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

/// FNV-1a, since every version of every host must come to the same file.
uint64_t StableHash(TBytesView bytes) {
  uint64_t hash = 0xCBF29CE484222325;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3;
  return hash;
}

/// The file gets its name only once it has its mode, so no other user ever finds it closed to them.
void CreateLockFile(const TBytes& path) {
  const TBytes draft = Native::TemporaryNameBeside(path);
  const THandle file(open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  const bool exists =
      file && fchmod(file.Get(), 0666) == 0 && (link(draft.c_str(), path.c_str()) == 0 || errno == EEXIST);
  const int error = errno;
  unlink(draft.c_str());
  if (!exists) throw EOSError(error);
}

TBytes LockFilePath(StringView name) {
  const String folder = IsWritable(u"/run/lock") ? u"/run/lock" : TPathUtils::GetTemporaryPath();
  return ToNativePath(Format(u"%s/corzelle-%.16x.lock", folder, StableHash(ToUtf8(name))));
}

THandle OpenExisting(const TBytes& path) {
  return THandle(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

THandle OpenOrCreate(const TBytes& path) {
  // In a shared folder the system refuses O_CREAT on another user's file.
  for (;;) {
    if (THandle file = OpenExisting(path)) return file;
    if (errno != ENOENT) throw EOSError(errno);
    CreateLockFile(path);  // its holder may remove it again before we open it
  }
}

/// The locks that threads of this process hold or are about to get. It stands in front of `flock`, which knows open
/// files and no threads.
class TOwners {
 public:
  bool Acquire(const String& name, const TDeadline& deadline) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(FLock);
    const auto isOpenToUs = [&] { return !FOwners.contains(name) || FOwners[name].Thread == self; };
    if (!WaitUntil(FReleased, lock, deadline, isOpenToUs)) return false;
    TOwner& owner = FOwners[name];
    owner.Thread = self;
    if (++owner.Depth > 1) return true;
    lock.unlock();

    try {
      if (THandle file = AcquireLockFile(name, deadline)) {
        const std::lock_guard guard(FLock);
        owner.File = std::move(file);
        return true;
      }
    } catch (...) {
      Release(name);
      throw;
    }
    Release(name);
    return false;
  }

  void Release(const String& name) {
    const std::lock_guard guard(FLock);
    TOwner& owner = FOwners.at(name);
    if (--owner.Depth > 0) return;
    if (owner.File) ReleaseLockFile(name, owner.File.Get());
    FOwners.erase(name);
    FReleased.notify_all();
  }

 private:
  struct TOwner {
    std::thread::id Thread;
    int Depth{0};
    THandle File;
  };

  std::mutex FLock;
  std::condition_variable FReleased;
  std::unordered_map<String, TOwner> FOwners;
};

TOwners& Owners() {
  static auto& owners = *new TOwners;  // never destroyed: static objects may save their files as the process ends
  return owners;
}

}  // namespace

void TFileMutex::Acquire(StringView fileName) {
  Release();
  String name = u"file:" + CanonicalPath(fileName);
  try {
    if (!Owners().Acquire(name, TDeadline::InRealTime(TMilliSeconds(TimeOut)))) {
      throw Exception(Format(u"Timed out waiting %dms for lock on file %s", TimeOut, fileName));
    }
  } catch (const EOSError& error) {
    throw EOSError(error.Code(), u"Cannot Create Mutex : " + error.Message());
  }
  FHeldName = std::move(name);
}

void TFileMutex::Release() {
  if (!FHeldName.empty()) Owners().Release(std::exchange(FHeldName, {}));
}

THandle AcquireLockFile(StringView name, const TDeadline& deadline) {
  const TBytes path = LockFilePath(name);
  for (;;) {
    THandle file = OpenOrCreate(path);
    if (!LockExclusively(file, deadline)) return {};
    if (Native::LeadsTo(path, file.Get(), TLinks::Keep)) return file;
  }
}

void ReleaseLockFile(StringView name, int file) {
  const TBytes path = LockFilePath(name);
  // A file of another user in a shared folder stays: only its owner may remove it.
  if (Native::LeadsTo(path, file, TLinks::Keep)) unlink(path.c_str());
  // Closing is not enough while a child that is just being started shares the open file.
  flock(file, LOCK_UN);
}

THandle OpenExistingLockFile(StringView name) {
  THandle file = OpenExisting(LockFilePath(name));
  if (!file && errno != ENOENT) throw EOSError(errno);
  return file;
}

bool LockExclusively(const THandle& file, const TDeadline& deadline) {
  if (flock(file.Get(), LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) throw EOSError(errno);
  if (deadline.HasPassed()) return false;

  // `flock` has no time-out, so a side thread blocks. If we have given up when it gets the lock, its descriptor is the
  // last, and closing it frees the lock.
  struct TAttempt {
    TEvent Done;
    int Error{0};
  };
  const auto attempt = std::make_shared<TAttempt>();
  THandle copy(fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) throw EOSError(errno);
  std::thread([attempt, copy = std::move(copy)] {
    if (Uninterrupted([&] { return flock(copy.Get(), LOCK_EX); }) != 0) attempt->Error = errno;
    attempt->Done.Set();
  }).detach();

  if (!attempt->Done.WaitFor(deadline)) return false;
  if (attempt->Error) throw EOSError(attempt->Error);
  return true;
}

}  // namespace Norvik::Os
