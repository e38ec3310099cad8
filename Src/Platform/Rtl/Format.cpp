/*
 * Expands a pattern from left to right: plain text is copied, and each field reads its options,
 * takes its arguments and is padded to its width. The rest of the pattern and the position of the
 * next argument are the shared state, so the order in which the parts of a field are read matters.
 * Bad fields and unsuitable arguments end in `EConvertError`.
 */
#include "Platform/Rtl/Format.h"

#include <algorithm>
#include <optional>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

using TInteger = TFormatArgument::TInteger;

/// Patterns can come from users, so a width must not be able to exhaust the memory.
constexpr uint64_t MaxNumberInPattern = 1'000'000;

class TFormatter {
 public:
  TFormatter(StringView pattern, std::span<const TFormatArgument> arguments)
      : FPattern(pattern), FRest(pattern), FArguments(arguments) {}

  String Run() {
    String result;
    for (size_t percent; (percent = FRest.find(u'%')) != StringView::npos;) {
      result += FRest.substr(0, percent);
      FRest.remove_prefix(percent + 1);
      // "%%" must be tested before a field is read. A single "%" that ends the pattern yields
      // nothing.
      if (Take(u'%')) {
        result += u'%';
      } else if (!FRest.empty()) {
        AppendField(result);
      }
    }
    result += FRest;
    return result;
  }

 private:
  [[noreturn]] void Refuse() const {
    throw EConvertError(u"Format '" + FPattern + u"' invalid or incompatible with argument");
  }

  bool Take(char16_t c) {
    if (!FRest.starts_with(c)) return false;
    FRest.remove_prefix(1);
    return true;
  }

  const TFormatArgument& NextArgument() {
    if (FNext >= FArguments.size()) throw EConvertError(u"No argument for format '" + FPattern + u"'");
    return FArguments[FNext++];
  }

  // The kind must match exactly: an integer given to "%f" is refused, not converted.
  template <class Kind>
  Kind Next() {
    const Kind* value = std::get_if<Kind>(&NextArgument().Value);
    if (!value) Refuse();
    return *value;
  }

  // Empty when there is no number, which callers tell apart from 0.
  std::optional<int> TakeNumber() {
    std::optional<uint64_t> number;
    if (Take(u'*')) {
      number = Next<TInteger>().Magnitude;
    } else {
      // An empty optional compares below any number, so the first digit gets in. Stopping once the
      // limit is passed keeps long runs of digits from overflowing.
      for (; !FRest.empty() && IsDigit(FRest.front()) && number <= MaxNumberInPattern; FRest.remove_prefix(1)) {
        number = number.value_or(0) * 10 + (FRest.front() - u'0');
      }
    }
    if (number > MaxNumberInPattern) Refuse();
    return number;
  }

  void AppendField(String& result) {
    bool leftAligned = Take(u'-');
    std::optional<int> width = TakeNumber();
    // Only the colon shows that the number just read was an index and not a width. Later fields go
    // on from there: "%1:s %s" takes arguments 1 and 2, counted from 0.
    if (Take(u':')) {
      FNext = width.value_or(0);
      leftAligned = Take(u'-');
      width = TakeNumber();
    }
    std::optional<int> precision;
    // A point without digits means a precision of 0.
    if (Take(u'.')) precision = TakeNumber().value_or(0);
    if (FRest.empty() || !IsAsciiLetter(FRest.front())) Refuse();
    // Setting this bit turns an ASCII capital into its small letter, so "%D" equals "%d".
    const char16_t type = FRest.front() | 0x20;
    FRest.remove_prefix(1);

    const String text = FieldText(type, precision);
    // The signed difference goes below zero for text longer than the width, which then stays
    // whole. "%5d" of 42 gets three spaces.
    const size_t padding = std::max<std::ptrdiff_t>(width.value_or(0) - std::ssize(text), 0);
    if (!leftAligned) result.append(padding, u' ');
    result += text;
    if (leftAligned) result.append(padding, u' ');
  }

  String FieldText(char16_t type, std::optional<int> precision) {
    switch (type) {
      case u'd':
      case u'u':
      case u'x': return IntegerText(type, Next<TInteger>(), precision.value_or(0));
      case u'e': return FloatToExponent(Next<double>(), std::max(precision.value_or(15), 2));
      case u'f': return FloatToFixed(Next<double>(), precision.value_or(2));
      case u'g': return FloatToStr(Next<double>(), precision.value_or(15));
      case u'n': return GroupThousands(FloatToFixed(Next<double>(), precision.value_or(2)));
      case u'm': {
        String text = FieldText(u'n', precision);
        // The test gives 0 or 1 as the position, so the dollar sign follows a minus: "-5.00"
        // becomes "-$5.00".
        return text.insert(text.starts_with(u'-'), u"$");
      }
      case u's': {
        const auto& value = NextArgument().Value;
        // A single character ignores the precision.
        if (const auto* c = std::get_if<char16_t>(&value)) return String(1, *c);
        const auto* text = std::get_if<StringView>(&value);
        if (!text) Refuse();
        return String(precision ? text->substr(0, *precision) : *text);
      }
      default: Refuse();
    }
  }

  static String IntegerText(char16_t type, TInteger value, int digits) {
    if (value.Negative && type != u'd') {
      // Restores the two's complement bits from the magnitude. For an `int` of -1, 0 - 1 sets all
      // 64 bits and the cut to 32 leaves 4294967295 for "%u". The new value is not negative, so no
      // minus is added.
      const uint64_t bits = 0 - value.Magnitude;
      value = {.Magnitude = value.Wide ? bits : static_cast<uint32_t>(bits)};
    }
    String text = type == u'x' ? IntToHex(value.Magnitude) : UIntToStr(value.Magnitude);
    // Zeros go in before the sign does, so "%.4d" of -7 gives "-0007".
    if (std::ssize(text) < digits) text.insert(0, digits - text.size(), u'0');
    return value.Negative ? u"-" + text : text;
  }

  StringView FPattern;
  StringView FRest;
  std::span<const TFormatArgument> FArguments;
  size_t FNext = 0;
};

}  // namespace

String FormatArguments(StringView pattern, std::span<const TFormatArgument> arguments) {
  return TFormatter(pattern, arguments).Run();
}

}  // namespace Norvik
