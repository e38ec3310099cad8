/*
 * Keeps the names of build metrics by category and offers them to scripts as constants.
 * `RegisterMetrics` feeds the built-in table through `RegisterCategory` and `RegisterMetric` into
 * the one registry that `CZMetricsRegistry` returns. Categories and their metric lists sit in two
 * parallel containers, joined by index.
 */
#include "Core/BuiltInActions/Metrics.h"

#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

using enum TCZMetricsValueType;

struct TWellKnown {
  StringView Category;
  TCZMetricsValueType Type;
  /// Separated by blanks.
  StringView Metrics;
};

constexpr TWellKnown WellKnownMetrics[] = {
    {u"Build_Duration", vtString, u"BuildDuration"},
    {u"Compiler", vtInteger, u"Hints Warnings Errors Lines"},
    {u"Help_Compilers", vtInteger,
     u"Warnings Topics Graphics Notes Local_Links Internet_Links File_Size Keywords Files_Indexed Files_Skipped "
     u"Files_Filtered Files_Downloaded Unique_Words Total_Words Ave_Unique_Words_Per_Page Ave_Words_Per_Page Errors "
     u"Total_Bytes"},
    {u"Unit_Tests", vtInteger, u"Tests_Successful Tests_Failed Tests_Not_Run Tests_Run_Time"},
    {u"Static_Analysis", vtInteger, u"Messages"},
    {u"Variables", vtString, u""},
    {u"Artifacts", vtString,
     u"File Folder URL Installer Exe_File Zip_File Rar_File Jar_File War_File Html_File Txt_File"},
    {u"Build_Info", vtString, u"Custom_Message Build_Version Download_Url Website"},
};

}  // namespace

void TCZMetricsRegistry::RegisterCategory(StringView category) {
  if (FCategories.Contains(category)) return;
  FCategories.Add(category);
  // Adds the metric list at the index that the category just got. Both containers must grow
  // together, or `FMetrics[index]` would belong to another category.
  FMetrics.emplace_back();
  CoreScriptingService().RegisterConstant(u"mc" + CompactName(category), category);
}

void TCZMetricsRegistry::RegisterMetric(StringView category, StringView metric, TCZMetricsValueType type) {
  // Makes sure that the category exists, so that `IndexOf` below can't give a negative index.
  RegisterCategory(category);
  if (!IsMetricRegistered(category, metric)) FMetrics[FCategories.IndexOf(category)].push_back({String(metric), type});
  // Runs even for a metric that is there already. The constant's name leaves out the category, so
  // "Errors" of "Compiler" and of "Help_Compilers" both register "mnErrors", with the same value.
  CoreScriptingService().RegisterConstant(u"mn" + CompactName(metric), metric);
}

bool TCZMetricsRegistry::IsMetricRegistered(StringView category, StringView metric) const {
  return std::ranges::any_of(GetMetrics(category), [&](const TMetric& each) { return SameText(each.Name, metric); });
}

std::vector<TCZMetricsRegistry::TMetric> TCZMetricsRegistry::GetMetrics(StringView category, TNameForm form) const {
  const int index = FCategories.IndexOf(category);
  if (index < 0) return {};
  // Works on a copy, so the compact form doesn't change the registered names.
  std::vector<TMetric> metrics = FMetrics[index];
  if (form == TNameForm::Compact) {
    for (TMetric& metric : metrics) metric.Name = CompactName(metric.Name);
  }
  return metrics;
}

// "TestsFailed" becomes "Tests_Failed": the first "T" gets no "_" because nothing precedes it, the
// "F" does. Capitals in a row are split too, so "URL" becomes "U_R_L". Letters outside A to Z
// count as no capitals.
String TCZMetricsRegistry::ExpandName(StringView name) {
  String expanded;
  for (const char16_t c : name) {
    if (c >= u'A' && c <= u'Z' && !expanded.empty()) expanded += u'_';
    expanded += c;
  }
  return expanded;
}

ICZMetricsRegistry& CZMetricsRegistry() {
  // Built at the first call, and the same object for all callers after that.
  static ICZMetricsRegistry registry;
  return registry;
}

void RegisterMetrics() {
  for (const auto& [category, type, metrics] : WellKnownMetrics) {
    // Registers the category by itself, so that it exists even when the split yields no metric.
    CZMetricsRegistry().RegisterCategory(category);
    for (const String& metric : SplitAt(metrics, u' ')) CZMetricsRegistry().RegisterMetric(category, metric, type);
  }
}

}  // namespace Norvik::Core
