#include "Core/Process/SwitchTable.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

struct TSettings {
  bool Verbose = true;
  String User;
  String Password;
  String Log;
};

/// Expands nothing, and fails on "%Missing%".
std::optional<String> Expand(StringView, StringView text, TRequired) {
  if (text == u"%Missing%") return std::nullopt;
  return String(text);
}

const TSwitch<TSettings> Switches[] = {
    // A flag's caption only names it: there is no value to expand.
    {.Name = u"--verbose", .IsOn = &TSettings::Verbose, .Caption = u"Verbose", .Quoted = TQuoted::qtNone},
    {.Name = u"--user",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.User; },
     .Caption = u"User",
     .Accept =
         [](const TSettings&, String& value) {
           if (value.empty()) value = u"guest";
           return true;
         }},
    {.Name = u"--password",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.Password; },
     .Caption = u"Password",
     .Secret = TSecret::Yes},
    {.Name = u"--log",
     .IsOn = [](const TSettings&) { return true; },
     .Value = [](const TSettings& settings) { return settings.Log; },
     .Caption = u"Log",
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
  for (const TCase& test : Cases) {
    TCommandLine commandLine;
    EXPECT_EQ(AddSwitches(commandLine, test.Settings, Switches, &Expand), test.Added) << ToUtf8(test.Line);
    EXPECT_EQ(commandLine.GetAsString(), test.Line);
    EXPECT_EQ(commandLine.GetAsLogString(), test.Logged);
  }
}

}  // namespace
}  // namespace Norvik::Core
