#include "Core/Stepping/Secrets.h"

#include <algorithm>

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

String WithoutSecrets(String text, std::vector<String> secrets) {
  if (secrets.empty()) return text;
  // The longest goes first, or a secret that holds another would show its rest.
  std::ranges::sort(
      secrets, [](const String& a, const String& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
  secrets.erase(std::unique(secrets.begin(), secrets.end()), secrets.end());
  String masked = std::move(text);
  for (const String& secret : secrets) masked = ReplaceAll(masked, secret, PasswordMask);
  return masked;
}

}  // namespace Norvik::Core
