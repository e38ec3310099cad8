#include "Core/Classes/ValueTraits.h"

namespace Norvik::Core {

TTypeInfo PlainTypeInfo(TVarType type) {
  switch (type) {
    case TVarType::Text: return {TTypeKind::Text, u"string", type};
    case TVarType::Boolean: return {TTypeKind::Boolean, u"Boolean", type};
    case TVarType::ShortInt: return {TTypeKind::Integer, u"ShortInt", type};
    case TVarType::Byte: return {TTypeKind::Integer, u"Byte", type};
    case TVarType::SmallInt: return {TTypeKind::Integer, u"SmallInt", type};
    case TVarType::Word: return {TTypeKind::Integer, u"Word", type};
    case TVarType::Integer: return {TTypeKind::Integer, u"Integer", type};
    case TVarType::Cardinal: return {TTypeKind::Integer, u"Cardinal", type};
    case TVarType::Int64: return {TTypeKind::Int64, u"Int64", type};
    case TVarType::Single: return {TTypeKind::Float, u"Single", type};
    case TVarType::Double: return {TTypeKind::Float, u"Double", type};
    case TVarType::Date: return {TTypeKind::Float, u"TDateTime", type};
    default: throw EArgumentException(u"Not a plain variant type");
  }
}

std::pair<int64_t, int64_t> IntegerRange(TVarType type) {
  switch (type) {
    case TVarType::ShortInt: return {INT8_MIN, INT8_MAX};
    case TVarType::Byte: return {0, UINT8_MAX};
    case TVarType::SmallInt: return {INT16_MIN, INT16_MAX};
    case TVarType::Word: return {0, UINT16_MAX};
    case TVarType::Integer: return {INT32_MIN, INT32_MAX};
    case TVarType::Cardinal: return {0, UINT32_MAX};
    default: return {INT64_MIN, INT64_MAX};
  }
}

}  // namespace Norvik::Core
