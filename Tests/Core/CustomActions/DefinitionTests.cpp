/*
 * Exercises the definitions of packages, actions, pages and scripts in memory, without running an
 * action. Most tests change a definition through its own methods and then compare the names, in
 * order, that its member lists hold. Two rules recur: names are compared without regard to case,
 * and a change either keeps a list free of duplicates or raises. The last tests turn to the
 * provider of default scripts, which is stricter and matches case exactly, and to the syntax of
 * the scripts it supplies.
 */
#include "Core/CustomActions/DefaultActionScripts.h"
#include "Core/CustomActions/Definitions.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TCZUserActionBaseType;
using testing::ElementsAre;
using testing::ElementsAreArray;

class Definitions : public testing::Test {
 protected:
  Definitions() { InitCore(); }
};

// Works on any list whose elements have a Name. The names are copied in list order, so the result
// stays valid when the list changes afterwards.
std::vector<String> NamesOf(const auto& members) {
  std::vector<String> names;
  for (const auto& member : members) names.push_back(member.Name);
  return names;
}

TEST_F(Definitions, TheBaseTypeDecidesTheScripts) {
  TCZUserActionDef action;
  EXPECT_EQ(action.ActionImplType, TCZUserActionImplType::atDotNet);
  ASSERT_THAT(NamesOf(action.Scripts), ElementsAre(u"CommonScript"));
  EXPECT_THAT(action.Scripts[0].Script, BeginsWith(u"//Any script in here"));

  // Scripts follow both settings: the implementation type decides whether there are event scripts
  // at all, and the base type decides which. CommonScript stays at the end of the list.
  action.SetActionImplType(TCZUserActionImplType::atScript);
  action.SetBaseType(IteratorAction);
  EXPECT_THAT(NamesOf(action.Scripts),
              ElementsAre(u"OnValidate", u"OnInitialiseIterator", u"OnGetCurrentValue", u"IsVariableCompulsory",
                          u"OnLoaded", u"OnPropertiesChanged", u"OnRenameVariables", u"CommonScript"));
  EXPECT_THAT(NamesOf(action.Scripts.Find(u"OnGetCurrentValue")->Params),
              ElementsAre(u"Context", u"IteratorList", u"CurrentIteration"));
  // Setting the base type that the action already has must not build the scripts anew, or the edit
  // would be lost.
  action.Scripts[0].SetScript(u"edited");
  action.SetBaseType(IteratorAction);
  EXPECT_EQ(action.Scripts[0].Script, u"edited");

  action.SetBaseType(ExecuteProgramAction);
  // The reference points into the action's script list, so it is used only until SetBaseType
  // changes that list below.
  const TCZUserScriptDef& before = *action.Scripts.Find(u"BeforeExecute");
  EXPECT_THAT(NamesOf(before.Params), ElementsAre(u"Context", u"CommandLine", u"RedirectStdOut", u"RedirectStdErr",
                                                  u"LiveCapture", u"HideWindow", u"WaitForCompletion"));
  // Parameter 1 is CommandLine, which the script cannot replace; parameter 2 is RedirectStdOut,
  // which it can set for the caller.
  EXPECT_FALSE(before.Params[1].IsVar);
  EXPECT_TRUE(before.Params[2].IsVar);
  action.SetBaseType(StandardAction);
  EXPECT_EQ(action.Scripts.size(), 6u);
  EXPECT_EQ(action.Scripts[0].Script, u"return true;");

  // This type keeps no scripts at all, not even the CommonScript that a fresh atDotNet action
  // starts with.
  action.SetActionImplType(TCZUserActionImplType::atComObject);
  EXPECT_TRUE(action.Scripts.empty());
}

TEST_F(Definitions, StandaloneScriptsStartOnLinesOfTheirOwn) {
  TCZUserActionDef action;
  action.Scripts.emplace_back(u"More", TScriptKind::Standalone, u"var x = 1;", TScriptParameters());
  // The line break between the two texts matters: if the first ended in a // comment, a script
  // joined directly to it would become part of that comment.
  EXPECT_THAT(action.GetCommonScriptText(), HasText(u"for this action\r\nvar x = 1;"));
}

TEST_F(Definitions, NamesAreMadeUniqueOrRefused) {
  TCZUserActionPackageDef package;
  package.Author = u"Me";
  // The first action keeps the plain name and later ones take the next free number. The lower-case
  // build counts as taken too, so it becomes build3 but keeps its own spelling.
  for (int i = 0; i < 3; ++i) package.AddAction(u"Build");
  package.AddAction(u"build");
  EXPECT_THAT(NamesOf(package.Actions), ElementsAre(u"Build", u"Build1", u"Build2", u"build3"));
  EXPECT_TRUE(IsGUIDString(package.Actions[0].ActionID));
  EXPECT_NE(package.Actions[0].ActionID, package.Actions[1].ActionID);
  // A new action takes its author from the package at the time it is added.
  EXPECT_EQ(package.Actions[0].Author, u"Me");

  TCZUserActionDef& action = package.Actions[0];
  action.Properties.Add(u"Path", TPropertyTypeCode::String);
  // The first argument is the member to insert before, so First ends up ahead of Path. A null
  // pointer appends, as the event parameters below show.
  action.Properties.Insert(&action.Properties[0], u"First", TPropertyTypeCode::Integer);
  // Insert refuses a name that is taken, whatever its case, whereas Add a few lines below numbers
  // the same name and stores path1.
  EXPECT_RAISES(Exception, action.Properties.Insert(nullptr, u"path", TPropertyTypeCode::String),
                u"Property : path - already exists!");
  // The inner call runs first and returns the new event, which then serves as the position for the
  // refused one.
  EXPECT_RAISES(Exception, action.InsertEvent(&action.InsertEvent(nullptr, u"OnA"), u"ona"),
                u"Event : ona - already exists!");
  action.Properties.Add(u"path", TPropertyTypeCode::String);
  EXPECT_THAT(NamesOf(action.Properties), ElementsAre(u"First", u"Path", u"path1"));
  action.Properties.Exchange(action.Properties[0], action.Properties[2]);
  EXPECT_THAT(NamesOf(action.Properties), ElementsAre(u"path1", u"Path", u"First"));
  // This definition was never put into the list, so there is no position to exchange and the call
  // has to raise.
  const TCZUserActionPropertyDef stranger;
  EXPECT_THROW(action.Properties.Exchange(action.Properties[0], stranger), EListError);

  TCZUserActionEventDef& event = action.Events[0];
  event.Parameters.Insert(nullptr, u"A", u"Parameter");
  event.Parameters.Insert(nullptr, u"B", u"Parameter");
  EXPECT_RAISES(Exception, event.Parameters.Insert(nullptr, u"a", u"Parameter"), u"Parameter : a - already exists!");
  // Moves the parameter at index 1 to index 0, turning A, B into B, A. With two parameters, index
  // 2 is already out of range.
  event.Parameters.Move(event.Parameters[1], 0);
  EXPECT_THAT(NamesOf(event.Parameters), ElementsAre(u"B", u"A"));
  EXPECT_THROW(event.Parameters.Move(event.Parameters[0], 2), EListError);

  EXPECT_THROW(package.RemoveAction(TCZUserActionDef()), EListError);
  package.RemoveAction(package.Actions[1]);
  // Removing Build1 leaves the other names as they are; the numbers are not closed up.
  EXPECT_THAT(NamesOf(package.Actions), ElementsAre(u"Build", u"Build2", u"build3"));
  EXPECT_RAISES(Exception, package.RemovePropertyPage(TCZUserActionPropertyPageDef()),
                u"Unable to delete shared property page");
}

TEST_F(Definitions, EachKindOfPageHasItsOwnParameters) {
  TCZUserActionPackageDef package;
  TCZUserActionDef action;
  const auto parameters = [](TCZUserActionPropertyPageDef& page) { return NamesOf(page.GetValidateScript()->Params); };
  // The kind of page decides whether Action is among the parameters and where it stands: first on
  // an action's own page, absent on a page added to the package, and last on one constructed as
  // Shared.
  EXPECT_THAT(parameters(action.AddPropertyPage(u"Own")), ElementsAre(u"Action", u"Page", u"Properties"));
  EXPECT_THAT(parameters(package.AddPropertyPage(u"Mine")), ElementsAre(u"Page", u"Properties"));
  TCZUserActionPropertyPageDef shared(TPageKind::Shared);
  EXPECT_THAT(parameters(shared), ElementsAre(u"Page", u"Properties", u"Action"));
  EXPECT_EQ(action.AddPropertyPage(u"Own").Name, u"Own1");

  // Two pages named Own and Own1 come first, so these proxies are at index 2 and 3.
  action.AddPropertyPage(u"mine", TPageKind::SharedPageProxy);
  action.AddPropertyPage(u"Lost", TPageKind::SharedPageProxy);
  EXPECT_EQ(action.PropertyPages[2].GetScriptLanguage(), u"VBScript");
  // A proxy has no events of its own, so there is nothing to add to and the result is null.
  // Callers have to check it before use.
  EXPECT_EQ(action.PropertyPages[2].AddControlEvent(u"c", u"OnClick", {}), nullptr);
  package.PropertyPages[0].ScriptLanguage = u"VBScript";
  // Resolving replaces a proxy by the package page of the same name, ignoring case: mine becomes
  // Mine, a page with a script. Lost has no counterpart and stays a proxy instead of raising.
  action.ResolveSharedPages(package);
  EXPECT_EQ(action.PropertyPages[2].Kind, TPageKind::WithScript);
  EXPECT_EQ(action.PropertyPages[2].Name, u"Mine");
  EXPECT_TRUE(action.PropertyPages[3].GetIsSharedPageProxy());
}

TEST_F(Definitions, ControlEventsAndParametersChangeInPlace) {
  TCZUserActionPropertyPageDef page;
  page.AddControlEvent(u"a", u"OnClick", u"Sender, \"Two words\"");
  page.AddControlEvent(u"x", u"OnClick", {});
  // The blank after the comma is dropped, but the one inside the quotes belongs to the parameter
  // and is kept.
  EXPECT_EQ(page.ControlEvents[0].Parameters, u"Sender,\"Two words\"");
  TStringList renames;
  // The pairs are applied in order, each to the result of those before it, so a becomes b and then
  // c. Control names are matched with their case, so X=y does not touch x.
  renames.SetText(u"a=b\r\nb=c\r\nX=y");
  page.RenameControls(renames);
  EXPECT_EQ(page.ControlEvents[0].ControlName, u"c");
  EXPECT_EQ(page.ControlEvents[1].ControlName, u"x");

  TCZUserScriptDef script(u"S", TScriptKind::Function, {}, {});
  script.AddParam(u"Context", TScriptParamType::ptConst);
  // A name that differs only in case means the same parameter. It keeps its place and first
  // spelling, and just its passing mode changes from const to var.
  script.AddParam(u"context", TScriptParamType::ptVar);
  ASSERT_EQ(script.Params.size(), 1u);
  EXPECT_EQ(script.Params[0].Name, u"Context");
  EXPECT_TRUE(script.Params[0].IsVar);
}

TEST_F(Definitions, ADescriptionIsFilledWithDefaults) {
  TCZUserActionDef action;
  action.Name = u"Copy";
  action.Properties.Add(u"Source", TPropertyTypeCode::String).DefaultValue = u"a.txt";
  action.Properties.Add(u"Target", TPropertyTypeCode::Boolean);
  // Placeholders are matched without regard to case. A Boolean without a default reads False, an
  // empty format falls back to the action's name, a line break becomes one space, and an unknown
  // placeholder such as {Other} stays as written.
  for (const auto& [format, description] : {std::pair(u"Copy {Source} to {target}", u"Copy a.txt to False"),
                                            {u"{action name}: {SOURCE}", u"Copy: a.txt"},
                                            {u"", u"Copy"},
                                            {u"Two\r\nlines {Other}", u"Two lines {Other}"}}) {
    action.DescriptionFormat = format;
    EXPECT_EQ(action.FormatDescription(), description) << ToUtf8(format);
  }
}

TEST_F(Definitions, TextsAndTypeNamesConvert) {
  EXPECT_EQ(CZUserActionStringToType(u"RUNTIMESCRIPT"), TCZUserActionImplType::atRuntimeScript);
  // The name of this language is accepted as another spelling of the runtime script type.
  EXPECT_EQ(CZUserActionStringToType(u"powershell"), TCZUserActionImplType::atRuntimeScript);
  EXPECT_EQ(CZUserActionStringToBaseType(u"DECISION ACTION"), DecisionAction);
  EXPECT_RAISES(Exception, CZUserPropertyStringToType(u"Text"), u"Unknown CZUserActionPropertyType : Text");
  // INOUT maps to a var parameter, while out alone is unknown and raises instead of falling back
  // to a default.
  EXPECT_EQ(CZUserEventStringToType(u"INOUT"), TScriptParamType::ptVar);
  EXPECT_RAISES(Exception, CZUserEventStringToType(u"out"), u"Unknown CZEventParamType : out");

  TCZUserPropertySetDef set;
  set.Name = u"My Set.V2";
  // The ID is the prefix plus the name in lower case without its blank and dot: My Set.V2 gives
  // mysetv2.
  EXPECT_EQ(set.GetPropertySetTypeID(), u"propertyset.mysetv2");

  TCZUserActionPackageDef package;
  // A package without a file name counts as encrypted. Once there is a name its extension decides,
  // in either case.
  EXPECT_TRUE(package.GetIsEncrypted());
  package.FileName = u"pkg.CZAPX";
  EXPECT_TRUE(package.GetIsEncrypted());
  package.FileName = u"pkg.czap";
  EXPECT_FALSE(package.GetIsEncrypted());
  package.SetCommonScript(u"VBScript", u"x");
  // The language is a key that ignores case. Setting an empty text removes the entry, so the list
  // holds no empty scripts.
  EXPECT_EQ(package.GetCommonScript(u"VBSCRIPT"), u"x");
  package.SetCommonScript(u"vbscript", u"");
  EXPECT_TRUE(package.CommonScripts.empty());
}

TEST_F(Definitions, DefaultScriptsMatchExactly) {
  const TCZDefaultActionScriptProvider& provider = CZDefaultActionScriptProvider();
  // Both calls must return the same object, hence the comparison of addresses.
  EXPECT_EQ(&provider, &CZDefaultActionScriptProvider());
  EXPECT_EQ(provider.GetDefaultScript(u"JavaScript", u"ExecuteProgramAction", u"OnSuccess"), u"return true;");
  // A different case in the language or type finds nothing, and neither does an event without a
  // default; the answer is then an empty text, not an exception. The last language holds a quote
  // and a bracket, which would end a quoted value in an XPath predicate, and it too must simply
  // match nothing.
  for (const auto& [language, type, name] : {std::tuple(u"javascript", u"StandardAction", u"OnExecute"),
                                             {u"JavaScript", u"standardaction", u"OnExecute"},
                                             {u"JavaScript", u"StandardAction", u"OnLoaded"},
                                             {u"JavaScript\"]", u"StandardAction", u"OnExecute"}}) {
    EXPECT_EQ(provider.GetDefaultScript(language, type, name), u"") << ToUtf8(language) << ToUtf8(type);
  }
}

TEST_F(Definitions, ADefaultScriptIsTheFirstCDataOfItsElement) {
  // Plain has text but no CDATA, so it counts as empty. The first Two holds two CDATA sections and
  // only a, the first, is taken; the later element of the same name is never reached.
  const TCZDefaultActionScriptProvider provider(WriteTestFile(u"d.xml", R"(<defaultscripts><scripts language="L">
      <action type="T"><script name="Plain">text</script><script name="Two">t<![CDATA[a]]><!--x--><![CDATA[b]]></script>
      <script name="Two"><![CDATA[later]]></script></action></scripts></defaultscripts>)"));
  EXPECT_EQ(provider.GetDefaultScript(u"L", u"T", u"Plain"), u"");
  EXPECT_EQ(provider.GetDefaultScript(u"L", u"T", u"Two"), u"a");
  EXPECT_THAT(MessageOf([] { TCZDefaultActionScriptProvider(WriteTestFile(u"bad.xml", "<defaultscripts>")); }),
              BeginsWith(u"Error loading DefaultActionScripts.xml : "));
}

/// Every default script of each language that has an engine here passes its syntax check.
TEST_F(Definitions, TheShippedDefaultScriptsAreSound) {
  int checked = 0;
  for (const StringView language : {u"JavaScript", u"VBScript", u"Python", u"PowerShell"}) {
    // A language without an engine cannot be checked, so it is passed over rather than failed.
    if (!TCoreScripting::Provider().EngineClassByLanguage(language)) continue;
    TCZUserActionPackageDef package;
    package.Name = u"P";
    for (const TCZUserActionBaseType base : {StandardAction, ExecuteProgramAction, IteratorAction, DecisionAction}) {
      TCZUserActionDef& action = package.AddAction(EnumName(base));
      action.SerializeAs = u"action.p." + LowerCase(EnumName(base));
      action.ScriptLanguage = language;
      // These are plain field assignments, which do not build scripts as the setters do.
      // CreateDefaultScripts therefore has to follow once the language, type and base are all in
      // place.
      action.ActionImplType = TCZUserActionImplType::atScript;
      action.BaseType = base;
      action.CreateDefaultScripts();
      ++checked;
    }
    // Validate returns its messages as a list, and an empty one means that it found nothing to
    // report.
    EXPECT_THAT(package.Validate(), ElementsAreArray(std::vector<String>())) << ToUtf8(language);
  }
  // Two languages with four base types each make 8. Without this floor the test would also pass if
  // no engine were found and nothing checked.
  EXPECT_GE(checked, 8);
}

}  // namespace
}  // namespace Norvik::Core
