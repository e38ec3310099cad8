#pragma once

// How If and Set Variable read the texts that they are given.

#include <optional>

#include "Platform/Rtl/Variant.h"

namespace Norvik::Core {

/// The name in a text that is nothing but "%Name%" or "$(Name)". It lives as long as the text's characters.
std::optional<StringView> LoneReference(StringView text);
/// Unlike `TryStrToInt64`, it takes no hexadecimal form.
std::optional<int64_t> TryDecimalInteger(StringView text);
/// In 32 bits where it fits, since scripts know no wider integer.
Variant NarrowestInteger(int64_t value);

}  // namespace Norvik::Core
