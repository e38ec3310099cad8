/*
 * Orders, compares, joins and prints text positions and ranges; both `CompareTo` methods share one
 * helper, which turns the usual sign round.
 */
#include "Core/Parsing/TextPosition.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

template <class Key>
int EarlierIsPositive(const Key& own, const Key& other) {
  // With 3 against 7 this is 1 - 0 = 1, and equal keys give 0.
  return (own < other) - (other < own);
}

}  // namespace

int TTextPosition::CompareTo(TTextPosition other) const {
  return EarlierIsPositive(std::pair(Line, Character), std::pair(other.Line, other.Character));
}

String TTextPosition::ToString() const { return Format(u"( Char :%d, Line:%d, Offset:%d) ", Character, Line, Offset); }

TTextRange TTextRange::Union(TTextRange a, TTextRange b) {
  return {std::min(a.FirstOffset(), b.FirstOffset()), std::max(a.LastOffset(), b.LastOffset())};
}

bool TTextRange::Contains(int offset) const {
  // Without an end only the start matches; taking -1 as a bound would make {5, -1} hold each
  // offset from -1 to 5.
  return EndOffset == -1 ? offset == StartOffset : FirstOffset() <= offset && offset <= LastOffset();
}

int TTextRange::CompareTo(TTextRange other) const { return EarlierIsPositive(FirstOffset(), other.FirstOffset()); }

bool TTextRange::IsEqualTo(TTextRange other) const {
  return FirstOffset() == other.FirstOffset() && LastOffset() == other.LastOffset();
}

String TTextRange::ToString() const { return Format(u"(%d,%d)", StartOffset, EndOffset); }

String TTextPositionRange::ToString() const { return Format(u"[%s,%s)", Start.ToString(), End.ToString()); }

}  // namespace Norvik::Core
