#pragma once

#include <cstdint>
#include <variant>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// One argument of `Format`. It refers to text, so it must not outlive the call.
struct TFormatArgument {
  struct TInteger {
    uint64_t Magnitude;
    bool Negative;
    bool Wide;  // 64 bits, which matters for "%x" and "%u" of a negative value
  };

  template <std::integral Integer>
  TFormatArgument(Integer value)
      : Value(TInteger{value < Integer{} ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value),
                       value<Integer{}, sizeof(Integer)> 4}) {}
  TFormatArgument(double value) : Value(value) {}
  TFormatArgument(char16_t value) : Value(value) {}
  TFormatArgument(StringView value) : Value(value) {}
  TFormatArgument(const String& value) : Value(StringView(value)) {}
  TFormatArgument(const char16_t* value) : Value(StringView(value)) {}
  TFormatArgument(bool) = delete;
  TFormatArgument(const char*) = delete;

  std::variant<TInteger, double, char16_t, StringView> Value;
};

String FormatArguments(StringView pattern, std::span<const TFormatArgument> arguments);

/// Fills a pattern, as users write them for variables: "%" [index ":"] ["-"] [width] ["." precision] type, where "*"
/// takes a number from the arguments and "%%" is a percent sign.
///
///     d u x   an integer; the precision pads with zeros       s       text; the precision cuts it
///     f n m   a float with 2 decimals; grouped; as money      e g     a float with 15 significant digits
///
/// A bad pattern, a missing argument or one of another type raises `EConvertError`.
template <class... Arguments>
String Format(StringView pattern, const Arguments&... arguments) {
  const std::initializer_list<TFormatArgument> list{TFormatArgument(arguments)...};
  return FormatArguments(pattern, list);
}

}  // namespace Norvik
