#include "Fixture.h"
#include "Platform/Files/FileInfo.h"

namespace Norvik::ExtrasPackage {
namespace {

using FileDependency = TPackageTest;

/// A file whose modification time is `age` minutes before now, or after it for a negative age.
void WriteFileOfAge(StringView name, int age) {
  WriteTestFile(name, "x");
  ASSERT_TRUE(Os::SetFileTimes(Os::TGuardedPath::Own(Os::FixtureFile(TestPath(name))), Os::TFileTimes::ftModified,
                               IncMilliSecond(Now(), -age * 60'000)));
}

TEST_F(FileDependency, RunsItsChildrenWhenAFileChangedSinceTheLastRunThatGotPastThem) {
  WriteFileOfAge(u"src/a.c", 60);
  WriteFileOfAge(u"src/b.h", -60);  // not watched
  TTestRun run(u"filedependency.check FileNames=src/*.c\n  log child\nlog next");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"child next");
  EXPECT_THAT(run.Log(), Contains(u"Comparing file dates to last run : 2005-01-01"));

  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"next");
  EXPECT_THAT(run.Errors(), ElementsAre(u"No files are newer than dependency"));

  WriteFileOfAge(u"src/a.c", -1);
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"child next");
  EXPECT_THAT(run.Log(), Contains(u"File src/a.c is newer than dependency."));
}

TEST_F(FileDependency, AChildThatFailedRunsAgainInTheNextBuild) {
  WriteFileOfAge(u"src/a.c", 60);
  TTestRun run(u"filedependency.check FileNames=src/*.c\n  raise ExceptionMessage=boom");
  for (int build = 0; build < 2; ++build) {
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_THAT(run.Log(), Contains(u"Comparing file dates to last run : 2005-01-01"));
    EXPECT_THAT(run.Errors(), Contains(u"boom"));
  }
}

TEST_F(FileDependency, AFileIsNewerOnlyPastTheComparisonDateAndItsTolerance) {
  WriteFileOfAge(u"a.c", 0);
  const TDateTime modified = *Os::GetFileTimes(TestPath(u"a.c"), Os::TFileTimes::ftModified);
  struct TCase {
    int MinutesBefore;
    StringView Settings;
    bool IsNewer;
  };
  const TCase cases[] = {{0, u"", false},
                         {5, u"", true},
                         {5, u"AllowTolerance=true ToleranceLength=10", false},
                         {11, u"AllowTolerance=true ToleranceLength=10", true}};
  for (const auto& [minutes, settings, isNewer] : cases) {
    TTestRun run(u"filedependency.check FileNames=a.c MatchMode=dmStatic Fail=true " + settings);
    Set(run.Action(), u"StaticDate", IncMilliSecond(modified, -minutes * 60'000).Days);
    EXPECT_EQ(run.Build(), isNewer) << minutes << " " << run;
  }
}

TEST_F(FileDependency, AnOverrideVariableMustHoldABoolean) {
  WriteFileOfAge(u"a.c", 60);
  const std::pair<StringView, StringView> cases[] = {
      {u"true", u"Overriding dependency check as variable \"Go\" has value true."},
      {u"x", u"Error : The override variable \"Go\" is not a boolean variable."}};
  for (const auto& [value, message] : cases) {
    TTestRun run(u"var Go = " + value +
                 u"\nfiledependency.check FileNames=a.c MatchMode=dmStatic AllowOverride=true OverrideVariable=Go"
                 u"\n  log child");
    Set(run.Action(), u"StaticDate", Now().Days);
    EXPECT_EQ(run.Build(), value == u"true") << run;
    EXPECT_THAT(run.Log(), Contains(message));
    EXPECT_EQ(run.Trace(), value == u"true" ? u"child" : u"");
  }
}

TEST_F(FileDependency, FindsWhatItsLinesName) {
  WriteFileOfAge(u"src/a.c", 60);
  WriteFileOfAge(u"src/sub/b.c", 0);
  WriteFileOfAge(u"ref/old.txt", 30);
  WriteFileOfAge(u"ref/new.txt", 10);
  struct TCase {
    StringView Settings;
    bool Succeeds;
    std::vector<String> Lines;
  };
  const TCase cases[] = {
      {u"FileNames=src RecurseFolders=true MatchMode=dmFileFolderOldest DateFileFolderPath=ref/*.txt",
       true,
       {u"Oldest comparison file found : ref/old.txt", u"File src/sub/b.c is newer than dependency."}},
      {u"FileNames=src/*.c MatchMode=dmFileFolderNewest DateFileFolderPath=ref",
       true,
       {u"Newest comparison file found : ref/new.txt", u"No files are newer than dependency"}},
      {u"FileNames=\"src/a.c\\n\\nsrc/?.c\" FailIfFilesNonExistent=true",
       false,
       {u"File not found : ", u"File not found : src/?.c", u"Error : Failing because some files could not be found."}},
      {u"FileNames=nothing/*.c", false, {u"Error : No files were found."}},
      {u"FileNames=src/a.c MatchMode=dmFileFolderNewest DateFileFolderPath=none/*.x",
       false,
       {u"Error : No files were found to match none/*.x."}},
      {u"FileNames=src/a.c MatchMode=dmFileFolderNewest DateFileFolderPath=none/*.x ExecuteOnFileNotFound=true",
       true,
       {u"No files were found to match none/*.x. Executing...", u"child"}},
  };
  for (const TCase& test : cases) {
    TTestRun run(u"filedependency.check " + test.Settings + u"\n  log child");
    EXPECT_EQ(run.Build(), test.Succeeds) << run;
    for (const String& line : test.Lines) EXPECT_THAT(run.Log(), Contains(line)) << run;
  }
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
