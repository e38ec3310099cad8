#pragma once

#include <algorithm>

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

/// Travels with one expansion or reset, on one thread, and keeps it finite: it knows which variables are being
/// expanded, how deeply the work is nested and how much text the work has read and built so far. Make one on the stack.
class TVariableAntiRecursion {
 public:
  /// How many levels of arguments, chained members and values there may be inside a text.
  static constexpr size_t MaxNesting = 500;
  /// How many characters the work may read and build, counting every value each time it is read and again at each
  /// level that copies it into a larger text, so that values which refer several times to the next fail long before
  /// they exhaust the memory.
  static constexpr size_t MaxTextBuilt = size_t{64} * 1024 * 1024;
  /// What parsing a text or evaluating a reference costs at least, in characters, so that a chain of short values that
  /// fans out ends as soon as one of long values.
  static constexpr size_t LeastCost = 512;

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

  /// Counts text that is read or built, and raises `EExpansionTooLarge` once there is more than `MaxTextBuilt` of it.
  void CountTextBuilt(size_t characters) {
    FTextBuilt += characters;
    if (FTextBuilt > MaxTextBuilt) RaiseTooLarge();
  }
  /// Counts a text that is about to be parsed, or the value of a reference.
  void CountWork(size_t characters) { CountTextBuilt(std::max(characters, LeastCost)); }
  /// Whether the work failed, or is failing, by building too much.
  bool HasBuiltTooMuch() const { return FTextBuilt > MaxTextBuilt; }

 private:
  [[noreturn]] static void RaiseTooLarge();

  std::vector<String> FAntiRecursionStack;
  size_t FDepth{0};
  size_t FTextBuilt{0};
};

}  // namespace Norvik::Core
