#pragma once

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The names that are being evaluated, to notice an evaluation that re-enters itself. For one thread at a time.
class TCZAntiRecursionStack : public TWeakReferencedObject {
 public:
  /// False, and nothing is pushed, when the name is already on the stack in any letter case.
  [[nodiscard]] bool Push(StringView name);
  /// Empty when the stack is.
  String Pop();
  void Clear() { FNames.clear(); }

 private:
  std::vector<String> FNames;
};
using ICZAntiRecursionStack = TCZAntiRecursionStack;

/// Lets the container make a new stack for each resolve.
void RegisterAntiRecursionStackTypes();

}  // namespace Norvik::Core
