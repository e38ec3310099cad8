#pragma once

// The words of a text, for spell checking: runs of letters and digits, with apostrophes inside them.

#include "Platform/Rtl/String.h"

namespace Norvik::ExtrasPackage {

/// What the parser leaves out.
struct TWordFilters {
  /// Tags such as "<b>" and entities such as "&amp;".
  bool Html{false};
  /// Runs of text that hold "://", start with "www." or look like a mail address.
  bool Url{false};
  /// Words with a digit in them.
  bool Numbers{false};
  /// Words whose letters are all capitals.
  bool Uppercase{false};
};

class TWordParser {
 public:
  /// The text must outlive the parser.
  TWordParser(StringView text, TWordFilters filters) : FText(text), FFilters(filters) {}

  /// The next word, or an empty view after the last.
  StringView Next();

 private:
  bool SkipsTag();
  bool SkipsEntity();
  bool SkipsAddress();
  bool IsWanted(StringView word) const;

  StringView FText;
  TWordFilters FFilters;
  size_t FPosition{0};
};

}  // namespace Norvik::ExtrasPackage
