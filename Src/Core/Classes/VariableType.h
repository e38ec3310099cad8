#pragma once

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {

CZ_ENUM(TVariableType, btVariant, btString, btInteger, btDouble, btDateTime, btBoolean, btPassword);
using TVariableTypes = TSet<TVariableType>;

/// The name that users see: "Variant", "String" and so on.
inline StringView VariableTypeName(TVariableType type) {
  const StringView name = EnumName(type);
  if (name.empty()) throw Exception(u"Invalid Variable Type");
  return name.substr(2);
}

/// Whether empty text is a value of the type; for a number, date or truth value it is none.
constexpr bool TakesEmptyText(TVariableType type) {
  return type == TVariableType::btVariant || type == TVariableType::btString || type == TVariableType::btPassword;
}

/// A variable could not be set back to its default.
class EVariableResetException : public Exception {
 public:
  EVariableResetException(StringView variableName, StringView message)
      : Exception(message), VariableName(variableName) {}

  String VariableName;
};

}  // namespace Norvik::Core
