#pragma once

#include <functional>
#include <memory>

namespace Norvik::Os {

/// Runs one piece of work at a time on a thread of its own, while its owner goes on with other things. The owner hands
/// over the work and later waits for it; what the work raises reaches the owner when it next waits. The thread starts
/// with the first work.
class TWorkerThread {
 public:
  /// Tools show the first 15 characters of `name`.
  explicit TWorkerThread(const char* name);
  /// Waits for the work, and drops what it raised.
  ~TWorkerThread();

  /// Waits for the work before, as `Wait` does, and then starts this.
  void Run(std::function<void()> work);
  /// Returns once no work runs, or raises what the last work raised, once.
  void Wait();

 private:
  struct TState;
  const std::unique_ptr<TState> FState;
};

}  // namespace Norvik::Os
