// The variables in an action's scope, and the expansion of its properties.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionHost.h"
#include "Core/Variables/AntiRecursion.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

// Null stands both for an unknown name and for an action without a namespace, and the callers
// treat the two alike.
Ref<IVariable> FindVariable(const ICZAction& action, StringView name) {
  const Ref<TVariableNamespace> variables = action.GetVariableNameSpace();
  return variables ? variables->ResolveVariable(name) : nullptr;
}

/// `changed` is what the action's hook made of the text, if anything.
TExpansion TryExpand(const ICZAction& action, StringView text, const std::optional<String>& changed,
                     const TExpansionSettings& settings) {
  // `text` now views the caller's `changed`, which must outlive this call. The callers pass a
  // temporary that lasts to the end of their statement.
  if (changed) text = *changed;
  // A text without references is copied as it is, with no lookup of variables or project.
  if (!MayHoldReferences(text)) return {.Text = String(text), .IsPlain = true};
  const Ref<TVariableNamespace> variables = action.GetVariableNameSpace();
  // Most texts need no project.
  if (variables) {
    // An empty optional means that the namespace alone wasn't enough, and the full expansion below
    // takes over.
    if (std::optional<TExpansion> plain = TExpressionExpander::TryExpandPlainly(*variables, text, settings)) {
      return std::move(*plain);
    }
  }
  return TExpressionExpander::TryExpandFully(action.GetProject(), variables, text, settings);
}

String Expand(const ICZAction& action, StringView text, const std::optional<String>& changed, TExpandErrors errors,
              const TExpansionSettings& settings) {
  return TryExpand(action, text, changed, settings).Take(errors);
}

/// The path as `trim` asks, with its record mapped onto what the trim leaves.
Os::TWrittenPath WrittenPath(StringView path, Os::TTracedText expanded, TTrim trim) {
  return TExpressionExpander::WrittenPath(path, trim == TTrim::Blanks ? expanded.Trimmed() : std::move(expanded));
}

}  // namespace

// The question climbs to the outermost action, which takes the project's variables, so a whole
// tree shares one namespace. The result is null without a project, and the methods below then read
// blanks and drop writes.
Ref<TVariableNamespace> TCZAction::GetVariableNameSpace() const {
  if (const Ref<ICZAction> parent = GetParent()) return parent->GetVariableNameSpace();
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetVariables() : nullptr;
}

// Looks in the namespace only: a name known just as a local variable of the action counts as
// undefined here.
bool TCZAction::IsVariableDefined(StringView name) const { return !name.empty() && FindVariable(*this, name); }

// A local variable hides one of the same name in the namespace. Without a namespace the value is
// an empty text.
Variant TCZAction::GetVariableValue(StringView name) const {
  if (std::optional<Variant> local = GetLocalVariableValue(name)) return *local;
  const Ref<TVariableNamespace> variables = GetVariableNameSpace();
  return variables ? variables->GetVariableValue(name) : Variant(String());
}

String TCZAction::GetVariableAsString(StringView name) const {
  if (std::optional<String> local = GetLocalVariableValueAsString(name)) return *local;
  const Ref<IVariable> variable = FindVariable(*this, name);
  return variable ? variable->GetAsString() : String();
}

String TCZAction::GetVariableDefaultValue(StringView name) const {
  const Ref<IVariable> variable = FindVariable(*this, name);
  return variable ? variable->GetDefaultValue() : String();
}

// Tells an unknown variable (no value) from one that is empty, which GetVariableAsString can't.
// Local variables aren't looked at.
std::optional<String> TCZAction::ResolveVariable(StringView name) const {
  const Ref<IVariable> variable = FindVariable(*this, name);
  return variable ? std::optional(variable->GetAsString()) : std::nullopt;
}

TVariableType TCZAction::GetVariableType(StringView name) const {
  const Ref<IVariable> variable = FindVariable(*this, name);
  return variable ? variable->GetVariableType() : TVariableType::btVariant;
}

// Writes to the namespace even if a local variable has the same name, in which case
// GetVariableValue goes on giving the local value.
void TCZAction::SetVariable(StringView name, const Variant& value) {
  if (const Ref<TVariableNamespace> variables = GetVariableNameSpace()) variables->SetVariableValue(name, value);
}

// A local value comes back marked as data. Others bring the record kept with the variable, read
// under a fresh recursion guard. An unknown name gives an empty text.
Os::TTracedText TCZAction::GetTracedVariable(StringView name) const {
  if (std::optional<String> local = GetLocalVariableValueAsString(name)) return Os::TTracedText::Data(*local);
  const Ref<IVariable> variable = FindVariable(*this, name);
  if (!variable) return {};
  TVariableAntiRecursion guard;
  return variable->Read(guard).Traced();
}

void TCZAction::SetTracedVariable(StringView name, const Os::TTracedText& value) {
  SetTracedVariable(name, value.Text(), value.Trace());
}

void TCZAction::SetTracedVariable(StringView name, const Variant& value, const Os::TTrace& trace) {
  if (const Ref<TVariableNamespace> variables = GetVariableNameSpace()) variables->SetVariableValue(name, value, trace);
}

// Escaped so that anything in the text that looks like a reference stays literal when the
// variable's value is expanded later.
void TCZAction::SetVariableToText(StringView name, StringView text) { SetVariable(name, EscapeReferences(text)); }

void TCZAction::SetVariableFromScript(StringView name, const Variant& value) {
  // The call below needs its qualifier: the bare name would find this member and not the free
  // function.
  if (const Ref<TVariableNamespace> variables = GetVariableNameSpace())
    Core::SetVariableFromScript(*variables, name, value);
}

void TCZAction::SetVariableDefaultValue(StringView name, StringView value) {
  if (const Ref<IVariable> variable = FindVariable(*this, name)) variable->SetDefaultValue(value);
}

bool TCZAction::GetIsInteractive() const {
  const Variant value = GetVariableValue(u"ISINTERACTIVEBUILD");
  // An empty value counts as not interactive, and is tested first so that it isn't converted to a
  // Boolean.
  return !value.AsString().empty() && value.AsBoolean();
}

void TCZAction::ResetLocalVariablesForDesignTime() {
  ResetLocalVariablesEx(TExpandErrors::Ignore);
  for (const Ref<ICZAction>& child : FChildren) child->ResetLocalVariablesForDesignTime();
}

// The text is checked as the caller passed it, before ActionExpandExpression can replace it.
// SafeExpandExpression and ExpandExpressionDefaults go the same way and differ only in the
// settings they pass.
String TCZAction::ExpandExpression(StringView text, TExpandErrors errors) const {
  RefuseWrittenProperty(text);
  return Expand(*this, text, ActionExpandExpression(text), errors, {});
}

String TCZAction::SafeExpandExpression(StringView text, TExpandErrors errors) const {
  RefuseWrittenProperty(text);
  return Expand(*this, text, ActionExpandExpression(text), errors, {.MaskPasswords = true});
}

// Returns the expansion with its outcome still open, so the caller decides what to do about
// errors. The variants that return a String settle that through Take.
TExpansion TCZAction::TrySafeExpandExpression(StringView text) const {
  RefuseWrittenProperty(text);
  return TryExpand(*this, text, ActionExpandExpression(text), {.MaskPasswords = true});
}

String TCZAction::ExpandExpressionDefaults(StringView text, TExpandErrors errors) const {
  RefuseWrittenProperty(text);
  return Expand(*this, text, ActionExpandExpression(text), errors, {.UseDefaults = true});
}

// RefuseWrittenProperty runs ahead of the try block in TryExpandLogged, so what it raises reaches
// the caller and isn't logged as an expansion error.
std::optional<String> TCZAction::TryExpandExpression(StringView label, StringView text, TIfBlank ifBlank) {
  RefuseWrittenProperty(text);
  return TryExpandLogged(label, text, ifBlank, {});
}

// Gives no value once the problem has been logged, so callers needn't report it again. With the
// label "Target", a blank result logs "Target is empty", and an exception logs "Error expanding
// Target : " and its message. With TIfBlank::Allow a blank is a valid result.
std::optional<String> TCZAction::TryExpandLogged(StringView label, StringView text, TIfBlank ifBlank,
                                                 const TExpansionSettings& settings) {
  // Preset for the one way to reach the end without an exception, a blank result that isn't
  // allowed. The handler overwrites it.
  String problem = label + u" is empty";
  try {
    String expanded = Expand(*this, text, ActionExpandExpression(text), TExpandErrors::Raise, settings);
    if (!expanded.empty() || ifBlank == TIfBlank::Allow) return expanded;
  } catch (const std::exception& error) {
    problem = u"Error expanding " + label + u" : " + ExceptionMessage(error);
  }
  SendMessage(problem, Error);
  return std::nullopt;
}

// The expansion fills `trace` through the pointer in the settings while Expand runs, so `trace`
// can be moved out only afterwards.
Os::TTracedText TCZAction::ExpandTraced(StringView text, TExpandErrors errors) const {
  Os::TTrace trace;
  String expanded = Expand(*this, text, ActionExpandExpression(text), errors, {.Trace = &trace});
  return {std::move(expanded), std::move(trace)};
}

std::optional<Os::TTracedText> TCZAction::TryExpandTraced(StringView label, StringView text, TIfBlank ifBlank) {
  Os::TTrace trace;
  std::optional<String> expanded = TryExpandLogged(label, text, ifBlank, {.Trace = &trace});
  if (!expanded) return std::nullopt;
  return Os::TTracedText(std::move(*expanded), std::move(trace));
}

// Needs the text as written besides the expanded one, because the path is built from both.
Os::TWrittenPath TCZAction::ExpandPath(StringView text, TTrim trim, TExpandErrors errors) const {
  return WrittenPath(text, ExpandTraced(text, errors), trim);
}

std::optional<Os::TWrittenPath> TCZAction::TryExpandPath(StringView label, StringView text, TIfBlank ifBlank,
                                                         TTrim trim) {
  std::optional<Os::TTracedText> expanded = TryExpandTraced(label, text, ifBlank);
  if (!expanded) return std::nullopt;
  return WrittenPath(text, std::move(*expanded), trim);
}

// Items without a record are passed over. One judgment covers the whole list, so the items aren't
// judged as unrelated paths. A refusal leaves as Os::EGuardedPath: the Try methods here log it,
// and TCZLoopingAction turns it into its own exception.
void TCZAction::GuardItems(std::span<const Os::TTracedText> items) {
  Os::TItemsJudgment judgment;
  for (const Os::TTracedText& item : items) {
    if (item.Trace()) judgment.Guard(TExpressionExpander::WrittenPath(Os::WrittenForm(item), item));
  }
}

// Splits only to judge, and returns the text whole: "a;b" with the separator ";" is judged as "a"
// and "b" but comes back as "a;b". With an empty separator the whole text is one item.
Os::TTracedText TCZAction::ExpandItems(StringView text, StringView separator, TExpandErrors errors) const {
  Os::TTracedText expanded = ExpandTraced(text, errors);
  if (separator.empty()) {
    GuardItems(std::span(&expanded, 1));
  } else {
    GuardItems(expanded.Split(separator));
  }
  return expanded;
}

std::optional<String> TCZAction::TryExpandItems(StringView label, StringView text, StringView separator) {
  try {
    return ExpandItems(text, separator).Text();
  } catch (const Os::EGuardedPath& refusal) {
    // A refusal is logged in its own words, without the "Error expanding" heading that other
    // exceptions get below.
    SendMessage(refusal.Message(), Error);
  } catch (const std::exception& error) {
    SendMessage(u"Error expanding " + label + u" : " + ExceptionMessage(error), Error);
  }
  return std::nullopt;
}

// Only a refusal becomes false. Other exceptions pass through to the caller.
bool TCZAction::TryGuardItems(std::span<const Os::TTracedText> items) {
  try {
    GuardItems(items);
    return true;
  } catch (const Os::EGuardedPath& refusal) {
    SendMessage(refusal.Message(), Error);
    return false;
  }
}

// Scripts pass the text and, if they like, whether errors raise. One argument raises, a second one
// that is false ignores errors, and any other number of arguments gives an empty text.
String TCZAction::ExpandExpressionFromScript(std::span<const Variant> arguments) const {
  if (arguments.empty() || arguments.size() > 2) return {};
  const bool raises = arguments.size() == 1 || arguments[1].AsBoolean();
  Os::TTracedText expanded =
      ExpandTraced(arguments[0].AsString(), raises ? TExpandErrors::Raise : TExpandErrors::Ignore);
  // The script gets the bare text, so the record has to be handed over here, before it is lost.
  NoteScriptExpansion(expanded);
  return expanded.Text();
}

TVariableExpanderFunc TCZAction::ExpandExpressionFunc() {
  // Variables keep their expander, so it must not keep the action.
  return [weakSelf = TWeakReference<ICZAction>(this)](IVariableNameSpace* variables, StringView text,
                                                      IVariableAntiRecursion& guard, TExpandErrors errors) {
    // Holds the action for the length of the call, so it can't vanish halfway through the
    // expansion.
    const Ref<ICZAction> self = weakSelf.Data();
    // The function may be called after the action is gone, as a variable can outlive it. That ends
    // in an exception, not in an unexpanded text.
    if (!self) throw EVariableException(u"ExpanderFunc not assigned");
    // The namespace that the caller passes goes before the action's own.
    const Ref<IVariableNameSpace> scope = variables ? Ref(variables) : self->GetVariableNameSpace();
    const std::optional<String> changed = self->ActionExpandExpression(text);
    // `changed` must stay alive during the call, since the text may be a view of it. The caller's
    // guard is passed on, so that a variable that leads back to itself is noticed across nested
    // expansions.
    return TExpressionExpander::ExpandExpression(self->GetProject(), scope, changed ? StringView(*changed) : text,
                                                 errors, &guard);
  };
}

}  // namespace Norvik::Core
