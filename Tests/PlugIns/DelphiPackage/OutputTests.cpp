// What the package's tools write: each file and folder is judged before the tool starts, and the tool gets the path
// that was judged.

#include "Fixture.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;

class Outputs : public TDelphiTest {
 protected:
  void SetUp() override {
    TDelphiTest::SetUp();
    const Ref<TPALOptions> options = PALOptions();
    ASSERT_TRUE(options);
    options->PALLocation = TestPath(u"pal");
    WriteStandIn(u"pal/palcmd.exe");
    WriteStandIn(u"bin/Tests.exe", "exit 1\n");
    WriteTestFile(u"res/App.rc", "STRINGTABLE { 1, \"x\" }\r\n");
    // Delphi 13's resource compiler records its arguments and hands them to Delphi 11's, which is llvm-rc.
    WriteStandIn(u"D13/bin/cgrc.exe", "exec '" + ToUtf8(TestPath(u"D11/bin/cgrc.exe")) + "' \"$@\"\n");
  }

  /// Each action, with `lead` and then a folder of the test in the place of the file or folder that its tool writes.
  static std::vector<String> Actions(StringView lead) {
    const String at = String(lead) + TestPath(u"out");
    const String compile = u"delphi.compile ProjectFile=p/Hello.dpr LibraryPath= DelphiVersion=Delphi11 ";
    const String options = u"\n  delphi.compileroptions ";
    return {
        compile + options + u"OutputDir=" + at + u"/exe",
        compile + options + u"UnitOutputDir=" + at + u"/dcu",
        compile + options + u"BPLOutputDir=" + at + u"/bpl",
        compile + options + u"DCPOutputDir=" + at + u"/dcp",
        compile + options + u"OBJOutputDir=" + at + u"/obj",
        compile + options + u"BPIOutputDir=" + at + u"/bpi",
        compile + options + u"HPPOutputDir=" + at + u"/hpp",
        compile + u"StartingDir=" + at,
        u"resource.compile ScriptFile=res/App.rc CompilerVersion=30 ResCompiler=cgrc OutputFileName=" + at + u"/a.res",
        u"resource.compile ScriptFile=" + String(lead) + TestPath(u"res/App.rc") +
            u" CompilerVersion=30 ResCompiler=cgrc",
        u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=" + at + u"/r.xml",
        u"dunitx.run TestExecutable=bin/Tests.exe XMLReportFile=" + at + u"/r.xml",
        u"pascalanalyzer.run ProjectFile=a.pas ReportRoot=" + at + u"/report",
    };
  }
};

TEST_F(Outputs, AnOutputBehindAnEmptyOrRootLeadIsRefusedBeforeTheToolStarts) {
  for (const StringView lead : {u"%Out%", u"%Dot%", u"%Dot%%Out%"}) {
    for (const String& action : Actions(lead)) {
      Sh("rm -f args");
      const std::vector<String> errors = Fails(u"var Out\nvar Dot = /.\n" + action);
      EXPECT_THAT(ToUtf8(Join(errors, u"|")), HasSubstr("Operation not permitted")) << ToUtf8(action);
      EXPECT_FALSE(TestPathExists(u"args")) << ToUtf8(action);
      EXPECT_FALSE(TestPathExists(u"out")) << ToUtf8(action);
      EXPECT_FALSE(TestPathExists(u"res/App.res")) << ToUtf8(action);
    }
  }
}

TEST_F(Outputs, APlainPathReachesTheToolAsItStands) {
  const std::string out = ToUtf8(TestPath(u"out"));
  const std::vector<String> actions = Actions({});
  const std::vector<std::string> lines = {"-E" + out + "/exe",      "-NU" + out + "/dcu",     "-LE\"" + out + "/bpl\"",
                                          "-LN\"" + out + "/dcp\"", "-NO\"" + out + "/obj\"", "-NB\"" + out + "/bpi\"",
                                          "-NH\"" + out + "/hpp\""};
  for (size_t index = 0; index < lines.size(); ++index) {
    Succeeds(actions[index]);
    EXPECT_THAT(SeenLines(), Contains(FromUtf8(lines[index])));
  }
  // The compiler, and the resource compiler before it, run in the working folder.
  Sh("mkdir -p out");
  Succeeds(actions[7]);
  EXPECT_EQ(ReadTestFile(u"cwd"), out + "\n");
  EXPECT_TRUE(TestPathExists(u"out/Hello.res"));
  Succeeds(actions[8]);
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[-fo" + out + "/a.res]"));
  EXPECT_TRUE(TestPathExists(u"out/a.res"));
  Succeeds(actions[9]);
  EXPECT_TRUE(TestPathExists(u"res/App.res"));
  for (const size_t index : {10, 11}) {
    Fails(actions[index]);  // the program writes no report
    EXPECT_EQ(ReadTestFile(u"args"), (index == 10 ? "[" : "[--xml:") + out + "/r.xml]");
  }
  Succeeds(actions[12]);
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[/R=" + out + "/report]"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
