#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// `text` with asterisks in place of each exact occurrence of a secret.
String WithoutSecrets(String text, std::vector<String> secrets);

}  // namespace Norvik::Core
