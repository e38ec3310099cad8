#pragma once

// What the compilers that Help & Manual calls print after their banners, and the metrics that it gives.

#include "Platform/RegEx/RegEx.h"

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

}  // namespace Norvik::HelpAndManualPackage
