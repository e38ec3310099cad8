/*
 * Reads operand texts as a lone variable reference or a decimal integer, and picks the variant
 * width for an integer.
 */
#include "Core/FlowControlActions/Operands.h"

#include <utility>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

std::optional<StringView> LoneReference(StringView text) {
  const size_t opening = text.starts_with(u'%') ? 1 : text.starts_with(u"$(") ? 2 : 0;
  if (opening == 0 || text.size() < opening + 2 || !(text.ends_with(u'%') || text.ends_with(u')'))) return std::nullopt;
  const StringView name = text.substr(opening, text.size() - opening - 1);
  // A second reference, as in "%A%%B%", puts a % inside the name and gives nothing.
  return name.find_first_of(u"%.!)") == StringView::npos ? std::optional(name) : std::nullopt;
}

std::optional<int64_t> TryDecimalInteger(StringView text) {
  // "0x1F" and "$1F" are refused by their markers before any parsing.
  return text.find_first_of(u"$xX") == StringView::npos ? TryStrToInt64(text) : std::nullopt;
}

Variant NarrowestInteger(int64_t value) {
  return std::in_range<int32_t>(value) ? Variant(static_cast<int32_t>(value)) : Variant(value);
}

}  // namespace Norvik::Core
