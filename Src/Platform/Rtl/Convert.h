#pragma once

// Numbers and Booleans as text, in the one fixed locale. `TryStrTo...` answers nothing for text that it cannot read,
// where `StrTo...` raises `EConvertError`.

#include <cstdint>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik {

String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
/// Upper-case, padded with zeros to at least `digits`.
String IntToHex(uint64_t value, int digits = 1);

/// Reads leading blanks, a sign, and decimal digits or hexadecimal ones after "$" or "0x".
std::optional<int32_t> TryStrToInt(StringView text);
std::optional<int64_t> TryStrToInt64(StringView text);
int32_t StrToInt(StringView text);
int64_t StrToInt64(StringView text);

/// The shortest form with at most `digits` significant digits: "1.5", "1E15", "1E-5", "NAN", "INF", "-INF".
String FloatToStr(double value, int digits = 15);
/// Exactly `decimals` digits after the point. A half in the 15-digit form of the value is rounded away from zero.
String FloatToFixed(double value, int decimals);
/// "1.50E+003" for 1500 with three `digits`.
String FloatToExponent(double value, int digits);
/// Puts "," between the thousands of a number's text.
String GroupThousands(StringView number);

/// Reads a finite decimal number, with blanks around it.
std::optional<double> TryStrToFloat(StringView text);
double StrToFloat(StringView text);

/// "True" or "False".
String BoolToStr(bool value);
/// Reads "true" and "false" in any case, and nothing else.
std::optional<bool> TryBooleanWord(StringView text);
/// Reads "true" and "false" in any case, and a number, which is true unless it is 0.
std::optional<bool> TryStrToBool(StringView text);
bool StrToBool(StringView text);

}  // namespace Norvik
