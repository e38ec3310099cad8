#include "Core/Actions/ActionHost.h"
#include "Core/Classes/PropertyText.h"
#include "Fixture.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// The set "S" of what `pattern` finds in the folder "in", followed by `actions`.
String WithSet(StringView pattern, StringView actions) {
  return uR"(var V
fileset.define FileSetName=S IncludeDateSizeInLog=false
  fileset BaseDirectory=%TestFolder%/in SortBy=fsNameASCII SortAscending=true
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=)" +
         pattern + u"\n" + actions;
}

TEST(FileSetActions, DefineListsTheFilesAndRefreshFindsNewOnes) {
  const String a = WriteTestFile(u"in/a.c"), b = WriteTestFile(u"in/b.c");
  TTestRun run(WithSet(u"*.c",
                       u"log.export OutputFile=%TestFolder%/in/c.c ExportFormat=efText\n"
                       u"fileset.logfiles FileSetName=s\nfileset.refresh FileSetName=S"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.LogText(), HasText(a + u"\r\n" + b + u"\nFiles ASCII sorted by name\nFileSet S defined.\n"));
  EXPECT_THAT(run.LogText(), HasText(b + u"\nLogged 2 files\n"));
  EXPECT_THAT(run.LogText(), HasText(u"\nFiles found: 3\nFileSet S refreshed\n"));
}

TEST(FileSetActions, ToVariableMixesItsFormatWithThatOfTheSet) {
  const String a = WriteTestFile(u"in/a"), b = WriteTestFile(u"in/b");
  const std::pair<String, String> cases[] = {
      {u"UseDefaultQuote=true UseDefaultSeparator=true QuoteType=qtNone", u"\"" + a + u"\",\"" + b + u"\""},
      {u"UseDefaultSeparator=true QuoteType=qtSingle SeparatorType=spOther", u"'" + a + u"','" + b + u"'"},
      {u"UseDefaultQuote=true SeparatorType=spSpace", u"\"" + a + u"\" \"" + b + u"\""},
      {u"QuoteType=qtNone SeparatorType=spOther SeparatorChar=++", a + u"++" + b},
  };
  for (const auto& [settings, expected] : cases) {
    TTestRun run(WithSet(u"*", u"fileset.tovariable FileSetName=S CZVariable=V " + settings));
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run[u"V"], expected);
  }
}

TEST(FileSetActions, SayWhatIsWrong) {
  Shell("mkdir -p in/folder && touch in/locked && chmod a-w in/locked");
  const String deletion = u"fileset.deletefiles FileSetName=S";
  const std::pair<String, String> cases[] = {
      {u"fileset.define", u"File set name is blank"},
      {u"fileset.define FileSetName=S", u"File set object is nil - have you set the file set name?"},
      {u"fileset.define FileSetName=\"a b\"\n fileset", u"File Set names cannot contain spaces."},
      {u"fileset.define FileSetName=S FailIfNoFiles=true\n fileset BaseDirectory=%TestFolder%/in/folder",
       u"Unable to define fileset, no files found."},
      {u"fileset.refresh", u"File set name is not set"},
      {u"fileset.refresh FileSetName=X", u"File set object not found: X"},
      {WithSet(u"*", u"fileset.tovariable FileSetName=S SeparatorType=spOther"), u"Separator is empty"},
      {WithSet(u"locked", deletion), u"Delete failed (Permission denied) : " + TestPath(u"in/locked")},
      {WithSet(u"folder", deletion), u"Delete failed (Is a directory) : " + TestPath(u"in/folder")},
  };
  for (const auto& [outline, errors] : cases) EXPECT_EQ(ErrorsOf(outline), errors);

  WriteTestFile(u"in/plain");
  TTestRun run(WithSet(u"*", deletion + u" IgnoreDeleteFailures=true"));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Log().back(), u"Deleted 1 files.");
  EXPECT_EQ(Shell("ls in").Output, "folder\nlocked\n");
}

TEST(FileSetActions, PurgingCountsEachFileOnceAndEntersNoLink) {
  Shell(
      "mkdir -p in/d/e out && touch in/d/locked in/d/e/f in/d/.hidden out/kept && chmod a-w in/d/locked && "
      "ln -s ../../out in/d/link && ln -s ../out in/listed");
  const std::string count = Shell("find in -type f -o -type l | wc -l | tr -d '\n'").Output;
  TTestRun run(
      WithSet(u"* Recurse=true", u"fileset.deletefiles FileSetName=S PurgeFolders=true LogEachFileDelete=true"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Log().back(), u"Deleted " + FromUtf8(count) + u" files.");
  EXPECT_THAT(run.Log(), Contains(u"Deleted: " + TestPath(u"in/d/e/f")).Times(1));
  EXPECT_EQ(Shell("find in out").Output, "in\nout\nout/kept\n");
}

TEST(DefineActions, KeepTheirObjectRegisteredUnderANameOfItsOwn) {
  TTestRun run(
      u"fileset.define FileSetName=A\n fileset\nfileset.define FileSetName=A\n fileset\n"
      u"fileset.define FileSetName=B\n fileset");
  const auto rename = [&](StringView name) {
    SetPropAsString(run.Action(2), run.Action(2).ClassType().GetProperty(u"FileSetName"), name);
    return run.Project()->GetObjectNames();
  };
  EXPECT_THAT(rename(u""), ElementsAre(u"A", u"Copy_of_A", u"B"));
  EXPECT_THAT(rename(u"b"), ElementsAre(u"A", u"Copy_of_A", u"b"));
  EXPECT_THAT(rename(u"A"), ElementsAre(u"A", u"Copy_of_A", u"Copy_of_Copy_of_A"));

  run.Action(0).CloneAction(TChildActions::Include, nullptr, TCloneIDs::New);
  run.Action(1).BeforeDeletion();
  EXPECT_THAT(run.Project()->GetObjectNames(), ElementsAre(u"A", u"Copy_of_Copy_of_A"));
}

}  // namespace
}  // namespace Norvik::Core
