#pragma once

#include <utility>

namespace Norvik {

/// Runs some work when the scope is left, in whatever way. The work must not raise.
///
///     const Finally restore([&] { FBusy = false; });
template <class Work>
class [[nodiscard]] Finally {
 public:
  explicit Finally(Work work) : FWork(std::move(work)) {}
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;
  ~Finally() { FWork(); }

 private:
  Work FWork;
};

}  // namespace Norvik
