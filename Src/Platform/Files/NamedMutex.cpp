#include "Platform/Files/NamedMutex.h"

#include <sys/file.h>
#include <unistd.h>

#include <thread>
#include <tuple>
#include <unordered_map>

#include "Platform/Files/File.h"
#include "Platform/Files/FileMutex.h"

namespace Norvik::Os {
namespace {

/// The file is empty but while it is held. So whoever finds it marked knows that the last holder died.
constexpr int64_t MarkedSize = 1;

struct THolder {
  std::thread::id Thread;
  int Depth;
  TFile File;
};

/// What this process holds. `flock` knows open files, and no threads.
struct THolders {
  std::mutex Lock;
  std::unordered_map<String, THolder> ByName;
};

THolders& Holders() {
  static auto& holders = *new THolders;  // never destroyed: a mutex may be let go of as the process ends
  return holders;
}

String LockNameOf(StringView name) { return u"mutex:" + name; }

}  // namespace

std::unique_ptr<TNamedMutex> TNamedMutex::TryAcquire(StringView name) {
  auto& [lock, holders] = Holders();
  const std::lock_guard guard(lock);
  bool wasAbandoned = false;
  if (const auto held = holders.find(String(name)); held != holders.end()) {
    if (held->second.Thread != std::this_thread::get_id()) return nullptr;
    ++held->second.Depth;
  } else {
    THandle handle = AcquireLockFile(LockNameOf(name), TDeadline::InRealTime(TMilliSeconds(0)));
    if (!handle) return nullptr;
    TFile file(std::move(handle), name);
    wasAbandoned = file.GetSize() != 0;
    file.SetSize(MarkedSize);
    holders.emplace(name, THolder{std::this_thread::get_id(), 1, std::move(file)});
  }
  return std::unique_ptr<TNamedMutex>(new TNamedMutex(name, wasAbandoned));
}

bool TNamedMutex::Exists(StringView name) {
  // A shared lock, so that two who ask at once do not take each other for the holder.
  const THandle file = OpenExistingLockFile(LockNameOf(name));
  return file && (flock(file.Get(), LOCK_SH | LOCK_NB) != 0 || flock(file.Get(), LOCK_UN) != 0);
}

TNamedMutex::~TNamedMutex() {
  auto& [lock, holders] = Holders();
  const std::lock_guard guard(lock);
  THolder& holder = holders.at(FName);
  if (--holder.Depth > 0) return;
  std::ignore = ftruncate(holder.File.Descriptor(), 0);  // for when the file cannot be removed
  ReleaseLockFile(LockNameOf(FName), holder.File.Descriptor());
  holders.erase(FName);
}

}  // namespace Norvik::Os
