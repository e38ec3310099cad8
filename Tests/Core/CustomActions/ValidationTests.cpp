/*
 * Validates a custom action package and compares the messages it yields, which come back in a
 * fixed order and carry the owning action's name as a prefix where there is one. A shared fixture
 * builds the package in memory with one action and no scripts. Each test then plants its own
 * faults in scripts, names, format strings, option pages or property sets and validates the whole.
 * Script checks also leave a flag on the script, so some tests look at that flag as well as at the
 * messages.
 */
#include "Core/CustomActions/Definitions.h"
#include "Core/Init.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

/// A package named "P" whose one action, "A", is otherwise valid and has only the scripts that a test gives it.
class Validation : public testing::Test {
 protected:
  Validation() {
    InitCore();
    Package.Name = u"P";
    TCZUserActionDef& action = Package.AddAction(u"A");
    action.SerializeAs = u"action.p.a";
    // Drops whatever scripts AddAction supplied, so that script messages can come only from what a
    // test adds.
    action.Scripts.clear();
  }

  TCZUserActionDef& Action() { return Package.Actions[0]; }
  TCZUserScriptDef& AddScript(StringView text) {
    return Action().Scripts.emplace_back(u"OnExecute", TScriptKind::Function, text, TScriptParameters());
  }

  TCZUserActionPackageDef Package;
};

TEST_F(Validation, AScriptThatPassesIsNotCheckedAgainUntilItChanges) {
  TCZUserScriptDef& script = AddScript(u"return (;");
  const auto messages = Package.Validate();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], BeginsWith(u"A: OnExecute script error at line "));
  // A failed script is reported again with the same text, so only a pass ends the checking.
  EXPECT_EQ(Package.Validate(), messages);

  script.SetScript(u"return true;");
  EXPECT_TRUE(Package.IsValid());
  EXPECT_TRUE(script.ScriptIsValid);
  script.Script = u"return (;";  // unnoticed, so not checked again
  EXPECT_TRUE(Package.IsValid());
  // SetScript clears the flag at once, before any validation, whereas the direct write to Script
  // above left it true.
  script.SetScript(u"return (;;");
  EXPECT_FALSE(script.ScriptIsValid);
  EXPECT_FALSE(Package.IsValid());
}

TEST_F(Validation, ALanguageWithoutAnEngineIsReportedEachTime) {
  Action().ScriptLanguage = u"Cobol";
  AddScript(u"DISPLAY 'x'.");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_THAT(Package.Validate(), ElementsAre(u"A: No script engine registered for language : Cobol"));
  }
}

TEST_F(Validation, PowerShellHandlersAreNeverChecked) {
  for (const auto& [language, reported] : {std::pair(u"PowerShell", false), {u"VBScript", true}}) {
    TCZUserActionPropertyPageDef& page = Package.AddPropertyPage(u"Page");
    page.ScriptLanguage = language;
    page.AddControlEvent(u"Path", u"OnChange", u"Sender")->SetScript(u"If Then Else (");
    // Marks the page's own scripts as passed, which leaves the control event as the one script to
    // check and so at most one message.
    for (TCZUserScriptDef& script : page.Scripts) script.ScriptIsValid = true;
    const auto messages = Package.Validate();
    if (reported) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_THAT(messages[0], BeginsWith(u"PathOnChange script error at line"));
    } else {
      EXPECT_THAT(messages, IsEmpty());
    }
    // The flag was false after SetScript, so for PowerShell validation itself sets it to true
    // without a syntax check.
    EXPECT_EQ(page.ControlEvents[0].ScriptIsValid, !reported);
    Package.PropertyPages.clear();
  }
}

TEST_F(Validation, NamesAndFormatsAreChecked) {
  TCZUserActionDef& action = Action();
  // Duplicates are counted by pairs: three entries named Size make three pairs and so three
  // messages, while two equal names make one. Path and path differ in case and are not duplicates.
  for (const StringView name : {u"Path", u"path", u"Size", u"Size", u"Size", u"Two words"})
    action.Properties.emplace_back().Name = name;
  action.Events.emplace_back();
  // Only {Missing} and the unclosed brace are reported. {Action Name} needs no property of that
  // name, and the question mark excuses {?Optional}.
  action.DescriptionFormat = u"{Action Name} {Size} {?Optional} {Missing} {Unended";
  TCZUserActionDef& second = Package.AddAction(u"B");
  // Unlike property names, this value is compared without regard to case, so it clashes with
  // action.p.a.
  second.SerializeAs = u"ACTION.P.A";
  second.Scripts.clear();
  second.AddPropertyPage(u" ");
  second.DescriptionFormat = u"x{a}{";
  EXPECT_THAT(Package.Validate(),
              ElementsAre(u"A: Duplicate property name: Size", u"A: Duplicate property name: Size",
                          u"A: Duplicate property name: Size", u"A: Property names cannot contain spaces",
                          u"A: Event name is blank", u"A: Property not found from format string : Missing",
                          u"A: Unterminated property name in Format string : Unended",
                          u"B: Serialize as is not unique : ACTION.P.A",
                          u"B: Property not found from format string : a", u"B: Property Page name is blank"));
}

TEST_F(Validation, OptionsNeedATitleOnlyWithPages) {
  Package.Options.OptionTitle = u" ";
  Package.Options.Properties.Add(u"Host", TPropertyTypeCode::String);
  EXPECT_THAT(Package.Validate(), IsEmpty());
  Package.Options.AddOptionPage(u"Main");
  // The name is assigned again so that the two pages clash whatever name AddOptionPage settles on.
  Package.Options.AddOptionPage(u"Main").Name = u"Main";
  EXPECT_THAT(Package.Validate(), ElementsAre(u"Duplicate option page name: Main", u"Options title is blank",
                                              u"Options category is blank", u"Options Key Name is blank"));
}

TEST_F(Validation, APropertySetIsValidatedOnItsOwn) {
  TCZUserPropertySetDef& set = Package.AddPropertySet(u" ");
  set.ID.clear();
  set.Properties.Add(u"V", TPropertyTypeCode::Integer);
  set.Properties.emplace_back().Name = u"V";
  // The set has three faults, yet the package passes, because its validation does not take in
  // those of its property sets.
  EXPECT_TRUE(Package.IsValid());
  EXPECT_THAT(set.Validate(),
              ElementsAre(u"Action name is blank", u"PropertySet ID is blank", u"Duplicate property name: V"));
}

}  // namespace
}  // namespace Norvik::Core
