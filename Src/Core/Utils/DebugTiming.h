#pragma once

// Timers and a logger for developers. The process-wide ones are switched off, so calls to them can stay in the code.

#include <chrono>

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// Adds up the time of a section of code that runs many times. For one thread.
class TAccumilativeStopWatch {
 public:
  explicit TAccumilativeStopWatch(int index) : Index(index) {}
  virtual ~TAccumilativeStopWatch() = default;

  const int Index;

  virtual void Start() { FStart = TClock::now(); }
  virtual void Stop() {
    FElapsed += TClock::now() - FStart;
    ++FSections;
  }
  void Reset() {
    FElapsed = {};
    FSections = 0;
  }
  int64_t GetSectionCount() const { return FSections; }
  uint64_t GetAccumilativeElapsedMilliseconds() const { return FElapsed / std::chrono::milliseconds(1); }

 private:
  using TClock = std::chrono::steady_clock;

  TClock::time_point FStart;
  TClock::duration FElapsed{};
  int64_t FSections{0};
};

/// Measures nothing.
class TDummyTAccumilativeStopWatch final : public TAccumilativeStopWatch {
 public:
  using TAccumilativeStopWatch::TAccumilativeStopWatch;
  void Start() override {}
  void Stop() override {}
};

class TDebugTiming {
 public:
  TAccumilativeStopWatch& GetAccumilativeTimer(StringView /*name*/) { return FTimer; }
  String AccumilativeResult() const { return {}; }

 private:
  TDummyTAccumilativeStopWatch FTimer{0};
};

inline TDebugTiming& NVDebug() {
  static TDebugTiming debug;
  return debug;
}

struct TDebugLogger {
  static void OutputDebugString(StringView /*text*/) {}
};

}  // namespace Norvik::Core
