/*
 * Runs switch tables against settings and compares the command line that results. AddSwitches
 * walks the rows in order and passes their values through the expander it is given. It returns
 * false at the first value that is refused or does not expand, and what was added before that
 * stays. The tables cover flags, values, lists, steps that run code, and outputs whose path must
 * come from the expander's second function.
 */
#include "Core/Process/SwitchTable.h"
#include "Platform/Rtl/Convert.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct TSettings {
  bool Verbose{true};
  String User;
  String Password;
  String Log;
};

/// Expands nothing, and fails on "%Missing%".
std::optional<String> Expand(StringView, StringView text, TRequired) {
  if (text == u"%Missing%") return std::nullopt;
  return String(text);
}

// A caption says whether its value names what the program writes: a bare text, or a caption without the mark, makes
// none, so a row that leaves it unsaid does not compile.
static_assert(!std::is_convertible_v<const char16_t (&)[4], TCaption>);
static_assert(!std::is_constructible_v<TCaption, StringView>);
static_assert(std::is_constructible_v<TCaption, StringView, TWrites>);

const TSwitch<TSettings> Switches[] = {
    // A flag's caption only names it: there is no value to expand.
    {.Name = u"--verbose",
     .IsOn = &TSettings::Verbose,
     .Caption = {u"Verbose", TWrites::No},
     .Quoted = TQuoted::qtNone},
    {.Name = u"--user",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.User; },
     .Caption = {u"User", TWrites::No},
     .Accept =
         [](const TSettings&, String& value) {
           // Filling the value in here keeps the row alive: the first case below sets no user and
           // still gets "--user guest".
           if (value.empty()) value = u"guest";
           return true;
         }},
    {.Name = u"--password",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.Password; },
     .Caption = {u"Password", TWrites::No},
     .Secret = TSecret::Yes},
    {.Name = u"--log",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.Log; },
     .Caption = {u"Log", TWrites::No},
     .Accept = [](const TSettings&, String& value) { return value != u"refused"; }},
    {.Name = u"--last", .IsOn = [](const TSettings&) { return true; }, .Quoted = TQuoted::qtNone},
};

TEST(SwitchTable, RowsNameFlagsFillAndRefuseValuesAndKeepSecretsOutOfTheLog) {
  struct TCase {
    TSettings Settings;
    bool Added;
    StringView Line;
    StringView Logged;
  };
  const TCase Cases[] = {
      {{.Password = u"p w"},
       true,
       uR"(--verbose --user guest --password "p w" --last)",
       u"--verbose --user guest --password **** --last"},
      {{.Verbose = false, .User = u"me"}, true, u"--user me --last", u"--user me --last"},
      // A refused value stops the walk where it stands.
      {{.User = u"me", .Log = u"refused"}, false, u"--verbose --user me", u"--verbose --user me"},
      {{.User = u"%Missing%"}, false, u"--verbose", u"--verbose"},
  };
  // An empty Log passes Accept and still adds nothing, so no expected line holds "--log". In the
  // first case the two texts differ in the password alone, which is quoted on the line and masked
  // in the log text.
  for (const TCase& test : Cases) {
    TCommandLine commandLine;
    EXPECT_EQ(AddSwitches(commandLine, test.Settings, Switches, &Expand), test.Added) << ToUtf8(test.Line);
    EXPECT_EQ(commandLine.GetAsString(), test.Line);
    EXPECT_EQ(commandLine.GetAsLogString(), test.Logged);
  }
}

struct TListSettings {
  String References;
  bool Verbose{false};
  int Steps{0};
};

// Takes the settings by mutable reference, so the caller sees the change after the walk. The
// increment comes first, so the first call adds "/step 1".
bool CountStep(TListSettings& settings, ICommandLineBuilder& commandLine) {
  commandLine.AddArgument(u"/step", IntToStr(++settings.Steps), TQuoted::qtNone);
  return true;
}

const TSwitch<TListSettings> ListSwitches[] = {
    {u"/v", &TListSettings::Verbose},
    {.Name = u"/r",
     .IsOn = always,
     .Value = &TListSettings::References,
     .Caption = {u"References", TWrites::No},
     .Separators = u";,"},
    SwitchStep(CountStep),
};

// Answers each text unchanged. It is built from a single function and so has no judge for outputs,
// which the last test relies on.
const TSwitchExpander AsWritten = [](StringView, StringView text, TRequired) { return std::optional(String(text)); };

TEST(SwitchTable, AListIsASwitchForEachItemAndAStepAddsInItsPlace) {
  // The text is split at both separators, its pieces are trimmed and the empty ones dropped: the
  // double comma and the last semicolon give nothing, and three items remain. Each item is quoted
  // by itself, so only "my b.dll" gets quotes.
  TListSettings settings{.References = u" a.dll; my b.dll ,,c.dll;"};
  const auto commandLine = New<TCommandLine>();
  ASSERT_TRUE(AddSwitches(*commandLine, settings, ListSwitches, AsWritten));
  EXPECT_EQ(commandLine->GetAsString(), u"/r a.dll /r \"my b.dll\" /r c.dll /step 1");
  EXPECT_EQ(settings.Steps, 1);
}

TEST(SwitchTable, AValueThatDoesNotExpandEndsTheTableBeforeItsSteps) {
  // Verbose puts "/v" on the line before the failing "/r" row, which shows that the walk had
  // begun. Steps stays 0 because the step's row comes after the failure.
  TListSettings settings{.References = u"a.dll", .Verbose = true};
  const auto commandLine = New<TCommandLine>();
  const TSwitchExpander fails = [](StringView, StringView, TRequired) { return std::optional<String>(); };
  EXPECT_FALSE(AddSwitches(*commandLine, settings, ListSwitches, fails));
  EXPECT_EQ(commandLine->GetAsString(), u"/v");
  EXPECT_EQ(settings.Steps, 0);
}

TEST(SwitchTable, AStepNeedsSettingsThatCanChange) {
  // The const is the point of the test: CountStep wants settings it can write to, so the walk
  // throws instead of working on a copy.
  const TListSettings settings;
  const auto commandLine = New<TCommandLine>();
  EXPECT_THROW(AddSwitches(*commandLine, settings, ListSwitches, AsWritten), EInvalidOperation);
}

/// The settings of a tool that reads an option file.
struct TOptionFile {
  bool Fast{false};
  String Alias;
  std::vector<String> Paths;
};

const TSwitch<TOptionFile> OptionFileSwitches[] = {
    {u"-fast", &TOptionFile::Fast},
    {u"-A", always, [](const TOptionFile& settings) { return settings.Alias; }, {}, TRequired::No, TQuoted::qtNone},
    {.Name = u"-I", .IsOn = always, .Each = [](const TOptionFile& settings) { return settings.Paths; }},
};

TEST(SwitchTable, AnOptionFileHoldsEachValueRightAfterItsNameAndAGivenListOnceForEachItem) {
  TStringList lines;
  EXPECT_TRUE(AddSwitchLines(lines, TOptionFile{.Fast = true, .Alias = u"a=b c", .Paths = {u"x", u"my dir"}},
                             OptionFileSwitches));
  EXPECT_THAT(lines.Lines(), ElementsAre(u"-fast", u"-Aa=b c", u"-Ix", u"-I\"my dir\""));

  // An empty list gives no line, and a switch with an empty value stands alone.
  TStringList bare;
  AddSwitchLines(bare, TOptionFile{}, OptionFileSwitches);
  EXPECT_THAT(bare.Lines(), ElementsAre(u"-A"));
}

TEST(SwitchTable, OnACommandLineAGivenListRepeatsItsSwitch) {
  const auto commandLine = New<TCommandLine>();
  AddSwitches(*commandLine, TOptionFile{.Paths = {u"x", u"y"}}, OptionFileSwitches);
  // Fast is false and drops out, the empty Alias leaves a bare "-A", and each item stands after a
  // blank instead of being joined to its name.
  EXPECT_EQ(commandLine->GetAsString(), u"-A -I x -I y");
}

struct TOutputSettings {
  String Out;
};

// TWrites::Yes marks the value as something the program writes, so the row needs an expander with
// a judge and will not take the plain text.
const TSwitch<TOutputSettings> OutputSwitches[] = {
    {.Name = u"/out:",
     .IsOn = always,
     .Value = [](const TOutputSettings& settings) { return settings.Out; },
     .Caption = {u"Output File", TWrites::Yes},
     .Quoted = TQuoted::qtAutoDouble},
};

TEST(SwitchTable, AnOutputReachesTheCommandLineOnlyAsTheExpanderJudgedIt) {
  // The judge refuses what starts with "%Out%" and answers every other text in its own form.
  const TSwitchExpander judging{
      AsWritten.Text, [](StringView, StringView text, TRequired) {
        // An empty optional is a refusal, which AddSwitches reports as false. It is not the same
        // as an empty text, which is answered with a path below.
        if (text.starts_with(u"%Out%")) return std::optional<Os::TGuardedPath>();
        return std::optional(Os::TGuardedPath::Own(Os::FixtureFile(text.empty() ? u"" : u"judged")));
      }};
  const auto judged = New<TCommandLine>();
  EXPECT_TRUE(AddSwitches(*judged, TOutputSettings{u"a b.dll"}, OutputSwitches, judging));
  // The setting was "a b.dll", so finding "judged" shows that the judge's path is added and the
  // text as written is not.
  EXPECT_EQ(judged->GetAsString(), u"/out: judged");

  const auto refused = New<TCommandLine>();
  EXPECT_FALSE(AddSwitches(*refused, TOutputSettings{u"%Out%/etc/hosts"}, OutputSwitches, judging));
  EXPECT_EQ(refused->GetAsString(), u"");

  // An optional output that expands to nothing leaves the switch out; without a judge the row cannot be added.
  const auto none = New<TCommandLine>();
  EXPECT_TRUE(AddSwitches(*none, TOutputSettings{}, OutputSwitches, judging));
  // The row succeeds and adds neither a name nor a value, so a later switch could not be mistaken
  // for its path.
  EXPECT_EQ(none->GetCount(), 0);
  // AsWritten has no judge, and the next call has no expander at all. Both throw rather than
  // return false, which keeps a wrong setup apart from a refused path.
  EXPECT_THROW(AddSwitches(*none, TOutputSettings{u"x"}, OutputSwitches, AsWritten), EInvalidOperation);
  EXPECT_THROW(AddSwitches(*none, TOutputSettings{u"x"}, OutputSwitches), EInvalidOperation);
}

}  // namespace
}  // namespace Norvik::Core
