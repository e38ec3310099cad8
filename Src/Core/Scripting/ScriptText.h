#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The text of one run, put together from sections that each count their lines from 1, so that an error names the line
/// of what its author wrote and not of the text that we put around it.
class TScriptText {
 public:
  /// What is added from now on belongs to the section `label`; the empty label is the author's own script. Its first
  /// line is `skippedLines` further on.
  void BeginSection(StringView label, int skippedLines = 0);
  void AddLines(std::span<const String> lines);
  void AddEmptyLines(int count);

  const String& Text() const { return FText; }
  struct TLocation {
    StringView Label;
    int Line;
  };
  /// The section of a line of the whole text, and the line within it. A line before every section keeps its number.
  TLocation Locate(int line) const;
  /// "Line: 4" in the author's own script, or in another section "In <label>, Line: 1".
  String DescribeLine(int line) const;

 private:
  struct TSection {
    String Label;
    int LinesBefore;
  };

  String FText;
  int FLineCount{0};
  std::vector<TSection> FSections;
};

}  // namespace Norvik::Core
