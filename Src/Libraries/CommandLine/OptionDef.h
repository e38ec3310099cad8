#pragma once

#include <functional>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::CommandLine {

/// Reads "yes", "off", "+" and their like, in any case. Empty text is true, so that a bare switch is on.
bool StringToBoolean(StringView text);

/// One option, and what to do with its value. Give it its names before it joins a command.
class TOptionDefinition final : public TWeakReferencedObject {
 public:
  /// `Value` is `String`, `int` or `bool`. `take` is called for each occurrence, and raises for a value that it
  /// refuses.
  template <class Value>
  static Ref<TOptionDefinition> Of(StringView longName, StringView shortName, StringView helpText,
                                   std::function<void(Value)> take) {
    const Ref<TOptionDefinition> option = New<TOptionDefinition>();
    option->LongName = longName;
    option->ShortName = shortName;
    option->HelpText = helpText;
    option->FInvoke = [take = std::move(take)](StringView text) { take(Convert<Value>(text)); };
    return option;
  }

  String LongName;
  /// A second name. A positional option is shown by it.
  String ShortName;
  String HelpText;
  bool HasValue{true};
  bool Required{false};
  /// The usage text puts a "+" after it.
  bool Marked{false};
  /// Its value names a file with more arguments, one a line.
  bool IsOptionFile{false};
  bool IsUnnamed{false};

  void Invoke(StringView value);
  /// Whether a value has been taken.
  bool WasFound() const { return FWasFound; }

 private:
  template <class Value>
  static Value Convert(StringView text) {
    if constexpr (std::same_as<Value, bool>)
      return StringToBoolean(text);
    else if constexpr (std::same_as<Value, int>)
      return StrToInt(text);
    else
      return Value(text);
  }

  std::function<void(StringView)> FInvoke;
  bool FWasFound{false};
};
using IOptionDefinition = TOptionDefinition;

}  // namespace Norvik::CommandLine
