/*
 * Runs a target's dependencies one after another and then the target itself, each along the same
 * path: enter it in the running list, clone it if it cannot be shared, fill its parameters, run
 * it, and copy its out values back. The first outcome that does not go on ends the whole run.
 * `FVariables` serves both ways, as the source for expanding parameter values and as the place
 * where out values land. A parameter that cannot be filled raises `ETargetParameterException`,
 * while an unknown out variable becomes text that fails the outcome.
 */
#include "Core/Stepping/DependencyRunner.h"

#include "Core/Actions/ActionRunner.h"
#include "Core/Project/ProjectProxy.h"
#include "Core/Stepping/TargetRunner.h"
#include "Core/Variables/AntiRecursion.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ResetFailure.h"
#include "Core/Variables/Secrets.h"
#include "Core/Variables/VariableChangeMessage.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TStatusTag;

/// What a blank default or value means.
StringView ZeroOf(TVariableType type) {
  using enum TVariableType;
  if (type == btInteger || type == btDouble || type == btDateTime) return u"0";
  return type == btBoolean ? u"false" : u"";
}

// What a conversion raises here travels through `SetParameter` to `FillParameters`, which logs it
// with the name of the parameter.
Variant ParseValue(TTargetParamType type, const String& text) {
  switch (type) {
    case TTargetParamType::paInteger: return StrToInt64(text);
    case TTargetParamType::paFloat: return StrToFloat(text);
    case TTargetParamType::paBoolean: return StrToBool(text);
    // A number is taken before a date text, because the blank value of a date is "0": it parses as
    // a number and gives `TDateTime{0}`.
    case TTargetParamType::paDateTime: return TryStrToFloat(text) ? TDateTime{StrToFloat(text)} : StrToDateTime(text);
    case TTargetParamType::paString: break;
  }
  return text;
}

String NotInNamespace(StringView name, StringView owner) {
  return Format(u"[%s] does not exist in [%s] namespace.", name, owner);
}

}  // namespace

// `start` concerns the target alone; its dependencies run from their first action.
TRunOutcome TTargetDependencyRunner::Run(ITarget& target, const ITargetParamValueList& values, ICZAction* start) {
  for (const TResolvedDependency& entry : ListDependencies(target)) {
    if (TRunOutcome outcome = RunDependency(entry); !outcome.GoesOn()) return outcome;
  }
  return RunTarget(FScope, target, values, start);
}

std::vector<TResolvedDependency> TTargetDependencyRunner::ListDependencies(const ITarget& target) const {
  std::vector<TResolvedDependency> entries;
  // A circular reference leaves the list empty, so the target still runs, but without any
  // dependency.
  try {
    entries = TTargetDependencyResolver::ResolveDependenciesFor(target, *FScope.Project->GetActionLists());
  } catch (const EDependencyCircularReference&) {
    SendMessage(Format(u"Circular reference found in Target [%s]", target.Name));
  }
  if (!entries.empty()) SendMessage(Format(u"Running Dependencies For [%s]", target.Name));
  for (int number = 0; const TResolvedDependency& entry : entries)
    SendMessage(Format(u"%d. %s", ++number, entry.Target->Name));
  return entries;
}

TRunOutcome TTargetDependencyRunner::RunDependency(const TResolvedDependency& entry) const {
  const auto& [dependency, target] = entry;
  // This comes before the marking, so a disabled dependency does not use up the one run that its
  // target has in the chain.
  if (!dependency->Enabled) return {};
  TRunScope scope = FScope;
  // Only the copied scope gets the new chain. The dependency and what it calls start afresh, while
  // its siblings go on with the chain of `FScope`.
  if (dependency->ResetDependencyChain) scope.DependencyChain = New<TTargetDependencyChain>();
  // When two entries name the same target, the first marks and runs it, and the second is skipped
  // with a warning. Marking comes before the check for actions, so an empty target counts as run
  // too.
  if (!scope.DependencyChain->MarkAsRun(dependency->TargetID)) {
    SendMessage(Format(u"Skipping Target [%s]. It has already run in this call chain.", target->Name), Warning);
    return {};
  }
  return target->HasActions() ? RunTarget(scope, *target, *dependency->GetParams(), nullptr) : TRunOutcome();
}

TRunOutcome TTargetDependencyRunner::RunTarget(const TRunScope& scope, ITarget& original,
                                               const ITargetParamValueList& values, ICZAction* start) const {
  const bool wasRunning = scope.RunningList->EnterTarget(original.TargetID);
  // Leaves the list on every way out, also when `FillParameters` throws.
  const Finally leave([&] { scope.RunningList->LeaveTarget(original.TargetID); });

  // Actions hold the state of their run, so two runs at a time cannot share them.
  Ref<ITarget> target(&original);
  if (wasRunning || scope.SharesProject) {
    target = original.Clone(New<TProjectProxy>(scope.Project), FVariables);
    // `start` points into the original's tree, which the clone does not run, so its counterpart is
    // looked up by the original id that both share.
    if (start) start = target->FindActionByOriginalID(start->GetOriginalActionID());
  }
  TActionRunner::ResetChildrenAtRuntime(*target->GetRootAction(), TResetSelf::Yes);
  const Ref<ICZAction> caller = Caller();
  target->ParentID = caller ? caller->GetObjectID() : String();
  target->ParentInstanceID = caller ? caller->GetInstanceID() : String();

  FillParameters(*target, values);
  TRunOutcome outcome = New<TTargetRunner>(scope, target)->Run(start);
  // After a failure or a stop the caller's out variables keep their old values.
  if (!outcome.GoesOn()) return outcome;
  // A run whose actions all went well still fails when an out variable could not be set. No action
  // is to blame, so the failure names none.
  if (const String errors = UpdateOutVariables(*target, values); !errors.empty())
    outcome.Failure = TRunFailure::WithoutAction(errors);
  return outcome;
}

// Works in three passes whose order matters: blank defaults are filled, the parameters are reset,
// and then the given values are set over the defaults.
void TTargetDependencyRunner::FillParameters(const ITarget& target, const ITargetParamValueList& values) const {
  const std::vector<Ref<ITargetParameter>> parameters = target.GetParameters()->ToList();
  if (parameters.empty()) return;
  const auto fail = [&](StringView logged, const String& message) {
    SendMessage(logged + u"[" + message + u"]", Error);
    throw ETargetParameterException(message);
  };

  for (const Ref<ITargetParameter>& parameter : parameters) {
    if (parameter->GetDefaultValue().empty()) parameter->SetDefaultValue(ZeroOf(parameter->GetVariableType()));
  }
  try {
    // Clears what an earlier run left in the parameters, since a target that was not cloned keeps
    // them from run to run.
    target.GetParameters()->ResetVariables({.Reach = TResetReach::ThisNamespaceOnly});
  } catch (const std::exception& error) {
    fail(u"Error : Resetting Parameters : ", ResetFailureText(error));
  }

  for (const Ref<ITargetParameter>& parameter : parameters) {
    const int index = values.IndexOfName(parameter->GetName());
    try {
      // A parameter that `values` does not name stays as the reset left it.
      if (index >= 0) SetParameter(*parameter, *values.GetParameterValueItem(index));
    } catch (const std::exception& error) {
      fail(Format(u"Error : Setting Parameter [%s] - ", parameter->GetName()), ExceptionMessage(error));
    }
  }
}

// A blank value is not the same as a missing one: for an integer parameter with default 5, "  "
// becomes "0" and sets 0, whereas for a string it stays empty and the default is kept.
void TTargetDependencyRunner::SetParameter(ITargetParameter& parameter, const ITargetParamValue& value) const {
  StringView expression = TrimmedView(value.Value);
  if (expression.empty()) expression = ZeroOf(parameter.GetVariableType());
  // The value keeps the record that the caller's text gave it, so that a path that it leads is judged by it.
  Os::TTrace trace;
  String expanded = TExpressionExpander::TryExpand(FScope.Project, FVariables, expression, {.Trace = &trace})
                        .Take(TExpandErrors::Raise);
  if (!trace && value.Trace) trace = value.Trace.Moved(static_cast<size_t>(expression.data() - value.Value.data()));
  // Replacing comes after expansion, so tokens that a variable brought in become line breaks too.
  // It works on the text together with its trace, which keeps the two in step.
  const Os::TTracedText text = Os::TTracedText(std::move(expanded), std::move(trace))
                                   .ReplacedAll(CRLFToken, Os::TTracedText::Data(String(LineBreak)));
  // Also reached when an expression that is not blank expands to nothing.
  if (text.empty()) return;
  parameter.SetAsExpanded(ParseValue(parameter.GetParamType(), text.Text()), text.Trace());

  // Both the change message and the log line use this text, so a password shows as empty in
  // either, and other values have their secrets masked first.
  String shown = parameter.GetIsPassword() || !parameter.CanConvertToString() ? String() : parameter.GetAsString();
  const Ref<ICZAction> caller = Caller();
  shown = caller ? caller->MaskSecrets(shown) : WithoutSecrets(shown, FVariables->GetSecrets());
  const Ref<IMessageChannel> channel = FScope.Application->GetVariableMessageChannel();
  channel->Send(TCoreVariableChangeMessage(parameter.GetName(), shown, parameter.GetVariableScope(), false,
                                           channel->GetOwnerID()));
  SendMessage(Format(u"Parameter: [%s] = [%s]", parameter.GetName(), shown));
}

// An unknown name is noted and the loop goes on, so the other out variables are still set. An
// empty answer means that there were no such errors, which is what `RunTarget` tests.
String TTargetDependencyRunner::UpdateOutVariables(const ITarget& target, const ITargetParamValueList& values) const {
  std::vector<String> errors;
  for (const Ref<ITargetParamValue>& value : values) {
    const String& outName = value->OutVariableName;
    if (outName.empty()) continue;
    const Ref<IVariable> parameter = target.GetParameters()->ResolveVariable(value->VariableName);
    if (!parameter || !FVariables->IsVariableDefined(outName)) {
      const String reason =
          parameter ? NotInNamespace(outName, FVariables->GetName()) : NotInNamespace(value->VariableName, target.Name);
      // `emplace_back` returns the stored string, so the logged text and the returned one are the
      // same.
      SendMessage(errors.emplace_back(Format(u"Unable to set out variable [%s]. %s", outName, reason)), Error);
      continue;
    }
    try {
      // The caller's variable keeps what the parameter's value was made with.
      TVariableAntiRecursion guard;
      FVariables->SetVariableValue(outName, parameter->GetAsVariant(), parameter->Read(guard).Trace);
    } catch (const std::exception& error) {
      // Unlike an unknown name, this ends the copying at once; out variables set before it keep
      // their new values.
      throw ETargetParameterException(ExceptionMessage(error));
    }
    // The value comes from the target's parameters, so it is masked with the secrets of their
    // namespace rather than the caller's.
    const String shown = parameter->CanConvertToString() ? parameter->GetAsString() : u"_UnableToConvert_";
    SendMessage(Format(u"Out variable [%s] was set to [%s].", outName,
                       WithoutSecrets(shown, target.GetParameters()->GetSecrets())),
                Success);
  }
  return Join(errors, LineBreak);
}

void TTargetDependencyRunner::SendMessage(StringView text, TStatusTag tag) const {
  if (const Ref<ICZAction> caller = Caller()) caller->GetActionContext()->SendMessage(*caller, text, tag);
}

}  // namespace Norvik::Core
