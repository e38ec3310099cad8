#pragma once

// What the values that start at one place of a text name, wherever they end: the deletion guard (DeletionGuard.h)
// judges each level of a path's lead, and the levels of a chain of values each written from the last, such as
// "%V%/d/.." a thousand times over, are values that start at the same place, each the start of the one above. One scan
// of the longest answers for every shorter one in a look, by text and by the bytes that the system reads, so that
// judging the whole chain costs what its text costs.

#include <optional>
#include <vector>

#include "Platform/Files/FileStatus.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// What the caller knows of the longest value: nothing, or that it is one name with no separator, "." or blank in it,
/// which needs no look for its parts.
enum class TValue { Any, OneName };
/// Where the shorter values that are asked of by identity end: where a part of the path ends, as `Names` says, or
/// anywhere, as in a value from which the quotes were taken away.
enum class TEnds { AtParts, Anywhere };

class TNestedValues {
 public:
  /// The values of `text` that start at `start`, after the blanks there, and end at `end` or before it; one that ends
  /// within the blanks is not asked of. The text must outlive it.
  TNestedValues(StringView text, size_t start, size_t end, TValue value = TValue::Any, TEnds ends = TEnds::AtParts);

  /// Where the values start, as given, and where the longest ends.
  size_t From() const { return FFrom; }
  size_t End() const { return FEnd; }

  /// Whether the value up to `end` is "/" once "." and ".." are taken away by text, as `ExpandFileName` takes them,
  /// after the current folder where it is relative.
  bool IsRootByText(size_t end) const;
  /// What the system reads for the longest value: its absolute form without repeated separators and "." parts, which
  /// the system skips, so that no length hides a short name; ".." stays, since a link before it leads elsewhere than
  /// the text does. Nothing for a value with a drive or a share, which the system never finds.
  std::optional<TBytesView> Native() const;
  /// Whether the system finds `file` at what it reads for the value up to `end`, as `Native` says it, following a last
  /// link. Unless it was made for `TEnds::Anywhere`, `end` must end a part of the path: the value ends with a
  /// separator, or only blanks and quotes stand between it and the next separator or the end of the text.
  bool Names(size_t end, const TFileStatus& file);

 private:
  enum class TKind { Rooted, Unrooted, Windows };
  /// What the value holds up to a place: how deep its tidied form is, and how many bytes the system reads for it.
  struct TState {
    size_t Depth{0};
    size_t Bytes{0};
  };
  /// A part of the longest value, between its separators, and the state before it.
  struct TPart {
    size_t Start{0};
    size_t End{0};
    TState Before;
    /// The bytes of its name.
    size_t Bytes{0};
  };

  /// Adds a part to the longest value, and answers the bytes of its name.
  size_t Add(StringView part);
  /// Whether a name that follows so many bytes has a separator before it: not after "/" alone, nor first.
  bool NeedsSeparator(size_t bytes) const;
  /// The part in which a value that ends at `end` ends.
  size_t PartOf(size_t end) const;
  TState At(size_t end) const;
  /// What the system finds at the first `bytes` of what it reads for the longest value, following a last link.
  std::optional<TFileStatus> StatusAt(size_t bytes);
  /// Whether the system finds anything at the longest value's parts up to `part`, whole.
  bool FindsUpTo(size_t part);
  /// Whether a value up to `end` is so short that its kind may differ from the longest one's: "\" of "\\host".
  bool IsShorter(size_t end) const { return end < FEnd && end - FStart < 3; }

  StringView FText;
  size_t FFrom;
  size_t FStart;
  size_t FEnd;
  TEnds FEnds;
  TKind FKind{TKind::Rooted};
  std::vector<TPart> FParts;
  /// The bytes that the system reads for the longest value.
  TBytes FNative;
  size_t FDepth{0};
  /// Where the first character 0 stands in them, which no name holds and which would cut the path short.
  size_t FFirstZero{TBytes::npos};
  /// The first part up to which, whole, the system finds nothing, once that is known: it finds nothing beyond it
  /// either, since it reads a longer value through that one.
  std::optional<size_t> FFirstMissing;
};

}  // namespace Norvik::Os
