#pragma once

#include <cerrno>
#include <utility>

namespace Norvik::Os {

/// Owns one descriptor of the system, or none.
class THandle {
 public:
  THandle() = default;
  /// A negative number, as a failed call gives, is no descriptor.
  explicit THandle(int descriptor) : FDescriptor(descriptor) {}
  THandle(THandle&& other) noexcept : FDescriptor(other.Detach()) {}
  THandle& operator=(THandle other) noexcept {
    std::swap(FDescriptor, other.FDescriptor);
    return *this;
  }
  /// Leaves `errno` as it is.
  ~THandle();

  explicit operator bool() const { return FDescriptor >= 0; }
  int Get() const { return FDescriptor; }
  /// Hands the descriptor over to the caller.
  [[nodiscard]] int Detach() { return std::exchange(FDescriptor, -1); }

 private:
  int FDescriptor{-1};
};

/// Repeats a system call while a signal interrupts it.
template <class Call>
auto Uninterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace Norvik::Os
