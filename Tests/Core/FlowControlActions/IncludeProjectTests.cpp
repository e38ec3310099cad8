#include "Core/IncludeProject/IncludeProjectAction.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::Contains;

void WriteProject(StringView name, StringView outline) {
  ASSERT_TRUE(TTestRun(outline).Application->SaveProject(TestPath(name), TSavedName::Ignore));
}

const String Include = u"project.include ProjectFile=%TestFolder%/sub.czp8 ";

TEST(IncludeProject, SharesVariablesAndCountersEachTimeAnew) {
  WriteProject(u"sub.czp8",
               uR"(
    var V = own
    log %ISINCLUDEDPROJECT%
    call Inner
    variable.set IgnoreFailure=true
    variable.define CZVariable=Made DefaultValue=here
    target Inner
      variable.append VariableName=V NewValue=+
  )");
  TTestRun run(u"var V = v\n" + Include + u"\n" + Include + u"\nlog %V%%Made%%CZIGNOREDERRORS%");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"True True v++here2");
  const auto starts = run.Records<TCoreActionListStartMessage>();
  ASSERT_EQ(starts.size(), 5u);
  EXPECT_NE(starts[1].TargetID, starts[3].TargetID);
}

TEST(IncludeProject, HandsValuesInAndOutAlsoInABranch) {
  WriteProject(u"sub.czp8", u"var P\ntarget Work\n param Num\n variable.set VariableName=Num NewValue=%P%%Num%!");
  TTestRun run(u"var T = Work\nvar Out\ngroup.parallel\n " + Include +
               u"ShareHostVariableNameSpace=false RunActionList=%T% Parameters=P=p\n"
               u"  projectparameter Name=NUM StrValue=%T% OutOutVariableName=Out");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run[u"Out"], u"pWork!");
}

/// A value that a caller's expansion made for a target's parameter, an included project's variable or parameter, or
/// that comes back in an out variable, keeps what it was written with: a path that it leads, written from an empty
/// %Out%, is refused as that path would be ("%Out%../sub" climbs out of the test's folder).
TEST(IncludeProject, AValueHandedInOrOutKeepsWhatItWasWrittenWith) {
  const String save = u"saveproject IgnoreFailure=true SaveAs=true TargetPath=";
  WriteProject(u"sub.czp8", u"var A\n" + save + u"%A%/a.czp8\ntarget Work\n param P\n " + save +
                                u"%P%/p.czp8\n variable.set VariableName=P NewValue=%Out%../sub\n var Out");
  const struct {
    StringView Outline, Refused;
  } cases[] = {
      {u"call T Parameters=\"P=%Out%../sub\"\ntarget T\n param P\n saveproject SaveAs=true TargetPath=%P%/t.czp8",
       u"The path \"%P%/t.czp8\" starts with a value written as \"%Out%../sub\""},
      {u"ShareHostVariableNameSpace=false Parameters=A=%Out%../sub", u"The path \"%A%/a.czp8\" starts with a value"},
      {u"ShareHostVariableNameSpace=false RunActionList=Work Parameters=P=%Out%../sub",
       u"The path \"%P%/p.czp8\" starts with a value written as \"%Out%../sub\""},
      {u"ShareHostVariableNameSpace=false RunActionList=Work\n  projectparameter Name=P OutOutVariableName=Back\n"
       u"saveproject SaveAs=true TargetPath=%Back%/b.czp8",
       u"The path \"%Back%/b.czp8\" starts with a value written as \"%Out%../sub\""},
  };
  for (const auto& [outline, refused] : cases) {
    const String text = outline.starts_with(u"call") ? String(outline) : Include + outline;
    TTestRun run(u"var Out\nvar Back\n" + text);
    run.Build();
    EXPECT_THAT(run.Errors(), Contains(BeginsWith(refused))) << ToUtf8(outline);
  }
}

TEST(IncludeProject, FailsWithTheReason) {
  WriteProject(u"sub.czp8", u"build.stop");
  WriteProject(u"self.czp8", u"project.include ProjectFile=%CZPROJECTDIR%/./self.czp8");
  // A test's run would reset the variable that does not reset, so the file is written as it stands.
  WriteTestFile(u"unset.czp8",
                "project\nbegin\ntargets\nbegin\ntarget\nbegin\nname = Default\nrootaction\nbegin\n"
                "action.variable.set\nbegin\nvariablename = Repo\nend\nend\nend\nend\nvariables\nbegin\n"
                "variable\nbegin\nname = Repo\ndefaultvalue = %Nope%/trunk\nend\nend\nend\n");
  const std::pair<String, StringView> cases[] = {
      {u"project.include ProjectFile=%TestFolder%/unset.czp8 ShareHostVariableNameSpace=false",
       u"The included project was unable to reset its variables [The default value of Repo cannot be expanded: "},
      {Include, u"Included project reported a failure"},
      {Include + u"RunActionList=No", u"Target [No] not found in project"},
      {Include + u"Parameters=No=1 FailIfUndefinedVars=true", u"Error - Variable : [No] does not exist"},
      {u"project.include ProjectFile=%TestFolder%/none.czp8", u"Project Load Failed : "},
      {u"project.include ProjectFile=%TestFolder%/self.czp8", u"Recursion detected"},
  };
  for (const auto& [outline, error] : cases) {
    TTestRun run(outline);
    EXPECT_FALSE(run.Build());
    EXPECT_THAT(run.Errors(), Contains(BeginsWith(error)));
  }
}

TEST(IncludeProject, KeepsTheFolderOfTheIncludedProjectWhileItRuns) {
  WriteTestFile(u"inc/kept");
  WriteProject(u"inc/sub.czp8", u"fileset.define FileSetName=S\n fileset \"BaseDirectory=" + TestFolder() +
                                    u"\"\n  fileset.patterns Name=PATTERNLIST\n"
                                    u"   fileset.pattern Item=inc IncludedAttributes=DirectoriesOnly\n"
                                    u"fileset.deletefiles FileSetName=S PurgeFolders=true");
  TTestRun run(u"project.include ProjectFile=%TestFolder%/inc/sub.czp8");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), Contains(u"Delete failed (Operation not permitted) : " + TestPath(u"inc")));
  EXPECT_TRUE(TestPathExists(u"inc/sub.czp8") && TestPathExists(u"inc/kept"));
}

TEST(IncludeProject, ReadsTheOlderParameterLines) {
  const TTestRun run(u"project.include Parameters=\"A=1\\nmore\\nB=x=y\"");
  const auto copy = run.Action().CloneAction(TChildActions::Include, nullptr, TCloneIDs::New);
  EXPECT_EQ(copy.As<TIncludeProjectAction>()->Params->ToLines(), (TStringList{u"A=1\r\nmore", u"B=x=y"}));
}

}  // namespace
}  // namespace Norvik::Core
