#pragma once

#include "Platform/Rtl/DateTime.h"

namespace Norvik::VBScript {

/// Reads a date, a time or both: the ISO form, month/day/year, and forms with an English month name.
std::optional<TDateTime> TryTextToDate(StringView text);

/// Years below 30 are from 2000, and the others below 100 from 1900.
inline int FullYear(int year) { return year < 0 || year > 99 ? year : year + (year < 30 ? 2000 : 1900); }

}  // namespace Norvik::VBScript
