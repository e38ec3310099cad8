#include "Core/CustomActions/UserAction.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Utils/Diagnostics.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using enum TCZUserActionBaseType;
using enum TScriptParamType;

/// What the user's code of an action reports as it stands, without the words that say where it failed.
CZ_EXCEPTION(EUserCodeError, Exception);

String ReplaceTags(StringView text, StringView open, StringView close, const std::function<String(StringView)>& fill) {
  String result;
  for (size_t start = 0; (start = text.find(open)) != StringView::npos;) {
    const size_t inner = start + open.size(), end = text.find(close, inner);
    if (end == StringView::npos) break;
    result += text.substr(0, start) + fill(text.substr(inner, end - inner));
    text.remove_prefix(end + close.size());
  }
  return result + text;
}

bool IsSet(const IProperty* property) {
  if (!property) return false;
  const Variant value = property->GetValue();
  return value.IsText() ? !value.AsString().empty() : value.AsDouble() != 0;
}

}  // namespace

void ReportFailureOf(StringView event, const std::function<void()>& hook) try {
  hook();
} catch (const std::exception& error) {
  const String text = u"Error occured in " + event + u" action event:" + LineBreak + ExceptionMessage(error);
  try {
    ReportGlobalError(text);
  } catch (const Exception&) {
    TDiagnostics::Log()->Log(ILogger::TLevel::Error, text);
  }
}

String FormatActionDescription(StringView format, StringView actionName, const IPropertyStore& properties) {
  if (format.empty()) return String(actionName);
  const String chosen = ReplaceTags(format, u"{?", u"?}", [&](StringView tag) {
    const std::vector<String> parts = SplitAt(tag, u':');
    if (parts.size() < 2) return String(tag);
    return IsSet(properties.Find(parts[0])) ? parts[1] : Join(std::span(parts).subspan(2), u":");
  });
  const String filled = ReplaceTags(chosen, u"{", u"}", [&](StringView name) {
    if (SameText(name, u"Action Name")) return String(actionName);
    const IProperty* property = properties.Find(name);
    return property && !property->Encrypted ? property->GetAsString() : String();
  });
  return AdjustLineBreaks(filled, u" ");
}

void TCZBaseUserAction::Describe(TClassBuilder<TCZBaseUserAction>& self) {
  using T = TCZBaseUserAction;
  self.Property(u"ActionTypeID", &T::GetGivenTypeID, &T::SetActionTypeID);
  self.Property(u"PropertyStore", &T::GetPropertyStore);
  CZ_PROPERTIES(self, EnableTimeout, TimeoutLength, TerminateOnTimeout);
  self.Property(u"CustomActionName", &T::FActionName);
  CZ_PROPERTY(self, ImpersonateUser);
  CZ_PROPERTY(self, ImpersonateToken).Encrypted(Crypto::TPassPhrase::RunAsPassword);
  CZ_PROPERTIES(self, ImpersonateUserName, ImpersonateUseNetCredOnly);
}

const TCZUserActionDef& TCZBaseUserAction::GetActionDef() const {
  if (!FDefinition) throw Exception(u"ActionDef not found for type " + FStoredTypeID);
  return *FDefinition;
}

const TCZUserActionPackageDef& TCZBaseUserAction::GetPackageDef() const {
  GetActionDef();
  return *FPackage;
}

void TCZBaseUserAction::SetActionTypeID(StringView id) {
  if (id == GetActionTypeID()) return;
  FStoredTypeID = String(id);
  FPackage = CustomActionServices().FindActionPackage(FStoredTypeID);
  FDefinition = FPackage ? FPackage->FindActionByID(FStoredTypeID) : nullptr;
  FUserCode = nullptr;
  TCZAction::SetActionTypeID(FDefinition ? FStoredTypeID : String());
  if (!FDefinition) return;
  FActionName = FDefinition->Name;
  FSerializeAs = FDefinition->SerializeAs;
  FPropertyStore = BuildStore(FDefinition->Properties);
  AddEvents();
}

void TCZBaseUserAction::AddEvents() {
  const auto add = [&](StringView name, StringView second) -> TScriptParams& {
    TScriptParams& params = AddScript(name)->Params;
    params.Clear();
    params.AddParam(u"Action", ptConst);
    if (!second.empty()) params.AddParam(second, ptConst);
    return params;
  };
  if (IsLoopAction()) {
    add(u"OnFirstRun", {});
    add(u"OnAfterInitialisation", u"IterationCount");
    add(u"OnAfterEachIteration", u"Iteration");
    add(u"OnBeforeEachIteration", u"Iteration");
  }
  FBaseEventCount = GetScriptCount();
  for (const TCZUserActionEventDef& event : FDefinition->Events) {
    TScriptParams& params = add(event.Name, u"ActionProperties");
    for (const TScriptParam& parameter : event.Parameters)
      params.AddParam(parameter.Name, parameter.IsVar ? ptVar : ptConst);
  }
}

void TCZBaseUserAction::ReloadFromActionDef() {
  if (CustomActionServices().FindActionPackage(FStoredTypeID) == FPackage) return;
  const Ref<IPropertyStore> old = FPropertyStore;
  // The events of the new definition take the place of the old ones, keeping what the user wrote in them; while the
  // package is away, they all stay.
  std::vector<Ref<TBuildScript>> kept;
  for (int index = 0; index < GetScriptCount(); ++index) kept.push_back(GetScript(index));
  if (CustomActionServices().FindActionDef(FStoredTypeID)) ClearScripts();
  TCZAction::SetActionTypeID({});
  SetActionTypeID(FStoredTypeID);
  for (const Ref<TBuildScript>& script : kept) {
    if (const Ref<TBuildScript> namesake = GetScriptByName(script->Name)) {
      namesake->ScriptLanguage = script->ScriptLanguage;
      namesake->SetScript(script->GetScript());
      namesake->SetBreakPointsStore(script->GetBreakPointsStore());
    }
  }
  FIsOrphaned = !FDefinition;
  for (const Ref<IProperty>& property : *old) {
    try {
      if (IProperty* namesake = FPropertyStore->Find(property->Name)) namesake->SetValue(property->GetValue());
    } catch (const EConvertError&) {
      // The property has another type now, and keeps its default.
    }
  }
}

void TCZBaseUserAction::UpdateProperty(StringView name, StringView value) try {
  if (IProperty* property = FPropertyStore->Find(name))
    property->SetAsString(property->Encrypted ? DecryptString(value) : String(value));
} catch (const Exception&) {
  // A value that does not fit leaves the default.
}

void TCZBaseUserAction::WriteProperties(ICustomPropertyWriter& writer) {
  for (const Ref<IProperty>& property : *FPropertyStore) {
    const String text = property->GetAsString();
    writer.WriteProperty(property->Name, ConstToXMLPropType[static_cast<size_t>(property->PropertyType)],
                         property->Encrypted ? EncryptString(text) : text);
  }
}

void TCZBaseUserAction::GetHiddenProperties(TStringList& names) const {
  Inherited::GetHiddenProperties(names);
  names.AddStrings({u"ActionTypeID", u"PropertyStore"});
  if (!GetCanTimeout()) names.AddStrings({u"EnableTimeout", u"TimeoutLength", u"TerminateOnTimeout"});
}

void TCZBaseUserAction::GetReadOnlyProperties(TStringList& names) const {
  Inherited::GetReadOnlyProperties(names);
  names.Add(u"CustomActionName");
}

void TCZBaseUserAction::GetNonSearchProperties(TStringList& names) const {
  Inherited::GetNonSearchProperties(names);
  names.AddStrings({u"ActionTypeID", u"CustomActionName"});
}

String TCZBaseUserAction::InternalGetActionName() const {
  if (FDefinition) return FDefinition->Name;
  return FIsOrphaned ? String(u"Invalid Action (Action Definition Not Found)") : FActionName;
}

TCZActionType TCZBaseUserAction::GetActionType() const {
  if (IsLoopAction()) return TCZActionType::atIteratorAction;
  return Is(DecisionAction) ? TCZActionType::atIfThenAction : TCZActionType::atStandardAction;
}

String TCZBaseUserAction::GetFormattedDescription() const {
  return FormatActionDescription(FDefinition ? FDefinition->DescriptionFormat : String(), InternalGetActionName(),
                                 *FPropertyStore);
}

String TCZBaseUserAction::GetStatusText() const {
  return IsLoopAction() ? TCZLoopingAction::GetStatusText() : TCZAction::GetStatusText();
}

const TUserCodeSteps& TCZBaseUserAction::Steps() const {
  using enum TCZUserActionImplType;
  static const std::map<TCZUserActionImplType, TUserCodeSteps> steps = {
      {atScript,
       {.ChecksPathFirst = true,
        .RedirectsStdErr = true,
        .AlwaysHandsOutput = true,
        .FailsWhenTerminated = true,
        .ProgramError = u"Error executing program : ",
        .RunsAfterInitialisation = true,
        .CountsRefusedList = false}},
      {atComObject,
       {.IsMadeForEachCall = true,
        .HasDesignTimeEvents = false,
        .MissingInterface = {u"Action does not implement ICZCustomAction interface!",
                             u"Action does not implement ICZCustomExecuteAction interface!",
                             u"Action does not implement ICZCustomIteratorAction interface!"},
        .ValidationError = u"Error executing action",
        .CanDecide = false,
        .KeepsLiveCapture = true,
        .InitialiseError = u"Error occurred in OnInitialiseIterator: ",
        .CurrentValueError = u"Error calling OnGetCurrentValue: "}},
      {atDotNet, {.ProgramError = u"Error executing Action : "}}};
  const TCZUserActionImplType type = GetActionDef().ActionImplType;
  return steps.at(type == atRuntimeScript ? atScript : type);
}

Ref<IInterface> TCZBaseUserAction::UserCode() {
  if (FUserCode) return FUserCode;
  const Ref<IInterface> code = CreateUserCode();
  if (Steps().IsMadeForEachCall) return code;
  const std::lock_guard guard(FRunLock);
  return FUserCode = code;
}

template <class Interface>
Ref<Interface> TCZBaseUserAction::UserCodeAs(const Ref<IInterface>& code) const {
  if (Ref<Interface> answer = code.As<Interface>()) return answer;
  const size_t kind = Is(ExecuteProgramAction) ? 1 : IsLoopAction() ? 2 : 0;
  const StringView missing = Steps().MissingInterface[kind];
  throw EUserCodeError(missing.empty() ? u"Interface not supported" : missing);
}

void TCZBaseUserAction::CallDesignTime(void (ICustomActionDesignTime::*hook)(ICustomActionDesignTimeContext&)) {
  if (!Steps().HasDesignTimeEvents) return;
  if (const auto code = UserCode().As<ICustomActionDesignTime>())
    std::invoke(hook, *code, *TContextScope<ICustomActionDesignTimeContext>(*this, FPropertyStore));
}

void TCZBaseUserAction::Loaded() {
  Inherited::Loaded();
  if (FDefinition) ReportFailureOf(u"OnLoaded", [this] { CallDesignTime(&ICustomActionDesignTime::OnLoaded); });
}

void TCZBaseUserAction::Updated() {
  Inherited::Updated();
  if (!FDefinition) throw Exception(u"[PropertiesChanged] Action Definition Missing for this Action!");
  try {
    CallDesignTime(&ICustomActionDesignTime::OnPropertiesChanged);
  } catch (const std::exception& error) {
    throw Exception(u"Error calling OnPropertiesChanged : " + ExceptionMessage(error));
  }
}

void TCZBaseUserAction::RenameVariableReference(const TStringList& renamings) {
  if (!FDefinition || !Steps().HasDesignTimeEvents) return;
  ReportFailureOf(u"OnRenameVariables", [&] {
    const auto code = UserCode().As<ICustomActionRenameVariables>();
    if (!code) return;
    const auto renames = New<TStringsObject>();
    renames->Lines = renamings;
    code->RenameVariables(*TContextScope<ICustomActionDesignTimeContext>(*this, FPropertyStore), *renames);
  });
}

void TCZBaseUserAction::BeforeDestruction() {
  if (const auto code = FUserCode.As<ICustomActionDesignTimeCleanup>()) {
    ReportFailureOf(u"Cleanup",
                    [&] { code->CleanUp(*TContextScope<ICustomActionDesignTimeContext>(*this, FPropertyStore)); });
  }
  Inherited::BeforeDestruction();
}

bool TCZBaseUserAction::Validate(ICZActionValidationError& error) {
  if (!FDefinition) {
    error.AddError(u"Action", u"Action Definition (czap) Missing for this action.");
    return false;
  }
  try {
    if (const std::optional<String> problem = GetUserCodeProblem()) throw EUserCodeError(*problem);
    if (Is(DecisionAction) && !Steps().CanDecide) return false;
    const Ref<IInterface> code = UserCode();
    const TContextScope<ICustomActionValidateContext> context(*this, FPropertyStore, error);
    if (Is(ExecuteProgramAction)) return UserCodeAs<ICustomExecuteAction>(code)->Validate(*context);
    if (IsLoopAction()) return UserCodeAs<ICustomIteratorAction>(code)->Validate(*context);
    return UserCodeAs<ICustomAction>(code)->Validate(*context);
  } catch (const EUserCodeError& failure) {
    error.AddError(u"Error", failure.Message());
  } catch (const std::exception& failure) {
    error.AddError(Steps().ValidationError, AdjustLineBreaks(ExceptionMessage(failure), u" "));
  }
  return false;
}

void TCZBaseUserAction::SetRunning(Ref<IInterface> code, ICustomActionExecuteContext* context) {
  const std::lock_guard guard(FRunLock);
  FRunningCode = std::move(code);
  FRunningContext = Ref(context);
}

Ref<IInterface> TCZBaseUserAction::RunningCode() {
  const std::lock_guard guard(FRunLock);
  return FRunningCode;
}

bool TCZBaseUserAction::Execute() try {
  if (!FDefinition) return Fail(u"Action Definition Missing for this Action!");
  FDecision = FTimedOut = false;
  if (const std::optional<String> problem = GetUserCodeProblem()) return Fail(*problem);
  if (Is(DecisionAction) && !Steps().CanDecide) return false;
  const TContextScope<ICustomActionExecuteContext> context(*this, FPropertyStore);
  SetRunning(UserCode(), &*context);
  const Finally end([this] { SetRunning(nullptr, nullptr); });
  return ExecuteUserCode(*context);
} catch (const EUserCodeError& error) {
  return Fail(error.Message());
} catch (const std::exception& error) {
  const String message = ExceptionMessage(error);
  return !message.empty() && Fail(u"Error executing action : " + message);
}

bool TCZBaseUserAction::ExecuteUserCode(ICustomActionExecuteContext& context) {
  const Ref<IInterface> code = RunningCode();
  if (Is(ExecuteProgramAction)) return RunProgram(*UserCodeAs<ICustomExecuteAction>(code), context);
  if (IsLoopAction()) return UserCodeAs<ICustomIteratorAction>(code) && TCZLoopingAction::Execute();
  const auto action = UserCodeAs<ICustomAction>(code);
  SetCanTerminate(action->GetCanTerminate());
  if (Is(StandardAction)) return action->Execute(context);
  FDecision = action->Execute(context);
  if (!FDecision) SetActionStatus(bsCompletedSkipped);
  return true;
}

void TCZBaseUserAction::TerminateAction() {
  Inherited::TerminateAction();
  std::unique_lock lock(FRunLock);
  const auto code = FRunningCode.As<ICustomAction>();
  const auto context = FRunningContext;
  lock.unlock();
  if (code && context && GetCanTerminate()) code->Terminate(*context);
}

bool TCZBaseUserAction::BeforeFirstIteration() {
  const auto setting = [this](StringView name) {
    if (const IProperty* property = FPropertyStore->Find(name)) return property->GetValue();
    throw EIteratorException(u"Iterator action invalid. " + name + u" Property not found.");
  };
  CZVariable = setting(u"Variable").AsString();
  FailIfNoIterations = setting(u"FailIfNoIterations").AsBoolean();
  const TUserCodeSteps& steps = Steps();
  const auto code = UserCodeAs<ICustomIteratorAction>(RunningCode());
  FIteratorList = New<TStringsObject>();
  FFoundItems.clear();
  bool isInitialised = false;
  {
    // What the code's scripts expand stays known until each item has been found by value.
    const TScriptRun run(TScriptRun::TKeeps::WhatRunsInside);
    try {
      isInitialised = code->InitialiseIterator(*FRunningContext, *FIteratorList);
    } catch (const std::exception& error) {
      if (steps.InitialiseError.empty()) throw;
      throw Exception(steps.InitialiseError + ExceptionMessage(error));
    }
    if (const Ref<TVariableNamespace> variables = GetVariableNameSpace()) {
      FFoundItems.reserve(FIteratorList->Lines.Count());
      for (const String& item : FIteratorList->Lines) FFoundItems.push_back(FindScriptValue(*variables, item));
    }
  }
  if (!isInitialised && !steps.CountsRefusedList) return false;
  SetIterationCount(FIteratorList->Lines.Count());
  SendMessage(u"Iterator initialised with " + IntToStr(GetIterationCount()) + u" items");
  VariableNotCompulsory = CZVariable.empty() && !code->IsVariableCompulsory(*FRunningContext);
  return isInitialised;
}

Variant TCZBaseUserAction::GetCurrentValue() {
  const auto code = UserCodeAs<ICustomIteratorAction>(RunningCode());
  FCurrentTrace = {};
  try {
    // The value is found by value in the item that it stands for, as the list was made, in what the code's scripts
    // expand now, and in the values in scope.
    const TScriptRun run(TScriptRun::TKeeps::WhatRunsInside);
    if (const auto item = static_cast<size_t>(GetCurrentIteration() - 1); item < FFoundItems.size())
      NoteScriptExpansion(FFoundItems[item]);
    Variant value = code->GetCurrentValue(*FRunningContext, *FIteratorList, GetCurrentIteration());
    const Ref<TVariableNamespace> variables = GetVariableNameSpace();
    if (variables && value.IsText()) FCurrentTrace = FindScriptValue(*variables, value.Text()).Trace();
    return value;
  } catch (const EIteratorException&) {
    throw;
  } catch (const std::exception& error) {
    if (Steps().CurrentValueError.empty()) throw;
    throw Exception(Steps().CurrentValueError + ExceptionMessage(error));
  }
}

void TCZBaseUserAction::GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) {
  if (IsLoopAction())
    TCZLoopingAction::GetNextActionSource(state, next);
  else if (Is(DecisionAction) && !FDecision && state != TCZNextActionSourceState::nsAfterChildren)
    next = TCZNextAction::naDelegateToParent;
}

}  // namespace Norvik::Core
