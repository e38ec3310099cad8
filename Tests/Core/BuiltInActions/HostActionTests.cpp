// Saving the project, credentials, metrics and status.

#include "Core/BuiltInActions/Metrics.h"
#include "Core/Init.h"
#include "Core/Scripting/ScriptFunctions.h"
#include "Fixture.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

TEST(SaveProject, ACopyNeedsACurrentExtension) {
  const String saveAs = u"saveproject SaveAs=true TargetPath=%TestFolder%/";
  EXPECT_EQ(ErrorsOf(saveAs + u"x.CZP8"), u"Error : The project file extension must be either .czp8 or .czz8");
  EXPECT_THAT(ErrorsOf(saveAs + u"no/x.czp8"), BeginsWith(u"An error occured saving the project file to "));
  EXPECT_EQ(ErrorsOf(saveAs + u"x.czz8"), u"(succeeded)");
  EXPECT_EQ(Shell("ls; head -c2 x.czz8").Output, "x.czz8\nPK");
}

TEST(SaveProject, AnXmlFileThatCannotBeWrittenSaysWhy) {
  TTestRun run(u"saveproject");
  run.Project()->SetFileName(TestPath(u"no/p.czx8"));
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), Contains(HasText(u"No such file or directory")));
}

TEST(SaveProject, InAnIncludedProjectItSavesTheTopOne) {
  const String inner = SaveOutline(u"Inner.czp8", u"saveproject");
  const std::string innerBytes = ReadTestFile(inner);
  const std::string topBytes =
      ReadTestFile(SaveOutline(u"Top.czp8", u"project.include ProjectFile=\"" + inner + u"\""));
  const TShellResult result = Czcmd("Top.czp8");
  EXPECT_THAT(result.Output, HasSubstr("Saved project file to " + ToUtf8(TestPath(u"Top.czp8"))));
  EXPECT_NE(ReadTestFile(u"Top.czp8"), topBytes);  // the console runner writes another encoding
  EXPECT_EQ(ReadTestFile(inner), innerBytes);
}

TEST(SaveProject, LeavesAProjectOfAnOlderVersionAlone) {
  TTestRun run(u"saveproject");
  run.Project()->SetFileName(WriteTestFile(u"old.czp7", "as it was"));
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), Contains(u"Invalid project file format"));
  EXPECT_EQ(ReadTestFile(u"old.czp7"), "as it was");
}

TEST(CredentialActions, KeepASecretBetweenProcessesWithoutShowingIt) {
  const String read = u"var U\nvar S\nwindows.cred.read Application=app UserNameVariable=U SecretVariable=S";
  const String write = u"windows.cred.write Application=app UserName=ada LogActionProperties=true Secret=";
  const TShellResult written = BuildApart(write + u"hunter2");
  EXPECT_THAT(written.Output, HasSubstr("Secret = *****"));
  EXPECT_THAT(written.Output, Not(HasSubstr("hunter2")));
  EXPECT_EQ(Shell("rm Build.czp8; grep -rlaP 'h\\x00?u\\x00?n\\x00?t\\x00?e' . $HOME $XDG_CONFIG_HOME").Output, "");

  TTestRun run(read + u"\nwindows.cred.delete Application=app");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Log().front(), u"Credential retrevied : app");
  EXPECT_EQ(run[u"U"] + run[u"S"], u"adahunter2");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), ElementsAre(u"The credential store holds no credential for app"));

  EXPECT_EQ(ErrorsOf(write + u"hun%ter%2"), u"Error expanding Secret : *****");
  EXPECT_EQ(ErrorsOf(write + String(1281, u'x')), u"The secret message has exceeded 2560 bytes.");
  EXPECT_EQ(ErrorsOf(read + u"2"), u"Variable not defined : S2");
}

std::vector<String> MetricsOf(const TTestRun& run) {
  std::vector<String> metrics;
  for (const auto& each : run.Records<TCoreMetricsDataMessage>()) {
    metrics.push_back(each.Category + u" " + each.Name + u" " + IntToStr(each.IntValue) + u" " + each.StringValue);
  }
  return metrics;
}

TEST(Metrics, SetMetricsSendsItsLinesUntilOneIsWrong) {
  InitCore();
  RegisterSetMetricsAction();
  TTestRun run(
      u"var N = x\nmetrics.record MetricsList=\"UnitTests|TestsFailed|3|0\\nA|URL|a, b\\nA|B|1|7\\n"
      u"A|Bad|%N%|0\\nA|Never|1\"");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(MetricsOf(run), ElementsAre(u"Unit_Tests Tests_Failed 3 ", u"A U_R_L 0 a, b"));
  EXPECT_EQ(run.Errors().front(), u"Error Sending Metric : A,Bad,%N%");
  EXPECT_THAT(run.Action().GetDescription(), BeginsWith(u"Set Metrics [(UnitTests - TestsFailed),(A - URL),"));
}

TEST(Metrics, TheWellKnownOnesAreRegisteredOnce) {
  InitCore();
  RegisterMetrics();
  RegisterMetrics();
  EXPECT_EQ(CZMetricsRegistry().GetCategoryNames().Count(), 8);
  const auto metrics = CZMetricsRegistry().GetMetrics(u"unit_tests", TCZMetricsRegistry::TNameForm::Compact);
  ASSERT_EQ(metrics.size(), 4u);
  EXPECT_EQ(metrics[2].Name, u"TestsNotRun");
}

TEST(StatusActions, TellAHostThatListens) {
  EXPECT_EQ(ErrorsOf(u"setprogress EstimatedProgressTotal=0"), u"The new progress total must be greater than zero");
  TTestRun run(u"setprogress\nsetstatus StatusMessage=linking SetBold=true");
  EXPECT_TRUE(run.Build());
  EXPECT_THAT(run.Log(), IsEmpty());
  EXPECT_THAT(MetricsOf(run), ElementsAre(u"Build_Info Build_Status 0 linking"));

  String heard;
  SetEstimatedProgressTotalMethod.Set([&](int total) { heard += IntToStr(total); });
  SetBuildStatusMethodEx.Set(
      [&](StringView text, bool, uint32_t, bool setBold, bool) { heard += text + BoolToStr(setBold); });
  const Finally unhook([] {
    SetEstimatedProgressTotalMethod.Set({});
    SetBuildStatusMethodEx.Set({});
  });
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(heard, u"100linkingTrue");
  EXPECT_THAT(run.Log(), ElementsAre(u"Set estimated progress total to 100", u"Set status message to linking"));
}

}  // namespace
}  // namespace Norvik::Core
