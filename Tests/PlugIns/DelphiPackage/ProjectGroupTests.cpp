// ".bpg" project groups: their reader, and the iterator over their projects.

#include "Fixture.h"
#include "PlugIns/DelphiPackage/ProjectGroups/ProjectGroup.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::HasSubstr;

/// As the IDE writes a group, with the definition over two lines.
constexpr std::string_view Group =
    "#------------------------------------------------------------------------------\r\n"
    "VERSION = BWS.01\r\n"
    "#------------------------------------------------------------------------------\r\n"
    "!ifndef ROOT\r\nROOT = $(MAKEDIR)\\..\r\n!endif\r\n"
    "MAKE = $(ROOT)\\bin\\make.exe -$(MAKEFLAGS) -f$**\r\n"
    "PROJECTS = App.exe Pkg.bpl \\\r\n"
    "  Tool.exe\r\n"
    "#------------------------------------------------------------------------------\r\n"
    "default: $(PROJECTS)\r\n"
    "#------------------------------------------------------------------------------\r\n\r\n"
    "App.exe: Src\\App.dpr\r\n  $(DCC)\r\n\r\n"
    "Pkg.bpl: Pkg.dpk\r\n  $(DCC)\r\n";

TEST(ProjectGroup, ReadsTheDefinitionAndTheRulesThatNameSources) {
  struct TCase {
    std::string_view Text;
    std::vector<String> Items;
  };
  const TCase cases[] = {
      {Group, {u"/g/Src/App.dpr", u"/g/Pkg.dpk", u"Tool.exe"}},
      // Three lines, a backslash without a blank, a rule in another case, a source above the group's folder.
      {"PROJECTS = A.exe \\\n B.exe\\\n C.exe\na.EXE : ..\\a\\A.dpr\nc.exe: C.dpr\n",
       {u"/a/A.dpr", u"B.exe", u"/g/C.dpr"}},
      // Only a backslash carries the definition on; a comment ends it; a lone backslash ends the words.
      {"PROJECTS = A.exe\nB.exe\n", {u"A.exe"}},
      {"PROJECTS = A.exe \\\n#B.exe\nC.exe: C.dpr\n", {u"A.exe"}},
      {"PROJECTS = A.exe \\ B.exe\n", {u"A.exe"}},
      // A name twice: each rule takes the first entry that still has it, and a rule may name a source made before.
      {"PROJECTS = A.exe A.exe\nA.exe: X.dpr\na.exe: Y.dpr\nA.exe: Z.dpr\n/g/X.dpr: W.dpr\n",
       {u"/g/W.dpr", u"/g/Y.dpr"}},
      // No names: the walk ends at the first rule.
      {"PROJECTS =\ndefault: $(PROJECTS)\nA.exe: A.dpr\n", {}},
      {"VERSION = BWS.01\n", {}},
  };
  for (const TCase& test : cases) EXPECT_EQ(ParseGroupItems(FromUtf8(test.Text), u"/g/"), test.Items) << test.Text;
  EXPECT_THROW(ParseGroupItems(u"PROJECTS = A.exe \\\r\n  B.exe \\\r\n", u"/g/"), EProjectGroupError);
}

using ProjectGroups = TDelphiTest;

TEST_F(ProjectGroups, TheIteratorRunsItsChildrenForEachProject) {
  WriteTestFile(u"g/All.bpg", std::string(Group));
  TTestRun run(u"var Dir = g\nvar P = \nbpg.iterate BPGFile=%Dir%/All.bpg CZVariable=P\n  log %P%");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), TestPath(u"g/Src/App.dpr") + u" " + TestPath(u"g/Pkg.dpk") + u" Tool.exe");
  // A source's name is data: "%" in it is not expanded.
  WriteTestFile(u"g/All.bpg", "PROJECTS = A%Dir%.exe\r\n");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"A%Dir%.exe");

  // "Variable" is the loop variable by another name, which files do not store.
  const TPropertyInfo& variable = run.Action().ClassType().GetProperty(u"Variable");
  variable.SetValue(run.Action(), Variant(u"Q"));
  EXPECT_EQ(run.Action().ClassType().GetProperty(u"CZVariable").GetValue(run.Action()).AsString(), u"Q");
  EXPECT_FALSE(variable.IsStored(run.Action()));
  TStringList hidden;
  run.Action().GetHiddenProperties(hidden);
  EXPECT_TRUE(hidden.IndexOf(u"Variable") >= 0);
}

TEST_F(ProjectGroups, AFileThatCannotBeReadFailsTheLoop) {
  TTestRun missing(u"var P = \nbpg.iterate BPGFile=g/None.bpg CZVariable=P\n  log %P%");
  EXPECT_FALSE(missing.Build());
  ASSERT_EQ(missing.Errors().size(), 1U) << missing;
  EXPECT_THAT(ToUtf8(missing.Errors()[0]), HasSubstr("Error while reading BPG File \"g/None.bpg\": "));
  EXPECT_EQ(missing.Trace(), u"");

  WriteTestFile(u"g/Cut.bpg", "PROJECTS = A.exe \\\r\n");
  EXPECT_THAT(Fails(u"var P = \nbpg.iterate BPGFile=g/Cut.bpg CZVariable=P"),
              ElementsAre(u"Error while reading BPG File \"g/Cut.bpg\": The file ends inside the PROJECTS definition"));
  EXPECT_THAT(Fails(u"var P = \nbpg.iterate BPGFile=%Nowhere% CZVariable=P"),
              ElementsAre(HasText(u"Error Expanding File Spec : ")));
  // A group file behind references that give nothing hands on no project.
  EXPECT_THAT(Fails(u"var P = \nvar Out = \nbpg.iterate BPGFile=%Out%/g/All.bpg CZVariable=P\n  log %P%"),
              ElementsAre(LeadRefusal(u"The path \"%Out%/g/All.bpg\" starts with %Out%, which is empty, so nothing "
                                      u"in \"/g/All.bpg\" was handed on.",
                                      u"%Out%", u"/g/All.bpg")));
  WriteTestFile(u"g/Empty.bpg", "PROJECTS =\r\n");
  Succeeds(u"var P = \nbpg.iterate BPGFile=g/Empty.bpg CZVariable=P");
  Fails(u"var P = \nbpg.iterate BPGFile=g/Empty.bpg CZVariable=P FailIfNoIterations=true");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
