#include "Fixture.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;
using testing::UnorderedElementsAre;

constexpr std::string_view Mark = "\xEF\xBB\xBF";

std::vector<std::pair<String, int>> Metrics(const TTestRun& run) {
  std::vector<std::pair<String, int>> metrics;
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    metrics.emplace_back(metric.Category + u"/" + metric.Name, metric.IntValue);
  return metrics;
}

/// The lines of a response file without its mark, which must be there, and its CR LF ends.
std::vector<std::string> ResponseLines(StringView file) {
  std::string text = ReadTestFile(file);
  EXPECT_TRUE(text.starts_with(Mark)) << text;
  text.erase(0, Mark.size());
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line ends without CR LF: " << text.substr(start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

using CSharp = TPackageTest;

TEST_F(CSharp, CompilesWithAResponseFileAndCountsTheMessages) {
  WriteTestFile(u"my dir/a.cs", "class P { static void Main() { int unused; System.Console.WriteLine(\"ran\"); } }\n");
  TTestRun run(u"csharp.compile Target=Exe Files=a.cs OutputFile=a.exe \"ProjectDir=%TestFolder%/my dir\"");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(ResponseLines(u"my dir/czresp.rsp"),
              ElementsAre("/checked-", "/warn:4", "/target:exe", "/debug:full", "/out:a.exe", "a.cs"));
  EXPECT_EQ(Sh("mono 'my dir/a.exe'"), "ran\n");
  EXPECT_THAT(run.Log(TStatusTag::Success), Contains(u"Project Compiled OK."));
  EXPECT_THAT(run.Errors(), ElementsAre());
  EXPECT_THAT(Metrics(run), UnorderedElementsAre(Pair(u"Compiler/Warnings", 1), Pair(u"Compiler/Errors", 0)));

  WriteTestFile(u"my dir/a.cs", "class P { int }\n");
  TTestRun failing(u"csharp.compile Target=Exe Files=a.cs KeepResponseFile=false \"ProjectDir=%TestFolder%/my dir\"");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(Metrics(failing), UnorderedElementsAre(Pair(u"Compiler/Warnings", 0), Pair(u"Compiler/Errors", 1)));
  EXPECT_FALSE(TestPathExists(u"my dir/czresp.rsp"));

  // An error that has no place is one too.
  TTestRun missing(u"csharp.compile Files=none.cs \"ProjectDir=%TestFolder%/my dir\"");
  EXPECT_FALSE(missing.Build());
  EXPECT_THAT(missing.Errors(), Contains(HasText(u"error CS2001: Source file `none.cs' could not be found")));
  EXPECT_THAT(Metrics(missing), UnorderedElementsAre(Pair(u"Compiler/Warnings", 0), Pair(u"Compiler/Errors", 1)));

  WriteTestFile(u"my dir/a.cs", "class P { static void Main() {} }\n");
  Succeeds(u"csharp.compile Target=Exe Files=a.cs KeepResponseFile=false \"ProjectDir=%TestFolder%/my dir\"");
  EXPECT_FALSE(TestPathExists(u"my dir/czresp.rsp"));
}

TEST_F(CSharp, AProjectFolderBehindEmptyReferencesGetsNoResponseFile) {
  WriteTestFile(u"sub/a.cs", "class P { static void Main() {} }\n");
  WriteTestFile(u"sub/czresp.rsp", "older");
  TTestRun run(u"var Out\ncsharp.compile Target=Exe Files=a.cs OutputFile=a.exe ProjectDir=%Out%../test/sub");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(),
              Contains(LeadRefusal(u"The path \"%Out%../test/sub\" starts with %Out%, which is empty, so nothing was "
                                   u"written to \"../test/sub\".",
                                   u"%Out%", u"../test/sub")));
  EXPECT_EQ(ReadTestFile(u"sub/czresp.rsp"), "older");
  EXPECT_FALSE(TestPathExists(u"sub/a.exe"));
}

TEST_F(CSharp, WritesEachSettingAsTheCompilerTakesIt) {
  WriteTestFile(u"src/sub/a.cs", "public class A {}\n");
  WriteTestFile(u"lib dir/.keep");
  Succeeds(
      u"csharp.compile Target=Module RecurseDir=src RecurseFiles=*.cs BaseAddress=0x11000000 "
      u"\"LibLocations=%TestFolder%/lib dir\" OutputFile=m.netmodule ProjectDir=%TestFolder%");
  EXPECT_THAT(ResponseLines(u"czresp.rsp"),
              ElementsAre("/checked-", "/warn:4", "\"/lib:" + ToUtf8(TestPath(u"lib dir")) + "\"", "/target:module",
                          "/debug:full", "/baseaddress:0x11000000", "/out:m.netmodule", "/recurse:src/*.cs"));
  EXPECT_TRUE(TestPathExists(u"m.netmodule"));

  struct TCase {
    StringView Settings;
    std::vector<std::string> Has;
    std::vector<std::string> HasNot;
  };
  const TCase Cases[] = {
      {u"Target=Exe BaseAddress=0x1000", {"/target:exe"}, {"/baseaddress:0x1000"}},
      {u"Target=WindowsExe BaseAddress=0x1000", {"/target:winexe"}, {"/baseaddress:0x1000"}},
      {u"RecurseDir=src/ RecurseFiles=*.cs", {"/recurse:src/*.cs"}, {}},
      {u"RecurseFiles=*.cs", {"/recurse:*.cs"}, {}},
      {u"Incremental=true DocFile=a.xml", {"/incremental+"}, {"/doc:a.xml"}},
      {u"DocFile=a.xml Checked=true WarningLevel=WarnOff FileAlign=fa4096",
       {"/filealign:4096", "/doc:a.xml", "/checked+", "/warn:0"},
       {"/checked-"}},
      {u"LinkResources=a.bmp=Images.a,b.res", {"/linkresource:a.bmp,Images.a", "/linkresource:b.res"}, {}},
      {u"Resources=a.bmp=Images.a,\"b c.resources\"", {"/resource:a.bmp,Images.a", "/resource:\"b c.resources\""}, {}},
      {u"References=\"x.dll;y z.dll\" Defines=DEBUG;TRACE NoLogo=true Optimize=true",
       {"/reference:x.dll", "/reference:\"y z.dll\"", "/define:DEBUG;TRACE", "/nologo", "/optimize"},
       {}},
      {u"NoSTDLib=true Debug=DebugPDBOnly", {"/nostdlib", "/debug:pdbonly"}, {"/noconfig"}},
  };
  for (const TCase& test : Cases) {
    TTestRun run(u"csharp.compile Files=none.cs ProjectDir=%TestFolder% " + test.Settings);
    run.Build();
    const std::vector<std::string> lines = ResponseLines(u"czresp.rsp");
    EXPECT_THAT(lines, IsSupersetOf(test.Has)) << ToUtf8(test.Settings);
    for (const std::string& line : test.HasNot) EXPECT_THAT(lines, Not(Contains(line))) << ToUtf8(test.Settings);
  }
}

TEST_F(CSharp, AFileNameStaysAFileName) {
  // Read as a response file, this would send the output elsewhere.
  WriteTestFile(u"@evil.rsp", "/out:Evil.exe\n");
  WriteTestFile(u"a.cs", "class P { static void Main() {} }\n");
  TTestRun hostile(
      u"csharp.compile Target=Exe OutputFile=Good.exe \"Files=a.cs;@evil.rsp;/out:M10.exe\" "
      u"ProjectDir=%TestFolder%");
  EXPECT_FALSE(hostile.Build());
  EXPECT_THAT(ResponseLines(u"czresp.rsp"), IsSupersetOf({"/out:Good.exe", "a.cs", "./@evil.rsp", "/./out:M10.exe"}));
  // The compiler read the one as a source and looked for the other.
  EXPECT_THAT(ToUtf8(hostile.LogText()), HasSubstr("./@evil.rsp(1,"));
  EXPECT_THAT(ToUtf8(hostile.LogText()), HasSubstr("`/./out:M10.exe' could not be found"));
  for (const StringView output : {u"Good.exe", u"Evil.exe", u"M10.exe"}) EXPECT_FALSE(TestPathExists(output));

  // The same names, and names with quotes and line breaks, compile as the sources that they are.
  WriteTestFile(u"@evil.rsp", "class E {}\n");
  WriteTestFile(u"-out:M10.exe", "class F {}\n");
  WriteTestFile(u"it's \"q\".cs", "class G {}\n");
  WriteTestFile(u"b.cs", "class H {}\n");
  TTestRun run(
      u"csharp.compile Target=Exe OutputFile=Good.exe "
      u"\"Files=a.cs;@evil.rsp\\n-out:M10.exe;it's \"\"q\"\".cs;b.cs\" ProjectDir=%TestFolder%");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(ResponseLines(u"czresp.rsp"),
              IsSupersetOf({"a.cs", "./@evil.rsp", "./-out:M10.exe", "\"it's \"'\"'\"q\"'\"'\".cs\"", "b.cs"}));
  EXPECT_TRUE(TestPathExists(u"Good.exe"));
  EXPECT_FALSE(TestPathExists(u"M10.exe"));
  EXPECT_FALSE(TestPathExists(u"Evil.exe"));
}

TEST_F(CSharp, PassesNoConfigOnTheCommandLine) {
  WriteTestFile(u"a.cs", "public class A {}\n");
  TTestRun run(u"csharp.compile Files=a.cs NoConfig=true LogProcessParameters=true ProjectDir=%TestFolder%");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(ResponseLines(u"czresp.rsp"), Not(Contains("/noconfig")));
  EXPECT_THAT(ToUtf8(run.LogText()), HasSubstr(ToUtf8(u"/noconfig @\"" + TestPath(u"czresp.rsp") + u"\"")));
}

TEST_F(CSharp, StopsBeforeTheCompilerOnBadSettings) {
  EXPECT_THAT(Fails(u"csharp.compile RecurseFiles=%Unknown% ProjectDir=%TestFolder%"),
              ElementsAre(BeginsWith(u"Error expanding Recurse Directory : ")));
  EXPECT_THAT(Fails(u"csharp.compile \"Files= \" ProjectDir=%TestFolder%"), ElementsAre(u"No Files to Compile!"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
