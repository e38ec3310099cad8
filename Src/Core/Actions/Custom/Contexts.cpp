#include "Core/Actions/Custom/Contexts.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Options/OptionsService.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

template <class T>
void DescribeCommonMembers(TDispatchBuilder<T>& self) {
  self.Property(u"Properties", [](T& context) { return context.Properties(); });
  self.Property(u"ActionInfo",
                [](T& context) { return CoreScriptingService().GetDispatchWrapper(context.Action().Get()); });
  self.Property(u"PropertySetService", [](T& context) { return Variant(context.Action()->GetPropertySetService()); });
  self.Property(u"ProjectObjectService",
                [](T& context) { return Variant(context.Action()->GetProjectObjectService()); });
  self.Property(u"FileSetService", [](T& context) { return Variant(context.Action()->GetFileSetService()); });
  self.Method(u"ExpandExpression", [](T& context, StringView text, std::optional<bool> raises) {
    return context.Action()->ExpandExpression(text,
                                              raises.value_or(true) ? TExpandErrors::Raise : TExpandErrors::Ignore);
  });
  self.Method(u"GetVariable", [](T& context, StringView name) { return context.Action()->GetVariableValue(name); });
  self.Method(u"GetOptionsObject", [](T& context, StringView name) {
    context.Action();
    const Ref<ICZOptionsObject> options = OptionsList()->FindOptionsObject(name);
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

void ICustomActionDesignTimeContext::DescribeMembers(TDispatchBuilder<ICustomActionDesignTimeContext>& self) {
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
  self.Method(u"TryExpandExpression", [](T& context, StringView label, StringView text) {
    const auto expanded = context.Action()->TryExpandExpression(label, text, TIfBlank::Allow);
    return expanded ? Variant(*expanded) : Variant::Null();
  });
  self.Method(u"ExecuteScriptEvent", &T::ExecuteScriptEvent);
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
  return Action()->RunScriptEvent(name, {{u"ActionProperties", Properties()}}) != TScriptOutcome::Failed;
}

void ICustomActionValidateContext::DescribeMembers(TDispatchBuilder<ICustomActionValidateContext>& self) {
  using T = ICustomActionValidateContext;
  DescribeCommonMembers(self);
  self.Method(u"SendValidationErrorMessage", &T::SendValidationErrorMessage);
  self.Method(u"TryExpandExpressionValidate", [](T& context, StringView caption, StringView text) {
    try {
      return Variant(context.Action()->ExpandExpression(text));
    } catch (const Exception& error) {
      context.SendValidationErrorMessage(caption, error.Message());
      return Variant::Null();
    }
  });
}

void ICustomActionValidateContext::SendValidationErrorMessage(StringView caption, StringView message) {
  Action();  // raises once the call is over
  FErrors->AddError(caption, message);
}

}  // namespace Norvik::Core
