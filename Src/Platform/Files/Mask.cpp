/*
 * Matches a name against a mask from left to right, one element at a time, after both were
 * upper-cased. `Matches` handles stars itself and leaves single characters and sets to the
 * helpers.
 */
#include "Platform/Files/Mask.h"

namespace Norvik::Os {
namespace {

bool IsInSet(char16_t c, StringView set) {
  if (set.starts_with(u'!')) return !IsInSet(c, set.substr(1));
  while (!set.empty()) {
    // A dash makes a range only between two characters. In "A-" it stands for itself.
    const size_t last = set.size() > 2 && set[1] == u'-' ? 2 : 0;
    if (c >= set[0] && c <= set[last]) return true;
    set.remove_prefix(last + 1);
  }
  return false;
}

/// The length of the mask's first element if that matches `c`, otherwise 0.
size_t MatchElement(StringView mask, char16_t c) {
  if (mask.empty()) return 0;
  // Searching from index 2 lets a "]" right after the "[" belong to the set: "[]A]" has the
  // members "]" and "A".
  const size_t setEnd = mask[0] == u'[' ? mask.find(u']', 2) : StringView::npos;
  if (setEnd != StringView::npos) return IsInSet(c, mask.substr(1, setEnd - 1)) ? setEnd + 1 : 0;
  return mask[0] == u'?' || mask[0] == c ? 1 : 0;
}

}  // namespace

bool TMask::Matches(StringView name) const {
  const String upperName = AnsiUpperCase(name);
  StringView rest = upperName;
  StringView mask = FMask;
  // Only the last star is ever tried again, one character further on.
  StringView restAtStar;
  StringView maskAtStar;
  while (!rest.empty()) {
    if (mask.starts_with(u'*')) {
      mask.remove_prefix(1);
      maskAtStar = mask;
      restAtStar = rest;
    } else if (const size_t length = MatchElement(mask, rest[0])) {
      mask.remove_prefix(length);
      rest.remove_prefix(1);
    } else {
      // No star came before, so nothing can be retried.
      if (restAtStar.empty()) return false;
      restAtStar.remove_prefix(1);
      rest = restAtStar;
      mask = maskAtStar;
    }
  }
  return mask.find_first_not_of(u'*') == StringView::npos;
}

}  // namespace Norvik::Os
