#include "Core/Stepping/ErrorCounters.h"

#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

int ReadErrorCounter(const IVariableNameSpace& variables, StringView name) {
  return TryStrToInt(variables.GetVariableValue(name).AsString()).value_or(0);
}

void AddToErrorCounter(IVariableNameSpace& variables, StringView name, int count) {
  // Each branch comes through a namespace of its own, so the lock cannot be that one's.
  static std::mutex countingLock;
  const std::lock_guard lock(countingLock);
  variables.SetVariableValue(name, ReadErrorCounter(variables, name) + count);
}

}  // namespace Norvik::Core
