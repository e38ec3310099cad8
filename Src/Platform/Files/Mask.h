#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A mask for names that ignores case: "*" is any run, "?" one character, "[a-c]" one of a set and "[!a]" one outside
/// it. Unlike in a search mask, a dot is an ordinary character. So is a "[" that starts no set.
class TMask {
 public:
  explicit TMask(StringView mask) : FMask(AnsiUpperCase(mask)) {}

  bool Matches(StringView name) const;

 private:
  String FMask;
};

}  // namespace Norvik::Os
