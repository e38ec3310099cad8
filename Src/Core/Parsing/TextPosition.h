#pragma once

// Places in a text that is being parsed. Offsets count UTF-16 units from 1, as lines and columns do, and -1 is "not
// set". A range ends at the offset just behind its last character.

#include <algorithm>
#include <cstdlib>

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// Positions are ordered by line and column; the offset does not count.
struct TTextPosition {
  int Offset{-1};
  int Line{-1};
  int Character{-1};

  static constexpr TTextPosition Zero() { return {0, 0, 0}; }
  static TTextPosition First(TTextPosition a, TTextPosition b) { return a.CompareTo(b) >= 0 ? a : b; }
  static TTextPosition Last(TTextPosition a, TTextPosition b) { return a.CompareTo(b) >= 0 ? b : a; }

  bool IsEmpty() const { return Line == -1; }
  /// 1 when this position comes first, -1 when the other does.
  int CompareTo(TTextPosition other) const;
  bool IsEqualTo(TTextPosition other) const { return Line == other.Line && Character == other.Character; }
  String ToString() const;
};

/// A stretch of text by its offsets, in either order.
struct TTextRange {
  int StartOffset{-1};
  int EndOffset{-1};

  static TTextRange FromSpan(int startOffset, int length) { return {startOffset, startOffset + length}; }
  static TTextRange Union(TTextRange a, TTextRange b);

  int FirstOffset() const { return std::min(StartOffset, EndOffset); }
  int LastOffset() const { return std::max(StartOffset, EndOffset); }
  /// Negative for a reversed range.
  int Length() const { return EndOffset == -1 ? 0 : EndOffset - StartOffset; }
  int AbsoluteLength() const { return std::abs(Length()); }
  TTextRange Normalised() const { return {FirstOffset(), LastOffset()}; }

  /// Both ends count as inside.
  bool Contains(int offset) const;
  bool BordersOn(int offset) const { return offset == StartOffset || offset == EndOffset; }
  bool BordersOn(TTextRange other) const { return other.StartOffset == EndOffset || other.EndOffset == StartOffset; }
  /// 1 when this range starts first, -1 when the other does.
  int CompareTo(TTextRange other) const;
  bool IsEqualTo(TTextRange other) const;
  String ToString() const;
};

/// A stretch of text by its positions, in either order.
struct TTextPositionRange {
  TTextPosition Start;
  TTextPosition End;

  static TTextPositionRange Union(const TTextPositionRange& first, const TTextPositionRange& last) {
    return {first.Normalised().Start, last.Normalised().End};
  }

  bool IsEmpty() const { return Start.IsEmpty() && End.IsEmpty(); }
  bool IsZeroLength() const { return Start.IsEqualTo(End); }
  int Lines() const { return std::abs(End.Line - Start.Line); }
  TTextRange Offsets() const { return {Start.Offset, End.Offset}; }
  int Length() const { return Offsets().AbsoluteLength(); }
  bool Contains(int offset) const { return Offsets().Contains(offset); }
  TTextPositionRange Normalised() const { return Start.CompareTo(End) >= 0 ? *this : TTextPositionRange{End, Start}; }
  String ToString() const;
};

}  // namespace Norvik::Core
