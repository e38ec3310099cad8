#pragma once

// What the compilers that Help & Manual calls print after their banners, and the metrics that it gives.

#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::HelpAndManualPackage {

struct THMMetric {
  TRegularExpression Pattern;
  StringView Name;
};

/// The first group of each pattern is the figure, with or without commas.
struct THMBanner {
  StringView Text;
  std::vector<THMMetric> Metrics;
};

/// Compiled once, and shared by all threads.
const std::vector<THMBanner>& Banners();

/// What a build printed, as figures: each banner's metrics that match in the text from the banner on, in order, and
/// the number of entries that hold "[Warning]". An entry is a chunk of output or a line of a log file. The time
/// grows with the length of the text, however many banners it holds.
struct THMOutputFigures {
  std::vector<std::pair<StringView, int32_t>> Metrics;
  int Warnings{0};
};
THMOutputFigures ReadOutputFigures(const TStringList& entries);

}  // namespace Norvik::HelpAndManualPackage
