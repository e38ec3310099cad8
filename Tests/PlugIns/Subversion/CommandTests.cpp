/*
 * Runs the svn actions against a repository of the test's own and asks the svn client itself what
 * really happened. `Builds` expects an outline to succeed and returns its log, while `Refuses`
 * returns the errors of one that must not run. The tests go from successful commands through exact
 * messages to settings that are missing or wrong and to failures of svn. Options and environment
 * variables that a test changes take effect on the next action.
 */
#include "Fixture.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Kernel/Environment.h"

namespace Norvik::SubversionPackage {
namespace {

using Commands = TSubversionTest;

TEST_F(Commands, ChangeTheRepositoryAndCountWhatTheyProcess) {
  // Two files, so the count "2 files processed" can be checked below.
  Sh("mkdir src && echo a > src/a.txt && echo b > src/b.txt");
  // The steps build on each other: mkdir makes revision 1 with both folders in one commit, import
  // makes revision 2, and checkout needs what import stored.
  std::vector<String> log = Builds(
      uR"(
    svn.mkdir Path="%Repo%/trunk %Repo%/branches" Comment="make trunk" ServerSideDir=true
    svn.import Source=src Destination=%Repo%/trunk/project Comment=import WorkFolder=%TestFolder%
    svn.checkout Source=%Repo%/trunk/project Destination=wc WorkFolder=%TestFolder%
  )");
  EXPECT_THAT(log, Contains(u"2 files processed"));
  EXPECT_THAT(log, Contains(u"Subversion checkout successful"));
  Sh("echo c > wc/c.txt");
  // The commit is revision 3, so the copy made after it comes from /trunk/project:3, as the
  // history below must show. Export and switch then need the branch that the copy created.
  log = Builds(
      uR"(
    svn.add Path=c.txt AutoProperties=true WorkFolder=wc
    svn.commit Comment="add c" WorkFolder=wc
    svn.copy Source=%Repo%/trunk/project Destination=%Repo%/branches/b Comment=branch ServerSideCopy=true
    svn.export Source=%Repo%/branches/b Destination=out WorkFolder=%TestFolder%
    svn.switch Destination=%Repo%/branches/b WorkFolder=wc
    svn.generic SubVersionCommand=log CommandLine="-l 1 -q" WorkFolder=wc
  )");
  EXPECT_THAT(log, Contains(u"Subversion log successful."));
  // Asks the working copy itself, so a switch that was only logged would not pass.
  EXPECT_EQ(Sh("svn info --show-item relative-url wc"), "^/branches/b\n");
  EXPECT_THAT(log, Contains(u"1 file processed"));
  // c.txt is in the export only if the commit came before the copy.
  EXPECT_EQ(Tree("out"), "a.txt b.txt c.txt ");
  const std::string history = Sh("svn log -v file://$PWD/repo");
  for (const char* change : {"A /trunk\n", "A /branches\n", "A /trunk/project/a.txt", "A /trunk/project/c.txt",
                             "A /branches/b (from /trunk/project:3)", "make trunk", "add c", "branch"}) {
    EXPECT_THAT(history, testing::HasSubstr(change));
  }
}

TEST_F(Commands, PassTheirMessageExactlyAndLogTheCommandLineWhenDebugging) {
  SetOption(u"SubversionDebugLogging", true);
  // Added but not committed, so the first commit of the action becomes revision 1 and the two
  // further down become 2 and 3.
  Sh("svn checkout -q file://$PWD/repo wc && mkdir wc/src && touch wc/src/a wc/src/b && svn add -q wc/src");
  const std::vector<String> log = Builds(u"svn.commit Comment=\"fix it\" Path=src WorkFolder=wc");
  EXPECT_THAT(log, Contains(u"SVN Work Folder = wc"));
  EXPECT_THAT(
      log, Contains(u"SVN Command = /usr/bin/svn.exe commit --force-log --message \"fix it\" --non-interactive src"));
  SetOption(u"SubversionDebugLogging", false);
  Sh("echo 1 > wc/src/a && echo 2 > wc/src/b");
  Builds(
      u"svn.commit Comment=\"say \"\"hi\"\" \\\" Path=src/a WorkFolder=wc\nsvn.commit Comment=café Path=src/b "
      u"WorkFolder=wc");
  for (const auto& [revision, message] : {std::pair{2, "say \"hi\" \\\n"}, {3, "café\n"}}) {
    // The XML form of the log gives the message without svn's own layout around it; the line break
    // at the end comes from xmllint.
    EXPECT_EQ(
        Sh("svn log --xml -r " + std::to_string(revision) + " file://$PWD/repo | xmllint --xpath 'string(//msg)' -"),
        message);
  }
}

TEST_F(Commands, FailBeforeStartingSvnWhenTheirSettingsCannotBeUsed) {
  const String MissingVariable = uR"([Expression Error]: Variable\Object "Missing" does not exist! [%Missing‸%])";
  // Every list is compared as a whole, so each case must give this one error and no further ones.
  const std::pair<StringView, std::vector<String>> cases[] = {
      {u"svn.checkout Source=%Repo% Revision=%Missing%", {u"Error expanding Revision : " + MissingVariable}},
      {u"svn.add Path=a Targets=list.txt WorkFolder=%TestFolder%", {u"Error: Targets file (list.txt) does not exist"}},
      {u"svn.checkout Source=\"%Repo% \"\"wc\"", {u"EXPTokenMissingDelimiter: <\"wc>"}},
      {u"svn.checkout Destination=wc", {u"Source is empty"}},
      {u"svn.checkout Source=%Repo% ExtraCommandLineArgs=%Missing%",
       {u"Error expanding ExtraCommandLineArgs : " + MissingVariable}},
  };
  for (const auto& [outline, errors] : cases) {
    EXPECT_EQ(Refuses(outline), errors) << ToUtf8(outline);
  }
  // No case may have got as far as creating a working copy.
  EXPECT_FALSE(TestPathExists(u"wc"));
}

TEST_F(Commands, ValidateWhatTheirRowsAndCodeAsk) {
  // An empty list means that the action is valid. The first two copy cases differ in where the
  // copy is made: on the server it needs no work folder, otherwise it does. In the same way mkdir
  // with ServerSideDir is content with a path alone.
  const std::pair<StringView, std::vector<String>> cases[] = {
      {u"svn.add", {u"Work Folder=Work Folder has not been set", u"Path=Path has not been set"}},
      {u"svn.copy ServerSideCopy=true",
       {u"Source=Source has not been set", u"Destination=Destination has not been set"}},
      {u"svn.copy Source=a Destination=b", {u"Work Folder=Work Folder has not been set"}},
      {u"svn.mkdir ServerSideDir=true Path=a", {}},
      {u"svn.switch Relocate=true WorkFolder=wc",
       {u"Destination=Destination has not been set", u"Source=Source has not been set"}},
      {u"svn.delete", {u"Path=A path to the file to delete must be specified"}},
      {u"svn.generic", {u"SubVersion Command=SubVersion command has not been set"}},
  };
  for (const auto& [outline, expected] : cases) {
    TTestRun run(outline);
    const auto errors = New<TCZActionValidateErrorList>();
    EXPECT_EQ(run.Action().InternalValidate(nullptr, *errors, TChildActions{}), expected.empty()) << ToUtf8(outline);
    // There is no entry to ask when an action is valid, so a null result counts as an empty list.
    const Ref<ICZActionValidationError> error = errors->GetValidationErrors(0);
    EXPECT_EQ(error ? error->GetErrors().Lines() : std::vector<String>{}, expected) << ToUtf8(outline);
  }
  // Without a folder svn comes from the search path, and only a machine without it is refused.
  SetOption(u"SubversionLocation", u"");
  TTestRun run(u"svn.cleanup WorkFolder=wc");
  EXPECT_TRUE(run.Action().InternalValidate(nullptr, *New<TCZActionValidateErrorList>(), TChildActions{}));
  const String path = Os::GetEnvironmentVariable(u"PATH");
  // The test's folder holds no svn, so the search finds none. The same action was valid a moment
  // ago, which shows that the path is searched anew at each validation.
  Os::SetEnvironmentVariable(u"PATH", TestFolder());
  const auto errors = New<TCZActionValidateErrorList>();
  EXPECT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  // The variable belongs to the whole process, and later tests start svn and the shell through it.
  Os::SetEnvironmentVariable(u"PATH", path);
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Subversion Location=Subversion location has not been set, please check location in "
                          u"Tools->Options\r\nSet SubversionPath in the section [Subversion] of " +
                          Os::GetProductIniFileName() + u", or install svn on the PATH"));
  // Names the options page on which the user can correct the location.
  EXPECT_EQ(errors->GetValidationErrors(0)->GetErrorOption(0), u"Subversion (SVN)");
}

TEST_F(Commands, ReportTheFailureOfSvnWithTheCommandLine) {
  // The password is p w"x, with a blank and a quote, so hiding it must cover the whole argument
  // and not stop at the first blank.
  TTestRun run(WithRepo(u"svn.checkout Source=%Repo%/none Destination=wc Password=\"p w\"\"x\""));
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), Contains(u"Subversion checkout failed with return code 1"));
  EXPECT_THAT(run.Log(),
              Contains(BeginsWith(u"Command line was : svn checkout --non-interactive --password [suppressed] ")));
  // Looks through the entire log, not just the line with the command.
  EXPECT_THAT(run.LogText(), Not(HasText(u"p w")));
  // A location that is set is taken as it is: svn is not looked for on the PATH, even though it
  // could be found there.
  SetOption(u"SubversionLocation", TestPath(u"none"));
  EXPECT_THAT(Refuses(u"svn.checkout Source=%Repo% WorkFolder=%TestFolder%"),
              testing::AllOf(Contains(u"Error executing " + TestPath(u"none/svn.exe") + u" - file does not exist!"),
                             Contains(u"Set SubversionPath in the section [Subversion] of " +
                                      Os::GetProductIniFileName() + u", or install svn on the PATH")));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
