#include "PlugIns/HelpAndManualPackage/Builds/OutputBanners.h"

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

}  // namespace Norvik::HelpAndManualPackage
