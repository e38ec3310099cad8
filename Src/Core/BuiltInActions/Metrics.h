#pragma once

// The names of build metrics. Any name can be reported; the registry only lists the well-known ones. A host that wants
// them, or the Set Metrics action, registers them itself.

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

CZ_ENUM(TCZMetricsValueType, vtInteger, vtString);

/// Categories and their metrics, in the order of their registration. Names ignore case, and scripts get a constant for
/// each: "mcUnitTests", "mnTestsFailed". It takes no lock.
class TCZMetricsRegistry {
 public:
  struct TMetric {
    String Name;
    TCZMetricsValueType Type;
  };
  enum class TNameForm { Full, Compact };

  void RegisterCategory(StringView category);
  /// A metric keeps its first type.
  void RegisterMetric(StringView category, StringView metric, TCZMetricsValueType type);

  bool IsMetricRegistered(StringView category, StringView metric) const;
  const TStringList& GetCategoryNames() const { return FCategories; }
  /// Empty for an unknown category.
  std::vector<TMetric> GetMetrics(StringView category, TNameForm form = TNameForm::Full) const;

  /// "TestsFailed" for "Tests_Failed", and the reverse: a "_" before every later capital.
  static String CompactName(StringView name) { return ReplaceAll(name, u"_", {}); }
  static String ExpandName(StringView name);

 private:
  TStringList FCategories;
  std::vector<std::vector<TMetric>> FMetrics;  // one list for each category
};
using ICZMetricsRegistry = TCZMetricsRegistry;

ICZMetricsRegistry& CZMetricsRegistry();
/// Fills the registry with the well-known metrics.
void RegisterMetrics();
void RegisterSetMetricsAction();

}  // namespace Norvik::Core
