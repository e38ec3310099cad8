/*
 * Exports recorded builds as text or XML and checks the exact layout, the choice of rows, the
 * handling of the output file, and that awkward tool output leaves the XML well-formed. A test
 * records a build through the fixture, exports the latest one and reads the file back, with Read
 * for its exact text or with XPath for single values.
 */
#include <regex>

#include "ArchiveFixture.h"
#include "Support/OwnPath.h"

namespace Norvik::Core {
namespace {

using enum TCZLogExportOption;
using enum TExportFormat;

class Export : public TOpenArchiveFixture {
 protected:
  // The project name holds an ampersand, so an XML export has to escape it.
  TLogExport Request(TExportFormat format, TCZLogExportOptions options) {
    return {format, Latest().BuildID, {}, u"a&b.czp8", OwnPath(u"out"), options};
  }

  /// Without the mark, and with LF for CR LF.
  static std::string Read(const std::optional<String>& fileName) {
    return ToUtf8(ReplaceAll(FromUtf8(ReadTestFile(fileName.value()).substr(3)), LineBreak, u"\n"));
  }

  // xmllint gives no result for a document that is not well-formed, so these checks cover the
  // syntax too.
  static std::string XPath(const std::string& path) { return Shell("xmllint --xpath '" + path + "' out").Output; }
};

TEST_F(Export, TextIsIndentedUtf8WithAMark) {
  StartBuild();
  RunAction(u"Say", bsCompleted, {u"hi"});
  Archive->ExportBuildLog(Request(efText, {eoIncludeActionOutput}));
  EXPECT_EQ(ReadTestFile(u"out"),
            "\xEF\xBB\xBF[10:00:00]  Target : Default\r\n[10:00:01]    Action : Say [Completed]\r\n"
            "              hi\r\n");

  Archive->Receiver_StartMessageGroup({u"Say"}, u"Group", {}, {});
  Log(u"Say", u"ä\nb");
  Archive->Receiver_EndMessageGroup({u"Say"}, {});
  Archive->Receiver_EndBuild({.Time = StrToDateTime(u"2024-05-13 12:05:09")});
  // Exporting a single target leaves out its own line and moves its actions two columns to the
  // left. The build took 26:05:09, of which the text shows the part beyond whole days.
  EXPECT_EQ(Read(Archive->ExportBuildLogTarget(Request(efText, {eoIncludeActionOutput, eoIncludeXMLRoot}), u"T")),
            "Corzelle Project : a&b.czp8\nStart Time : 2024-05-12 10:00\n[10:00:01]  Action : Say [Completed]\n"
            "            hi\n            Group\n            ä\n            b\n\nElapsed Time : 2 hrs, 5 min, 9 sec.\n");
}

TEST_F(Export, XmlHasItsExactLayout) {
  StartBuild();
  StartAction(u"A");
  Log(u"A", u"one", TStatusTag::Success);
  // Neighbouring messages share one element, which takes the tag of the first, here Success.
  Log(u"A", u"two");
  Archive->Receiver_StartMessageGroup({u"A"}, u"G", {}, {});
  Log(u"A", u"three");
  Archive->Receiver_EndMessageGroup({u"A"}, TStatusTag::Warning);
  EndAction(u"A");
  Archive->Receiver_EndActionList(Target, At(u"10:00:04"), true);
  Archive->Receiver_EndBuild({.Time = At(u"11:05:09")});

  const std::string xml = Read(Archive->ExportBuildLog(
      Request(efXML, {eoIncludeXMLRoot, eoIncludeActionOutput, eoIncludeActionType, eoIncludeActionRunTime})));
  // These three values differ between machines or runs. The leading space in the pattern keeps
  // actionid and instanceid out of it. Run times are written as dates from 1899-12-30, the zero of
  // TDateTime, so 01:05:09 becomes 18991230010509.
  EXPECT_EQ(std::regex_replace(xml, std::regex(R"( (computerName|ipAddress|id)="[^"]+")"), " $1"),
            R"(<?xml version = "1.0" encoding="UTF-8"?>
<cz6log computerName ipAddress datetime="20240512000000" starttime="20240512100000" endtime="20240512110509" runtime="18991230010509" elapsedtime="01h05m09s" result="1" filename="a&amp;b.czp8" projectname="Title">
  <actionlist name="Default" datetime="20240512000000" starttime="20240512100000" endtime="20240512100004" runtime="18991230000004" instanceid="T0" result="1" childerrors="0" >
    <action name="A" actionname="Name" actiontype="TType" datetime="20240512000000" runtime="18991230000002" status="5" statusText="Completed" actionid="A" originalactionid="first" instanceid="A0" result="1" childerrors="0" >
      <message status="1" statusText="Success"  ><![CDATA[one
two]]>
      </message>
      <messagegroup title="G" status="2" statusText="Warning"  id >
        <message status="0" statusText="Information"  ><![CDATA[three]]></message>
      </messagegroup>
    </action>
  </actionlist>
</cz6log>
)");
}

TEST_F(Export, NoOutputOfAToolBreaksTheXml) {
  StartBuild();
  // The messages try to close the CDATA section, use characters that XML forbids and imitate the
  // markers by which groups are stored. Surplus ends open or close nothing, and the exporter
  // closes the two groups started last. The result is 0 elements named x and 2 groups.
  RunAction(u"a&b", bsCompleted,
            {u"]]]><x/>", u"\x01\x0C\uFFFF]]", u"@ENDGROUP", u"@ENDGROUP", u"@ENDGROUP", u"@ENDGROUP", u"@STARTGROUP@",
             u"@STARTGROUP@0@\"<"});
  Archive->Receiver_TerminateBuildNOW();
  Archive->ExportBuildLog(Request(efXML, {eoIncludeXMLRoot, eoIncludeActionOutput}));
  EXPECT_EQ(XPath(R"(concat(//@actionid, count(//x), count(//messagegroup), " ", /*/@runtime))"),
            "a&b02 18991230000000\n");
}

TEST_F(Export, OptionsChooseTheRows) {
  StartBuild();
  // Both parents are hidden. Quiet takes its visible child out of the export with it, while Group
  // is shown because ActionChildrenDone reports an error below it. QuietChild is not ended, hence
  // Running.
  for (const StringView id : {u"Quiet", u"Group"}) {
    StartAction(id, {}, true);
    StartAction(id + u"Child", id);
    EndAction(id);
  }
  EndAction(u"GroupChild", bsError);
  Archive->Receiver_ActionChildrenDone({u"Group"}, Target, true);

  const std::string target = "[10:00:00]  Target : Default\n";
  const std::string quiet = "[10:00:01]    Action : Quiet [Completed]\n[10:00:01]      Action : QuietChild [Running]\n";
  const std::string group = "[10:00:01]    Action : Group [Completed]\n";
  const std::string failure = "[10:00:01]      Action : GroupChild [Error]\n";
  EXPECT_EQ(Read(Archive->ExportBuildLog(Request(efText, {}))), target + group + failure);
  EXPECT_EQ(Read(Archive->ExportBuildLog(Request(efText, {eoIncludeHiddedActions}))), target + quiet + group + failure);
  EXPECT_EQ(Read(Archive->ExportBuildLog(Request(efText, {eoErrorActionsOnly}))), target + failure);
  EXPECT_EQ(Read(Archive->ExportBuildLogAction(Request(efText, {}), u"Group", TChildActions::Exclude)),
            "[10:00:01]  Action : Group [Completed]\n");
}

TEST_F(Export, ATargetIsWrittenAloneAndEachRunOnce) {
  StartBuild();
  RunAction(u"Caller");
  // This run of T is called by an action of the first, so it is written inside Caller and not
  // again on its own. The run with instance 2 has no caller and follows later; Other is left out.
  Archive->Receiver_StartActionList({u"T", 1}, {u"Caller"}, u"Default", {});
  Archive->Receiver_StartActionList({u"Other"}, {}, u"Other", {});
  Archive->Receiver_StartActionList({u"T", 2}, {}, u"Default", {});
  Archive->ExportBuildLogTarget(Request(efXML, {eoIncludeXMLRoot}), u"T");
  EXPECT_EQ(XPath("//@instanceid"),
            " instanceid=\"T0\"\n instanceid=\"Caller0\"\n instanceid=\"T1\"\n instanceid=\"T2\"\n");
}

TEST_F(Export, TheOutputFile) {
  RecordBuild();
  TLogExport request = Request(efXML, {});
  request.OutputFileName.reset();
  // Without a file name, XML goes to a temporary file that its owner alone can read and write,
  // while text raises.
  const String temporary = Archive->ExportBuildLog(request).value();
  EXPECT_THAT(Read(temporary), testing::StartsWith("  <actionlist "));
  EXPECT_EQ(Shell("stat -c %a '" + ToUtf8(temporary) + "'").Output, "600\n");

  request.Format = efText;
  EXPECT_THROW(Archive->ExportBuildLog(request), Exception);
  WriteTestFile(u"out", "mine");
  // The format is refused before the existing file is touched.
  EXPECT_RAISES(Exception, Archive->ExportBuildLog(Request(efHTML, {})), u"HTML not supported at this level!");
  EXPECT_EQ(ReadTestFile(u"out"), "mine");
}

}  // namespace
}  // namespace Norvik::Core
