// An action's script events.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionScript.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

TScriptParam& ParameterOf(TBuildScript& script, StringView name) {
  TScriptParam* parameter = script.Params.GetParamByName(name);
  if (!parameter) throw EArgumentException(u"The event " + script.Name + u" has no parameter " + name);
  return *parameter;
}

}  // namespace

// A slot made from the table has an event from the start and a script only once one is wanted; a
// slot added under a new name has a script but no event.
StringView TCZAction::TScriptSlot::Name() const { return Script ? Script->Name : Event->Name; }

std::span<const TScriptEventInfo> TCZAction::TableEvents() const {
  // The span views the class's own list rather than a copy, so the slots can keep pointers into
  // it.
  const std::span events = ActionInfoOf(ClassType()).Events;
  // A comment has only the first, the condition.
  return IsComment() ? events.first(1) : events;
}

void TCZAction::MakeSlots() {
  // A single existing slot stops the filling, so this must run before any script is appended, or
  // the table's events would get no slots.
  if (!FScripts.empty()) return;
  const std::span events = TableEvents();
  FScripts.reserve(events.size());
  for (const TScriptEventInfo& event : events) FScripts.push_back({&event});
}

void TCZAction::ClearScripts() {
  const std::lock_guard guard(FLock);
  FScripts.clear();
  FHasScriptObjects = false;
}

int TCZAction::GetScriptCount() const {
  const std::lock_guard guard(FLock);
  // Until slots exist the table answers, so counting creates nothing.
  return static_cast<int>(FScripts.empty() ? TableEvents().size() : FScripts.size());
}

int TCZAction::GetIndexOfScript(StringView name) const {
  const std::lock_guard guard(FLock);
  if (FScripts.empty()) {
    const std::span events = TableEvents();
    const auto found = std::ranges::find_if(events, [&](const auto& event) { return SameText(event.Name, name); });
    return found == events.end() ? -1 : static_cast<int>(found - events.begin());
  }
  const auto found = std::ranges::find_if(FScripts, [&](const auto& slot) { return SameText(slot.Name(), name); });
  return found == FScripts.end() ? -1 : static_cast<int>(found - FScripts.begin());
}

Ref<TBuildScript> TCZAction::GetScript(int index) {
  // `GetScriptCount` takes `FLock` again on the same thread, so the lock must be re-entrant.
  const std::lock_guard guard(FLock);
  if (index < 0 || index >= GetScriptCount()) return nullptr;
  MakeSlots();
  // The script object is made on the first request and shared by later ones.
  if (TScriptSlot& slot = FScripts[index]; !slot.Script) {
    slot.Script = New<TBuildScript>();
    slot.Script->Name = slot.Event->Name;
    DeclareParams(slot.Event, *slot.Script);
    FHasScriptObjects = true;
  }
  return FScripts[index].Script;
}

bool TCZAction::HasScriptText(StringView name) const {
  // Spares an action without script objects the lock and the search.
  if (!FHasScriptObjects) return false;
  const std::lock_guard guard(FLock);
  return std::ranges::any_of(FScripts, [&](const TScriptSlot& slot) {
    return slot.Script && SameText(slot.Name(), name) && slot.Script->HasText();
  });
}

bool TCZAction::ActionHasScript() const {
  if (!FHasScriptObjects) return false;
  const std::lock_guard guard(FLock);
  return std::ranges::any_of(FScripts, [](const TScriptSlot& slot) {
    // A condition alone does not count as having a script.
    return slot.Script && !SameText(slot.Name(), u"Condition") && slot.Script->HasText();
  });
}

Ref<TBuildScript> TCZAction::AddScript(StringView name) {
  const std::lock_guard guard(FLock);
  if (Ref<TBuildScript> existing = GetScriptByName(name)) return existing;
  const Ref<TBuildScript> script = New<TBuildScript>();
  script->Name = name;
  // The table's slots come first, so with three events the first added script gets index 3.
  MakeSlots();
  FScripts.push_back({.Script = script});
  FHasScriptObjects = true;
  DeclareParams(nullptr, *script);
  return script;
}

void TCZAction::AddChildScript(const Ref<TBuildScript>& script) {
  if (IsComment()) return;
  const std::lock_guard guard(FLock);
  // An index found in the table stays right after `MakeSlots`, which keeps the table's order.
  const int index = GetIndexOfScript(script->Name);
  MakeSlots();
  TScriptSlot& slot = index < 0 ? FScripts.emplace_back() : FScripts[index];
  // The lookup ignores case, so the script takes over the slot's spelling. A fresh slot has
  // neither script nor event yet, and `Name` would dereference null.
  if (index >= 0) script->Name = String(slot.Name());
  if (slot.Script) script->Params = slot.Script->Params;
  slot.Script = script;
  FHasScriptObjects = true;
  DeclareParams(slot.Event, *script);
}

void TCZAction::DeclareParams(const TScriptEventInfo* event, TBuildScript& script) {
  if (!event) return InitialiseScriptParams(script);
  for (const TScriptParamInfo& param : event->Params)
    script.Params.AddParam(param.Name, param.ParamType, param.TypeName);
}

void TCZAction::SetDefaultScriptLang(StringView language) {
  // `GetScript` creates what is missing, so afterwards every slot has a script object, though not
  // necessarily any text.
  for (int index = 0; index < GetScriptCount(); ++index) GetScript(index)->ScriptLanguage = language;
}

TScriptOutcome TCZAction::RunScriptEvent(StringView name, std::initializer_list<TScriptArgument> arguments,
                                         Variant* returned) {
  // An event without text ends here as `Blank`, before arguments are checked, so a misspelt
  // argument name raises only once the event has a script.
  if (!HasScriptText(name)) return TScriptOutcome::Blank;
  const Ref<TBuildScript> script = GetScriptByName(name);
  // Clears the values on every way out, including failure and exceptions, so that the script does
  // not hold on to the action's wrapper or the arguments between runs.
  const Finally dropValues([&] {
    for (TScriptParam& parameter : script->Params) parameter.Value = {};
  });
  // `Action` is filled in only if the event declares it, whereas an argument without a matching
  // parameter raises.
  if (TScriptParam* action = script->Params.GetParamByName(u"Action")) {
    action->Value = CoreScriptingService().GetDispatchWrapper(this);
  }
  for (const TScriptArgument& argument : arguments) ParameterOf(*script, argument.Name).Value = argument.Value.Target();

  Variant result;
  if (!ExecuteScript(name, returned ? *returned : result)) return TScriptOutcome::Failed;
  // Only by-reference arguments are copied back, and only after success; when the script fails,
  // the caller's variables keep their values.
  for (TScriptArgument argument : arguments) {
    if (argument.Value.Type() == TVarType::Reference)
      argument.Value.Target() = ParameterOf(*script, argument.Name).Value;
  }
  return TScriptOutcome::Ran;
}

bool TCZAction::ExecuteScript(StringView name, Variant& result) {
  // Without a context the script counts as failed, and `result` stays untouched.
  const Ref<ICZActionContext> context = GetActionContext();
  return context && context->ExecuteScript(*this, name, result);
}

}  // namespace Norvik::Core
