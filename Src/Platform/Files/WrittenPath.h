#pragma once

// A path as the user wrote it, as one expansion made it, and the references that it starts with, which the deletion
// guard (DeletionGuard.h) judges.

#include <algorithm>
#include <span>
#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// One level of a path's lead: the references that a text starts with, after any separators and blanks before them,
/// up to its first other literal character, and what they gave. The path's own lead is the first level; a value that
/// such a reference reached, and that was itself written starting with references, adds its lead as a level below.
struct TLead {
  /// The text that starts with the lead: the path as the user wrote it, or a value reached by a lead above.
  String Text;
  /// The references with what precedes them: "%A%%B%" of "%A%%B%/usr", "/%Out%" of "/%Out%/usr".
  String Written;
  /// What they gave, in the path as it is used: after the expansion's trim, for the path's own lead.
  String Value;

  bool operator==(const TLead&) const = default;

  /// The most of a lead's text and value that is kept. A longer value names no folder, so its start judges it as well
  /// or refuses more, and a level of each value that a doubling default reached costs no copy of the whole value.
  static constexpr size_t MostKept = 4097;
  static TLead Of(StringView text, StringView written, StringView value) {
    const auto kept = [](StringView part) { return String(part.substr(0, MostKept)); };
    return {kept(text), kept(written), kept(value)};
  }
};

/// Puts `lead` at `position` of `leads` unless they hold it already, since a value that a lead reaches more than once
/// brings the same levels each time.
inline void AddLead(std::vector<TLead>& leads, size_t position, TLead lead) {
  if (std::ranges::find(leads, lead) == leads.end())
    leads.insert(leads.begin() + static_cast<std::ptrdiff_t>(position), std::move(lead));
}
/// Adds the levels of `more` after `leads`, each once.
inline void AddLeads(std::vector<TLead>& leads, std::span<const TLead> more) {
  for (const TLead& lead : more) AddLead(leads, leads.size(), lead);
}

/// A path as the user wrote it and as it was expanded, with its leads from the same expansion. It is read-only: what
/// the guard judges is the text that the action uses, so nothing trims or changes it in between.
class TWrittenPath {
 public:
  TWrittenPath() = default;
  /// What one expansion made of `written`: `leads` holds the path's own lead first, when it starts with one.
  TWrittenPath(String written, String expanded, std::vector<TLead> leads)
      : FWritten(std::move(written)), FExpanded(std::move(expanded)), FLeads(std::move(leads)) {}
  /// A path that the program built, with nothing written by a user.
  static TWrittenPath Built(StringView path) { return {String(path), String(path), {}}; }

  const String& Written() const { return FWritten; }
  const String& Expanded() const { return FExpanded; }
  std::span<const TLead> Leads() const { return FLeads; }

 private:
  String FWritten;
  String FExpanded;
  std::vector<TLead> FLeads;
};

}  // namespace Norvik::Os
