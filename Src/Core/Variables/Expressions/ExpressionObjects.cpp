/*
 * Turns quote and separator settings into text and joins file names with them.
 */
#include "Core/Variables/Expressions/ExpressionObjects.h"

namespace Norvik::Core {

StringView QuoteText(TFileSetQuoteType quote) {
  switch (quote) {
    case TFileSetQuoteType::qtDouble: return u"\"";
    case TFileSetQuoteType::qtSingle: return u"'";
    default: return {};
  }
}

StringView SeparatorText(TFileSetSepType separator) {
  static constexpr StringView Texts[] = {u"\r\n", u"\r", u"\n", u",", u" ", u"\t", u":", u";"};
  const auto ordinal = static_cast<size_t>(separator);
  // The table follows the order of the enumeration; `spOther` and `spNone` lie past its end.
  return ordinal < std::size(Texts) ? Texts[ordinal] : StringView();
}

String JoinFileNames(std::span<const String> names, TFileSetQuoteType quote, StringView separator) {
  const StringView mark = QuoteText(quote);
  // Names a and b can give "a","b"; an empty list gives no quotes.
  return names.empty() ? String() : mark + Join(names, mark + separator + mark) + mark;
}

}  // namespace Norvik::Core
