#include <set>

#include "Core/Logging/LogTransformer.h"
#include "Fixture.h"
#include "Platform/Rtl/Convert.h"
#include "Support/OwnPath.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TCZLogExportOption;

String Export(StringView file, StringView settings) {
  return u"log.export OutputFile=%TestFolder%/" + file + u" " + settings + u"\n";
}

std::string Page(TLogExportHTMLStyle style, TCZLogExportOptions options,
                 TLogExportHtmlTheme theme = TLogExportHtmlTheme::Unset) {
  TCZLogTransformer::Transform(nullptr, OwnPath(u"page.html"), {}, {}, options, theme, style, TExportFormat::efHTML,
                               TestPath(u"log.xml"));
  return ReadTestFile(u"page.html");
}

TEST(ExportLog, HoldsEveryLineThatWasLoggedBeforeIt) {
  String outline = u"log \"";
  std::string numbered;
  for (int line = 1; line <= 5000; ++line) {
    outline += u"line " + IntToStr(line) + (line == 5000 ? u"\"\n" : line % 10 ? u"\\n" : u"\"\nlog \"");
    numbered += "line " + std::to_string(line) + "\n";
  }
  TTestRun run(outline + Export(u"log.xml", u"ExportFormat=efXML IncludeOutput=true") + Export(u"log.html", u""));
  ASSERT_TRUE(run.Build()) << ToUtf8(run.Log().back());
  EXPECT_EQ(Shell("xmllint --noout log.xml && grep -c 'line 5000' log.xml").Output, "1\n");
  EXPECT_EQ(Shell("grep -o '<span>line.*' log.html | cut -c7-").Output, numbered);
}

TEST(ExportLog, EachParameterChangesBothPagesAndLogTextStaysText) {
  TTestRun run(u"log <script>alert(1)</script> ActionLogTitle=<b>\nstack-queue.clear IgnoreFailure=true\n" +
               Export(u"log.xml", u"ExportFormat=efXML IncludeActionStartTime=true IncludeActionEndTime=true"));
  ASSERT_TRUE(run.Build()) << run;
  for (const auto style : {TLogExportHTMLStyle::Flat, TLogExportHTMLStyle::Tree}) {
    const TCZLogExportOptions plain{eoIncludeActionOutput};
    const std::string page = Page(style, plain);
    EXPECT_THAT(page, HasSubstr("<pre>&lt;script&gt;alert(1)&lt;/script&gt;</pre>"));
    EXPECT_THAT(page, Not(testing::ContainsRegex("<script|<b>|src=|href=|url\\(")));

    std::set<std::string> pages{page, Page(style, {}), Page(style, plain, TLogExportHtmlTheme::Dark)};
    for (const auto option :
         {eoErrorActionsOnly, eoIncludeActionType, eoIncludeActionStartTime, eoIncludeActionEndTime,
          eoIncludeActionRunTime, eoIncludeSummary, eoIncludeHeading, eoIncludeLineNumbers, eoIncludeSearch}) {
      pages.insert(Page(style, plain | TCZLogExportOptions{option}));
    }
    EXPECT_EQ(pages.size(), 12u);
  }
  Page(TLogExportHTMLStyle::Tree, {eoIncludeActionOutput});
  EXPECT_EQ(Shell("xmllint --html --xpath '//details/details[@open]//pre/text()' page.html 2>/dev/null").Output,
            "List name is not set\n");
}

TEST(ExportLog, ATemplateGetsParametersLiterallyAndLeavesNoTemporaryFile) {
  WriteTestFile(u"own.xsl", R"xsl(<stylesheet version="1.0" xmlns="http://www.w3.org/1999/XSL/Transform">
    <output method="text"/><param name="P"/><param name="IncludeOutput"/>
    <template match="/"><value-of select="concat($P, $IncludeOutput, name(*))"/></template></stylesheet>)xsl");
  WriteTestFile(u"broken.xsl", "<stylesheet");
  const auto withTemplate = [](StringView name) {
    return u"var Q = P\n" + Export(u"out",
                                   u"OtherParameters=\"%Q%=it's \"\"x\"\"\\nIncludeOutput=7\\n=none\" "
                                   u"TemplateFile=%TestFolder%/" +
                                       name);
  };
  EXPECT_EQ(ErrorsOf(withTemplate(u"own.xsl")), u"(succeeded)");
  EXPECT_EQ(ErrorsOf(withTemplate(u"no.xsl")), u"Error Exporting Log : Stylesheet not found: " + TestPath(u"no.xsl"));
  EXPECT_THAT(ErrorsOf(withTemplate(u"broken.xsl")), BeginsWith(u"Error Exporting Log : Error in stylesheet "));
  EXPECT_EQ(ReadTestFile(u"out"), "it's \"x\"1cz6log");
  EXPECT_EQ(Shell("ls $TMPDIR | grep CZ").Output, "");

  TCZLogTransformer::Transform(nullptr, OwnPath(u"out"), TestPath(u"own.xsl"), {u"P=plain"}, {}, {}, {},
                               TExportFormat::efHTML, WriteTestFile(u"log.xml", "<fixed/>"));
  EXPECT_EQ(ReadTestFile(u"out"),
            Shell("xsltproc --stringparam P plain --stringparam IncludeOutput 0 own.xsl log.xml").Output);
}

TEST(ExportLog, AFragmentIsOneTargetOrAction) {
  const String ofTarget = u"ExportFragment=expActionList ActionListID=Other NoHeaderForFragment=true";
  TTestRun run(u"log first ID=A\n  log child\ncall Other\n" + Export(u"target.xml", ofTarget + u" ExportFormat=efXML") +
               Export(u"target.html", ofTarget) +
               Export(u"action.xml", u"ExportFragment=expAction ActionID=A RecursiveActions=false ExportFormat=efXML") +
               u"target Other\n  log second");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(Shell("grep -o 'first\\|child]\\|second\\|<cz6log' target.xml target.html action.xml").Output,
            "target.xml:second\ntarget.html:second\naction.xml:<cz6log\naction.xml:first\n");
}

TEST(ExportLog, AnIncludedProjectExportsItselfItsCallerOrAll) {
  const String asXml = u" ExportFormat=efXML";
  const String inner = SaveOutline(
      u"Inner.czp8", u"log ininner\nlog.export OutputFile=" + TestPath(u"own") + asXml +
                         u"\nlog.export ExportFromParentTarget=true OutputFile=" + TestPath(u"caller") + asXml +
                         u"\nlog.export ExportFromRoot=true OutputFile=" + TestPath(u"all") + asXml);
  TTestRun run(u"log intop\ncall Other\ntarget Other\n  log incaller\n  project.include ProjectFile=" + inner);
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(Shell("grep -o 'intop\\|incaller\\|ininner' own caller all | xargs").Output,
            "own:ininner caller:incaller caller:ininner all:intop all:incaller all:ininner\n");
}

TEST(ExportLog, TheConsoleRunnerWritesHtml) {
  EXPECT_EQ(BuildApart(u"raise ExceptionMessage=boom", "--export=log.html").Status, 1);
  EXPECT_THAT(ReadTestFile(u"log.html"), testing::ContainsRegex("^<!DOCTYPE html.*>Failed<.*boom"));
}

}  // namespace
}  // namespace Norvik::Core
