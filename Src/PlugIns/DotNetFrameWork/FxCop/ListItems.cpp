/*
 * Splits comma text in one pass over the characters: a quote switches the quoted state, and only a
 * comma outside quotes ends an item.
 */
#include "PlugIns/DotNetFrameWork/FxCop/ListItems.h"

namespace Norvik::DotNetFrameWork {

std::vector<String> ListItems(StringView commaText) {
  std::vector<String> items;
  String item;
  bool quoted = false;
  const auto finish = [&] {
    if (String trimmed = Trim(item); !trimmed.empty()) items.push_back(std::move(trimmed));
    item.clear();
  };
  for (size_t i = 0; i < commaText.size(); ++i) {
    const char16_t c = commaText[i];
    // Tested before the plain quote below, so that "a""b" gives a"b.
    if (c == u'"' && quoted && i + 1 < commaText.size() && commaText[i + 1] == u'"') {
      item += c;
      ++i;
    } else if (c == u'"') {
      quoted = !quoted;
    } else if (c == u',' && !quoted) {
      finish();
    } else {
      item += c;
    }
  }
  // The last item has no comma behind it.
  finish();
  return items;
}

}  // namespace Norvik::DotNetFrameWork
