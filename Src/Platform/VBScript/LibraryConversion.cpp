/*
 * Implements the conversions, `Hex` and `Oct`, and the functions that ask for a value's type. The
 * conversions are marked `ValueOnly`, so the caller refuses them as statements. The type tests are
 * marked `Inspects`, receive objects and Null untouched, and mostly go through `Inspected` to
 * reach a default member.
 */
#include <charconv>

#include "Platform/VBScript/DateText.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;
using enum TCallForm;

template <TVarType Type>
Variant Convert(TCall& call) {
  return ToNumber(call[0], Type);
}

/// A negative number shows as many bits as its type has.
template <int Radix>
Variant InRadix(TCall& call) {
  const TVarType type = call[0].Type();
  // -1 held as a `SmallInt` is masked to 65535 and shows as FFFF, while the same value in a wider
  // type shows as FFFFFFFF.
  const uint32_t mask = type == TVarType::SmallInt || type == TVarType::Boolean ? UINT16_MAX : UINT32_MAX;
  // Large enough for either radix: 32 bits need at most 11 octal digits.
  char digits[16];
  const char* end = std::to_chars(digits, std::end(digits), call.Long(0) & mask, Radix).ptr;
  return UpperCase(FromUtf8({digits, end}));
}

/// For the functions that look at the default member of an object that has one.
Variant Inspected(const Variant& value) {
  // The default member is read only if it is a property. Any other object comes back unchanged, so
  // `VarType` then reports the object's own type.
  const auto object = value.IsObject() ? value.AsObject().As<IDispatch>() : nullptr;
  return object && object->GetMemberKind(DISPID_VALUE) == TMemberKind::Property ? GetMember(value, {}, {}) : value;
}

template <TVarType Type>
Variant IsOfType(TCall& call) {
  return Inspected(call[0]).Type() == Type;
}

Variant IsDate(TCall& call) {
  const Variant value = Inspected(call[0]);
  return value.Type() == TVarType::Date || TryTextToDate(value.Text()).has_value();
}

Variant IsNumeric(TCall& call) {
  const Variant value = Inspected(call[0]);
  // Empty and Boolean count as numbers without a look at their text; what is left counts if its
  // text reads as a number.
  return value.IsEmpty() || value.IsInteger() || value.IsFloat() || value.Type() == TVarType::Boolean ||
         TryTextToNumber(value.Text()).has_value();
}

constexpr TBuiltIn Functions[] = {
    {u"CBool", 1, 1, Raises, [](TCall& call) -> Variant { return ToBoolean(call[0]); }, ValueOnly},
    {u"CByte", 1, 1, Raises, Convert<TVarType::Byte>, ValueOnly},
    {u"CCur", 1, 1, Raises, Convert<TVarType::Currency>, ValueOnly},
    {u"CDate", 1, 1, Raises, [](TCall& call) -> Variant { return call.Date(0); }, ValueOnly},
    {u"CDbl", 1, 1, Raises, Convert<TVarType::Double>, ValueOnly},
    {u"CInt", 1, 1, Raises, Convert<TVarType::SmallInt>, ValueOnly},
    {u"CLng", 1, 1, Raises, Convert<TVarType::Integer>, ValueOnly},
    {u"CSng", 1, 1, Raises, Convert<TVarType::Single>, ValueOnly},
    {u"CStr", 1, 1, Raises, [](TCall& call) -> Variant { return ToWholeText(call[0]); }, ValueOnly},
    {u"Hex", 1, 1, First, InRadix<16>},
    {u"Oct", 1, 1, First, InRadix<8>},
    {u"IsArray", 1, 1, Inspects, IsOfType<TVarType::Array>},
    {u"IsDate", 1, 1, Inspects, IsDate},
    {u"IsEmpty", 1, 1, Inspects, IsOfType<TVarType::Empty>},
    {u"IsNull", 1, 1, Inspects, IsOfType<TVarType::Null>},
    {u"IsNumeric", 1, 1, Inspects, IsNumeric},
    {u"IsObject", 1, 1, Inspects, [](TCall& call) -> Variant { return call[0].IsObject(); }},
    {u"TypeName", 1, 1, Inspects, [](TCall& call) -> Variant { return TypeName(call[0]); }},
    {u"VarType", 1, 1, Inspects,
     [](TCall& call) -> Variant { return static_cast<int16_t>(Inspected(call[0]).Type()); }},
};

}  // namespace

std::span<const TBuiltIn> ConversionFunctions() { return Functions; }

}  // namespace Norvik::VBScript
