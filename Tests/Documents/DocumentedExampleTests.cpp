// Runs the example projects that the pages of Docs/ point to, and checks that each does what its page says.

#include <map>
#include <regex>
#include <sstream>

#include "Documents/PageText.h"
#include "Platform/Stores/Registry.h"
#include "Support/StandIn.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::Not;

/// Builds a copy of an example in the test's folder, where it keeps its side files, and expects the build to succeed.
std::string Build(StringView name, const std::string& options = {}) {
  const std::string file = ToUtf8(name) + ".czp8";
  // The options stand before the file name and outside quotes, so one that holds blanks or shell
  // signs has to bring its own quotes.
  const TShellResult result = Shell("cp '" + ToUtf8(SourcePath(u"Examples/")) + file + "' . && '" +
                                    ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp " + options + " " + file);
  // A failed build is noted with its output but does not end the test, so the caller's checks
  // still run on what was printed.
  EXPECT_EQ(result.Status, 0) << result.Output;
  return result.Output;
}

// Looks for the link target as Markdown writes it, so the test fails when a page drops its link or
// an example is renamed without it.
void ExpectPagePointsTo(StringView page, StringView example) {
  EXPECT_THAT(ReadTestFile(SourcePath(u"Docs/" + String(page))),
              HasSubstr("(../Examples/" + ToUtf8(example) + ".czp8)"))
      << ToUtf8(page);
}

TEST(DocumentedExamples, EachRunsAsItsPageSays) {
  const struct {
    StringView Example;
    StringView Page;
    std::vector<std::string> Shown;
  } cases[] = {
      {u"Values",
       u"ProjectFiles.md",
       {"Variable Joined set to: first\n    second\n", "Variable Sizes set to: 13 79\n"}},
      {u"Excludes", u"ProjectObjects.md", {"Found 1 files\n      tree/main.c,"}},
      {u"Pool",
       u"ProjectObjects.md",
       {"Pushed: 4 items", "Compile a.c", "Compile b.c", "Compile c.c", "Compile d.c", "Items in Queue: 0"}},
      {u"Pool", u"Guide.md", {"[Thread Limit: 2]\n", "[Run Target [ Worker ]] Target Worker"}},
      {u"Output",
       u"Guide.md",
       {"Variable Everything set to: [Parameters: -c \"echo 1.4\"\n    1.4\n    ]\n", "        error: note\n",
        "Variable Version set to: 1.4\n", "Build succeeded"}},
      {u"Paths", u"Expressions.md", {"Variable Shown set to: base parse.tab.c, stem parse.tab\n"}},
      {u"While", u"Guide.md", {"Pass 3\n", "Action Skipped because Condition evaluated to False"}},
      {u"DiscFiles",
       u"Discs.md",
       {"Added FileSpec : ",
        "'/all/b.html'\n        '/all/index.html'\n        '/docs'\n        '/docs/notes.txt'\n"
        "        '/empty'\n        '/index.html'\n        '/pages'\n        '/pages/b.html'\n        '/pages/old'\n"}},
      {u"References", u"DotNet.md", {"Project Compiled OK.", "        True\n"}},
  };
  for (const auto& row : cases) {
    ExpectPagePointsTo(row.Page, row.Example);
    // Each row copies and builds its example anew, so Pool, which two pages describe, runs once
    // for each of them.
    const std::string output = Build(row.Example);
    for (const std::string& shown : row.Shown) EXPECT_THAT(output, HasSubstr(shown)) << ToUtf8(row.Example);
  }
}

TEST(DocumentedExamples, WorkThatIsDoneIsSkippedBothWays) {
  ExpectPagePointsTo(u"Guide.md", u"SkipDone");
  // The lines that the two commands print, not those of their parameters.
  const auto made = [](const std::string& file) { return testing::ContainsRegex("\n +Making " + file + "\n"); };
  EXPECT_THAT(Build(u"SkipDone"), testing::AllOf(made("shell.txt"), made("checked.txt")));
  // Runs in the same folder on what the first build left there, so the order of the two matters.
  // Neither command may run now, one step being skipped and the other reporting that nothing is
  // newer, and the build still succeeds.
  EXPECT_THAT(Build(u"SkipDone"), testing::AllOf(Not(testing::ContainsRegex("\n +Making")),
                                                 HasSubstr("error: No files are newer than dependency")));
}

TEST(DocumentedExamples, ACatchLogsCleansUpAndStillFailsTheBuild) {
  ExpectPagePointsTo(u"Guide.md", u"LogThenFail");
  // Build cannot be used here because it expects status 0, and this project has to end with 1.
  const TShellResult result = Shell("cp '" + ToUtf8(SourcePath(u"Examples/LogThenFail.czp8")) + "' . && '" +
                                    ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp LogThenFail.czp8");
  EXPECT_EQ(result.Status, 1);
  EXPECT_THAT(result.Output,
              testing::AllOf(
                  HasSubstr("      Run the tests failed, and the build fails after the cleanup: FAIL: test_parse\n"),
                  HasSubstr("  Clean up\n      Directory deleted: "),
                  HasSubstr("Failed action: Raise Exception [The tests failed]\n  The tests failed\n"
                            "  This failed while a Catch handled the failure of Run the tests: FAIL: test_parse\n")));
  // The cleanup has to have run although the build failed.
  EXPECT_FALSE(TestPathExists(u"work"));
}

TEST(DocumentedExamples, ATextExportHasAMarkAndCarriageReturns) {
  ExpectPagePointsTo(u"LogExport.md", u"Export");
  Build(u"Export", "--export=log.txt");
  const std::string text = ReadTestFile(u"log.txt");
  // The literal is split after the third byte of the UTF-8 mark because C is a hexadecimal digit:
  // written in one piece, the escape would go on into the name.
  EXPECT_TRUE(
      text.starts_with("\xEF\xBB\xBF"
                       "Corzelle Project : " +
                       ToUtf8(TestPath(u"Export.czp8")) + "\r\nStart Time : "));
  EXPECT_THAT(text, testing::AllOf(HasSubstr("]  Target : Default\r\n"),
                                   HasSubstr("Action : Set Variable Greeting to [ Hello ] [Completed]\r\n"),
                                   HasSubstr("Variable Greeting set to: Hello\r\n"), HasSubstr("\r\nElapsed Time : ")));
  // Finds a line feed that follows anything but a carriage return, so one line with a bare line
  // feed is enough to fail the export.
  EXPECT_THAT(text, Not(testing::ContainsRegex("[^\r]\n")));
  // Only the extension of the file differs from the run above, and it decides that the export is
  // HTML.
  Build(u"Export", "--export=log.html");
  EXPECT_TRUE(ReadTestFile(u"log.html").starts_with("<!DOCTYPE html>"));
}

TEST(DocumentedExamples, AnExportHasTheThemeThatItsTableSays) {
  // What each cell stands for: a stored number, or nothing stored.
  const std::map<std::string, std::vector<std::string>> values = {
      {"0", {"0"}},
      {"1", {"1"}},
      {"missing, or 2 (`Unset`)", {"", "2"}},
      {"any", {"", "0", "1", "7"}},
      {"1, or missing", {"1", ""}},
      {"any other number", {"0", "7"}},
  };
  // An empty value stands for "nothing stored", but a file is written all the same, so that it
  // replaces the setting that the round before left behind.
  const auto ini = [](const std::string& section, const std::string& key, const std::string& value) {
    return value.empty() ? "\n" : "[" + section + "]\r\n" + key + "=" + value + "\r\n";
  };
  WriteOneActionProject(u"Export.czp8", "action.log.export\noutputfile = %!CZPROJECTDIR%/action.html");
  size_t checked = 0;
  for (const auto& row : Rows(u"LogExport.md", "the theme that this table gives", "So an export")) {
    // The cell's words are the key, and at() throws for words that the map lacks, so a cell that
    // is reworded in the page fails the test and is not passed over.
    for (const std::string& machine : values.at(row.at(0))) {
      for (const std::string& user : values.at(row.at(1))) {
        // The machine's settings go below XDG_CONFIG_DIRS and the user's below XDG_CONFIG_HOME.
        // Both variables have to be set, and the first has to name a single folder, since the path
        // is simply added to it.
        WriteTestFile(FromUtf8(std::getenv("XDG_CONFIG_DIRS")) + u"/Norvik/Corzelle8/Corzelle8.ini",
                      ini("Corzelle\\Logging", "DefExportHtmlTheme", machine));
        WriteTestFile(FromUtf8(std::getenv("XDG_CONFIG_HOME")) + u"/Corzelle8/Corzelle8.ini",
                      ini("IDEDesignTime", "Theme", user));
        // One run makes both exports: the project's action writes action.html and the option
        // writes console.html, and the two must agree on the theme.
        const TShellResult result =
            Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp --export=console.html Export.czp8");
        EXPECT_EQ(result.Status, 0) << result.Output;
        const std::string page = "<html lang=\"en\" class=\"" + Unquoted(row.at(2)) + "\">";
        for (const StringView file : {u"action.html", u"console.html"})
          EXPECT_THAT(ReadTestFile(file), HasSubstr(page)) << ToUtf8(file) << ", " << machine << ", " << user;
        ++checked;
      }
    }
  }
  // Guards against a table that is no longer found or has lost rows, where the loops would check
  // too little and still pass. Every pair of values counts: a row with `missing, or 2` beside
  // `any` would give 2 * 4 = 8.
  EXPECT_EQ(checked, 16u);
}

/// The text of a page with its lines joined, so that a sentence reads as one line wherever its lines break.
std::string Joined(StringView page) {
  // Each line break goes together with the indent after it, so "a\n  b" becomes "a b". An empty
  // line leaves two blanks, so sentences of different paragraphs do not run together as one.
  return std::regex_replace(ReadTestFile(SourcePath(page)), std::regex("\n *"), " ");
}

/// Whether `shown`, a block of the Guide, which leaves out `begin` and `end`, stands in `project` at some depth.
bool Holds(const std::string& project, const std::string& shown) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> kept;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);) {
      const size_t start = line.find_first_not_of(' ');
      // A blank line is kept, and its test has to come first, because substr would throw for a
      // start that was not found.
      if (start == std::string::npos || (line.substr(start) != "begin" && line.substr(start) != "end"))
        kept.push_back(line);
    }
    return kept;
  };
  const std::vector<std::string> held = lines(project), block = lines(shown);
  // The sum on the left keeps the test right for a project shorter than the block, where a
  // difference of the unsigned sizes would wrap round. An empty block never counts as held.
  for (size_t at = 0; !block.empty() && at + block.size() <= held.size(); ++at) {
    if (!held[at].ends_with(block[0])) continue;
    // What stands before the block's first line is the depth, and it may only be blanks. Each
    // later line must have the same depth: "a" and "  b" are found as "    a" and "      b", but
    // not with b at another indent.
    const std::string depth = held[at].substr(0, held[at].size() - block[0].size());
    if (depth.find_first_not_of(' ') != std::string::npos) continue;
    size_t same = 0;
    while (same < block.size() && held[at + same] == depth + block[same]) ++same;
    if (same == block.size()) return true;
  }
  return false;
}

/// Runs Publish.czp8 against a server of files on loopback, which ends with the shell, below `path` of that server.
TShellResult Publish(const std::string& path) {
  // Opening a pipe waits for its other end, so the server starts in the background and the shell
  // then opens hold and reads the port. Reading waits until the server has written it. Descriptor
  // 3 keeps the server's input open until the shell ends, which ends the server too. The pipes are
  // removed first because mkfifo fails on a name that exists, and the test calls this more than
  // once.
  return Shell("rm -f hold port; mkfifo hold port && { python3 '" + ToUtf8(SourcePath(u"Tests/Documents/Store.py")) +
               "' < hold > port & } && exec 3> hold && read port < port && '" + ToUtf8(BinaryPath(u"czcmd")) +
               "' --log=temp Data/Publish.czp8 \"--var=Server=http://127.0.0.1:$port/" + path + "\"");
}

TEST(DocumentedExamples, ProjectsReadDataFilesAndSendAFileToAServerAndBack) {
  ExpectPagePointsTo(u"Guide.md", u"Data/Read");
  ExpectPagePointsTo(u"Guide.md", u"Data/Publish");
  Shell("cp -r '" + ToUtf8(SourcePath(u"Examples/Data")) + "' .");
  // The two projects are searched as one text, since a block of the Guide may come from either.
  const std::string projects = ReadTestFile(u"Data/Read.czp8") + ReadTestFile(u"Data/Publish.czp8");
  const std::vector<std::string> blocks = CodeBlocks(u"Guide.md", "## JSON, YAML and servers", "## Under a CI server");
  // Without the count, a renamed heading that left no blocks would let the loop below pass with
  // nothing checked.
  EXPECT_EQ(blocks.size(), 3u);
  for (const std::string& block : blocks) EXPECT_TRUE(Holds(projects, block)) << block;

  // What the Guide says that they log, with its lines joined.
  const std::string guide = Joined(u"Docs/Guide.md");
  const TShellResult read = Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp Data/Read.czp8");
  EXPECT_EQ(read.Status, 0) << read.Output;
  const std::string shown =
      "Variable Shown set to: hello 2.10 needs zlib sqlite3; cc -O2 -Wall main.c greeting.c; date +%Y%m%d";
  EXPECT_THAT(guide, HasSubstr('"' + shown + '"'));
  EXPECT_THAT(read.Output, HasSubstr(shown + "\n"));
  // Puts signs that an expression would act on into the data. They must come out as they are,
  // since what a file holds is text and not a reference.
  Shell("sed -i 's/\"hello\"/\"100% hello $(x)\"/' Data/version.json");
  EXPECT_THAT(Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp Data/Read.czp8").Output,
              HasSubstr("Variable Shown set to: 100% hello $(x) 2.10 needs"));
  // The original goes back in place because the runs below send this file.
  Shell("cp '" + ToUtf8(SourcePath(u"Examples/Data/version.json")) + "' Data");

  // The & stands inside double quotes in the command, so the shell leaves it in the address, and
  // the query has to come through the project whole.
  const TShellResult queried = Publish("files?to=a&from=b");
  EXPECT_EQ(queried.Status, 0) << queried.Output;
  const TShellResult published = Publish("files");
  EXPECT_EQ(published.Status, 0) << published.Output;
  EXPECT_THAT(guide, HasSubstr("\"Fetched the same bytes\""));
  EXPECT_THAT(published.Output, HasSubstr("\n        Fetched the same bytes\n"));
  EXPECT_EQ(ReadTestFile(u"Data/fetched.json"), ReadTestFile(u"Data/version.json"));
  // The server answers this path with 403, and curl's own message has to reach the user as the
  // reason for the failed action.
  const TShellResult refused = Publish("closed");
  EXPECT_EQ(refused.Status, 1) << refused.Output;
  const std::string error = "curl: (22) The requested URL returned error: 403";
  EXPECT_THAT(guide, HasSubstr('"' + error + '"'));
  EXPECT_THAT(refused.Output, HasSubstr("Failed action: Upload version.json\n  " + error + "\n"));
}

TEST(DocumentedExamples, ContributingQuotesTheGuidesListsOfDestinations) {
  for (const std::string list :
       {"A destination that receives files", "A file or folder that a program started by an action writes"}) {
    // The text must stand in quotation marks here, while the Guide only has to contain it. Both
    // pages are joined first, so they may break their lines differently.
    EXPECT_THAT(Joined(u"CONTRIBUTING.md"), HasSubstr('"' + list + '"'));
    EXPECT_THAT(Joined(u"Docs/Guide.md"), HasSubstr(list));
  }
}

TEST(DocumentedExamples, TheActionOfContributingIsThePlugInsThatCompilesWithAUsersWarnings) {
  const std::string contributing = ReadTestFile(SourcePath(u"CONTRIBUTING.md"));
  // The 7 is the length of the opening fence with its line break, so the cut starts at the first
  // character of the code.
  const size_t start = contributing.find("```cpp\n", contributing.find("## How to add an action")) + 7;
  const std::string action = contributing.substr(start, contributing.find("```", start) - start);
  // An empty text would be found in any file, so this first shows that the cut holds the real
  // code.
  EXPECT_THAT(action, HasSubstr("using enum TGreeting;"));
  EXPECT_THAT(ReadTestFile(SourcePath(u"Tests/Hosts/Embedding/GreetPlugIn.cpp")), HasSubstr(action));
}

TEST(DocumentedExamples, TheHistoryQueriesReadTheArchiveThatBuildsWrote) {
  ExpectPagePointsTo(u"History.md", u"History");
  // Into the archive beside the project, as a user's builds: two that fail, each followed by one that succeeds.
  const std::string build = "cp '" + ToUtf8(SourcePath(u"Examples/History.czp8")) + "' . && '" +
                            ToUtf8(BinaryPath(u"czcmd")) + "' History.czp8 ";
  // The day is taken before and after the builds, and the pattern below accepts either, so that a
  // run over midnight does not fail.
  const std::string before = Shell("date +%F").Output.substr(0, 10);
  for (const char* error : {"'--var=Error=first'", "", "'--var=Error=x.c:3: error: expected ;'", ""}) {
    EXPECT_EQ(Shell(build + error).Status, *error ? 1 : 0) << error;
  }

  const std::string page = ReadTestFile(SourcePath(u"Docs/History.md"));
  std::vector<std::string> outputs;
  // Each ```sql block of the page is run as it stands. The search goes on from the body of the
  // block just read, so it moves forward and ends when no further fence is found.
  for (size_t start = page.find("```sql\n"); start != std::string::npos; start = page.find("```sql\n", start)) {
    start += 7;
    WriteTestFile(u"query.sql", page.substr(start, page.find("```", start) - start));
    const TShellResult result = Shell("sqlite3 -header -column History.czl8 < query.sql");
    EXPECT_EQ(result.Status, 0) << result.Output;
    outputs.push_back(result.Output);
  }
  // Stops the test here if the number differs, because the lines below index both results.
  ASSERT_EQ(outputs.size(), 2u);
  // Newest first, each on its local date and with the seconds that it took.
  const std::string day = "\n(" + before + "|" + Shell("date +%F").Output.substr(0, 10) + ") [0-9:]{8}  ";
  // The builds ran as failed, succeeded, failed, succeeded, so the newest first gives succeeded at
  // the top and failed at the end.
  EXPECT_THAT(outputs[0], testing::ContainsRegex("^Started +Outcome +Seconds *\n[- ]+" + day + "succeeded +[0-9.]+ *" +
                                                 day + "failed +[0-9.]+ *" + day + "succeeded +[0-9.]+ *" + day +
                                                 "failed +[0-9.]+ *\n$"));
  // Only the later failure may show, with its compiler line and exit code; the earlier one, whose
  // text was "first", must not.
  EXPECT_THAT(outputs[1], testing::ContainsRegex("^Logger +Message *\n[- ]+\nCompile +x.c:3: error: expected ; *\n"
                                                 "Compile +Program returned code  : 1 *\n$"));
}

TEST(DocumentedExamples, WindresCompilesTheProjectsOwnScript) {
  ExpectPagePointsTo(u"Delphi.md", u"Windres");
  // Delphi 11, with a compiler that only has to succeed.
  Os::TRegistry(Os::TRootKey::LocalMachine)
      .Write(u"Software\\Embarcadero\\BDS\\22.0", u"RootDir", Os::TRegistryValue(TestPath(u"D11") + u"\\"));
  WriteStandIn(u"D11/bin/dcc32.exe");
  WriteTestFile(u"Hello.dpr", "program Hello; begin end.");
  EXPECT_THAT(Build(u"Windres"), HasSubstr("Resource Compiled OK."));
  // Turns the compiled resource back into a script, which shows that the version numbers reached
  // the binary and not only that the build reported success.
  EXPECT_THAT(Shell("x86_64-w64-mingw32-windres -i Hello.res -O rc").Output, HasSubstr("FILEVERSION 1, 2, 3, 4"));
}

}  // namespace
}  // namespace Norvik
