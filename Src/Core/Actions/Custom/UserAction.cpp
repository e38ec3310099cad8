#include "Core/Actions/Custom/UserAction.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Utils/Diagnostics.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using enum TCZUserActionBaseType;
using enum TScriptParamType;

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
  self.Property(u"ActionTypeID", &T::GetStoredTypeID, &T::SetActionTypeID);
  self.Property(u"EnableTimeout", &T::EnableTimeout);
  self.Property(u"TimeoutLength", &T::TimeoutLength);
  self.Property(u"TerminateOnTimeout", &T::TerminateOnTimeout);
  self.Property(u"CustomActionName", &T::FActionName);
  self.Property(u"ImpersonateUser", &T::ImpersonateUser);
  self.Property(u"ImpersonateToken", &T::ImpersonateToken).Encrypted(Crypto::TPassPhrase::RunAsPassword);
  self.Property(u"ImpersonateUserName", &T::ImpersonateUserName);
  self.Property(u"ImpersonateUseNetCredOnly", &T::ImpersonateUseNetCredOnly);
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
  for (const TCZUserActionEventDef& event : FDefinition->Events) {
    TScriptParams& params = add(event.Name, u"ActionProperties");
    for (const TScriptParameter& parameter : event.Parameters)
      params.AddParam(parameter.Name, parameter.IsVar ? ptVar : ptConst);
  }
}

void TCZBaseUserAction::ReloadFromActionDef() {
  if (CustomActionServices().FindActionPackage(FStoredTypeID) == FPackage) return;
  const Ref<IPropertyStore> old = FPropertyStore;
  TCZAction::SetActionTypeID({});
  SetActionTypeID(FStoredTypeID);
  if (!FDefinition) FActionName = u"Invalid Action (Action Definition Not Found)";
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

Ref<IInterface> TCZBaseUserAction::UserCode() {
  if (FUserCode) return FUserCode;
  const Ref<IInterface> code = CreateUserCode();
  const std::lock_guard guard(FRunLock);
  return FUserCode = code;
}

template <class Interface>
Ref<Interface> TCZBaseUserAction::UserCodeAs() {
  if (Ref<Interface> code = UserCode().As<Interface>()) return code;
  throw Exception(u"Interface not supported");
}

void TCZBaseUserAction::CallDesignTime(void (ICustomActionDesignTime::*hook)(ICustomActionDesignTimeContext&)) {
  if (const auto code = UserCode().As<ICustomActionDesignTime>())
    std::invoke(hook, *code, *TContextScope<ICustomActionDesignTimeContext>(*this, FPropertyStore));
}

void TCZBaseUserAction::Loaded() {
  Inherited::Loaded();
  if (FDefinition) ReportFailureOf(u"OnLoaded", [this] { CallDesignTime(&ICustomActionDesignTime::OnLoaded); });
}

void TCZBaseUserAction::Updated() {
  if (!FDefinition) throw Exception(u"[PropertiesChanged] Action Definition Missing for this Action!");
  try {
    CallDesignTime(&ICustomActionDesignTime::OnPropertiesChanged);
  } catch (const std::exception& error) {
    throw Exception(u"Error calling OnPropertiesChanged : " + ExceptionMessage(error));
  }
}

void TCZBaseUserAction::BeforeDestruction() {
  if (const auto code = FUserCode.As<ICustomActionDesignTimeCleanup>()) {
    ReportFailureOf(u"Cleanup",
                    [&] { code->CleanUp(*TContextScope<ICustomActionDesignTimeContext>(*this, FPropertyStore)); });
  }
  Inherited::BeforeDestruction();
}

bool TCZBaseUserAction::Validate(ICZActionValidationError& error) try {
  if (!FDefinition) {
    error.AddError(u"Action", u"Action Definition (czap) Missing for this action.");
    return false;
  }
  const TContextScope<ICustomActionValidateContext> context(*this, FPropertyStore, error);
  if (Is(ExecuteProgramAction)) return UserCodeAs<ICustomExecuteAction>()->Validate(*context);
  if (IsLoopAction()) return UserCodeAs<ICustomIteratorAction>()->Validate(*context);
  return UserCodeAs<ICustomAction>()->Validate(*context);
} catch (const std::exception& failure) {
  error.AddError(u"Error Validating action :", AdjustLineBreaks(ExceptionMessage(failure), u" "));
  return false;
}

void TCZBaseUserAction::SetRunningContext(ICustomActionExecuteContext* context) {
  const std::lock_guard guard(FRunLock);
  FRunningContext = context;
}

bool TCZBaseUserAction::Execute() try {
  if (!FDefinition) return Fail(u"Action Definition Missing for this Action!");
  FDecision = FTimedOut = false;
  const TContextScope<ICustomActionExecuteContext> context(*this, FPropertyStore);
  SetRunningContext(&*context);
  const Finally end([this] { SetRunningContext(nullptr); });
  return ExecuteUserCode(*context);
} catch (const std::exception& error) {
  const String message = ExceptionMessage(error);
  return !message.empty() && Fail(u"Error executing action : " + message);
}

bool TCZBaseUserAction::ExecuteUserCode(ICustomActionExecuteContext& context) {
  if (Is(ExecuteProgramAction)) return RunProgram(*UserCodeAs<ICustomExecuteAction>(), context);
  if (IsLoopAction()) return TCZLoopingAction::Execute();
  const auto code = UserCodeAs<ICustomAction>();
  SetCanTerminate(code->GetCanTerminate());
  if (Is(StandardAction)) return code->Execute(context);
  if (GetActionDef().ActionImplType == TCZUserActionImplType::atComObject) return false;
  FDecision = code->Execute(context);
  if (!FDecision) SetActionStatus(bsCompletedSkipped);
  return true;
}

void TCZBaseUserAction::TerminateAction() {
  Inherited::TerminateAction();
  std::unique_lock lock(FRunLock);
  const auto code = FUserCode.As<ICustomAction>();
  const auto context = FRunningContext;
  lock.unlock();
  if (code && context) code->Terminate(*context);
}

bool TCZBaseUserAction::BeforeFirstIteration() {
  const auto setting = [this](StringView name) {
    if (const IProperty* property = FPropertyStore->Find(name)) return property->GetValue();
    throw EIteratorException(u"Iterator action invalid. " + name + u" Property not found.");
  };
  CZVariable = setting(u"Variable").AsString();
  FailIfNoIterations = setting(u"FailIfNoIterations").AsBoolean();
  const auto code = UserCodeAs<ICustomIteratorAction>();
  FIteratorList = New<TStringsObject>();
  if (!code->InitialiseIterator(*FRunningContext, *FIteratorList)) return false;
  SetIterationCount(FIteratorList->Lines.Count());
  SendMessage(u"Iterator initialised with " + IntToStr(GetIterationCount()) + u" items");
  VariableNotCompulsory = CZVariable.empty() && !code->IsVariableCompulsory(*FRunningContext);
  return true;
}

Variant TCZBaseUserAction::GetCurrentValue() {
  return UserCodeAs<ICustomIteratorAction>()->GetCurrentValue(*FRunningContext, *FIteratorList, GetCurrentIteration());
}

void TCZBaseUserAction::GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) {
  if (IsLoopAction())
    TCZLoopingAction::GetNextActionSource(state, next);
  else if (Is(DecisionAction) && !FDecision && state != TCZNextActionSourceState::nsAfterChildren)
    next = TCZNextAction::naDelegateToParent;
}

}  // namespace Norvik::Core
