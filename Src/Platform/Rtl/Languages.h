#pragma once

// The languages that the system knows, by their Windows locale ids, for what stores a language as such an id.

#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik {

struct TLanguage {
  /// Such as 3081 ($0C09) for English (Australia).
  int LocaleId{0};
  /// In English.
  String Name;

  bool operator==(const TLanguage&) const = default;
};

/// One language for each locale id that the system has, sorted by name without regard to case.
const std::vector<TLanguage>& SystemLanguages();
/// Null for an id that the system lacks.
const TLanguage* FindLanguage(int localeId);

}  // namespace Norvik
