#pragma once

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

/// Travels with one expansion or reset, on one thread, and keeps it finite: it knows which variables are being expanded
/// and how deeply the work is nested. Make one on the stack.
class TVariableAntiRecursion {
 public:
  /// How many levels of arguments, chained members and values there may be inside a text.
  static constexpr size_t MaxNesting = 500;

  /// Counts some levels of nesting while it lives. Raises `EInvalidExpressionException` when there would be too many.
  class [[nodiscard]] TNesting {
   public:
    explicit TNesting(TVariableAntiRecursion& guard, size_t levels = 1);
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    ~TNesting() { FGuard.FDepth -= FLevels; }

   private:
    TVariableAntiRecursion& FGuard;
    size_t FLevels;
  };

  /// False when the key is already on the stack. Keys are compared exactly.
  bool TryPushVariable(StringView key);
  /// False unless the key is on top.
  bool TryPopVariable(StringView key);
  bool IsEmpty() const { return FAntiRecursionStack.empty(); }

  /// Raises as `TNesting` would for that many further levels.
  void RequireRoomFor(size_t levels) const;

 private:
  std::vector<String> FAntiRecursionStack;
  size_t FDepth = 0;
};

}  // namespace Norvik::Core
