// Runs the examples, and the project of the guide, as a reader would.

#include <regex>

#include "Support/Test.h"

namespace Norvik {
namespace {

using namespace Testing;
using testing::HasSubstr;

/// Runs a program on a copy of the examples, and expects it to succeed.
std::string Output(StringView program, StringView arguments) {
  // The trailing /. copies what Examples holds rather than the folder itself, so builds write into
  // the copy. If cp fails, the program is not started and the status checked below is cp's.
  const TShellResult result = Shell(ToUtf8(u"cp -r " + QuotedStr(SourcePath(u"Examples") + u"/.") + u" . && " +
                                           QuotedStr(BinaryPath(program)) + u" " + arguments));
  EXPECT_EQ(result.Status, 0) << result.Output;
  return result.Output;
}

TEST(Examples, TheCProgramIsBuiltAndPackaged) {
  EXPECT_THAT(Output(u"czcmd", u"--log=temp CProgram/Build.czp8"),
              testing::AllOf(HasSubstr("[Execute Program [ gcc ]] Executing"), HasSubstr("Hello from version 1.4")));
  EXPECT_THAT(Shell("tar tzf CProgram/out/hello-1.4.tar.gz").Output,
              testing::AllOf(HasSubstr("hello-1.4/hello"), HasSubstr("source/greeting.h")));
  EXPECT_FALSE(TestPathExists(u"CProgram/out/work"));
}

TEST(Examples, TheScriptsShareAVariable) {
  EXPECT_THAT(Output(u"czcmd", u"--log=temp Scripts.czp8"),
              testing::AllOf(HasSubstr("Sorted: apple fig pear"), HasSubstr("fig has 3 letters"),
                             HasSubstr("The longest is apple"), HasSubstr("Build succeeded")));
}

TEST(Examples, ACustomActionIsFoundThroughThePackageList) {
  // The list must exist before the program starts. To printf the package's path is only text, so
  // it can name a file that Output copies there afterwards.
  Shell(R"(mkdir -p "$XDG_CONFIG_DIRS/Norvik/Corzelle8" && printf '[KnownPackages]\n%s=Versions\n' )"
        R"("$PWD/CustomAction/Versions.czap" > "$XDG_CONFIG_DIRS/Norvik/Corzelle8/Corzelle8.ini")");
  EXPECT_THAT(Output(u"czcmd", u"--log=temp CustomAction/Release.czp8"),
              testing::AllOf(HasSubstr("Version is now 1.5.0"), HasSubstr("Version is now 1.5.1")));
}

TEST(Examples, TheHostPausesBeforeEachAction) {
  // Each expected line has 31 characters with its line break, so 62 covers the first two pauses
  // and later output is not compared.
  EXPECT_EQ(Output(u"StepThrough", u"Scripts.czp8 Words").substr(0, 62),
            "Paused: Words = pear fig apple\nPaused: Words = apple fig pear\n");
}

TEST(Examples, LibrariesNeverComeFromTheCurrentFolder) {
  for (const StringView name : {u"libstdc++.so.6", u"libsqlite3.so.0"}) WriteTestFile(name, "not a library");
  // The check is the exit status that Output expects: a loader that took one of these text files
  // would fail to start the program.
  Output(u"czcmd", u"--log=temp Hello.czp8");
}

TEST(Examples, TheFirstProjectOfTheReadmeIsHelloAndLogsWhatItShows) {
  const std::string readme = ReadTestFile(SourcePath(u"README.md"));
  const size_t start = readme.find("```\n", readme.find("## A first project")) + 4;
  EXPECT_EQ(readme.substr(start, readme.find("```", start) - start), ReadTestFile(SourcePath(u"Examples/Hello.czp8")));
  // The lines that the README shows, up to the time that the build took.
  const std::string command = "    $ ./run Examples/Hello.czp8 --var=Name=Ada\n";
  const size_t shown = readme.find(command) + command.size();
  // When the command is missing, find gives npos, and adding the command's 47 characters wraps
  // round to 46, so the sum is compared with the same wrapped sum.
  ASSERT_NE(shown, std::string::npos + command.size());
  const std::string log = readme.substr(shown, readme.find("after ", shown) - shown);
  // The README indents the log by four spaces; the pattern drops them, and $1 puts back the line
  // break it matched.
  EXPECT_THAT(Output(u"czcmd", u"--log=temp Hello.czp8 --var=Name=Ada"),
              testing::StartsWith(std::regex_replace(log, std::regex("(^|\n)    "), "$1")));
}

TEST(Examples, TheProjectOfTheGuideRuns) {
  const std::string guide = ReadTestFile(SourcePath(u"Docs/Guide.md"));
  const size_t start = guide.find("```\n") + 4;
  WriteTestFile(u"Guide.czp8", guide.substr(start, guide.find("```", start) - start));
  // The Makefile gives CFLAGS no value, so the -O2 expected below has to reach make from outside.
  WriteTestFile(u"Makefile", "all: ; @echo built with $(CFLAGS)\n");
  EXPECT_THAT(Output(u"czcmd", u"Guide.czp8"), HasSubstr("built with -O2"));
}

}  // namespace
}  // namespace Norvik
