#pragma once

// Where the characters of one kind stand in a text, found by one scan that goes only as far as the questions need.
// The deletion guard asks it about the levels of a path's lead: one decided near the start of a long path reads little
// more of it, and the levels of a chain, which cover nested parts of the one text, read each character once between
// them.

#include <algorithm>
#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A run that surely holds none of a kind, which a kind may skip in one step: none by default.
inline size_t NoRun(StringView, size_t at, size_t) { return at; }

/// `Holds` tells whether the character at a place of the text is of the kind; it may look at its neighbours. `SkipRun`
/// answers, from a place, the first one before `stop` that may hold one of the kind. The text must outlive the finder.
template <bool (*Holds)(StringView text, size_t at), size_t (*SkipRun)(StringView text, size_t at, size_t stop) = NoRun>
class TPlacesOfKind {
 public:
  explicit TPlacesOfKind(StringView text) : FText(text) {}

  /// Whether a character of the kind stands from `start` up to `end`.
  bool IsIn(size_t start, size_t end) {
    if (const auto found = std::ranges::lower_bound(FFound, start); found != FFound.end()) return *found < end;
    // Every place before `FScanned` is known, so the scan goes on from there.
    const size_t stop = std::min(end, FText.size());
    for (size_t at = SkipRun(FText, FScanned, stop); at < stop; at = SkipRun(FText, at + 1, stop)) {
      if (!Holds(FText, at)) continue;
      FFound.push_back(at);
      if (at >= start) {
        FScanned = at + 1;
        return true;
      }
    }
    FScanned = std::max(FScanned, stop);
    return false;
  }

 private:
  StringView FText;
  /// The places of the kind before `FScanned`, in order.
  std::vector<size_t> FFound;
  size_t FScanned{0};
};

}  // namespace Norvik::Os
