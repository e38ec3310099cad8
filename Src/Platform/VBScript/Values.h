#pragma once

// The language's rules for turning one kind of value into another. An object stands for its default member, and Null
// converts to nothing.

#include "Platform/Rtl/Variant.h"
#include "Platform/VBScript/Errors.h"

namespace Norvik::VBScript {

inline constexpr size_t MaxTextLength = size_t{1} << 28;
inline constexpr size_t MaxArraySize = size_t{1} << 24;
inline constexpr size_t MaxDimensions = 60;

inline Variant Nothing() { return Ref<IInterface>(); }
/// What a procedure gets for an argument that was left out.
inline Variant Omitted() { return Variant::Error(static_cast<int32_t>(0x80020004)); }
inline bool IsOmitted(const Variant& value) { return value.Type() == TVarType::Error; }

/// The value itself, or for an object that of its default member.
Variant Plain(Variant value);

/// A Boolean, a date or a number of any type. Empty is the Integer 0, and a text becomes a Double.
Variant ToNumber(const Variant& value);
/// To any numeric type, rounding a half to the even neighbour.
Variant ToNumber(const Variant& value, TVarType type);
std::optional<double> TryTextToNumber(StringView text);
inline double ToDouble(const Variant& value) { return ToNumber(value).AsDouble(); }
inline int32_t ToLong(const Variant& value) { return ToNumber(value).AsInteger(); }
/// "True" and "False", also between "#" signs, in any letter case.
std::optional<bool> BooleanWord(const Variant& value);
bool ToBoolean(const Variant& value);
TDateTime ToDate(const Variant& value);
/// Raises an overflow unless the date lies in the years 100 to 9999.
TDateTime CheckedDate(double days);
String ToText(const Variant& value);

// The byte functions can make a text of an odd number of bytes. Its last byte is held behind a mark, which `ToText`
// drops and which never reaches the host.

bool HasOddByte(StringView text);
/// The little-endian bytes of a text, and the reverse.
TBytes TextToBytes(StringView text);
String BytesToText(TBytesView bytes);
/// Like `ToText`, but it keeps an odd byte.
String ToWholeText(const Variant& value);
/// What the operator "&" does.
void AppendText(String& text, StringView more);
/// Returns `length`, or raises when no text can be so long.
size_t CheckedTextLength(size_t length);

/// An array with these upper bounds; without any, one that has not been sized yet.
TVarArray MakeArray(std::span<const int32_t> upperBounds);
/// Keeps the elements. Only the last bound may change.
void ResizeArray(TVarArray& array, std::span<const int32_t> upperBounds);
/// The position in `Items` of the element with these indexes.
size_t ElementPosition(const TVarArray& array, std::span<const Variant> indexes);

String TypeName(const Variant& value);

/// Values as they cross between script and host.
Variant ToHost(Variant value);
Variant FromHost(Variant value);

}  // namespace Norvik::VBScript
