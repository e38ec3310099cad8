/*
 * Gives user code its view of the action it belongs to: settings, requests such as logging and
 * expansion, events and stored properties. Requests reach the action through `Action()`, which
 * turns a weak reference into a strong one for the call and raises once the action is gone. The
 * `DescribeMembers` functions publish all this to scripts under names and ids, and the order of
 * their rows decides the ids. Validation messages go to a separate collector, if one was set.
 */
#include "Core/CustomActions/ActionInfo.h"

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/CustomActions/Service.h"
#include "Core/CustomActions/UserOptions.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

// The strong reference handed back keeps the action in place while the caller holds it, so methods
// that use the action more than once store it in a local first.
template <class Action>
Ref<Action> RequireAlive(const TWeakReference<Action>& reference) {
  if (Ref<Action> action = reference.Data()) return action;
  throw EInvalidOperation(u"The action no longer exists");
}

// Holds the script itself and not the action, so its members do not check whether the action still
// exists.
class TCZCustomScriptEventWrapper final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomScriptEventWrapper)
 public:
  explicit TCZCustomScriptEventWrapper(Ref<TBuildScript> script) : FScript(std::move(script)) {}

 private:
  const Ref<TBuildScript> FScript;
};

void TCZCustomScriptEventWrapper::DescribeMembers(TDispatchBuilder<TCZCustomScriptEventWrapper>& self) {
  using T = TCZCustomScriptEventWrapper;
  // Ids are handed out from here in the order of the rows, so a new row belongs at the end if the
  // existing ids are to stay.
  self.NextID = 100;
  self.Property(u"EventName", [](T& event) { return event.FScript->Name; });
  self.Property(u"ParameterCount", [](T& event) { return event.FScript->Params.GetCount(); });
  self.IndexedProperty(u"ParameterNames", [](T& event, int index) {
    const TScriptParam* parameter = event.FScript->Params.GetParam(index);
    return parameter ? parameter->Name : String();
  });
  // Reading an unknown name gives Null, and writing to one does nothing; neither raises.
  self.IndexedProperty(
      u"ParameterValues",
      [](T& event, StringView name) {
        const TScriptParam* parameter = event.FScript->Params.GetParamByName(name);
        return parameter ? parameter->Value : Variant::Null();
      },
      [](T& event, StringView name, const Variant& value) {
        if (TScriptParam* parameter = event.FScript->Params.GetParamByName(name)) parameter->Value = value.Target();
      });
}

/// The events that come after the action's own, which are those that a package definition adds.
class TCZCustomActionEventsWrapper final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomActionEventsWrapper)
 public:
  // Make this only for an action that implements `ICZCustomActionEvents`, as `GetScriptEvents`
  // checks: the cast to a reference in `Events` throws for any other.
  explicit TCZCustomActionEventsWrapper(TCZAction& action) : FAction(&action) {}

 private:
  ICZCustomActionEvents& Events() const { return dynamic_cast<ICZCustomActionEvents&>(*RequireAlive(FAction)); }
  // The action's own events come first in its list. With five scripts of which three are its own,
  // the count is 2 and index 0 stands for script 3.
  int GetCount() const { return Events().GetScriptCount() - Events().GetBaseEventCount(); }
  Variant GetByIndex(int index) const {
    if (index < 0 || index >= GetCount()) return Variant::Null();
    return Wrap(Events().GetScript(Events().GetBaseEventCount() + index));
  }
  // No base count is applied here, so unlike the access by index this is not limited to the added
  // events.
  Variant GetByName(StringView name) const { return Wrap(Events().GetScriptByName(name)); }
  static Variant Wrap(Ref<TBuildScript> script) {
    return script ? Variant(New<TCZCustomScriptEventWrapper>(std::move(script))) : Variant::Null();
  }

  const TWeakReference<TCZAction> FAction;
};

void TCZCustomActionEventsWrapper::DescribeMembers(TDispatchBuilder<TCZCustomActionEventsWrapper>& self) {
  using T = TCZCustomActionEventsWrapper;
  self.NextID = 100;
  self.IndexedProperty(u"ActionEvents", &T::GetByIndex);
  self.IndexedProperty(u"ActionEventsByName", &T::GetByName);
  self.Property(u"Count", &T::GetCount);
}

// A snapshot of names taken when the script asked; variables added or removed later do not change
// it.
class TVariablesList final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TVariablesList)
 public:
  TStringList Names;
};

void TVariablesList::DescribeMembers(TDispatchBuilder<TVariablesList>& self) {
  self.Property(u"Count", [](TVariablesList& list) { return list.Names.Count(); });
  // As the default member it can be left out by a script, which may write `list(0)` for
  // `list.Item(0)`.
  self.IndexedProperty(u"Item", [](TVariablesList& list, int index) { return String(list.Names[index]); }).Default();
}

// Reading and writing the condition's text or language both come through here, so for an action
// without a condition they raise instead of giving an empty value.
Ref<TBuildScript> ConditionOf(TCZAction& action) {
  if (Ref<TBuildScript> condition = action.GetCondition()) return condition;
  throw EInvalidOperation(u"The action cannot have a condition");
}

/// How a setting appears: as the methods "Get_" and "Set_" + its name, for scripts, or as a property of its name, for
/// code that is written against the typed interface, which the bridge to .NET reaches by name.
enum class TSettingForm { Methods, Property };

/// Adds the rows of the settings in one form, and leaves out those that are named in `skipped`.
template <class T>
class TSettingRows {
 public:
  TSettingRows(TDispatchBuilder<T>& self, TSettingForm form, std::initializer_list<StringView> skipped)
      : FSelf(self), FForm(form), FSkipped(skipped) {}

  template <class Getter>
  void ReadOnly(StringView name, Getter get) {
    if (IsSkipped(name)) return;
    // `std::invoke` lets the getter be a member function, a data member or a lambda. The action is
    // looked up when the script calls, not when the row is added, as the table belongs to the
    // class and not to one object.
    const auto read = [get](T& info) { return std::invoke(get, *info.Action()); };
    if (FForm == TSettingForm::Methods) {
      FSelf.Method(u"Get_" + name, read);
    } else {
      FSelf.Property(name, read);
    }
  }

  template <class Getter, class Setter>
  void ReadWrite(StringView name, Getter get, Setter set) {
    if (IsSkipped(name)) return;
    using TValue = std::remove_cvref_t<std::invoke_result_t<Getter, TCZAction&>>;
    // For a data member the getter yields a reference into the action. `TValue` drops the
    // reference, so the script gets a copy that does not depend on the action staying alive after
    // the call.
    const auto read = [get](T& info) -> TValue { return std::invoke(get, *info.Action()); };
    const auto write = [set](T& info, const TValue& value) { std::invoke(set, *info.Action(), value); };
    if (FForm == TSettingForm::Methods) {
      FSelf.Method(u"Get_" + name, read);
      FSelf.Method(u"Set_" + name, write);
    } else {
      FSelf.Property(name, read, write);
    }
  }

  // The pointer to the field serves as its own getter; only the setter needs a lambda.
  template <class Value>
  void ReadWrite(StringView name, Value TCZAction::*field) {
    ReadWrite(name, field, [field](TCZAction& action, const Value& value) { action.*field = value; });
  }

  /// Any action without a time limit reads false or 0, and ignores a write.
  template <class Value>
  void Timeout(StringView name, Value (ICZTimeoutAction::*get)() const, void (ICZTimeoutAction::*set)(Value)) {
    // Whether the action has a time limit is asked on each read and write, because no action is at
    // hand when the rows are added.
    ReadWrite(
        name,
        [get](TCZAction& action) {
          const auto* timeout = dynamic_cast<ICZTimeoutAction*>(&action);
          return timeout ? std::invoke(get, *timeout) : Value();
        },
        [set](TCZAction& action, Value value) {
          if (auto* timeout = dynamic_cast<ICZTimeoutAction*>(&action)) std::invoke(set, *timeout, value);
        });
  }

 private:
  // Ignores case, so the spelling in the skip list need not match that of the row.
  bool IsSkipped(StringView name) const {
    return std::ranges::any_of(FSkipped, [&](StringView skipped) { return SameText(skipped, name); });
  }

  TDispatchBuilder<T>& FSelf;
  const TSettingForm FForm;
  // A copy, because the array behind an initializer list does not outlive the call it was written
  // in.
  const std::vector<StringView> FSkipped;
};

/// The settings of the typed interface, in its order.
template <class T>
void DescribeSettings(TDispatchBuilder<T>& self, TSettingForm form, std::initializer_list<StringView> skipped = {}) {
  // Each method takes one id, and a property takes one for reading and writing together. Counting
  // from 200 in the form of methods, Get_Enabled is 200, Set_Enabled 201 and Get_IgnoreFailure
  // 202. Inserting a row in the middle moves the ids of all that follow; a skipped row uses none.
  TSettingRows<T> rows(self, form, skipped);
  rows.ReadWrite(u"Enabled", &TCZAction::Enabled);
  rows.ReadWrite(u"IgnoreFailure", &TCZAction::GetIgnoreFailure, &TCZAction::SetIgnoreFailure);
  rows.ReadWrite(u"Description", &TCZAction::GetDescription, &TCZAction::SetDescription);
  rows.ReadWrite(u"Comment", &TCZAction::ActionComment);
  rows.ReadWrite(u"PauseInterval", &TCZAction::GetPauseInterval, &TCZAction::SetPauseInterval);
  rows.ReadWrite(u"MaxRetryAttempts", &TCZAction::MaxRetryAttempts);
  rows.ReadWrite(u"RetryPauseInterval", &TCZAction::RetryPauseInterval);
  rows.ReadWrite(u"SuppressStatusMessages", &TCZAction::SuppressStatusMessages);
  rows.ReadWrite(u"LogToVariable", &TCZAction::LogToVariable);
  rows.ReadWrite(
      u"ExecuteConditionScriptText", [](TCZAction& action) { return String(ConditionOf(action)->GetScript()); },
      [](TCZAction& action, StringView text) { ConditionOf(action)->SetScript(text); });
  rows.ReadWrite(
      u"ExecuteConditionScriptLang", [](TCZAction& action) { return ConditionOf(action)->ScriptLanguage; },
      [](TCZAction& action, StringView language) { ConditionOf(action)->ScriptLanguage = language; });
  // The qualified call takes the text of `TCZAction` itself, even where a subclass overrides the
  // function.
  rows.ReadOnly(u"Copyright", [](TCZAction& action) { return action.TCZAction::GetCopyRight(); });
  rows.ReadOnly(u"CanTimeout", &TCZAction::GetCanTimeout);
  rows.Timeout(u"EnableTimeout", &ICZTimeoutAction::GetEnableTimeout, &ICZTimeoutAction::SetEnableTimeout);
  rows.Timeout(u"TimeoutLength", &ICZTimeoutAction::GetTimeoutLength, &ICZTimeoutAction::SetTimeoutLength);
  // Exists as a property only, so there is no "Get_EnvironmentBlock". It does not go through
  // `rows`, so the skip list has no effect on it.
  if (form == TSettingForm::Property) self.Property(u"EnvironmentBlock", &T::GetEnvironmentBlock);
}

}  // namespace

Ref<TCZAction> TActionInfoBase::Action() const { return RequireAlive(FAction); }

Ref<TCustomEnvironmentBlock> TActionInfoBase::GetEnvironmentBlock() {
  Action();  // raises once the action is gone
  if (!FEnvironmentBlock) FEnvironmentBlock = New<TCustomEnvironmentBlock>();
  return FEnvironmentBlock;
}

void TActionInfoBase::PrivateSendLogMessage(StringView text, TStatusTag tag) { Action()->SendMessage(text, tag); }

void TActionInfoBase::PrivateSendProgressMessage(StringView text, int percent) {
  Action()->SendProgress(text, percent);
}

bool TActionInfoBase::PrivateExecuteScriptEvent(StringView name) {
  const Ref<TCZAction> action = Action();
  const Ref<TBuildScript> script = action->GetScriptByName(name);
  if (!script || !script->HasText()) return script != nullptr;
  // Sets only the parameters that the script declares; an event without them runs all the same.
  const auto pass = [&](const Variant& self, const Variant& properties) {
    if (TScriptParam* parameter = script->Params.GetParamByName(u"Action")) parameter->Value = self;
    if (TScriptParam* parameter = script->Params.GetParamByName(u"ActionProperties")) parameter->Value = properties;
  };
  // Stands before the first `pass` so that the parameters are cleared on every way out, also when
  // the script raises. Otherwise the script would go on holding the action's wrapper and the
  // property store after the run.
  const Finally letGo([&] { pass(Variant::Null(), Variant::Null()); });
  pass(CoreScriptingService().GetDispatchWrapper(action.Get()), FProperties);
  // `ExecuteScript` needs a place for the script's result, which is dropped; the caller learns
  // only what `ExecuteScript` returns.
  Variant result;
  return action->ExecuteScript(name, result);
}

namespace {

/// The loop whose scripts' expansions become its values, if the action is one: they are judged as the built-in
/// iterators judge their items, one a line, and are noted as any script's expansions, so that an item made of them
/// keeps its record and a piece of it is judged by what its own start was written with.
const TCZLoopingAction* HandingOn(const TCZAction& action) {
  // The class alone does not decide: when `IsLoopAction` says no, the action's texts are expanded
  // like those of any other action.
  const auto* loop = dynamic_cast<const TCZLoopingAction*>(&action);
  return loop && loop->IsLoopAction() ? loop : nullptr;
}

}  // namespace

String TActionInfoBase::PrivateExpandExpression(StringView text, bool raises) {
  const Ref<TCZAction> action = Action();
  const TExpandErrors errors = raises ? TExpandErrors::Raise : TExpandErrors::Ignore;
  const TCZLoopingAction* loop = HandingOn(*action);
  const Os::TTracedText expanded =
      loop ? loop->ExpandItems(text, LineBreak, errors) : action->ExpandTraced(text, errors);
  // Must happen while the traced text is at hand, since the caller gets only the plain string,
  // which carries no record of where its pieces came from.
  NoteScriptExpansion(expanded);
  return expanded.Text();
}

// An ordinary action does the expanding and the check for blank text in `TryExpandTraced`. A loop
// goes through `ExpandItems`, which has no such check, so the rest of this method supplies it
// along with the reporting of errors.
std::optional<String> TActionInfoBase::PrivateTryExpandExpression(StringView propertyName, StringView text,
                                                                  bool failIfEmpty) {
  const Ref<TCZAction> action = Action();
  const TCZLoopingAction* loop = HandingOn(*action);
  if (!loop) {
    std::optional<Os::TTracedText> expanded =
        action->TryExpandTraced(propertyName, text, failIfEmpty ? TIfBlank::Fail : TIfBlank::Allow);
    if (!expanded) return std::nullopt;
    NoteScriptExpansion(*expanded);
    return expanded->Text();
  }
  // Assumes the blank case. It remains the message when the expansion succeeds but gives nothing
  // while `failIfEmpty` is set, because the `try` block then ends without returning; each handler
  // replaces it.
  String problem = propertyName + u" is empty";
  try {
    const Os::TTracedText expanded = loop->ExpandItems(text, LineBreak);
    NoteScriptExpansion(expanded);
    if (!expanded.empty() || !failIfEmpty) return expanded.Text();
  } catch (const EIteratorException& refusal) {
    // An iterator's refusal is logged in its own words; other errors get the name of the property
    // put in front.
    problem = refusal.Message();
  } catch (const std::exception& error) {
    problem = u"Error expanding " + propertyName + u" : " + ExceptionMessage(error);
  }
  // Reached by a refusal, by another error and by a blank result that is not allowed, so each of
  // these failures logs exactly one message here.
  action->SendMessage(problem, TStatusTag::Error);
  return std::nullopt;
}

Variant TActionInfoBase::GetScriptEvents() {
  const Ref<TCZAction> action = Action();
  // The test guards the wrapper, whose members rely on this interface. Each call makes a new
  // wrapper, which refers to the action weakly.
  return dynamic_cast<ICZCustomActionEvents*>(action.Get()) ? Variant(New<TCZCustomActionEventsWrapper>(*action))
                                                            : Variant::Null();
}

void TActionInfoBase::PrivateSendValidationErrorMessage(StringView caption, StringView message) {
  Action();  // raises once the action is gone
  // Without a collector the message is dropped, but the check above still raises for a lost
  // action, so that case looks the same either way.
  if (FValidationErrors) FValidationErrors->AddError(caption, message);
}

Variant TActionInfoBase::PrivateGetVariablesList(bool editableOnly) {
  const auto list = New<TVariablesList>();
  TVariableFilter filter;
  filter.EditableOnly = editableOnly;
  for (const TListedVariable& variable : Action()->GetVariablesList(filter)) list->Names.Add(variable.Name);
  return list;
}

void TActionInfoBase::PrivateSetVariable(StringView name, const Variant& value) {
  Action()->SetVariableFromScript(name, value);
}

Variant TActionInfoBase::PrivateGetOptionsObject(StringView category, StringView name) {
  Action();  // raises once the action is gone
  const Ref<ICZOptionsObject> options = OptionsList()->GetOptionsObject(category, name);
  // An options object of another class does not convert, and the script gets Null for it.
  const auto defined = options.As<TCZUserOptionsObject>();
  return defined ? Variant(WrapCustomOptions(*defined)) : Variant::Null();
}

// Differs from `PrivateTryExpandExpression` in more than where failures go: it uses the plain
// `ExpandExpression`, so loops get no special treatment and the expansion is not noted for
// scripts.
std::optional<String> TActionInfoBase::PrivateTryExpandExpressionValidate(StringView propertyName, StringView text,
                                                                          bool failIfEmpty) {
  String expanded;
  try {
    // A lost action still raises although this stands inside the `try`: the handler's report asks
    // for the action again, and that second error leaves the method.
    expanded = Action()->ExpandExpression(text);
  } catch (const Exception& error) {
    PrivateSendValidationErrorMessage(propertyName, error.Message());
    return {};
  }
  if (!expanded.empty() || !failIfEmpty) return expanded;
  PrivateSendValidationErrorMessage(propertyName, u"Property " + propertyName + u" cannot be blank!");
  return {};
}

String TActionInfoBase::DecryptString(StringView text) { return Action()->DecryptString(text); }

String TActionInfoBase::EncryptString(StringView text) { return Action()->EncryptString(text); }

Variant TActionInfoBase::PrivateGetVariable(StringView name) { return Action()->GetVariableValue(name); }

bool TActionInfoBase::GetIsStopSignalled() { return Action()->IsStopSignalled(); }

void TActionInfoBase::PrivateStartMessageGroup(StringView title) { Action()->StartMessageGroup(title); }

void TActionInfoBase::PrivateEndMessageGroup() { Action()->EndMessageGroup(); }

void TActionInfoBase::PrivateSendOptionsValidationError(StringView message) {
  const Ref<TCZAction> action = Action();
  // Comes after the action was fetched, so a lost action raises even when there is nowhere to put
  // the message.
  if (!FValidationErrors) return;
  // The type of the action leads to its package, and the package's category and title to the
  // options object that the error is tied to.
  const TLoadedPackage package = CustomActionServices().FindActionPackage(action->GetActionTypeID());
  const Ref<ICZOptionsObject> options =
      package ? OptionsList()->GetOptionsObject(package->Options.Category, package->Options.OptionTitle) : nullptr;
  if (options) return AddOptionsValidationError(*FValidationErrors, message, *options);
  // Reached when no package defines the action's type, or its options object is not found. The
  // error is then listed under the plain caption "Options" with no object attached.
  AddOptionsError(*FValidationErrors, u"Options", message, nullptr);
}

void TActionInfoBase::PrivateSendStringMetric(StringView category, StringView metric, StringView value,
                                              TMetricKind kind) {
  Action()->SendMetricString(category, metric, value, kind);
}

void TActionInfoBase::PrivateSendIntegerMetric(StringView category, StringView metric, int value, TMetricKind kind) {
  Action()->SendMetricInt(category, metric, value, kind);
}

void TActionInfoBase::PrivateSetLogTitle(StringView title) { Action()->SetLogTitle(title); }

void TCZActionInfo::DescribeMembers(TDispatchBuilder<TCZActionInfo>& self) {
  using T = TCZActionInfo;
  self.NextID = 200;
  // The settings come first and take the ids from 200, so a setting added to `DescribeSettings`
  // also moves the ids of the requests below.
  DescribeSettings(self, TSettingForm::Methods);
  // A script that leaves the argument out gets a series; only an explicit true makes the metric a
  // singleton.
  const auto kind = [](std::optional<bool> single) {
    return single.value_or(false) ? TMetricKind::Singleton : TMetricKind::Series;
  };
  // Scripts may leave out the tag, which then counts as 0.
  self.Method(u"PrivateSendLogMessage", [](T& info, StringView text, std::optional<int> tag) {
    info.PrivateSendLogMessage(text, static_cast<TStatusTag>(tag.value_or(0)));
  });
  self.Method(u"PrivateSendProgressMessage", &T::PrivateSendProgressMessage);
  self.Method(u"PrivateExecuteScriptEvent", &T::PrivateExecuteScriptEvent);
  // Errors raise unless the script passes false.
  self.Method(u"PrivateExpandExpression", [](T& info, StringView text, std::optional<bool> raises) {
    return info.PrivateExpandExpression(text, raises.value_or(true));
  });
  // The optional result becomes what a script can take: the return value tells success, and the
  // text goes into the last argument. A failure sets that argument to an empty string, so no text
  // from an earlier call is left in it.
  self.Method(u"PrivateTryExpandExpression",
              [](T& info, StringView propertyName, StringView text, bool failIfEmpty, String& expanded) {
                const std::optional<String> result = info.PrivateTryExpandExpression(propertyName, text, failIfEmpty);
                expanded = result.value_or(String());
                return result.has_value();
              });
  self.Method(u"GetScriptEvents", &T::GetScriptEvents);
  self.Method(u"PrivateSendValidationErrorMessage", &T::PrivateSendValidationErrorMessage);
  // Without the argument the filter is off and variables that cannot be edited are listed too.
  self.Method(u"PrivateGetVariablesList", [](T& info, std::optional<bool> editableOnly) {
    return info.PrivateGetVariablesList(editableOnly.value_or(false));
  });
  self.Method(u"PrivateSetVariable", &T::PrivateSetVariable);
  self.Method(u"PrivateGetOptionsObject", &T::PrivateGetOptionsObject);
  // Same convention as `PrivateTryExpandExpression` above: a false return and an empty last
  // argument on failure.
  self.Method(u"PrivateTryExpandExpressionValidate", [](T& info, StringView propertyName, StringView text,
                                                        bool failIfEmpty, String& expanded) {
    const std::optional<String> result = info.PrivateTryExpandExpressionValidate(propertyName, text, failIfEmpty);
    expanded = result.value_or(String());
    return result.has_value();
  });
  self.Method(u"DecryptString", &T::DecryptString);
  self.Method(u"EncryptString", &T::EncryptString);
  self.Method(u"PrivateGetVariable", &T::PrivateGetVariable);
  self.Method(u"Get_IsStopSignalled", &T::GetIsStopSignalled);
  self.Method(u"PrivateStartMessageGroup", &T::PrivateStartMessageGroup);
  self.Method(u"PrivateEndMessageGroup", &T::PrivateEndMessageGroup);
  self.Method(u"PrivateSendOptionsValidationError", &T::PrivateSendOptionsValidationError);
  self.Method(u"PrivateSendStringMetric",
              [kind](T& info, StringView category, StringView metric, StringView value, std::optional<bool> single) {
                info.PrivateSendStringMetric(category, metric, value, kind(single));
              });
  self.Method(u"PrivateSendIntegerMetric",
              [kind](T& info, StringView category, StringView metric, int value, std::optional<bool> single) {
                info.PrivateSendIntegerMetric(category, metric, value, kind(single));
              });
  self.Method(u"PrivateSetLogTitle", &T::PrivateSetLogTitle);
  // Last, so that the ids of the methods above do not depend on how many properties there are.
  DescribeSettings(self, TSettingForm::Property);
}

void TCZUserActionInfo::DescribeMembers(TDispatchBuilder<TCZUserActionInfo>& self) {
  using T = TCZUserActionInfo;
  // Leaves room for exactly three rows, 997 to 999. A fourth would get 1000, which the typed
  // settings start with, and `GetIDOfName` would no longer put it ahead of the property store.
  self.NextID = 997;
  self.Property(
      u"Description", [](T& info) { return info.Action()->GetDescription(); },
      [](T& info, StringView text) { info.Action()->SetDescription(text); });
  self.Property(
      u"IgnoreFailure", [](T& info) { return info.Action()->GetIgnoreFailure(); },
      [](T& info, bool ignore) { info.Action()->SetIgnoreFailure(ignore); });
  self.Property(
      u"Enabled", [](T& info) { return info.Action()->Enabled; },
      [](T& info, bool enabled) { info.Action()->Enabled = enabled; });
  // Below the property store, for code written against the typed interface.
  self.NextID = 1000;
  // The three names left out already have rows above. As skipped rows use no id, "Comment" becomes
  // 1000 and "PauseInterval" 1001.
  DescribeSettings(self, TSettingForm::Property, {u"Description", u"IgnoreFailure", u"Enabled"});
  // The value at index 3 of the property store is reached by id 2003, so the fixed rows must stay
  // below 2000.
  self.FirstRunTimeID = 2000;
}

// Looks in three places in turn. "Enabled" has a row below 1000 and wins over a stored property of
// that name. "Comment" has row 1000, so the store is asked first: if it holds a "Comment" at index
// 0 the id is 2000, and the action's own comment is hidden. Only when the store lacks the name
// does the base class find the setting.
TDispID TCZUserActionInfo::GetIDOfName(StringView name) {
  const TDispatchRow* row = Members().Find(name);
  if (row && row->ID < 1000) return row->ID;
  if (const std::optional<int> index = FindRunTimeMember(name)) return Members().FirstRunTimeID + *index;
  return TInterfacedDispatchWrapper::GetIDOfName(name);
}

// The index is a position in the store, and the id made from it holds good only while the store
// keeps its order.
std::optional<int> TCZUserActionInfo::FindRunTimeMember(StringView name) {
  const int index = Properties()->IndexOf(name);
  return index < 0 ? std::nullopt : std::optional(index);
}

// The store is held strongly and would still answer without the action, hence the explicit check
// before reading; `PutRunTimeMember` does the same before writing.
THResult TCZUserActionInfo::GetRunTimeMember(int index, Variant& result) {
  Action();  // raises once the action is gone
  result = Properties()->Item(index).GetValue();
  return S_OK;
}

THResult TCZUserActionInfo::PutRunTimeMember(int index, const Variant& value) {
  Action();  // raises once the action is gone
  Properties()->Item(index).SetValue(value);
  return S_OK;
}

}  // namespace Norvik::Core
