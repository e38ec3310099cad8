#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The text of one run, put together from sections that each count their lines from 1.
class TScriptText {
 public:
  /// What is added from now on belongs to the section `label`. Its first line is `skippedLines` further on.
  void BeginSection(StringView label, int skippedLines = 0);
  void AddLines(std::span<const String> lines);
  void AddEmptyLines(int count);

  const String& Text() const { return FText; }
  /// "Line: 4", or in a section "In <label>, Line: 1".
  String DescribeLine(int line) const;

 private:
  struct TSection {
    StringView Label;
    int LinesBefore;
  };

  String FText;
  int FLineCount = 0;
  std::vector<TSection> FSections;
};

}  // namespace Norvik::Core
