/*
 * Checks the files that a project keeps beside itself: the information file, the breakpoints file,
 * and the two older formats that can be taken over into the first. Info belongs to the fixture's
 * project and does the writing, while Reloaded is a separate object on the same project path, so
 * what it returns after Load was read from disk. A test therefore has to call Save before it loads
 * Reloaded.
 */
#include <thread>

#include "Core/Project/DebuggingInfo.h"
#include "Core/Project/Fixture.h"
#include "Core/Project/ProjectInfo.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class SideFiles : public TProjectTest {
 protected:
  // Members are initialised before this body runs, so Info is bound while the project has no file
  // name yet. The new name has to reach that same object, or Save would not write p.czpInf.
  SideFiles() { Project->SetFileName(TestPath(u"p.czp8")); }

  TCZProjectInfo& Info{Project->ProjectInfo()};
  TCZProjectInfo Reloaded{TestPath(u"p.czp8")};
};

TEST_F(SideFiles, TheInformationFileKeepsEverything) {
  // Holds what XML tends to damage: markup characters, quotes, a line break, the "]]>" that ends a
  // CDATA section, and an "&amp;" that must not come back as "&".
  const String awkward = u"a <&> \"b\"\r\n ]]> &amp;";
  IVariableNameSpace& variables = *Project->GetVariables();
  variables.AddVariable({.Name = u"Note", .IsPersistent = true})->SetAsVariant(awkward);
  variables.AddVariable({.Name = u"Blank", .IsPersistent = true});
  // The format would show this value as 0007, but the file is expected to hold the plain 7.
  variables.AddVariable({.Name = u"Count",
                         .Type = TVariableType::btInteger,
                         .FormatString = u"%.4d",
                         .DefaultValue = u"7",
                         .IsPersistent = true});
  variables.AddVariable({.Name = u"Pin", .Type = TVariableType::btPassword, .IsPersistent = true})
      ->SetAsVariant(u"hunter2");
  variables.AddVariable({.Name = u"Passing"});
  // The same algorithm is handed to LoadPersistentVariables below, which has to turn the stored
  // password back into its text.
  Project->SetCryptoAlgorithm(Crypto::TCryptoAlgorithm::AES256);
  Project->SetProjectNotes(awkward);
  Project->ProjectInfoSavePersistentVariables(variables);
  Project->ProjectInfoApplyProjectProperties(StrToDateTime(u"2020-01-31 10:00:00"), StrToDateTime(u"00:01:02"), false);
  // XML 1.0 cannot hold the bell character, so it comes back as a blank. The empty entry in the
  // middle must survive as a line of its own.
  Info.SetWatchesList({u"%A%", u"", u"bell\a"});
  Info.SetCollapsedNodeStates({u"a,b", u"c"});
  Info.ActionPersistValue(u"{A}", u"Text", awkward);
  Info.PropertySetPersistValue(u"Version", u"Minor", u"1");
  Info.PropertySetPersistValue(u"version", u"Major", u"2");
  // Section and name match without regard to case, so this replaces the 1 stored under "Minor".
  // The first spelling and its place before "Major" are kept.
  Info.PropertySetPersistValue(u"VERSION", u"minor", u"3");
  Info.Save();

  EXPECT_FALSE(Info.GetModified());
  // Has a separate parser confirm that the file is well-formed, because a matching reader and
  // writer could share the same mistake.
  EXPECT_EQ(Shell("xmllint --noout p.czpInf").Status, 0);
  EXPECT_THAT(ReadTestFile(u"p.czpInf"), Not(HasSubstr("hunter2")));

  // Overwrites the values in memory, so that matches after loading can only come from the file.
  for (const auto& variable : variables.Variables()) variable->SetAsVariant(0);
  // Set before loading to show that Load merges: an entry the file lacks stays, and the object
  // still counts as unmodified afterwards.
  Reloaded.ActionPersistValue(u"{B}", u"Earlier", u"stays");
  Reloaded.Load(TOlderSideFiles::Ignore);
  Reloaded.LoadPersistentVariables(Project->GetCryptoAlgorithm(), variables);

  EXPECT_FALSE(Reloaded.GetModified());
  EXPECT_EQ(variables.GetVariableValue(u"Note"), Variant(awkward));
  EXPECT_EQ(variables.GetVariableValue(u"Pin"), Variant(u"hunter2"));
  EXPECT_EQ(Reloaded.FindPersistentVariableValue(u"count"), u"7");
  EXPECT_EQ(Reloaded.FindPersistentVariableValue(u"Blank"), u"");
  // A variable that was not saved gives nullopt, which callers can tell from the empty string of
  // one saved blank.
  EXPECT_EQ(Reloaded.FindPersistentVariableValue(u"Passing"), std::nullopt);
  EXPECT_THAT(Reloaded.GetWatchesList().Lines(), ElementsAre(u"%A%", u"", u"bell "));
  EXPECT_THAT(Reloaded.GetCollapsedNodeStates().Lines(), ElementsAre(u"a,b", u"c"));
  EXPECT_EQ(Reloaded.ActionRetrieveValue(u"{a}", u"text"), awkward);
  EXPECT_EQ(Reloaded.ActionRetrieveValue(u"{B}", u"Earlier"), u"stays");
  EXPECT_THAT(Reloaded.PropertySetGetNames(u"Version").Lines(), ElementsAre(u"Minor", u"Major"));
  EXPECT_EQ(Reloaded.PropertySetRetrieveValue(u"Version", u"Minor"), u"3");
  const TProjectProperties properties = Reloaded.GetProjectProperties();
  EXPECT_EQ(properties.Notes, awkward);
  EXPECT_EQ(DateTimeToStr(properties.LastBuildStart), u"2020-01-31 10:00:00");
  EXPECT_EQ(TimeToStr(properties.LastBuildRun), u"00:01:02");
  EXPECT_FALSE(properties.LastBuildState);
}

TEST_F(SideFiles, ANameThatIsNoXmlNameFailsTheSaveAndLeavesTheEarlierFile) {
  Info.SetPersistentVariableValue(u"Good", u"1");
  Info.Save();
  // The blank makes this name unusable as an XML element name, so the save fails although the
  // value itself is harmless.
  Info.SetPersistentVariableValue(u"My Var", u"2");

  EXPECT_RAISES(Exception, Info.Save(), BeginsWith(u"Error saving project info file : " + TestPath(u"p.czpInf\r\n")));
  // The flag stays set because the change has not reached the disk; the file still holds the
  // result of the earlier save.
  EXPECT_TRUE(Info.GetModified());
  Reloaded.Load(TOlderSideFiles::Ignore);
  EXPECT_EQ(Reloaded.FindPersistentVariableValue(u"Good"), u"1");
}

TEST_F(SideFiles, AFileThatDoesNotParseRaisesAndChangesNothing) {
  // The root element is left open, so the parser fails at the end of the file.
  WriteTestFile(u"p.czpInf", "<project>");
  WriteTestFile(u"p.czpbrk", "<project>");
  Info.SetWatchesList({u"x"});
  Project->ProjectDebuggingInfo().GetBreakpoints()->AddNewBreakPoint();

  EXPECT_RAISES(Exception, Info.Load(TOlderSideFiles::Upgrade),
                BeginsWith(u"Error loading project information file ("));
  EXPECT_RAISES(Exception, Project->ProjectDebuggingInfo().Load(), BeginsWith(u"Error loading project debugging"));
  EXPECT_THAT(Info.GetWatchesList().Lines(), ElementsAre(u"x"));
  EXPECT_EQ(Project->ProjectDebuggingInfo().GetBreakpoints()->GetCount(), 1);
}

TEST_F(SideFiles, OlderSideFilesAreTakenOverOnRequest) {
  WriteTestFile(u"p.czd", "[{A}]\r\nLast=1\r\n[Version]\r\nMajor=2\r\n");
  // The CDATA text is literally "a&lt;b" and is unescaped once more, giving "a<b". Plain has no
  // CDATA section and is not taken over.
  WriteTestFile(u"p.czv", "<variables><V><![CDATA[a&lt;b]]></V><Plain>x</Plain></variables>");
  Info.Load(TOlderSideFiles::Ignore);
  EXPECT_FALSE(Info.GetModified());

  Info.Load(TOlderSideFiles::Upgrade);
  // Values taken over exist only in memory until the next save, so the object counts as modified.
  EXPECT_TRUE(Info.GetModified());
  EXPECT_EQ(Info.ActionRetrieveValue(u"{A}", u"Last"), u"1");
  EXPECT_EQ(Info.PropertySetRetrieveValue(u"Version", u"Major"), u"2");
  // A section headed by an ID in braces becomes action values, and must not turn up among the
  // property sets as well.
  EXPECT_FALSE(Info.PropertySetSectionExists(u"{A}"));
  EXPECT_EQ(Info.FindPersistentVariableValue(u"V"), u"a<b");
  EXPECT_EQ(Info.FindPersistentVariableValue(u"Plain"), std::nullopt);
}

TEST_F(SideFiles, BranchesPersistAndSaveAtOnceWithoutLosingAValue) {
  std::vector<std::jthread> branches;
  for (int branch = 0; branch < 4; ++branch) {
    // The ID is captured by value, since the loop variable changes while the threads run.
    branches.emplace_back([this, id = IntToStr(branch)] {
      for (int pass = 1; pass <= 5; ++pass) {
        Info.ActionPersistValue(id, u"Pass", IntToStr(pass));
        Info.Save();
      }
    });
  }
  // Destroying a jthread joins it, so all saves are finished before the file is read. A save that
  // wrote an older snapshot over a newer one would leave some pass below 5.
  branches.clear();

  Reloaded.Load(TOlderSideFiles::Ignore);
  for (const StringView id : {u"0", u"1", u"2", u"3"}) EXPECT_EQ(Reloaded.ActionRetrieveValue(id, u"Pass"), u"5");
}

TEST_F(SideFiles, BreakpointsSurviveASave) {
  const auto breakPoints = New<TActionBreakPointList>();
  const auto first = breakPoints->AddNewBreakPoint();
  first->ActionID = u"{A}";
  first->SetCondition(u"a<\"b\"&c");
  first->PassCount = 3;
  breakPoints->AddNewBreakPoint()->Enabled = false;
  Project->ProjectDebuggingInfo().SetBreakpoints(*breakPoints);
  Project->ProjectDebuggingInfo().Save();
  // True is stored as -1, so a reader has to accept that value for an enabled breakpoint.
  EXPECT_THAT(ReadTestFile(u"p.czpbrk"), HasSubstr("<enabled>-1</enabled>"));

  TProjectDebuggingInfo reloaded(TestPath(u"p.czp8"));
  reloaded.Load();
  const IActionBreakPointList& read = *reloaded.GetBreakpoints();
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetByIndex(0)->ActionID, u"{A}");
  EXPECT_EQ(read.GetByIndex(0)->GetCondition(), u"a<\"b\"&c");
  EXPECT_EQ(read.GetByIndex(0)->PassCount, 3);
  EXPECT_TRUE(read.GetByIndex(0)->Enabled);
  EXPECT_FALSE(read.GetByIndex(1)->Enabled);
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
