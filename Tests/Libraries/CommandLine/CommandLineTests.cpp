/*
 * Drives the option registry from argument lists and checks three results: the calls made to the
 * option handlers, the errors reported, and the usage text. The registry is static state, so a
 * fixture fills it before each test and clears it afterwards. Handlers append what they receive to
 * one string, which shows both the converted values and the order of the calls. Tests may change
 * the settings or register more commands, because the next fixture starts over.
 */
#include "Libraries/CommandLine/Options.h"
#include "Platform/Rtl/Format.h"
#include "Support/Test.h"

namespace Norvik::CommandLine {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;

class CommandLineOptions : public testing::Test {
 protected:
  // Build is initialised before this body runs, so its options can be registered here. Assigning a
  // whole settings object also puts back a separator or width that an earlier test changed.
  CommandLineOptions() {
    TOptionsRegistry::Settings() = {.ConsoleWidth = 80};
    const auto global = TOptionsRegistry::GetDefaultCommand();
    global->RegisterOption<bool>(u"verbose", u"v", u"Say more",
                                 [this](bool on) { Seen += u"v=" + BoolToStr(on) + u";"; });
    global->RegisterOption<int>(u"jobs", {}, {}, [this](int count) { Seen += u"jobs=" + IntToStr(count) + u";"; });
    global->RegisterOption<String>(u"file", {}, {}, {})->IsOptionFile = true;
    Build->RegisterOption<String>(u"out", {}, u"Where to", [this](String text) { Seen += u"out=" + text + u";"; })
        ->Required = true;
    Build->RegisterUnNamedOption<String>(u"project", u"What", [this](String text) { Seen += text + u";"; });
  }
  // The handlers capture this fixture, so they must leave the static registry before the fixture
  // is gone.
  ~CommandLineOptions() override { TOptionsRegistry::Clear(); }

  static TCommandLineParseResult Parse(const std::vector<String>& arguments) {
    return TOptionsRegistry::Parse(arguments);
  }
  static std::vector<String> UsageOf(StringView command) {
    std::vector<String> lines;
    TOptionsRegistry::PrintUsage(command, [&](StringView line) { lines.emplace_back(line); });
    return lines;
  }

  const Ref<ICommandDefinition> Build = TOptionsRegistry::RegisterCommand(
      u"Build", {.Alias = u"b", .Description = u"Builds it", .Usage = u"build <project>"});
  String Seen;
};

TEST_F(CommandLineOptions, ValuesReachTheirOptions) {
  // The command name need not come first: /JOBS:2 reaches the global option before build is seen.
  // Names match in either case, the empty argument is skipped, and the quotes around a b are
  // removed. /p/x.czp8 starts with a slash but names no option, so it becomes the project.
  const auto result = Parse({u"/JOBS:2", u"", u"build", u"-out:'a b'", u"/p/x.czp8", u"--out:C:\\x", u"@v:off"});
  EXPECT_EQ(result.GetErrorText(), u"");
  EXPECT_EQ(result.GetCommandName(), u"Build");
  EXPECT_EQ(Seen, u"jobs=2;out=a b;/p/x.czp8;out=C:\\x;v=False;");
}

TEST_F(CommandLineOptions, EveryProblemIsReportedInOrder) {
  // Parsing goes on after an error. x fills the only unnamed option, which leaves y without a
  // place, and the missing out can be reported only once the arguments are used up.
  EXPECT_THAT(SplitLines(Parse({u"b", u"--nope:1", u"-jobs", u"-v:maybe", u"build", u"x", u"y"}).GetErrorText()),
              ElementsAre(u"Unknown option : b", u"Unknown command line option : --nope:1",
                          u"Option [jobs] expected a following :<value> but none was found",
                          u"Error setting option : v to maybe : Invalid value, not boolean", u"Unknown option : y",
                          u"Required option [out] was not specified"));
}

TEST_F(CommandLineOptions, ABlankSeparatorTakesTheNextArgumentUnlessItIsAnOption) {
  TOptionsRegistry::Settings().NameValueSeparator = u" ";
  // /tmp/o is taken as a value although it starts with a slash, while /jobs is a known option and
  // so leaves -v without one. The two blanks in the message surround the place where the separator
  // itself, a blank, is printed.
  EXPECT_EQ(Parse({u"build", u"-out", u"/tmp/o", u"-v", u"/jobs", u"3"}).GetErrorText(),
            u"Option [v] expected a following  <value> but none was found\r\n");
  EXPECT_EQ(Seen, u"out=/tmp/o;jobs=3;");
}

TEST_F(CommandLineOptions, ParameterFilesNestButDoNotRecurse) {
  const String inner = WriteTestFile(u"inner", "-jobs:4\r\n");
  // The outer file names itself as ./outer, so recursion has to be noticed under another spelling
  // of the path.
  const String outer =
      WriteTestFile(u"outer", ToUtf8(u"-file:" + inner + u"\n-file:" + TestPath(u"./outer") + u"\n-v:y"));
  const auto result = Parse({u"-file:" + outer, u"-file:" + inner, u"-file:gone"});
  // The inner file counts twice, once through outer and once directly: only a file that is still
  // being read is refused, not one that was read before.
  EXPECT_EQ(Seen, u"jobs=4;v=True;jobs=4;");
  ASSERT_EQ(result.Errors.size(), 2u);
  EXPECT_EQ(result.Errors[0].Problem, TParseProblem::ParameterFileError);
  EXPECT_THAT(result.Errors[0].Message, HasText(u"outer] : recursive parameter file"));
  EXPECT_EQ(result.Errors[1].Problem, TParseProblem::ParameterFileMissing);
}

TEST_F(CommandLineOptions, ParameterFilesThatNameTheNextTwiceEndAtTheBound) {
  // Each file names the next one twice, so f20 would be read 2^20 times, over a million, without
  // any recursion. The bound must stop this with one error, not one for each refused file.
  constexpr int Files = 21;
  WriteTestFile(Format(u"f%d", Files - 1), "-jobs:1\n");
  for (int i = Files - 2; i >= 0; --i) {
    const String next = TestPath(Format(u"f%d", i + 1));
    WriteTestFile(Format(u"f%d", i), ToUtf8(u"-file:" + next + u"\n-file:" + next + u"\n"));
  }
  const auto result = Parse({u"-file:" + TestPath(u"f0")});
  ASSERT_EQ(result.Errors.size(), 1u);
  EXPECT_EQ(result.Errors[0].Problem, TParseProblem::ParameterFileError);
  EXPECT_THAT(result.Errors[0].Message,
              AllOf(HasText(u"Parameter File [" + TestPath(u"f")),
                    HasText(u"] is not read: a command line reads at most 1000 parameter files")));
}

TEST_F(CommandLineOptions, UsageIsSortedPaddedAndWrapped) {
  // Help text starts at column 35, and a wrapped line repeats the padding with an empty head.
  const auto entry = [](String head, StringView help) { return head.append(35 - head.size(), u' ') + help; };
  // The width is smaller than the 35 columns of the head, yet the help still gets room to wrap, at
  // blanks and after a hyphen.
  TOptionsRegistry::Settings().ConsoleWidth = 10;
  Build->TryGetOption(u"out")->HelpText = u"The folder, in which all results-and-logs go";
  Build->Examples = {u"build x"};
  EXPECT_THAT(UsageOf(u"BUILD"),
              ElementsAre(u"Usage: libraries build <project>", u"", u"Builds it", u"", u"Options:",
                          entry(u" -out:<out>", u"The folder, in"), entry(u"", u"which all results-"),
                          entry(u"", u"and-logs go"), u"", entry(u" <project>", u"What"), u" -file:<file>  ",
                          u" -jobs:<jobs>  ", entry(u" -verbose|-v:<verbose>", u"Say more"), u"", u"Examples :", u"",
                          u"  libraries build x"));

  TOptionsRegistry::RegisterCommand(u"apply", {.Description = u"Applies"});
  TOptionsRegistry::RegisterCommand(u"Aside", {.Visible = false});
  // Names differing only in case are the same command. The sorting ignores case too, since apply
  // stands before Build.
  EXPECT_THROW(TOptionsRegistry::RegisterCommand(u"APPLY", {}), EListError);
  std::vector<String> overview = UsageOf({});
  // Only the command list is compared. The hidden command Aside would have stood between apply and
  // Build.
  overview.resize(7);
  EXPECT_THAT(overview, ElementsAre(u"", u"Usage : libraries [command] [options]", u"", u"Commands :",
                                    entry(u" apply", u"Applies"), u"", entry(u" Build", u"Builds it")));
  EXPECT_THAT(UsageOf(u"x"), ElementsAre(u"Unknown command : x"));
}

}  // namespace
}  // namespace Norvik::CommandLine
