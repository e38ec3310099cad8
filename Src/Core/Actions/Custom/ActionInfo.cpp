#include "Core/Actions/Custom/ActionInfo.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Actions/Custom/UserAction.h"

namespace Norvik::Core {
namespace {

template <class Action>
Ref<Action> RequireAlive(const TWeakReference<Action>& reference) {
  if (Ref<Action> action = reference.Data()) return action;
  throw EInvalidOperation(u"The action no longer exists");
}

class TCZCustomScriptEventWrapper final : public TCZInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomScriptEventWrapper)
 public:
  explicit TCZCustomScriptEventWrapper(Ref<TBuildScript> script) : FScript(std::move(script)) {}

 private:
  const Ref<TBuildScript> FScript;
};

void TCZCustomScriptEventWrapper::DescribeMembers(TDispatchBuilder<TCZCustomScriptEventWrapper>& self) {
  using T = TCZCustomScriptEventWrapper;
  self.Property(u"EventName", [](T& event) { return event.FScript->Name; });
  self.Property(u"ParameterCount", [](T& event) { return event.FScript->Params.GetCount(); });
  self.IndexedProperty(u"ParameterNames", [](T& event, int index) {
    const TScriptParameter* parameter = event.FScript->Params.GetParam(index);
    return parameter ? parameter->Name : String();
  });
  self.IndexedProperty(
      u"ParameterValues",
      [](T& event, StringView name) {
        const TScriptParameter* parameter = event.FScript->Params.GetParamByName(name);
        return parameter ? parameter->Value : Variant::Null();
      },
      [](T& event, StringView name, const Variant& value) {
        if (TScriptParameter* parameter = event.FScript->Params.GetParamByName(name)) parameter->Value = value.Target();
      });
}

class TCZCustomActionEventsWrapper final : public TCZInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomActionEventsWrapper)
 public:
  explicit TCZCustomActionEventsWrapper(TCZBaseUserAction& action) : FAction(&action) {}

 private:
  int GetCount() const { return static_cast<int>(RequireAlive(FAction)->GetActionDef().Events.size()); }
  Variant GetByIndex(int index) const {
    if (index < 0 || index >= GetCount()) return Variant::Null();
    return GetByName(RequireAlive(FAction)->GetActionDef().Events[static_cast<size_t>(index)].Name);
  }
  Variant GetByName(StringView name) const {
    const Ref<TBuildScript> script = RequireAlive(FAction)->GetScriptByName(name);
    return script ? Variant(New<TCZCustomScriptEventWrapper>(script)) : Variant::Null();
  }

  const TWeakReference<TCZBaseUserAction> FAction;
};

void TCZCustomActionEventsWrapper::DescribeMembers(TDispatchBuilder<TCZCustomActionEventsWrapper>& self) {
  using T = TCZCustomActionEventsWrapper;
  self.IndexedProperty(u"ActionEvents", &T::GetByIndex);
  self.IndexedProperty(u"ActionEventsByName", &T::GetByName);
  self.Property(u"Count", &T::GetCount);
}

class TVariablesList final : public TCZInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TVariablesList)
 public:
  TStringList Names;
};

void TVariablesList::DescribeMembers(TDispatchBuilder<TVariablesList>& self) {
  self.Property(u"Count", [](TVariablesList& list) { return list.Names.Count(); });
  self.IndexedProperty(u"Item", [](TVariablesList& list, int index) { return String(list.Names[index]); }).Default();
}

using TInfoBuilder = TDispatchBuilder<TCZActionInfo>;

template <class Getter>
void ReadOnlySetting(TInfoBuilder& self, StringView name, Getter get) {
  const auto read = [get](TCZActionInfo& info) { return std::invoke(get, *info.Action()); };
  self.Property(name, read);
  self.Method(u"Get_" + name, read);
}

template <class Getter, class Setter>
void Setting(TInfoBuilder& self, StringView name, Getter get, Setter set) {
  using TValue = std::remove_cvref_t<std::invoke_result_t<Getter, TCZAction&>>;
  const auto read = [get](TCZActionInfo& info) -> TValue { return std::invoke(get, *info.Action()); };
  const auto write = [set](TCZActionInfo& info, const TValue& value) { std::invoke(set, *info.Action(), value); };
  self.Property(name, read, write);
  self.Method(u"Get_" + name, read);
  self.Method(u"Set_" + name, write);
}

template <class Value>
void Setting(TInfoBuilder& self, StringView name, Value TCZAction::*field) {
  Setting(self, name, field, [field](TCZAction& action, const Value& value) { action.*field = value; });
}

/// Any other kind of action reads false or 0, and ignores a write.
template <class Value>
void TimeoutSetting(TInfoBuilder& self, StringView name, Value TCZBaseUserAction::*field) {
  Setting(
      self, name,
      [field](TCZAction& action) {
        const auto* user = dynamic_cast<TCZBaseUserAction*>(&action);
        return user ? user->*field : Value();
      },
      [field](TCZAction& action, Value value) {
        if (auto* user = dynamic_cast<TCZBaseUserAction*>(&action)) user->*field = value;
      });
}

Ref<TBuildScript> ConditionOf(TCZAction& action) {
  if (Ref<TBuildScript> condition = action.GetCondition()) return condition;
  throw EInvalidOperation(u"The action cannot have a condition");
}

}  // namespace

void TCZActionInfo::DescribeMembers(TDispatchBuilder<TCZActionInfo>& self) {
  Setting(self, u"Enabled", &TCZAction::Enabled);
  Setting(self, u"IgnoreFailure", &TCZAction::GetIgnoreFailure, &TCZAction::SetIgnoreFailure);
  Setting(self, u"Description", &TCZAction::GetDescription, &TCZAction::SetDescription);
  Setting(self, u"Comment", &TCZAction::ActionComment);
  Setting(self, u"PauseInterval", &TCZAction::GetPauseInterval, &TCZAction::SetPauseInterval);
  Setting(self, u"MaxRetryAttempts", &TCZAction::MaxRetryAttempts);
  Setting(self, u"RetryPauseInterval", &TCZAction::RetryPauseInterval);
  Setting(self, u"SuppressStatusMessages", &TCZAction::SuppressStatusMessages);
  Setting(self, u"LogToVariable", &TCZAction::LogToVariable);
  Setting(
      self, u"ExecuteConditionScriptText", [](TCZAction& action) { return String(ConditionOf(action)->GetScript()); },
      [](TCZAction& action, StringView text) { ConditionOf(action)->SetScript(text); });
  Setting(
      self, u"ExecuteConditionScriptLang", [](TCZAction& action) { return ConditionOf(action)->ScriptLanguage; },
      [](TCZAction& action, StringView language) { ConditionOf(action)->ScriptLanguage = language; });
  ReadOnlySetting(self, u"Copyright", &TCZAction::GetCopyRight);
  ReadOnlySetting(self, u"CanTimeout", &TCZAction::GetCanTimeout);
  TimeoutSetting(self, u"EnableTimeout", &TCZBaseUserAction::EnableTimeout);
  TimeoutSetting(self, u"TimeoutLength", &TCZBaseUserAction::TimeoutLength);
  self.Property(u"EnvironmentBlock", &TCZActionInfo::GetEnvironmentBlock);
}

Ref<TCZAction> TCZActionInfo::Action() const { return RequireAlive(FAction); }

Ref<TCustomEnvironmentBlock> TCZActionInfo::GetEnvironmentBlock() {
  Action();  // raises once the action is gone
  if (!FEnvironmentBlock) FEnvironmentBlock = New<TCustomEnvironmentBlock>();
  return FEnvironmentBlock;
}

TDispID TCZActionInfo::GetIDOfName(StringView name) {
  const bool isReserved =
      SameText(name, u"Enabled") || SameText(name, u"IgnoreFailure") || SameText(name, u"Description");
  const int index = isReserved ? -1 : FProperties->IndexOf(name);
  return index < 0 ? TCZInterfacedDispatchWrapper::GetIDOfName(name) : Members().FirstRunTimeID + index;
}

THResult TCZActionInfo::GetRunTimeMember(int index, Variant& result) {
  Action();  // raises once the action is gone
  result = FProperties->Item(index).GetValue();
  return S_OK;
}

THResult TCZActionInfo::PutRunTimeMember(int index, const Variant& value) {
  Action();  // raises once the action is gone
  FProperties->Item(index).SetValue(value);
  return S_OK;
}

Variant WrapScriptEvents(TCZAction& action) {
  auto* user = dynamic_cast<TCZBaseUserAction*>(&action);
  return user ? Variant(New<TCZCustomActionEventsWrapper>(*user)) : Variant::Null();
}

Variant WrapVariablesList(const TCZAction& action, const TVariableFilter& filter) {
  const auto list = New<TVariablesList>();
  for (const TListedVariable& variable : action.GetVariablesList(filter)) list->Names.Add(variable.Name);
  return list;
}

}  // namespace Norvik::Core
