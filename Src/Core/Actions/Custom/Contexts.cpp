#include "Core/Actions/Custom/Contexts.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Actions/Custom/Service.h"
#include "Core/Actions/Custom/UserOptions.h"
#include "Core/Options/OptionsService.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

template <class T>
void DescribeCommonMembers(TDispatchBuilder<T>& self) {
  self.Property(u"Properties", [](T& context) { return context.Properties(); });
  self.Property(u"ActionInfo", [](T& context) { return context.ActionInfo(); });
  self.Property(u"PropertySetService", [](T& context) { return Variant(context.Action()->GetPropertySetService()); });
  self.Property(u"ProjectObjectService",
                [](T& context) { return Variant(context.Action()->GetProjectObjectService()); });
  self.Property(u"FileSetService", [](T& context) { return Variant(context.Action()->GetFileSetService()); });
  self.Method(u"ExpandExpression", [](T& context, StringView text, std::optional<bool> raises) {
    return context.Action()->ExpandExpression(text,
                                              raises.value_or(true) ? TExpandErrors::Raise : TExpandErrors::Ignore);
  });
  self.Method(u"GetVariable", [](T& context, StringView name) { return context.Action()->GetVariableValue(name); });
  self.Method(u"GetVariablesList", [](T& context, std::optional<bool> editableOnly) {
    TVariableFilter filter;
    filter.EditableOnly = editableOnly.value_or(false);
    return WrapVariablesList(*context.Action(), filter);
  });
  self.Method(u"GetOptionsObject", [](T& context, StringView nameOrCategory, std::optional<String> name) {
    context.Action();
    const Ref<ICZOptionsObject> options = name ? OptionsList()->GetOptionsObject(nameOrCategory, *name)
                                               : OptionsList()->FindOptionsObject(nameOrCategory);
    if (const auto* custom = dynamic_cast<const TCZUserOptionsObject*>(options.Get()))
      return Variant(WrapCustomOptions(*custom));
    return options ? CoreScriptingService().GetDispatchWrapper(options.Get()) : Variant::Null();
  });
  self.Method(u"EncryptString", [](T& context, StringView text) { return context.Action()->EncryptString(text); });
  self.Method(u"DecryptString", [](T& context, StringView text) { return context.Action()->DecryptString(text); });
}

}  // namespace

Ref<TCZAction> ICustomActionContext::Action() const {
  Ref<TCZAction> action = FAction.Data();
  if (FIsClosed || !action) throw EInvalidOperation(u"The context is no longer attached to an action");
  return action;
}

Ref<IPropertyStore> ICustomActionContext::Properties() const {
  Action();  // raises once the call is over
  return FProperties;
}

Ref<TCZActionInfo> ICustomActionContext::ActionInfo() const {
  Action();  // raises once the call is over
  return FActionInfo;
}

void ICustomActionDesignTimeContext::DescribeMembers(TDispatchBuilder<ICustomActionDesignTimeContext>& self) {
  DescribeCommonMembers(self);
}

void ICustomActionMailboxContext::DescribeMembers(TDispatchBuilder<ICustomActionMailboxContext>& self) {
  DescribeCommonMembers(self);
}

void ICustomActionExecuteContext::DescribeMembers(TDispatchBuilder<ICustomActionExecuteContext>& self) {
  using T = ICustomActionExecuteContext;
  DescribeCommonMembers(self);
  self.Method(u"SendLogMessage", [](T& context, const Variant& text, std::optional<int> tag) {
    context.Action()->SendMessageFromScript(tag ? std::vector<Variant>{text, *tag} : std::vector<Variant>{text});
  });
  self.Method(u"SendProgressMessage",
              [](T& context, StringView text, int percent) { context.Action()->SendProgress(text, percent); });
  self.Method(u"SetVariable",
              [](T& context, StringView name, const Variant& value) { context.Action()->SetVariable(name, value); });
  self.Method(u"TryExpandExpression",
              [](T& context, StringView label, StringView text, std::optional<bool> failIfEmpty) {
                const auto expanded = context.Action()->TryExpandExpression(
                    label, text, failIfEmpty.value_or(false) ? TIfBlank::Fail : TIfBlank::Allow);
                return expanded ? Variant(*expanded) : Variant::Null();
              });
  self.Method(u"ExecuteScriptEvent", &T::ExecuteScriptEvent);
  self.Method(u"GetScriptEvents", [](T& context) { return WrapScriptEvents(*context.Action()); });
  self.Method(u"IsStopSignalled", [](T& context) { return context.Action()->IsStopSignalled(); });
  self.Method(u"StartMessageGroup", [](T& context, StringView name) { context.Action()->StartMessageGroup(name); });
  self.Method(u"EndMessageGroup", [](T& context) { context.Action()->EndMessageGroup(); });
  self.Method(u"SendStringMetric", [](T& context, StringView category, StringView name, StringView value, bool single) {
    context.Action()->SendMetricString(category, name, value, single ? TMetricKind::Singleton : TMetricKind::Series);
  });
  self.Method(u"SendIntegerMetric", [](T& context, StringView category, StringView name, int value, bool single) {
    context.Action()->SendMetricInt(category, name, value, single ? TMetricKind::Singleton : TMetricKind::Series);
  });
  self.Method(u"SetLogTitle", [](T& context, StringView title) { context.Action()->SetLogTitle(title); });
}

bool ICustomActionExecuteContext::ExecuteScriptEvent(StringView name) {
  const Ref<TCZAction> action = Action();
  const Ref<TBuildScript> script = action->GetScriptByName(name);
  if (!script || !script->HasText()) return script != nullptr;
  const auto pass = [&](const Variant& self, const Variant& properties) {
    if (TScriptParameter* parameter = script->Params.GetParamByName(u"Action")) parameter->Value = self;
    if (TScriptParameter* parameter = script->Params.GetParamByName(u"ActionProperties")) parameter->Value = properties;
  };
  const Finally letGo([&] { pass(Variant::Null(), Variant::Null()); });
  pass(CoreScriptingService().GetDispatchWrapper(action.Get()), Properties());
  Variant result;
  return action->ExecuteScript(name, result);
}

void ICustomActionValidateContext::DescribeMembers(TDispatchBuilder<ICustomActionValidateContext>& self) {
  using T = ICustomActionValidateContext;
  DescribeCommonMembers(self);
  self.Method(u"SendValidationErrorMessage", &T::SendValidationErrorMessage);
  self.Method(u"SendOptionsValidationError", &T::SendOptionsValidationError);
  self.Method(u"TryExpandExpressionValidate",
              [](T& context, StringView caption, StringView text, std::optional<bool> failIfEmpty) {
                try {
                  const String expanded = context.Action()->ExpandExpression(text);
                  if (!expanded.empty() || !failIfEmpty.value_or(false)) return Variant(expanded);
                  context.SendValidationErrorMessage(caption, u"Property " + caption + u" cannot be blank!");
                } catch (const Exception& error) {
                  context.SendValidationErrorMessage(caption, error.Message());
                }
                return Variant::Null();
              });
}

void ICustomActionValidateContext::SendOptionsValidationError(StringView message) {
  const TLoadedPackage package = CustomActionServices().FindActionPackage(Action()->GetActionTypeID());
  const Ref<ICZOptionsObject> options =
      package ? OptionsList()->GetOptionsObject(package->Options.Category, package->Options.OptionTitle) : nullptr;
  if (options) return AddOptionsValidationError(*FErrors, message, *options);
  AddOptionsError(*FErrors, u"Options", message, nullptr);
}

void ICustomActionValidateContext::SendValidationErrorMessage(StringView caption, StringView message) {
  Action();  // raises once the call is over
  FErrors->AddError(caption, message);
}

}  // namespace Norvik::Core
