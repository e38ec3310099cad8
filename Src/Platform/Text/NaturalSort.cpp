#include "Platform/Text/NaturalSort.h"

#include <algorithm>

namespace Norvik {
namespace {

/// Removes the leading digits, or the leading other characters, from a text that is not empty.
StringView TakeRun(StringView& text) {
  const StringView run(text.begin(), std::ranges::find(text, !IsDigit(text[0]), IsDigit));
  text.remove_prefix(run.size());
  return run;
}

StringView WithoutZeros(StringView digits) {
  return digits.substr(std::min(digits.find_first_not_of(u'0'), digits.size()));
}

int CompareLengths(StringView left, StringView right) {
  return (left.size() > right.size()) - (left.size() < right.size());
}

int CompareRuns(StringView left, StringView right) {
  if (IsDigit(left[0]) != IsDigit(right[0])) return IsDigit(left[0]) ? -1 : 1;
  if (!IsDigit(left[0])) return CompareAsciiText(left, right);
  const StringView leftValue = WithoutZeros(left);
  const StringView rightValue = WithoutZeros(right);
  if (leftValue.size() != rightValue.size()) return CompareLengths(leftValue, rightValue);
  if (leftValue != rightValue) return leftValue.compare(rightValue);
  return CompareLengths(right, left);
}

}  // namespace

int XPSortCompareStrings(StringView left, StringView right) {
  while (!left.empty() && !right.empty()) {
    if (const int order = CompareRuns(TakeRun(left), TakeRun(right))) return order;
  }
  return CompareLengths(right, left);
}

}  // namespace Norvik
