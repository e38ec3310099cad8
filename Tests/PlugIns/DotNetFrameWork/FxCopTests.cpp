#include "Core/Actions/RunMessages.h"
#include "Core/IoC/IoC.h"
#include "Core/Options/OptionsService.h"
#include "Core/Process/Process.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Stores/Registry.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::Pair;

/// What the fake FxCop answers, and what it was given.
struct TFakeRun {
  int ExitCode{0};
  std::vector<String> Output;
  String Params;
};

/// Set while a test wants the fake in place of real programs.
std::optional<TFakeRun>& FakeRun() {
  static std::optional<TFakeRun> run;
  return run;
}

/// A program that exits with any code, which no real one can above 255.
class TFakeProcess final : public IProcess {
 public:
  int Execute() override {
    TStringList ignored;
    return Execute(ignored);
  }
  // Needs a fake run to be set for as long as the process executes, since it reads the optional
  // without asking. The factory below creates this class only when there is one.
  int Execute(TStringList& output) override {
    FakeRun()->Params = Params;
    for (const String& line : FakeRun()->Output) output.Add(line);
    return FLastReturn = FakeRun()->ExitCode;
  }
  void Terminate() override {}
  bool WriteString(StringView) override { return false; }
  int GetLastReturn() const override { return FLastReturn; }
  String GetLastErrorMessage() const override { return {}; }
  bool GetTimedOut() const override { return false; }
  bool GetEndedBySignal() const override { return false; }
  int GetProcessID() const override { return 0; }
  const Ref<ICZDialogMonitor>& GetErrorDialogMonitor() const override { return FNoMonitor; }

 private:
  int FLastReturn{0};
  Ref<ICZDialogMonitor> FNoMonitor;
};

// In place before any test starts the core, which then keeps it: real programs unless a test sets a fake run.
[[maybe_unused]] const bool FakeIsRegistered = [] {
  // The choice sits inside the factory and not around the registration, so it is made when a
  // process is resolved. A test can therefore set a fake run long after this line has run.
  TCoreIoCRegister::RegisterType<IProcess>(TLifetime::PerResolve, []() -> Ref<IInterface> {
    if (FakeRun()) return New<TFakeProcess>();
    return New<TCZProcess>();
  });
  return true;
}();

Ref<TCZOptionsObject> Options() { return OptionsService().GetOptionsObject(u".Net Tools", u"FxCop"); }

void SetFxCopExe(StringView path) {
  Options()->ClassType().GetProperty(u"FxCopExe").SetValue(*Options(), Variant(path));
}

// Joins category and name, so 12 messages read as ("Static_Analysis/Messages", 12). Order and
// repeats are kept, since one run may report the same metric twice.
std::vector<std::pair<String, int>> Metrics(const TTestRun& run) {
  std::vector<std::pair<String, int>> metrics;
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    metrics.emplace_back(metric.Category + u"/" + metric.Name, metric.IntValue);
  return metrics;
}

class FxCop : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    FakeRun().reset();
    SetFxCopExe(u"");
  }
  void TearDown() override { FakeRun().reset(); }

  /// The folder of the stand-in, with its separator.
  static String StandInFolder() { return TestPath(u"Fx Cop/"); }
  static String WriteFxCop(const std::string& more = {}) {
    const String path = WriteStandIn(u"Fx Cop/FxCopCmd.exe", more);
    SetFxCopExe(path);
    return path;
  }
};

TEST_F(FxCop, PassesEachSwitchInOrderAndStartsInTheProjectsFolder) {
  WriteFxCop("pwd > '" + ToUtf8(TestPath(u"cwd")) + "'");
  WriteTestFile(u"proj/App.FxCop");
  TTestRun run(
      uR"(
    var Bin = bin
    fxcop.run ProjectFile=proj/App.FxCop Targets="""%Bin%/My App.dll"",%Bin%/Lib.dll" Rules="$(FxCopDir)\Rules,$(fxcopdir)More" Directories=deps ImportReports=old.xml ExludeRules="CA1000,CA2000" OutputFilename=out.xml PlatformFolder=plat AnalyzeTypes=My.Type TransformationXSL=t.xsl ApplyXSLToReport=true OutXSL=o.xsl SummaryReport=true VerboseReport=true UpdateProjectFile=true SearchGac=true Culture=en IgnoreGenerated=true AdditionalCommandLineArgs="/fo %Bin%"
  )");
  EXPECT_TRUE(run.Build()) << run;
  const String fx = StandInFolder();
  // Each argument stands in its own brackets, which shows where the splits fall. The inner quotes
  // keep "bin/My App.dll" one target despite its space, each excluded rule gets its own /rid: with
  // a minus, and "/fo %Bin%" becomes two arguments. $(FxCopDir) is found whatever the case of its
  // letters and gives the folder with its separator, so "$(fxcopdir)More" ends in "Fx Cop/More".
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[/p:" + TestPath(u"proj/App.FxCop") + u"][/f:bin/My App.dll][/f:bin/Lib.dll][/r:" + fx +
                   u"\\Rules][/r:" + fx +
                   u"More][/directory:deps][/i:old.xml][/rid:-CA1000][/rid:-CA2000][/o:out.xml][/plat:plat][/t:My.Type]"
                   u"[/cXsl:t.xsl][/aXsl][/oXsl:o.xsl][/c][/s][/v][/u][/searchgac][/culture:en][/igc][/fo][bin]"));
  EXPECT_EQ(ReadTestFile(u"cwd"), ToUtf8(TestPath(u"proj")) + "\n");
  EXPECT_THAT(run.Log(), Contains(u"Calling FxCop with command line: /p:" + TestPath(u"proj/App.FxCop") +
                                  u" /f:\"bin/My App.dll\" /f:bin/Lib.dll /r:\"" + fx + u"\\Rules\" /r:\"" + fx +
                                  u"More\" /directory:deps /i:old.xml /rid:-CA1000 /rid:-CA2000 /o:out.xml "
                                  u"/plat:plat /t:My.Type /cXsl:t.xsl /aXsl /oXsl:o.xsl /c /s /v /u /searchgac "
                                  u"/culture:en /igc /fo bin"));

  // Without a project, FxCop starts in the build's folder; an empty list passes nothing.
  TTestRun plain(u"fxcop.run Targets=a.dll Rules=r.dll CaptureOutput=false OutputFilename=o.xml");
  EXPECT_TRUE(plain.Build()) << plain;
  // No /c here, since that switch goes with CaptureOutput, which is on unless the outline turns it
  // off.
  EXPECT_EQ(ReadTestFile(u"args"), "[/f:a.dll][/r:r.dll][/o:o.xml]");
  EXPECT_EQ(ReadTestFile(u"cwd"), ToUtf8(TestFolder()) + "\n");
}

TEST_F(FxCop, FailsWithoutRunningOnAValueThatDoesNotExpand) {
  WriteFxCop();
  for (const StringView property :
       {u"Targets", u"ExludeRules", u"TransformationXSL", u"OutXSL", u"AdditionalCommandLineArgs"}) {
    TTestRun run(u"fxcop.run Targets=a.dll Rules=r.dll " + property + u"=%Missing%");
    EXPECT_FALSE(run.Build()) << ToUtf8(property);
    EXPECT_FALSE(TestPathExists(u"args")) << ToUtf8(property);
  }
}

TEST_F(FxCop, LogsTheOutputAndCountsTheMessages) {
  WriteFxCop("printf 'Analysis done\\nMessages  : 12 found\\nMessages  : many\\n'; exit ${CODE:-0}");
  TTestRun captured(u"fxcop.run Targets=a.dll Rules=r.dll");
  EXPECT_TRUE(captured.Build()) << captured;
  EXPECT_THAT(captured.Log(), Contains(u"Messages  : 12 found"));
  // Both "Messages  :" lines yield a metric: 12 from the first, and 0 from "many", which is no
  // number.
  EXPECT_THAT(Metrics(captured),
              ElementsAre(Pair(u"Static_Analysis/Messages", 12), Pair(u"Static_Analysis/Messages", 0)));

  TTestRun quiet(u"fxcop.run Targets=a.dll Rules=r.dll CaptureOutput=false OutputFilename=o.xml");
  EXPECT_TRUE(quiet.Build()) << quiet;
  EXPECT_THAT(quiet.Log(), Not(Contains(u"Analysis done")));
  EXPECT_THAT(Metrics(quiet), IsEmpty());

  // A failure shows the output even so: 0x0C has two bits.
  WriteFxCop("echo 'Messages  : 3 found'; exit 12");
  TTestRun failing(u"fxcop.run Targets=a.dll Rules=r.dll CaptureOutput=false OutputFilename=o.xml");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(),
              ElementsAre(u"FXCOP ERROR(S):", u"Could not load the project file", u"Could not load an assembly"));
  EXPECT_THAT(failing.Log(), Contains(u"Messages  : 3 found"));
  EXPECT_THAT(Metrics(failing), ElementsAre(Pair(u"Static_Analysis/Messages", 3)));
}

// A real exit code keeps only its low eight bits here: 0x100 would arrive as 0 and look like
// success, and 0x1000281 as 0x81. So the codes come through TFakeProcess.
TEST_F(FxCop, ReadsEachBitOfTheExitCode) {
  WriteFxCop();
  // 0x1000281 sets four bits, 0x1, 0x80, 0x200 and 0x1000000, and so expects four messages after
  // the header. 0x400 expects no text at all and must still fail the build.
  const struct {
    int ExitCode;
    std::vector<String> Errors;
  } cases[] = {
      {0x100, {u"FXCOP ERROR(S):", u"Initialization error"}},
      {0x1000281,
       {u"FXCOP ERROR(S):", u"No analysis performed", u"Invalid command-line", u"Assembly reference error",
        u"Unknown error"}},
      {0x400, {}},  // no known bit, and a failure all the same
  };
  for (const auto& [exitCode, errors] : cases) {
    FakeRun() = TFakeRun{.ExitCode = exitCode, .Output = {u"Messages  : 7 found"}};
    TTestRun run(u"fxcop.run Targets=a.dll Rules=r.dll");
    EXPECT_FALSE(run.Build()) << exitCode;
    EXPECT_EQ(run.Errors(), errors) << exitCode;
    EXPECT_THAT(Metrics(run), ElementsAre(Pair(u"Static_Analysis/Messages", 7))) << exitCode;
    EXPECT_EQ(FakeRun()->Params, u"/f:a.dll /r:r.dll /c");
  }
}

TEST_F(FxCop, ValidatesItsLocationAndWhatItAnalyses) {
  const struct {
    StringView Outline;
    std::vector<String> Errors;
  } cases[] = {
      {u"fxcop.run",
       {u"FxCop Options=The path to FxCopCmd.exe has not been set in the options",
        u"ProjectFile=Either ProjectFile or both Targets and Rules must be specified"}},
      {u"fxcop.run Targets=a.dll CaptureOutput=false",
       {u"FxCop Options=The path to FxCopCmd.exe has not been set in the options",
        u"OutputFilename=Either OutputFilename or CaptureOutput must be set",
        u"ProjectFile=Either ProjectFile or both Targets and Rules must be specified"}},
      {u"fxcop.run SearchGac=true",
       {u"FxCop Options=The path to FxCopCmd.exe has not been set in the options",
        u"ProjectFile=Either ProjectFile or Targets must be specified"}},
      {u"fxcop.run SearchGac=true Targets=a.dll",
       {u"FxCop Options=The path to FxCopCmd.exe has not been set in the options"}},
  };
  // InternalValidate is called without a build, with a new list for each case so that the count of
  // 1 holds. All cases name the location, which SetUp has emptied. SearchGac lifts the need for
  // Rules, so with Targets=a.dll only the location error remains.
  for (const auto& [outline, errors] : cases) {
    TTestRun run(outline);
    const auto list = New<TCZActionValidateErrorList>();
    EXPECT_FALSE(run.Action().InternalValidate(nullptr, *list, TChildActions{})) << ToUtf8(outline);
    ASSERT_EQ(list->GetErrorCount(), 1) << ToUtf8(outline);
    EXPECT_EQ(list->GetValidationErrors(0)->GetErrors().Lines(), errors) << ToUtf8(outline);
    EXPECT_EQ(list->GetValidationErrors(0)->GetErrorOption(0), u"FxCop");
  }
  TTestRun unset(u"fxcop.run ProjectFile=a.FxCop");
  EXPECT_FALSE(unset.Build());
  EXPECT_THAT(unset.Errors(),
              Contains(u"The path to the FxCop executable has not been set under Tools->Options->.NET Tools"));
}

TEST_F(FxCop, FindsTheInstalledProgramAndKeepsIt) {
  const String program = WriteFxCop();
  // WriteFxCop has just set the option, so it is emptied again. The path can then come only from
  // InstallRoot, which names the folder without the program.
  SetFxCopExe(u"");
  Os::TRegistry(Os::TRootKey::LocalMachine)
      .Write(u"\\Software\\Microsoft\\FxCop", u"InstallRoot", Os::TRegistryValue(TestPath(u"Fx Cop")));
  // The search happens as the options are loaded, so the registry value must be written first.
  OptionsService().GetOptionsList()->LoadOptions();
  EXPECT_EQ(Options()->ClassType().GetProperty(u"FxCopExe").GetValue(*Options()).AsString(), program);
  EXPECT_TRUE(Options()->IsModified());
}

/// Runs czcmd on a project of one FxCop action, with the location that the machine's options give.
class FxCopInTheConsole : public FxCop {
 protected:
  void SetUp() override {
    FxCop::SetUp();
    WriteTestFile(u"fx.czp8", R"(project
begin
  targets
  begin
    target
    begin
      name = Default
      rootaction
      begin
        action.fxcop.run
        begin
          targets = App.dll
          rules = Rules.dll
        end
      end
    end
  end
end
)");
  }
  // Writes the file that czcmd reads, because SetFxCopExe changes only the options of this
  // process. The variable is used as one folder, so it must not hold a list, and the path must not
  // contain a single quote.
  static void SetMachineLocation(StringView path) {
    Sh("mkdir -p \"$XDG_CONFIG_DIRS/Norvik/Corzelle8\" && printf '[FxCop]\\nFxCopExe=%s\\n' '" + ToUtf8(path) +
       "' > \"$XDG_CONFIG_DIRS/Norvik/Corzelle8/Corzelle8.ini\"");
  }
  static std::string Czcmd() { return "'" + ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp fx.czp8"; }
};

TEST_F(FxCopInTheConsole, AnEmptyLocationFailsValidation) {
  const TShellResult result = Shell(Czcmd());
  EXPECT_EQ(result.Status, 11) << result.Output;
  EXPECT_THAT(result.Output, HasSubstr("The path to FxCopCmd.exe has not been set in the options"));
}

TEST_F(FxCopInTheConsole, AHungFxCopEndsWithTheBuildOnSIGTERM) {
  // The stand-in tells its number through a pipe, which the shell waits for, and then hangs far longer than ending
  // it takes.
  const std::string started = ToUtf8(TestPath(u"started"));
  // exec puts sleep in the place of the shell, so the number written is that of the hung process
  // itself.
  SetMachineLocation(WriteStandIn(u"FxCopCmd.exe", "echo $$ > '" + started + "'; exec sleep 30"));
  const TShellResult result = Shell("mkfifo started; " + Czcmd() +
                                    " > out.txt 2>&1 & runner=$!; read fxcop < started; kill -TERM $runner; "
                                    "wait $runner; echo status=$?; "
                                    "if [ -e /proc/$fxcop ] && ! grep -q ') Z ' /proc/$fxcop/stat; then echo left; fi");
  const std::string log = TestPathExists(u"out.txt") ? ReadTestFile(u"out.txt") : std::string();
  EXPECT_EQ(result.Output, "status=8\n") << log;
  EXPECT_THAT(log, HasSubstr("Process was terminated."));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
