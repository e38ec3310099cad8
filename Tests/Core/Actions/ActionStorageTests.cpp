/*
 * Checks what an action keeps when it is cloned, written to XML and read back, given new IDs,
 * validated or cleared. The tests build a small tree with Add, change it, then inspect the tree
 * itself or a copy made by CloneAction, ThroughXml or CopyNVXMLObject. TCopyAction brings its own
 * property table, automatic description and validation failure, so the tests of texts, errors and
 * dynamic properties are built on it.
 */
#include "Core/Actions/BreakPoint.h"
#include "Core/Actions/OutputMonitor.h"
#include "Core/Actions/TargetParamValues.h"
#include "Core/Serialization/Clone.h"
#include "Core/Serialization/NVXMLReader.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Support/ActionDriver.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using testing::ElementsAre;

// While Source is empty, the automatic description is "Copy " with a trailing space and validation
// throws. The tests below rely on both.
class TCopyAction final : public TCZAction {
  CZ_CLASS(TCopyAction, TCZAction)
 public:
  String Source;
  int Copied{0};

  String GetFormattedDescription() const override { return u"Copy " + Source; }

 protected:
  bool Validate(ICZActionValidationError&) override {
    // Throws instead of filling the error argument, so the caller has to turn the exception into a
    // list entry. The validation test finds it as "=no source".
    if (Source.empty()) throw Exception(u"no source");
    return true;
  }
};

// The order of these calls is the order in which GetPropertyAlias lists the entries: [Copy],
// Source, [Results], Copied.
void TCopyAction::Describe(TClassBuilder<TCopyAction>& self) {
  self.StoredAs(u"test.copy").Action({.Name = u"Copy", .HelpTopic = 7});
  CZ_PROPERTY(self, Source).Caption(u"From").Help(u"What to copy");
  self.Section(u"Results");
  // A Caption() without text still gives an alias line, the bare name "Copied" without an equals
  // sign.
  CZ_PROPERTY(self, Copied).Default(0).Caption().Hidden();
}

using ActionStorage = TActionTest;

// Writes the action as a root object and reads it back, with "BeforeAction" in the text replaced
// by eventName. The same name changes nothing; "beforeaction" shows that a stored event finds its
// place in the table whatever its case.
Ref<ICZAction> ThroughXml(ICZAction& action, StringView eventName) {
  TNVXMLWriter writer;
  writer.WriteRootObject(action);
  TNVXMLReader reader;
  reader.LoadFromXMLString(ReplaceAll(writer.SaveAsXMLString(), u"BeforeAction", eventName));
  return reader.ReadRootObject().As<ICZAction>();
}

TEST_F(ActionStorage, ChildrenScriptsAndMonitorsSurviveCopying) {
  TFunctionAction& action = Add();
  Add(&action).Enabled = false;
  // Above the upper limit: each copy reports 18'000'000.
  action.SetPauseInterval(20'000'000);
  action.GetScriptByName(u"BeforeAction")->SetScript(u"go()");
  // The entry "x" is not a number and is dropped, as is the trailing comma, so this reads back as
  // "3,7".
  action.GetScriptByName(u"BeforeAction")->SetBreakPointsStore(u"3,x,7,");
  action.OutputMonitors.emplace_back(New<TCZActionOutputMonitor>())->MatchString = u"error";

  for (const Ref<ICZAction>& copy : {action.CloneAction(TChildActions::Include, nullptr, TCloneIDs::Same),
                                     ThroughXml(action, u"BeforeAction"), ThroughXml(action, u"beforeaction")}) {
    EXPECT_EQ(copy->GetObjectID(), action.GetObjectID());
    EXPECT_EQ(copy->GetPauseInterval(), 18'000'000u);
    ASSERT_EQ(copy->GetChildActionCount(), 1);
    EXPECT_FALSE(copy->GetChildAction(0)->Enabled);
    ASSERT_EQ(copy->OutputMonitors.size(), 1u);
    EXPECT_EQ(copy->OutputMonitors[0]->MatchString, u"error");
    // One script was set, but the events of the table count too. BeforeAction is at index 1 and
    // has the table's spelling even in the copy that was read from "beforeaction".
    ASSERT_EQ(copy->GetScriptCount(), 5);
    const Ref<TBuildScript> script = copy->GetScript(1);
    EXPECT_EQ(script->Name + u" " + script->GetScript() + u" " + script->GetBreakPointsStore(),
              u"BeforeAction go() 3,7");
    ASSERT_EQ(script->Params.GetCount(), 2);
    EXPECT_EQ(script->Params.GetParam(0)->Name + u" " + script->Params.GetParam(1)->Name, u"Action SkipAction");
  }
}

TEST_F(ActionStorage, TheEventsOfTheTableKeepTheirPlacesBeforeAnAddedOne) {
  TFunctionAction& action = Add();
  EXPECT_EQ(action.GetScriptCount(), 5);
  EXPECT_EQ(action.GetIndexOfScript(u"beforeaction"), 1);
  // Goes behind the five events of the table, so their indexes 0 to 4 stay valid and this one gets
  // 5.
  const Ref<TBuildScript> extra = action.AddScript(u"Extra");
  EXPECT_EQ(action.GetScript(5), extra);
  EXPECT_EQ(action.GetScript(1)->Name, u"BeforeAction");
  EXPECT_EQ(action.GetScriptCount(), 6);

  // Takes away the added script but not the table's events, so the count falls from 6 to 5.
  action.ClearScripts();
  EXPECT_EQ(action.GetScriptCount(), 5);
  EXPECT_EQ(action.GetIndexOfScript(u"Extra"), -1);
  EXPECT_EQ(action.GetScriptByName(u"AfterAction"), action.GetScript(action.GetIndexOfScript(u"AfterAction")));
}

TEST_F(ActionStorage, AScriptsParametersAreFoundByNameAfterEachChange) {
  TScriptParams params;
  params.AddParam(u"First", TScriptParamType::ptConst);
  params.AddParam(u"Second", TScriptParamType::ptConst);
  params.AddParam(u"Third", TScriptParamType::ptConst);
  // Declared anew, a parameter keeps its place and takes the new case.
  const TScriptParam* redeclared = &params.AddParam(u"SECOND", TScriptParamType::ptVar);
  EXPECT_EQ(redeclared, params.GetParam(1));
  EXPECT_EQ(params.GetParam(1)->Name, u"SECOND");
  EXPECT_TRUE(params.GetParamByName(u"second")->IsVar);

  // The later parameters move down by one, and the lookup by name must follow: "third" goes from
  // index 2 to 1.
  params.DeleteParam(0);
  EXPECT_EQ(params.GetParamByName(u"first"), nullptr);
  EXPECT_EQ(params.GetParamByName(u"third"), params.GetParam(1));
  // A name used before Clear must give a new entry at index 0 afterwards, not lead to a stale one.
  params.Clear();
  EXPECT_EQ(params.GetParamByName(u"Third"), nullptr);
  const TScriptParam* added = &params.AddParam(u"Third", TScriptParamType::ptConst);
  EXPECT_EQ(added, params.GetParam(0));
}

TEST_F(ActionStorage, ACloneWithNewIdsRemembersItsSourceAndOwnsItsBreakPoints) {
  TFunctionAction& action = Add();
  Add(&action).CreateBreakPoint().PassCount = 2;
  // Only the child is held in a Ref. The cloned parent is a temporary of this statement, so
  // nothing below may need it.
  const Ref<ICZAction> child = action.CloneAction(TChildActions::Include, nullptr, TCloneIDs::New)->GetChildAction(0);
  EXPECT_EQ(child->GetOriginalActionID(), action.GetChildAction(0)->GetObjectID());
  EXPECT_NE(child->GetObjectID(), child->GetOriginalActionID());
  EXPECT_EQ(child->GetBreakPoint()->ActionID, child->GetObjectID());
  // Evaluating changes the breakpoint's state: with a PassCount of 2 the first call gives false
  // and the second true, so the order of these two lines matters.
  EXPECT_FALSE(child->GetBreakPoint()->Evaluate(*child));
  EXPECT_TRUE(child->GetBreakPoint()->Evaluate(*child));
  EXPECT_FALSE(action.CloneAction(TChildActions::Exclude, nullptr, TCloneIDs::New)->GetHasChildActions());
}

TEST_F(ActionStorage, TheOriginalIdIsTheOneBeforeTheLastResetUntilTheActionIsLoaded) {
  TFunctionAction& action = Add();
  const String made = action.GetObjectID();
  EXPECT_EQ(action.GetOriginalActionID(), made);
  action.SetObjectID(u"{given}");
  EXPECT_EQ(action.GetOriginalActionID(), made);
  // Loading makes the current ID the original one; SetObjectID alone left it at the ID from
  // construction.
  action.Loaded();
  EXPECT_EQ(action.GetOriginalActionID(), u"{given}");

  // Gives a new ID and remembers "{given}". A later SetObjectID does not disturb that, so
  // RestoreID can bring it back.
  action.ResetID();
  EXPECT_EQ(action.GetOriginalActionID(), u"{given}");
  action.SetObjectID(u"{other}");
  EXPECT_EQ(action.GetOriginalActionID(), u"{given}");
  action.RestoreID();
  EXPECT_EQ(action.GetObjectID(), u"{given}");
  // Unlike ResetID, this makes the new ID the original one as well, so nothing leads back to
  // "{given}".
  action.ResetAllIDs();
  EXPECT_EQ(action.GetOriginalActionID(), action.GetObjectID());
  EXPECT_NE(action.GetObjectID(), u"{given}");
}

TEST_F(ActionStorage, TheDescriptionIsAutomaticUntilItDiffers) {
  TCopyAction& action = Add<TCopyAction>();
  // Differs from the automatic "Copy " only in case, so it still counts as automatic and the log
  // title follows Source to "Copy a".
  action.SetDescription(u"COPY ");
  action.Source = u"a";
  EXPECT_EQ(action.GetActionLogTitle(), u"Copy a");

  // These equal the automatic text of a copy that has not got its other properties yet.
  action.SetDescription(u"copy ");
  action.SetActionLogTitle(u"Copy ");
  const Ref<ICZAction> copy = action.CloneAction(TChildActions::Include, nullptr, TCloneIDs::Same);
  EXPECT_EQ(copy->GetDescription(), u"copy ");
  EXPECT_EQ(copy->GetActionLogTitle(), u"Copy ");
}

TEST_F(ActionStorage, TheTableGivesTheTexts) {
  // The stale entry must vanish. The list is also reused for the second action, whose own lines
  // again begin at 23, so each call replaces the content.
  TStringList aliases{u"stale"};
  Add().GetPropertyAlias(aliases);
  ASSERT_EQ(aliases.Count(), 24);
  EXPECT_EQ(aliases[23], u"[Function]");

  const TCopyAction& action = Add<TCopyAction>();
  TStringList help;
  TStringList hidden;
  action.GetPropertyAlias(aliases);
  action.GetPropertyHelp(help);
  action.GetHiddenProperties(hidden);
  // The offsets 23 here and 15 below skip the lines that come before the class's own; an alias or
  // help text added to the base class shifts them.
  EXPECT_THAT(std::span(aliases.Lines()).subspan(23), ElementsAre(u"[Copy]", u"Source=From", u"[Results]", u"Copied"));
  EXPECT_THAT(std::span(help.Lines()).subspan(15), ElementsAre(u"Source=What to copy"));
  EXPECT_TRUE(hidden.Contains(u"Copied"));
  EXPECT_EQ(action.GetHelpTopicID(), 7);
  EXPECT_EQ(action.GetDefaultPropertyName(), u"Description");
}

TEST_F(ActionStorage, ValidationGoesOnAfterAFailureAndSkipsDisabledActions) {
  TCopyAction& outer = Add<TCopyAction>();
  Add<TCopyAction>(&outer).Source = u"fine";
  Add<TCopyAction>(&outer).Enabled = false;
  const TCopyAction& inner = Add<TCopyAction>(&outer);
  const auto errors = New<TCZActionValidateErrorList>();
  // Three actions have no Source: outer, the disabled child and inner. Two errors result, because
  // the disabled one is skipped, and the failure of outer does not keep its children from being
  // checked.
  EXPECT_FALSE(Root->InternalValidate(nullptr, *errors, TChildActions::Include));
  ASSERT_EQ(errors->GetErrorCount(), 2);
  EXPECT_EQ(errors->GetValidationErrors(1)->ActionID, inner.GetObjectID());
  EXPECT_EQ(errors->GetValidationErrors(1)->ActionDesc, u"Copy ");
  EXPECT_EQ(errors->GetValidationErrors(1)->ImageIndex, inner.GetImageIndex());
  EXPECT_THAT(errors->GetValidationErrors(1)->GetErrors().Lines(), ElementsAre(u"=no source"));
}

TEST_F(ActionStorage, DynamicPropertiesLastUntilTheActionIsDeleted) {
  TCopyAction& action = Add<TCopyAction>();
  EXPECT_RAISES(Exception, action.RegisterDynamicProperty(u"X"),
                u"Cannot register dynamic property X. Property does not exist.");
  action.RegisterDynamicProperty(u"Copied");
  action.Copied = 3;
  EXPECT_TRUE(action.SaveDynamicProperties());
  action.Copied = 0;
  action.LoadDynamicProperties();
  EXPECT_EQ(action.Copied, 3);
  // The saved 3 is gone after this, so RetrieveValue returns the fallback passed to it.
  action.Clear();
  EXPECT_EQ(action.RetrieveValue(u"Copied", u"gone"), u"gone");
}

TEST_F(ActionStorage, ParameterValuesKeepTheirOrderAndCase) {
  const auto values = New<TTargetParamValueList>();
  // Names that differ only in case are separate entries here: "Param" is found at index 1, not at
  // 0.
  values->AddParamValue(u"param", u"1");
  values->AddParamValue(u"Param", u"2").OutVariableName = u"Out";
  const auto copy = CopyNVXMLObject(*values, nullptr).As<TTargetParamValueList>();
  ASSERT_EQ(copy->IndexOfName(u"Param"), 1);
  EXPECT_EQ(copy->GetParameterValueItem(1)->OutVariableName, u"Out");
  copy->Apply(*copy);
  EXPECT_EQ(copy->GetCount(), 0);
}

}  // namespace
}  // namespace Norvik::Testing
