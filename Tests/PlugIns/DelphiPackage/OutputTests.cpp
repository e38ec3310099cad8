// What the package's tools write: each file and folder is judged before the tool starts, and the tool gets the path
// that was judged.

#include "Fixture.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"
#include "Support/ThrowAwayRoot.h"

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
    // With an empty `lead` this is the plain path. With `%Dot%` holding `/.`, a test folder `/t`
    // gives `/./t/out`, another spelling of the same folder.
    const String at = String(lead) + TestPath(u"out");
    const String compile = u"delphi.compile ProjectFile=p/Hello.dpr LibraryPath= DelphiVersion=Delphi11 ";
    const String options = u"\n  delphi.compileroptions ";
    // The order matters, because the plain-path test picks entries by index: 0 to 6 are the
    // compiler's output folders, 7 its starting folder, 8 a named resource file, 9 a script whose
    // result lands beside it, 10 and 11 the test reports, 12 the analyzer's report folder.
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
      // An `args` left by an action whose tool did start would otherwise make the actions after it
      // fail as well.
      Sh("rm -f args");
      // `Out` is declared without a value, so `%Out%` adds nothing and the expanded path equals
      // the one that the plain-path test accepts; the refusal has to come from the lead itself.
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
  // One switch for each of the entries 0 to 6, in the same order. The loop stops at the end of
  // this list, and the other entries are checked one by one below.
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
  // Entry 7 passes no output folder, so the recorded working folder and the resource file inside
  // it are the evidence that the path arrived.
  EXPECT_EQ(ReadTestFile(u"cwd"), out + "\n");
  EXPECT_TRUE(TestPathExists(u"out/Hello.res"));
  Succeeds(actions[8]);
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[-fo" + out + "/a.res]"));
  EXPECT_TRUE(TestPathExists(u"out/a.res"));
  Succeeds(actions[9]);
  EXPECT_TRUE(TestPathExists(u"res/App.res"));
  for (const size_t index : {10, 11}) {
    Fails(actions[index]);  // the program writes no report
    // The recording puts brackets round an argument. With `out` as `/t/out`, entry 10 gives
    // `[/t/out/r.xml]` and entry 11 gives `[--xml:/t/out/r.xml]`.
    EXPECT_EQ(ReadTestFile(u"args"), (index == 10 ? "[" : "[--xml:") + out + "/r.xml]");
  }
  Succeeds(actions[12]);
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[/R=" + out + "/report]"));
}

/// An object of the text format, whose `body` has ";" for line breaks.
std::string Object(const std::string& type, std::string body = {}) {
  // Semicolons are replaced throughout, so a body cannot carry one as text. Nested objects are
  // built first and hold none by then. `Object("variable", "name = Out")` gives the lines
  // `variable`, `begin`, `name = Out` and `end`.
  std::ranges::replace(body, ';', '\n');
  return type + "\nbegin\n" + body + "\nend\n";
}

/// Through the console host, in a throw-away root, with the lead from the project, the environment and `--var`: each
/// output of the system's files is refused, no tool starts, and a plain destination outside the project still works.
TEST_F(Outputs, TheConsoleHostRefusesThemWhereverTheLeadComesFrom) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const std::string before = state(), test = ToUtf8(TestFolder()) + "/";
    const auto action = [](const std::string& type, const std::string& body) {
      // Ignoring failures lets one run reach all sixteen actions; without it the first refusal
      // could end the build.
      return Object(type, "ignorefailure = true;" + body);
    };
    const auto actions = [&](const std::string& lead) {
      return action("action.delphi.compile", "projectfile = \"" + test + "p/Hello.dpr\";delphiversion = Delphi11;" +
                                                 Object("delphi.compileroptions", "outputdir = \"" + lead + "/etc\"")) +
             action("action.delphi.compile", "projectfile = \"" + test +
                                                 "p/Hello.dpr\";delphiversion = Delphi11;startingdir = \"" + lead +
                                                 "/etc\"") +
             action("action.resource.compile",
                    "scriptfile = \"" + test +
                        "res/App.rc\";compilerversion = 30;rescompiler = cgrc;outputfilename = \"" + lead +
                        "/etc/hosts\"") +
             action("action.dunit.run",
                    "testexecutable = \"" + test + "bin/Tests.exe\";xmlreportfile = \"" + lead + "/etc/hosts\"");
    };
    std::string all;
    // `Out` gets no value, `A` gets `/.` from the command line, `DESTDIR` is set empty in the
    // environment, and `Param` has `/.` as its default. The destination `/etc` is thus spelled
    // `/etc` or `/./etc`.
    for (const std::string lead : {"%Out%", "%A%", "%DESTDIR%", "%Param%"}) all += actions(lead);
    const std::string variables = Object("variable", "name = Out") + Object("variable", "name = A");
    const std::string target = Object(
        "target", "name = Default;targetid = Default;" +
                      Object("target.parameters", Object("target.parameter", "name = Param;defaultvalue = \"/.\"")) +
                      Object("rootaction", all));
    WriteTestFile(u"p.czp8", Object("project", Object("targets", target) + Object("variables", variables)));
    const TShellResult refused =
        Shell("DESTDIR= '" + ToUtf8(BinaryPath(u"czcmd")) + "' --var=A=/. '" + test + "p.czp8'");
    EXPECT_EQ(refused.Status, 0) << refused.Output;  // each failure is ignored
    size_t count = 0;
    for (size_t at = refused.Output.find("Operation not permitted"); at != std::string::npos;
         at = refused.Output.find("Operation not permitted", at + 1))
      ++count;
    // Four leads times four actions make 16. Ignored failures leave the exit status at 0, so this
    // count is what shows that none got through.
    EXPECT_EQ(count, 16u) << refused.Output;
    EXPECT_FALSE(TestPathExists(u"args"));
    EXPECT_EQ(state(), before);

    WriteTestFile(
        u"p.czp8",
        Object(
            "project",
            Object("targets",
                   Object("target", "name = Default;targetid = Default;" +
                                        Object("rootaction",
                                               action("action.dunit.run",
                                                      "testexecutable = \"" + test +
                                                          "bin/Tests.exe\";xmlreportfile = /usr/local/bin/r.xml"))))));
    Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' '" + test + "p.czp8'");
    // The status of this run is not looked at; the recorded argument shows that the tool started
    // and got the path unchanged.
    EXPECT_EQ(ReadTestFile(u"args"), "[/usr/local/bin/r.xml]");
  });
}

}  // namespace
}  // namespace Norvik::DelphiPackage
