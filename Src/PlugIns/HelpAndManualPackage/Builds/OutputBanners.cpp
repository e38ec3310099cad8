#include "PlugIns/HelpAndManualPackage/Builds/OutputBanners.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::HelpAndManualPackage {
namespace {

THMMetric Metric(StringView pattern, StringView name) {
  return {TRegularExpression(pattern, {RegExOption::IgnoreCase, RegExOption::Compiled}), name};
}

}  // namespace

const std::vector<THMBanner>& Banners() {
  static const std::vector<THMBanner> banners{
      {u"Microsoft HTML Help Compiler",
       {Metric(u".* (\\d+)\\tTopics", u"Topics"), Metric(u".* (\\d+)\\tLocal links", u"Local_Links"),
        Metric(u".* (\\d+)\\tInternet links", u"Internet_Links"), Metric(u".* (\\d+)\\tGraphics", u"Graphics"),
        Metric(u".* ([\\d,]+) bytes", u"File_Size")}},
      {u"Microsoft (R) Help Compiler HCRTF",
       {Metric(u"Topics\\s([^\\c^\\s^\\t]+)", u"Topics"), Metric(u"Jumps\\s([^\\c^\\s^\\t]+)", u"Local_Links"),
        Metric(u"Keywords\\s([^\\c^\\s^\\t]+)", u"Keywords"), Metric(u"Bitmaps\\s([^\\c^\\s^\\t]+)", u"Graphics"),
        Metric(u".*\\s([^\\c^\\s^\\t]+)\\sbytes", u"File_Size"), Metric(u".* ([^\\c^\\s^\\t]+)\\snotes, ", u"Notes"),
        Metric(u"([^\\c^\\s^\\t]+)\\swarnings", u"Warnings")}},
      {u"[Compiler Results] Start indexing (offline mode) Indexing completed INDEX SUMMARY",
       {Metric(u"Files indexed: ([\\d,]+) ", u"Files_Indexed"), Metric(u"Files skipped: ([\\d,]+) ", u"Files_Skipped"),
        Metric(u"Files filtered: ([\\d,]+) ", u"Files_Filtered"),
        Metric(u"Files downloaded: ([\\d,]+) ", u"Files_Downloaded"),
        Metric(u"Unique words found: ([\\d,]+) ", u"Unique_Words"),
        Metric(u"Total words found: ([\\d,]+) ", u"Total_Words"),
        Metric(u"Avg. unique words per page: ([\\d,]+) ", u"Ave_Unique_Words_Per_Page"),
        Metric(u"Avg. words per page: ([\\d,]+) ", u"Ave_Words_Per_Page"), Metric(u"Errors: ([\\d,]+) ", u"Errors"),
        Metric(u"Total bytes scanned/downloaded: ([\\d,]+) ", u"Total_Bytes")}},
  };
  return banners;
}

THMOutputFigures ReadOutputFigures(const TStringList& entries) {
  // The figures follow their banner on lines of their own, so they are looked for in the text from the banner on.
  String text;
  std::vector<int> starts;
  for (const String& entry : entries) {
    if (!starts.empty()) text += LineBreak;
    starts.push_back(static_cast<int>(text.size()) + 1);
    text += entry;
  }
  // The first match of a pattern from a place is also the first from any later place up to where it begins, and
  // none from one place means none from any later one; so each pattern searches each part of the text once at most.
  struct TSearch {
    int From{0};
    TMatch Found;
  };
  std::vector<std::vector<TSearch>> searches;
  for (const THMBanner& banner : Banners()) searches.emplace_back(banner.Metrics.size());
  THMOutputFigures figures;
  for (int index = 0; index < entries.Count(); ++index) {
    if (Contains(entries[index], u"[Warning]")) ++figures.Warnings;
    for (size_t which = 0; which < Banners().size(); ++which) {
      const THMBanner& banner = Banners()[which];
      if (!Contains(entries[index], banner.Text)) continue;
      for (size_t metric = 0; metric < banner.Metrics.size(); ++metric) {
        TSearch& search = searches[which][metric];
        const int from = starts[index];
        const bool known = search.From > 0 && (!search.Found.Success || search.Found.Index >= from);
        if (!known) search = {from, banner.Metrics[metric].Pattern.Match(text, from)};
        if (!search.Found.Success) continue;
        const TGroup* group = search.Found.Group(1);
        const std::optional<int32_t> value = group ? TryStrToInt(ReplaceAll(group->Value, u",", {})) : std::nullopt;
        figures.Metrics.emplace_back(banner.Metrics[metric].Name, value.value_or(0));
      }
    }
  }
  return figures;
}

}  // namespace Norvik::HelpAndManualPackage
