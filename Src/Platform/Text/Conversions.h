#pragma once

// Small conversions between values and the texts that options, switches and pages use.

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik {

inline String BooleanToString(bool value) { return BoolToStr(value); }
inline String BooleanToText(bool value) { return BoolToStr(value); }
inline String BooleanToPlusMinus(bool value) { return value ? u"+" : u"-"; }
/// Only "true", in any case, is true.
inline bool StringToBoolean(StringView text) { return SameText(text, u"TRUE"); }

inline String CharToHex(char16_t c) { return IntToHex(c, 2); }
/// Raises `EConvertError` unless `text` is two hexadecimal digits.
char16_t HexToChar(StringView text);

/// Null is 0.
inline int32_t VarToInt(const Variant& value) { return value.Target().IsNull() ? 0 : value.AsInteger(); }

class TSetUtils {
 public:
  /// "[a,b]".
  template <NamedEnum E>
  static String SetToStringCZ(TSet<E> value) {
    return EnumInfo<E>().SetToText(value.Bits());
  }
  template <NamedEnum E>
  static TSet<E> StringToSetCZ(StringView text) {
    return TSet<E>::FromBits(EnumInfo<E>().TextToSet(text));
  }
};

class TUnicodeUtils {
 public:
  /// A name to show, or "unknown".
  static String CodePageToString(int codePage);
};

class TVariantUtils {
 public:
  static bool VarIsEmptyOrNull(const Variant& value) { return value.Target().IsEmpty() || value.Target().IsNull(); }
  /// For an array or a reference, the name of what it holds.
  static StringView VarTypeName(TVarType type);
  static bool VarCanConvertToString(const Variant& value);
};

}  // namespace Norvik
