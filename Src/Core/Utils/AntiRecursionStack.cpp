#include "Core/Utils/AntiRecursionStack.h"

#include <algorithm>

#include "Core/IoC/IoC.h"

namespace Norvik::Core {

bool TCZAntiRecursionStack::Push(StringView name) {
  if (std::ranges::any_of(FNames, [&](const String& held) { return SameText(held, name); })) return false;
  FNames.emplace_back(name);
  return true;
}

String TCZAntiRecursionStack::Pop() {
  if (FNames.empty()) return {};
  String top = std::move(FNames.back());
  FNames.pop_back();
  return top;
}

void RegisterAntiRecursionStackTypes() { TCoreIoCRegister::RegisterType<ICZAntiRecursionStack>(TLifetime::PerResolve); }

}  // namespace Norvik::Core
