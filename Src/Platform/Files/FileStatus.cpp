#include "Platform/Files/FileStatus.h"

#include <ctime>

namespace Norvik::Os {

bool TFileStatus::MayAwaitItsLock() const {
  // Far longer than the few instructions between creating a file and locking it, even on a machine under load.
  constexpr int64_t GraceSeconds = 60;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Size == 0 && now.tv_sec - Modified.Seconds < GraceSeconds;
}

TFileTime TFileTime::FromLocal(TDateTime local) {
  const int64_t milliSeconds = LocalToUnixMilliSeconds(local);
  const int64_t fraction = (milliSeconds % 1000 + 1000) % 1000;
  return {(milliSeconds - fraction) / 1000, static_cast<uint32_t>(fraction * 1'000'000)};
}

TDateTime TFileTime::ToLocal() const { return UnixMilliSecondsToLocal(Seconds * 1000 + NanoSeconds / 1'000'000); }

}  // namespace Norvik::Os
