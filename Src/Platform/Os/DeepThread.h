#pragma once

#include <functional>
#include <memory>

namespace Norvik::Os {

/// A thread with a large stack, whatever the process's limit says, for work whose depth a user decides. Only the pages
/// that it touches take memory.
class TDeepThread {
 public:
  /// Starts at once. `body` must not raise. Tools show the first 15 characters of `name`.
  TDeepThread(const char* name, std::function<void()> body);
  /// Waits for the thread to end.
  ~TDeepThread();

 private:
  struct TState;
  const std::unique_ptr<TState> FState;
};

}  // namespace Norvik::Os
