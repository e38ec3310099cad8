/*
 * Reads the test cases of an NUnit result file into unit-test results. A version, given by the
 * caller or found from the root element's name, picks one of two layouts, which tell `ReadTests`
 * the attributes and conditions to use. `ReadTests` then walks the test cases once, carrying a
 * running clock from each executed test to the next. A missing or malformed file gives an empty
 * list, whereas an unknown version or root element raises `EUnitTestResults`.
 */
#include "Core/Utils/NUnitResults.h"

#include <algorithm>
#include <cmath>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {
namespace {

/// Where the two generations of runner keep the same facts.
struct TLayout {
  StringView Root;
  StringView StartAttribute;
  StringView DurationAttribute;
  bool (*IsExecuted)(const Xml::TNode& test);
  bool (*IsPassed)(const Xml::TNode& test);
};

// `LayoutOf` uses the version's number as the index, so the entries must stand in the order of the
// `TNUnitVersion` values.
const TLayout Layouts[] = {
    {u"test-results", u"date", u"time",
     [](const Xml::TNode& test) { return TryStrToBool(test.Attribute(u"executed")).value_or(false); },
     [](const Xml::TNode& test) { return TryStrToBool(test.Attribute(u"success")).value_or(false); }},
    // A skipped test is runnable and yet did not run.
    {u"test-run", u"start-time", u"duration",
     [](const Xml::TNode& test) {
       return test.Attribute(u"runstate") == u"Runnable" && test.Attribute(u"result") != u"Skipped";
     },
     [](const Xml::TNode& test) { return test.Attribute(u"result") == u"Passed"; }},
};

const TLayout& LayoutOf(TNUnitVersion version) { return Layouts[static_cast<int>(version)]; }

/// A test's time in milliseconds is cut to ten thousand years, the span of the calendar, so that it is a number and
/// moves a date without overflow.
constexpr double LongestTime = 10'000 * 366 * 86'400'000.0;

// A start attribute that is missing or can't be parsed gives the present moment, so the clock
// always has a start. For 2.6, a date of "2020-01-02" and a time of "10:00:00" are parsed together
// as "2020-01-02 10:00:00".
TDateTime RunStart(const TLayout& layout, const Xml::TNode& root) {
  const std::optional<String> date = root.FindAttribute(layout.StartAttribute);
  if (!date) return Now();
  // 2.6 splits the moment into two attributes; 3 writes it whole.
  const String moment = layout.StartAttribute == u"date" ? *date + u" " + root.Attribute(u"time") : *date;
  return TryStrToDateTime(moment).value_or(Now());
}

String ChildText(const Xml::TNode& test, StringView path) {
  const Xml::TNode node = test.SelectSingleNode(path);
  return node ? Trim(node.Text()) : String();
}

TCZArrayOfNUnitTestResult ReadTests(const TLayout& layout, const Xml::TDocument& document, TDateTime startTime) {
  TCZArrayOfNUnitTestResult results;
  TDateTime start = startTime != TDateTime() ? startTime : RunStart(layout, document.Root());
  for (const Xml::TNode& test : document.SelectNodes(u"//test-case")) {
    TCZUnitTestResult& result = results.emplace_back();
    result.Name = test.Attribute(u"name");
    result.Executed = layout.IsExecuted(test);
    // A test that did not run keeps only its name: its time stays 0, its start and end stay unset,
    // and the clock does not move.
    if (!result.Executed) continue;
    result.Result = layout.IsPassed(test);
    const double seconds = TryStrToFloat(test.Attribute(layout.DurationAttribute)).value_or(0);
    // The check for a finite number comes first because clamping would let NaN through to
    // `llround`. The clamp also catches a finite number that overflows when multiplied by 1000. So
    // "0.25" gives 250, while text that is no number gives 0.
    result.Time = std::isfinite(seconds) ? std::llround(std::clamp(seconds * 1000, -LongestTime, LongestTime)) : 0;
    result.StartTime = start;
    // The end becomes the next executed test's start. From 10:00:00.000, tests of 250 and 500 ms
    // end at 10:00:00.250 and 10:00:00.750.
    result.EndTime = start = IncMilliSecond(start, result.Time);
    if (result.Result) continue;
    result.Message = ChildText(test, u"failure/message");
    result.StackTrace = ChildText(test, u"failure/stack-trace");
  }
  return results;
}

std::optional<Xml::TDocument> TryLoad(StringView fileName) {
  if (!Os::FileExists(fileName)) return std::nullopt;
  try {
    return Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument);
  } catch (const Xml::EXmlError&) {
    // Only XML errors count as having no results; any other exception from loading reaches the
    // caller.
    return std::nullopt;
  }
}

TCZArrayOfNUnitTestResult ReadByRoot(const Xml::TDocument& document) {
  const Xml::TNode root = document.Root();
  // A document without a root element does not raise the error below but is read with the 2.6
  // layout.
  if (!root) return ReadTests(LayoutOf(TNUnitVersion::Version26), document, {});
  for (const TLayout& layout : Layouts)
    if (root.Name() == layout.Root) return ReadTests(layout, document, {});
  throw EUnitTestResults(
      u"The root node in the NUnit file is not either \"test-result\" or \"test-run\" for NUnit version 2.6 or 3.0 "
      u"respectively.");
}

}  // namespace

StringView NUnitVersionName(TNUnitVersion version) {
  return version == TNUnitVersion::Version26 ? u"NUnit 2.6" : u"NUnit 3.0";
}

TCZArrayOfNUnitTestResult TNUnitUtils::LoadNUnitResultsFile(TNUnitVersion version, StringView fileName,
                                                            TDateTime startTime) {
  // Checked before the file is touched, so a bad version raises even when the file is missing.
  if (version != TNUnitVersion::Version26 && version != TNUnitVersion::Version30)
    throw EUnitTestResults(u"Invalid NUnit version was passed to LoadNUnitResultsFile.");
  const std::optional<Xml::TDocument> document = TryLoad(fileName);
  return document ? ReadNUnitResults(version, *document, startTime) : TCZArrayOfNUnitTestResult();
}

TCZArrayOfNUnitTestResult TNUnitUtils::ReadNUnitResults(TNUnitVersion version, const Xml::TDocument& document,
                                                        TDateTime startTime) {
  // Repeated because callers can come here directly, and a value outside the two would index past
  // the end of `Layouts`.
  if (version != TNUnitVersion::Version26 && version != TNUnitVersion::Version30)
    throw EUnitTestResults(u"Invalid NUnit version was passed to LoadNUnitResultsFile.");
  return ReadTests(LayoutOf(version), document, startTime);
}

TCZArrayOfNUnitTestResult TNUnitUtils::LoadNUnitResultsFile(StringView fileName) {
  const std::optional<Xml::TDocument> document = TryLoad(fileName);
  return document ? ReadByRoot(*document) : TCZArrayOfNUnitTestResult();
}

}  // namespace Norvik::Core
