/*
 * Renders one table of switches in two ways: AddSwitchLines makes a line for each switch with the
 * value joined to the name, and AddSwitches puts the name and the value on a command line with a
 * blank between them.
 */
#include "Core/Process/SwitchTable.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct TSettings {
  bool Fast = false;
  String Alias;
  std::vector<String> Paths;
};

const TSwitch<TSettings> Switches[] = {
    {u"-fast", &TSettings::Fast},
    {u"-A", Always, [](const TSettings& settings) { return settings.Alias; }, {}, TRequired::No, TQuoted::qtNone},
    {.Name = u"-I", .IsOn = Always, .Each = [](const TSettings& settings) { return settings.Paths; }},
};

TEST(SwitchLines, HoldEachValueRightAfterItsNameAndAListOnceForEachItem) {
  TStringList lines;
  EXPECT_TRUE(AddSwitchLines(lines, TSettings{.Fast = true, .Alias = u"a=b c", .Paths = {u"x", u"my dir"}}, Switches));
  // "a=b c" stays bare because its row asks for qtNone, while a list item with a blank gets
  // quotes.
  EXPECT_THAT(lines.Lines(), ElementsAre(u"-fast", u"-Aa=b c", u"-Ix", u"-I\"my dir\""));

  // An empty list gives no line, and a switch with an empty value stands alone.
  TStringList bare;
  AddSwitchLines(bare, TSettings{}, Switches);
  EXPECT_THAT(bare.Lines(), ElementsAre(u"-A"));
}

TEST(SwitchLines, OnACommandLineAListRepeatsItsSwitch) {
  TCommandLine commandLine;
  AddSwitches(commandLine, TSettings{.Paths = {u"x", u"y"}}, Switches);
  EXPECT_EQ(commandLine.GetAsString(), u"-A -I x -I y");
}

}  // namespace
}  // namespace Norvik::Core
