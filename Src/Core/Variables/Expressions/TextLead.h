#pragma once

// Follows the lead of a text while it is expanded (`TExpansionSettings::Leads`): the references that the text starts
// with, after any separators, blanks and double quotes, up to its first other literal character, and what they gave.
// An escape is literal text.

#include <vector>

#include "Platform/Files/Path.h"
#include "Platform/Files/WrittenPath.h"

namespace Norvik::Core {

class TLeadTracker {
 public:
  /// `follows` is false where no lead is asked for.
  explicit TLeadTracker(bool follows) : FOpen(follows) {}

  /// Whether the reference that comes next is still in the lead: `between` is the literal text before it, which only
  /// at the start may hold separators and blanks, and `escape` whether what comes is an escape.
  bool Before(StringView between, bool atStart, bool escape) {
    if (FOpen && (escape || !(atStart ? IsFiller(between) : between.empty()))) FOpen = false;
    return FOpen;
  }
  bool IsOpen() const { return FOpen; }
  /// After a reference: where it ends in the text and in what the text expands to.
  void After(size_t textEnd, size_t valueEnd) {
    if (!FOpen) return;
    FTextEnd = textEnd;
    FValueEnd = valueEnd;
    FFound = true;
  }
  /// Puts the lead, when the text has one, at `position` of `leads`, before the leads of the values that it reached.
  void Record(StringView text, StringView expanded, std::vector<Os::TLead>* leads, size_t position) const {
    if (!leads || !FFound) return;
    Os::AddLead(*leads, position, Os::TLead::Of(text, text.substr(0, FTextEnd), expanded.substr(0, FValueEnd)));
  }

 private:
  /// A double quote is filler too: a command line takes it away, and no lead may hide behind it.
  static bool IsFiller(StringView text) {
    return std::ranges::all_of(text, [](char16_t c) { return c <= u' ' || c == u'"' || Os::IsPathDelimiter(c); });
  }

  bool FOpen;
  bool FFound{false};
  size_t FTextEnd{0};
  size_t FValueEnd{0};
};

}  // namespace Norvik::Core
