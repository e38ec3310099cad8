#include "Core/Process/SwitchTable.h"
#include "Platform/Rtl/Convert.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

struct TSettings {
  String References;
  bool Verbose = false;
  int Steps = 0;
};

bool CountStep(TSettings& settings, ICommandLineBuilder& commandLine) {
  commandLine.AddArgument(u"/step", IntToStr(++settings.Steps), TQuoted::qtNone);
  return true;
}

const TSwitch<TSettings> Switches[] = {
    {u"/v", &TSettings::Verbose},
    {.Name = u"/r", .IsOn = always, .Value = &TSettings::References, .Caption = u"References", .Separators = u";,"},
    SwitchStep(CountStep),
};

const TSwitchExpander AsWritten = [](StringView, StringView text, TRequired) { return std::optional(String(text)); };

TEST(SwitchTable, AListIsASwitchForEachItemAndAStepAddsInItsPlace) {
  TSettings settings{.References = u" a.dll; my b.dll ,,c.dll;"};
  const auto commandLine = New<TCommandLine>();
  ASSERT_TRUE(AddSwitches(*commandLine, settings, Switches, AsWritten));
  EXPECT_EQ(commandLine->GetAsString(), u"/r a.dll /r \"my b.dll\" /r c.dll /step 1");
  EXPECT_EQ(settings.Steps, 1);
}

TEST(SwitchTable, AValueThatDoesNotExpandEndsTheTableBeforeItsSteps) {
  TSettings settings{.References = u"a.dll", .Verbose = true};
  const auto commandLine = New<TCommandLine>();
  const TSwitchExpander fails = [](StringView, StringView, TRequired) { return std::optional<String>(); };
  EXPECT_FALSE(AddSwitches(*commandLine, settings, Switches, fails));
  EXPECT_EQ(commandLine->GetAsString(), u"/v");
  EXPECT_EQ(settings.Steps, 0);
}

TEST(SwitchTable, AStepNeedsSettingsThatCanChange) {
  const TSettings settings;
  const auto commandLine = New<TCommandLine>();
  EXPECT_THROW(AddSwitches(*commandLine, settings, Switches, AsWritten), EInvalidOperation);
}

}  // namespace
}  // namespace Norvik::Core
