#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Platform/Rtl/Format.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::Contains;

TEST(If, ComparesAsTheTypeThatBothSidesSpell) {
  const struct {
    StringView Left, Operator, Right;
    bool Holds;
    StringView Line;
  } cases[] = {
      {u"10", u"coGreaterThan", u"9", true, u"     10 > 9  [integer comparison evaluates true]"},
      {u"10", u"coGreaterThan", u"9a", false},
      {u"1.5", u"coEqual", u"1.50", true},
      {u"$10", u"coEqual", u"16", false},
      {u"false", u"coLessThan", u"TRUE", true, u"     false < TRUE  [boolean comparison evaluates true]"},
      {u"abc", u"coNotEqual", u"ABC", false},
      {u"ABC", u"coIsSubstring", u"xabcx", false, u"     \"ABC\" is in \"xabcx\""},
      {u"B", u"coIsCSVMember", u"a,b", true},
      {u"b", u"coIsCSVMember", u"a, b", false},
      {u"Release", u"coRegExpMatch", u"^rel", true},
      {u"Release", u"coNotEndsWith", u"ASE", false},
  };
  for (const auto& [left, test, right, holds, line] : cases) {
    TTestRun run(Format(u"ifthen Value1=%s Operator=%s Value2=\"%s\"\n log yes\nelse\n log no", left, test, right));
    EXPECT_TRUE(run.Build());
    EXPECT_EQ(run.Trace(), holds ? u"yes" : u"no") << run;
    if (!line.empty()) {
      EXPECT_THAT(run.Log(), Contains(line));
    }
  }
}

TEST(Flow, TakesTheRightPath) {
  const struct {
    StringView Outline, Trace, Error;
  } cases[] = {
      {u"ifthen Value1=a Operator=coRegExpMatch Value2=(", u"", u"Error : Could not evaluate expression "},
      {u"ifthen LHSStorageString=\"1\\n%No%\" RHSStorageString=1\n log short", u"short"},
      {u"ifthen LHSStorageString=\"1\\n2\" RHSStorageString=\"1\\n3\" TermJoiner=jwAnd\n log no", u""},
      {u"log a\nelse", u"a", u"Error : Previous Sibling Action must be"},
      {u"loop.exit", u"", u"No loop found.."},
      {u"variable.set IgnoreFailure=true\ncomment\nif.prevfailed\n log failed\nelse\n log no", u"failed"},
      {u"variable.ifdefined CZVariable=No Invert=true\n log a\nelse\n log no", u"a"},
      {u"group\n variable.ifdefined CZVariable=No\n  log no\n log sibling", u"sibling"},
      {u"group\n variable Name=L DefaultValue=in\n log %L%\nvariable.ifdefined CZVariable=L\n log leaked", u"in"},
      {uR"(switch SwitchValue=Release
             case CaseValue=Debug
               log 1
             case CaseValue=release
               log 2
             case CaseValue=Release
               log 3
             else
               log 4
log end)",
       u"2 end"},
      {u"switch SwitchValue=x\n case CaseValue=^y UseRegex=true\n  log no\n else\n  log else", u"else"},
      // A misplaced branch ends the build.
      {u"switch SwitchValue=a\n else\n  log else\n case CaseValue=a\n  log a\nlog end", u"",
       u"Error : Else must be the last child of Switch!"},
      {u"group\n case CaseValue=a\n  log a\nlog end", u"", u"Error : Parent Action not Switch Action!"},
      {u"comment\nif.prevfailed\n log failed\nlog end", u"", u"Error : Action has no Previous Sibling!"},
      {u"forloop CZVariable=I FromValue=1 ToValue=10 StepValue=3\n log %I%\nlog %I%", u"1 4 7 10 13"},
      {u"forloop CZVariable=I FromValue=2 ToValue=1 StepValue=-1\n log %I%", u"2 1"},
      {u"forloop CZVariable=I FromValue=2147483646 ToValue=2147483647\n log %I%", u"2147483646 2147483647"},
      {u"forloop CZVariable=I ToValue=9\n log %I%\n variable.set VariableName=I NewValue=100", u"0"},
      {u"while Condition=\"I < 2\"\n variable.set VariableName=I ApplyToExisting=true Modifier=smIncrement\n log %I%\n"
       u"variable.reset CZVariable=I",
       u"1 2"},
      {u"forloop ToValue=1\n while\n  log in\n  loop.exit\n  log no\n log out", u"in out in out"},
      {uR"(forloop CZVariable=I FromValue=1 ToValue=5
             try
               loop.exit Condition="I == 3"
               log %I%
             catch
               log caught
             finally
               log f
             end
raise)",
       u"1 f 2 f f", u"Exception raised"},
  };
  for (const auto& [outline, trace, error] : cases) {
    TTestRun run(u"var I = 0\n" + outline);
    for (int build = 0; build < 2; ++build) {
      EXPECT_EQ(run.Build(), error.empty()) << run;
      EXPECT_EQ(run.Trace(), trace) << ToUtf8(outline);
      if (!error.empty()) {
        EXPECT_THAT(run.Errors(), Contains(BeginsWith(error)));
      }
    }
  }
}

TEST(ForLoop, CountsItsPasses) {
  TTestRun run(u"forloop FromValue=1 ToValue=10 StepValue=3\nforloop FromValue=5 ToValue=1");
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(run.Action(0).GetStatusText(), u"Completed x 4");
  EXPECT_EQ(run.Action(1).GetStatusText(), u"Completed x 0");
}

TEST(TriggerFilesIterator, SetsTheValuesOfEachFile) {
  TTestRun run(
      u"var F\nvar V\nvar U\nvar C\nvar A\nczserver.triggerfiles.iterate FileNameVariable=F VersionVariable=V "
      u"UserNameVariable=U CommentVariable=C ActionVariable=A\n log %F%%V%%U%%C%%A%");
  for (const StringView name : {u"1", u"2", u"3"}) TriggerFiles()->Add(name, u"v", u"u", u"a", u"c");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"1vuca 2vuca 3vuca");
  TriggerFiles()->Clear();
}

}  // namespace
}  // namespace Norvik::Core
