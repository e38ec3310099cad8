/*
 * Gives the user's code of an action the objects it calls, and passes most of those calls on to an
 * action info that is made together with the context. The context and its info share one property
 * store, so both see the same values. Each context type registers the members that scripts may
 * use: a common set, to which the execute and validate contexts add their own. Nearly all of them
 * reach their target through `Action()` or `ActionInfo()`, which raise once `Close` was called or
 * the action is gone, so a script that keeps a context gets an error and not a stale object.
 */
#include "Core/CustomActions/Contexts.h"

#include "Core/Actions/ActionScript.h"
#include "Core/CustomActions/Service.h"
#include "Core/CustomActions/UserOptions.h"
#include "Core/Options/OptionsService.h"
#include "Core/Project/Target.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

// A template because the builder is typed by the concrete context, while the lambdas need only
// accessors of the common base. A member added here appears in all four contexts.
template <class T>
void DescribeCommonMembers(TDispatchBuilder<T>& self) {
  self.Property(u"Properties", [](T& context) { return context.Properties(); });
  self.Property(u"ActionInfo", [](T& context) { return context.ActionInfo(); });
  // `Action()` returns a strong reference, which keeps the action alive until the service has been
  // fetched and wrapped.
  self.Property(u"PropertySetService", [](T& context) { return Variant(context.Action()->GetPropertySetService()); });
  self.Property(u"ProjectObjectService",
                [](T& context) { return Variant(context.Action()->GetProjectObjectService()); });
  self.Property(u"FileSetService", [](T& context) { return Variant(context.Action()->GetFileSetService()); });
  // An omitted `raises` counts as true, so a script has to pass false explicitly to get the other
  // behaviour.
  self.Method(u"ExpandExpression", [](T& context, StringView text, std::optional<bool> raises) {
    return context.ActionInfo()->PrivateExpandExpression(text, raises.value_or(true));
  });
  self.Method(u"GetVariable",
              [](T& context, StringView name) { return context.ActionInfo()->PrivateGetVariable(name); });
  self.Method(u"GetVariablesList", [](T& context, std::optional<bool> editableOnly) {
    return context.ActionInfo()->PrivateGetVariablesList(editableOnly.value_or(false));
  });
  // With one argument, the options of that title in any category.
  self.Method(u"GetOptionsObject", [](T& context, StringView categoryOrTitle, std::optional<String> title) {
    // With two arguments the first is the category; with one it is the title.
    if (title) return context.ActionInfo()->PrivateGetOptionsObject(categoryOrTitle, *title);
    // The object found supplies its own category and name, so both forms of the call end in the
    // same `PrivateGetOptionsObject`. An unknown title gives Null, which the script has to test
    // for.
    const Ref<ICZOptionsObject> options = OptionsList()->FindOptionsObject(categoryOrTitle);
    return options
               ? context.ActionInfo()->PrivateGetOptionsObject(options->GetOptionsCategory(), options->GetOptionsName())
               : Variant::Null();
  });
  self.Method(u"EncryptString", [](T& context, StringView text) { return context.ActionInfo()->EncryptString(text); });
  self.Method(u"DecryptString", [](T& context, StringView text) { return context.ActionInfo()->DecryptString(text); });
}

// A metric is a series unless the script says otherwise: leaving the argument out or passing false
// gives `Series`, and only true gives `Singleton`.
TMetricKind KindOf(std::optional<bool> single) {
  return single.value_or(false) ? TMetricKind::Singleton : TMetricKind::Series;
}

}  // namespace

// The cast is made on a pointer, so an action of another type yields null and selects
// `TCZActionInfo` instead of raising. `FActionInfo` is built from `FProperties`, not from the
// parameter, which has been moved from by then; `FProperties` must therefore stay declared before
// it.
ICustomActionContext::ICustomActionContext(TCZAction& action, Ref<IPropertyStore> properties)
    : FAction(&action),
      FProperties(std::move(properties)),
      FActionInfo(dynamic_cast<ICZCustomUserAction*>(&action)
                      ? Ref<TActionInfoBase>(New<TCZUserActionInfo>(action, FProperties))
                      : Ref<TActionInfoBase>(New<TCZActionInfo>(action, FProperties))) {}

Ref<TCZAction> ICustomActionContext::Action() const {
  // The strong reference is taken before the test, so the action that was tested is the one
  // returned. The context itself holds only a weak one and does not prolong the action's life.
  Ref<TCZAction> action = FAction.Data();
  if (FIsClosed || !action) throw EInvalidOperation(u"The context is no longer attached to an action");
  return action;
}

Ref<IPropertyStore> ICustomActionContext::Properties() const {
  // Also while the action is being destroyed, for the clean-up that it calls then.
  if (FIsClosed) throw EInvalidOperation(u"The context is no longer attached to an action");
  // The context owns a reference to the store, so it can still be handed out when the weak
  // reference no longer yields an action.
  return FProperties;
}

// The info stays held after `Close`, so this check is all that keeps late calls from reaching it.
Ref<TActionInfoBase> ICustomActionContext::ActionInfo() const {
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
    // Goes to the action itself, not to its info. The tag is left out of the list when it was not
    // given, which keeps "no tag" apart from tag 0: one argument sends {text}, while a tag of 0
    // sends {text, 0}.
    context.Action()->SendMessageFromScript(tag ? std::vector<Variant>{text, *tag} : std::vector<Variant>{text});
  });
  self.Method(u"SendProgressMessage", [](T& context, StringView text, int percent) {
    context.ActionInfo()->PrivateSendProgressMessage(text, percent);
  });
  // Of the four contexts only this one lets a script set a variable; the others can just read
  // them.
  self.Method(u"SetVariable", [](T& context, StringView name, const Variant& value) {
    context.ActionInfo()->PrivateSetVariable(name, value);
  });
  self.Method(u"TryExpandExpression", [](T& context, StringView label, StringView text,
                                         std::optional<bool> failIfEmpty) {
    // Null stands for an expansion that gave no result.
    const auto expanded = context.ActionInfo()->PrivateTryExpandExpression(label, text, failIfEmpty.value_or(false));
    return expanded ? Variant(*expanded) : Variant::Null();
  });
  self.Method(u"ExecuteScriptEvent",
              [](T& context, StringView name) { return context.ActionInfo()->PrivateExecuteScriptEvent(name); });
  self.Method(u"GetScriptEvents", [](T& context) { return context.ActionInfo()->GetScriptEvents(); });
  self.Method(u"IsStopSignalled", [](T& context) { return context.ActionInfo()->GetIsStopSignalled(); });
  self.Method(u"StartMessageGroup",
              [](T& context, StringView title) { context.ActionInfo()->PrivateStartMessageGroup(title); });
  self.Method(u"EndMessageGroup", [](T& context) { context.ActionInfo()->PrivateEndMessageGroup(); });
  self.Method(u"SendStringMetric",
              [](T& context, StringView category, StringView metric, StringView value, std::optional<bool> single) {
                context.ActionInfo()->PrivateSendStringMetric(category, metric, value, KindOf(single));
              });
  self.Method(u"SendIntegerMetric",
              [](T& context, StringView category, StringView metric, int value, std::optional<bool> single) {
                context.ActionInfo()->PrivateSendIntegerMetric(category, metric, value, KindOf(single));
              });
  self.Method(u"SetLogTitle", [](T& context, StringView title) { context.ActionInfo()->PrivateSetLogTitle(title); });
}

ICustomActionValidateContext::ICustomActionValidateContext(TCZAction& action, Ref<IPropertyStore> properties,
                                                           ICZActionValidationError& errors)
    : ICustomActionContext(action, std::move(properties)) {
  // Done in the constructor, before a script can call the context. The address is passed on, so
  // `errors` has to outlive the calls made through this context. `ActionInfo()` raises here
  // already if the action can't be reached.
  ActionInfo()->SetValidationErrors(&errors);
}

void ICustomActionValidateContext::DescribeMembers(TDispatchBuilder<ICustomActionValidateContext>& self) {
  using T = ICustomActionValidateContext;
  DescribeCommonMembers(self);
  // These two fit the script's signature as they are and are bound directly. The third needs a
  // lambda, to fill in the omitted flag and to turn a missing result into Null.
  self.Method(u"SendValidationErrorMessage", &T::SendValidationErrorMessage);
  self.Method(u"SendOptionsValidationError", &T::SendOptionsValidationError);
  self.Method(u"TryExpandExpressionValidate",
              [](T& context, StringView caption, StringView text, std::optional<bool> failIfEmpty) {
                const auto expanded = context.ActionInfo()->PrivateTryExpandExpressionValidate(
                    caption, text, failIfEmpty.value_or(false));
                return expanded ? Variant(*expanded) : Variant::Null();
              });
}

void ICustomActionValidateContext::SendOptionsValidationError(StringView message) {
  ActionInfo()->PrivateSendOptionsValidationError(message);
}

void ICustomActionValidateContext::SendValidationErrorMessage(StringView caption, StringView message) {
  ActionInfo()->PrivateSendValidationErrorMessage(caption, message);
}

}  // namespace Norvik::Core
