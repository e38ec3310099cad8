/*
 * Keeps an expansion finite by refusing a variable key that is already in progress and nesting
 * that goes past the limit.
 */
#include "Core/Variables/AntiRecursion.h"

#include <algorithm>

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

TVariableAntiRecursion::TNesting::TNesting(TVariableAntiRecursion& guard, size_t levels)
    : FGuard(guard), FLevels(levels) {
  // The check precedes the count because a constructor that throws gets no destructor call, which
  // would leave FDepth too high.
  guard.RequireRoomFor(levels);
  guard.FDepth += levels;
}

bool TVariableAntiRecursion::TryPushVariable(StringView key) {
  if (std::ranges::find(FAntiRecursionStack, key) != FAntiRecursionStack.end()) return false;
  FAntiRecursionStack.emplace_back(key);
  return true;
}

bool TVariableAntiRecursion::TryPopVariable(StringView key) {
  // Pops must mirror the pushes in reverse order.
  if (IsEmpty() || FAntiRecursionStack.back() != key) return false;
  FAntiRecursionStack.pop_back();
  return true;
}

void TVariableAntiRecursion::RequireRoomFor(size_t levels) const {
  // The outermost text takes a level too.
  if (FDepth + levels > MaxNesting + 1) throw EInvalidExpressionException(u"Expression is nested too deeply");
}

void TVariableAntiRecursion::RaiseTooLarge() {
  throw EExpansionTooLarge(Format(u"The expansion builds more than %d characters", MaxTextBuilt));
}

}  // namespace Norvik::Core
