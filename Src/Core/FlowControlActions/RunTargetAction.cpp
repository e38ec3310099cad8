/*
 * Runs another target of the same project as a nested run and turns its outcome into the result of
 * one action. Execute finds the target by its stored id, settles the cases of a missing or empty
 * target itself, and otherwise hands a nested scope, the variable namespace and the parameter
 * values to RunNested. Execute, the description and the script method all find the project's
 * targets through Targets(). The parameter values live in FParamValues, which is filled from child
 * objects or from "name=value" lines, and which the methods for saving, renaming and listing
 * variables read.
 */
#include "Core/FlowControlActions/RunTargetAction.h"

#include "Core/FlowControlActions/Registration.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

/// The id means nothing to a user, who chooses the target on the action's page.
class TActionListPropertyEditor final : public TShowActionPropertiesEditor {
  String GetValue() const override { return {}; }
};

}  // namespace

void TRunActionListAction::Describe(TClassBuilder<TRunActionListAction>& self) {
  using T = TRunActionListAction;
  self.StoredAs(u"action.target.execute")
      .Action({.Name = u"Run Target", .HelpTopic = 1650, .QuickHelp = u"RunActionList.html", .Keywords = u"Call"});
  self.StoredAlias(u"action.actionlist.run");
  self.Section();
  CZ_PROPERTY(self, ActionListID).Caption(u"Target").Help(u"The name of the Target to run");
  // Not saved itself: the values are stored as the child list that GetChildren visits, and this
  // property only feeds lines into that list through SetParameters.
  self.Property(u"Parameters", &T::FParameters, &T::SetParameters)
      .NotStored()
      .LandsInChild()
      .Caption(u"Target Parameters")
      .Help(u"Sets the Target parameters to specific values");
  CZ_PROPERTY(self, FailIfActionListEmpty).Default(false);
  CZ_PROPERTY(self, ResetDependencyChain).Default(false);
  self.Row(ScriptMethod(u"SetActionListByName", &T::SetActionListByName, u"Name"));
}

bool TRunActionListAction::Execute() {
  if (ActionListID.empty()) return Fail(u"No Target selected");
  const Ref<ITarget> target = Targets()->GetListByTargetID(ActionListID);
  if (!target) {
    const String missing = u"Target : " + ActionListID + u" not found in project!";
    // A file written by hand names the target that it calls, and forgets to give that target the id.
    if (const Ref<ITarget> named = Targets()->GetListByName(ActionListID)) {
      return Fail({missing, u"A target is called by its targetid, not its name: give the target " + named->Name +
                                u" the line \"targetid = " + ActionListID + u"\"."});
    }
    return Fail(missing);
  }
  // An empty target is not run at all. FailIfActionListEmpty decides both the level of the message
  // and the result: an error and false, or plain information and true.
  if (!target->HasActions()) {
    SendMessage(u"Target Has No Actions", FailIfActionListEmpty ? Error : Information);
    return !FailIfActionListEmpty;
  }

  TRunScope scope = NestedScope();
  // A new chain knows of no dependency that has run, so they all run again. An asynchronous run
  // gets its own chain whatever the option says, and so does not share one with the run that
  // started it.
  if (ResetDependencyChain || scope.IsAsync) scope.DependencyChain = New<TTargetDependencyChain>();
  SendMessage(u"Running Target : " + target->Name);
  try {
    // A stop is no failure of this action: the runner takes it from here.
    const TRunOutcome& outcome = RunNested(std::move(scope), GetVariableNameSpace(), *target, *FParamValues);
    // A failure outside the target's actions, as at the call limit, is this action's: no other carries its text.
    if (outcome.Failure && outcome.Failure->ActionID.empty() && !outcome.BuildStopped())
      return Fail(outcome.Failure->MaskedTexts.Errors);
    return outcome.BuildStopped() || outcome.Result();
  } catch (const ETargetParameterException& error) {
    return Fail(u"Error running Target : " + error.Message());
  }
}

// The action's own project comes first. The context's project is asked for only when there is
// none. An owner that is not an ICZProject gives null as well.
Ref<ITargetCollection> TRunActionListAction::Targets() const {
  Ref<IActionProject> owner = GetProject();
  if (const Ref<ICZActionContext> context = owner ? nullptr : GetActionContext()) owner = context->GetProject();
  const auto project = owner.As<ICZProject>();
  return project ? project->GetActionLists() : nullptr;
}

// An unknown id, or no project, leaves the brackets empty instead of failing.
String TRunActionListAction::GetFormattedDescription() const {
  const Ref<ITargetCollection> targets = Targets();
  const Ref<ITarget> target = targets ? targets->GetListByTargetID(ActionListID) : nullptr;
  return GetActionName() + u" [ " + (target ? target->Name : String()) + u" ]";
}

// Stores the id of the target found, not the name, so the link holds when the target is renamed
// later. When the name is unknown, ActionListID keeps its old value.
void TRunActionListAction::SetActionListByName(StringView name) {
  const Ref<ITargetCollection> targets = Targets();
  const Ref<ITarget> target = targets ? targets->GetListByName(name) : nullptr;
  if (!target) {
    const String problem = u"Unable to find Target: " + name;
    SendMessage(problem, Error);
    throw Exception(problem);
  }
  ActionListID = target->TargetID;
  SendMessage(u"Set Target to: " + name);
}

void TRunActionListAction::SetParameters(const TStringList& lines) {
  FParameters = lines;
  // An empty property must not wipe out values that arrived as child objects. Lines that are there
  // replace all values: "Config=Release" gives the parameter Config the value Release.
  if (lines.IsEmpty()) return;
  FParamValues->Clear();
  for (int index = 0; index < lines.Count(); ++index)
    FParamValues->AddParamValue(lines.NameAt(index), lines.GetValue(lines.NameAt(index)));
}

TStringList TRunActionListAction::GetDefinedVariables() const {
  TStringList names;
  for (const Ref<ITargetParamValue>& value : *FParamValues) names.Add(value->VariableName);
  return names;
}

// VariableName is a parameter of the called target, so only OutVariableName is renamed here. With
// the line "Old=New", an out variable Old becomes New; names that are not listed stay, and the
// value texts are not touched.
void TRunActionListAction::RenameVariableReference(const TStringList& renamings) {
  for (const Ref<ITargetParamValue>& value : *FParamValues) {
    if (renamings.ContainsName(value->OutVariableName))
      value->OutVariableName = renamings.GetValue(value->OutVariableName);
  }
}

// The pointers lead into the live items, so a caller can change the texts in place. They must not
// be kept past a change of the list, which SetParameters clears and AddChildObject replaces.
std::vector<String*> TRunActionListAction::ParameterValues() {
  std::vector<String*> values;
  for (const Ref<ITargetParamValue>& value : *FParamValues) values.push_back(&value->Value);
  return values;
}

void TRunActionListAction::GetChildren(const TSerializeChildProc& visit) {
  Inherited::GetChildren(visit);
  // An action without values stores no empty list.
  if (FParamValues->GetCount() > 0) visit(*FParamValues);
}

void TRunActionListAction::AddChildObject(const Ref<ISerializable>& child) {
  // A loaded list takes the place of the current one and is not merged with it. Any other child
  // belongs to the base class.
  if (const auto values = child.As<ITargetParamValueList>()) {
    FParamValues = values;
  } else {
    Inherited::AddChildObject(child);
  }
}

const TClassInfo& RunTargetAction() { return TRunActionListAction::Class(); }

void RegisterRunTargetSupport() {
  // The names given here must match those that Describe declares for the property and the method.
  RegisterPropertyEditor<TActionListPropertyEditor>(u"string", &TRunActionListAction::Class(), u"ActionListID");
  CoreScriptingService().RegisterMethod(TRunActionListAction::Class(), u"SetActionListByName");
}

}  // namespace Norvik::Core
