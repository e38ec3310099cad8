// The actions that test, restore and make the definition of a variable.

#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Project/Project.h"
#include "Core/VariableActions/Registration.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

// A decision whose outcome `Execute` leaves in `FPassed`. An unmet condition is not a failure
// unless `FailIfNotDefined` is set: the action then ends as skipped and passes control to its
// parent.
class TCZIfVariableDefined final : public TCZAction, public IDecisionAction {
  CZ_CLASS(TCZIfVariableDefined, TCZAction)
 public:
  String CZVariable;
  bool Invert{false};
  bool FailIfNotDefined{false};

  bool TestResult() const override { return FPassed; }
  TCZActionType GetActionType() const override { return TCZActionType::atIfThenAction; }
  String GetFormattedDescription() const override { return GetActionName() + u" [" + CZVariable + u"]"; }

 protected:
  bool Execute() override {
    // Cleared first, so that a name that fails to expand does not leave the outcome of an earlier
    // run behind.
    FPassed = false;
    const std::optional<String> name = TryExpandExpression(u"Variable Name", CZVariable);
    if (!name) return false;
    const bool isDefined = IsVariableDefined(*name);
    SendMessage(u"Variable " + *name + (isDefined ? u" is defined." : u" is not defined."));
    // `Invert` turns the question round: a defined variable passes with it off (true != false) and
    // not with it on (true != true), while an undefined one does the opposite.
    FPassed = isDefined != Invert;
    if (FPassed) return true;
    if (FailIfNotDefined)
      return Fail(Invert ? u"Failing because variable is already defined."
                         : u"Failing because variable is not defined.");
    // Returning true after this keeps an unmet condition from counting as an error.
    SetActionStatus(bsCompletedSkipped);
    return true;
  }

  void GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) override {
    // When the condition holds, `next` stays as the caller set it.
    if (!FPassed) next = TCZNextAction::naDelegateToParent;
  }

 private:
  // Written by `Execute` and read by `TestResult` and `GetNextActionSource`, so their answers mean
  // something only after a run; before the first one it is false.
  bool FPassed{false};
};

void TCZIfVariableDefined::Describe(TClassBuilder<TCZIfVariableDefined>& self) {
  self.StoredAs(u"action.variable.ifdefined")
      .Action({.Name = u"If Variable Defined", .HelpTopic = 5190, .QuickHelp = u"IfVariableDefined.html"});
  CZ_PROPERTY(self, FailIfNotDefined);
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTY(self, Invert);
}

// Sets a variable back to its default by reading the default and assigning it like any other
// value. The name is passed on as stored, whereas the other two actions expand theirs first.
class TCZResetVariableAction final : public TCZAction {
  CZ_CLASS(TCZResetVariableAction, TCZAction)
 public:
  String CZVariable;

  String GetFormattedDescription() const override { return u"Reset variable " + CZVariable + u" to default"; }

 protected:
  bool Execute() override {
    try {
      SetVariable(CZVariable, GetVariableDefaultValue(CZVariable));
      return true;
    } catch (const std::exception& error) {
      // A failure gives two messages, this one and then the exception's own text as the reason for
      // failing.
      SendMessage(u"An error occured. The variable could not reset : ", Error);
      return Fail(ExceptionMessage(error));
    }
  }
};

void TCZResetVariableAction::Describe(TClassBuilder<TCZResetVariableAction>& self) {
  self.StoredAs(u"action.variable.reset")
      .Action({.Name = u"Reset Variable to Default", .HelpTopic = 5250, .QuickHelp = u"ResetVariable.html"});
  CZ_PROPERTY(self, CZVariable).NamesVariable();
}

// Tells whether the variable still has its default, in which case `ChangeDefault` may replace its
// value too. The default is text, so it is converted to the value's type before comparing: an
// integer 5 matches the default "5", and an integer 7 does not.
bool HoldsItsDefault(IVariable& variable) {
  const Variant value = variable.GetAsVariant();
  // These are not compared with the default text but count as unchanged, so a new default
  // overwrites them.
  if (value.IsNull() || value.IsObject() || value.IsArray()) return true;
  // An empty value has no type to convert to, so it matches only an empty default.
  if (value.IsEmpty()) return variable.GetDefaultValue().empty();
  try {
    return Variant(variable.GetDefaultValue()).ConvertTo(value.Type()) == value;
  } catch (const EVariantError&) {
    return false;  // the default is not even of the value's type
  }
}

// Defines a project variable at run time, or adjusts one that exists already. `Execute` works out
// the name and default, then goes either to `Define` or, for an existing variable, to
// `ChangeDefault` and `ChangeOptions` as the settings allow.
class TCZDefineVariableAction final : public TCZAction {
  CZ_CLASS(TCZDefineVariableAction, TCZAction)
 public:
  String CZVariable;
  String DefaultValue;
  String FormatString;
  // Used only for a new variable, as is `FormatString`; an existing one keeps its type and format.
  TVariableType BasicType{TVariableType::btVariant};
  bool EnvironmentVariable{false};
  bool Macro{false};
  bool Persistent{false};
  bool FailIfAlreadyDefined{false};
  /// Despite its name, it is about a variable that is defined.
  bool SetDefaultIfUndefined{true};
  // Gives an existing variable this action's `Macro`, `Persistent` and `EnvironmentVariable`
  // settings, including those that are off.
  bool SetOptionsIfDefined{false};
  // Applies to the default only; the variable's name is expanded whatever this says.
  bool ExpandExpressionBeforeSetting{false};

  String GetFormattedDescription() const override { return GetActionName() + u" [ Project : " + CZVariable + u"]"; }

 protected:
  bool Execute() override;

 private:
  void Define(ICZProject& project, const String& name, const Os::TTracedText& defaultValue);
  void ChangeDefault(IVariable& variable, const Os::TTracedText& defaultValue);
  /// Sets the variable to its new default, with its record.
  void SetToDefault(IVariable& variable, const Os::TTracedText& defaultValue);
  void ChangeOptions(IVariable& variable);
};

void TCZDefineVariableAction::Describe(TClassBuilder<TCZDefineVariableAction>& self) {
  self.StoredAs(u"action.variable.define")
      .Action({.Name = u"Define Variable (Deprecated)", .HelpTopic = 5240, .QuickHelp = u"DefineVariable.html"});
  self.Section(u"Define Variable");
  CZ_PROPERTY(self, CZVariable)
      .Caption(u"New Variable Name")
      .Help(u"The name of the new variable to define")
      .NamesVariable();
  self.About(u"VariableType").Caption(u"Variable Type");
  CZ_PROPERTY(self, DefaultValue).Caption(u"Default Value").Help(u"The default value to assign to the variable");
  CZ_PROPERTY(self, EnvironmentVariable)
      .Caption(u"Environment Variable")
      .Help(u"Make available as an Windows Environment Variable");
  CZ_PROPERTY(self, Macro).Caption(u"Is Macro").Help(u"Macro variables are fully re-evaluated ever time they are used");
  CZ_PROPERTY(self, Persistent)
      .Caption(u"Is Persistent")
      .Help(
          u"The value of a persistent variable is automatically saved and loaded when the project is closed and "
          u"opened");
  CZ_PROPERTY(self, FailIfAlreadyDefined)
      .Caption(u"Fail if already defined")
      .Help(u"Fail the action if the variable is already defined");
  CZ_PROPERTY(self, SetDefaultIfUndefined)
      .Caption(u"Set default if defined")
      .Help(u"If the variable is already defined, then set it's value to the default value specified");
  CZ_PROPERTY(self, SetOptionsIfDefined);
  CZ_PROPERTY(self, ExpandExpressionBeforeSetting)
      .Caption(u"Expand expression before setting")
      .Help(u"Determins if the variable value will be expanded or not");
  CZ_PROPERTIES(self, BasicType, FormatString);
}

bool TCZDefineVariableAction::Execute() {
  const auto project = GetActionContext()->GetProject().As<ICZProject>();
  const std::optional<String> name = TryExpandExpression(u"Variable Name", CZVariable);
  if (!name) return false;
  // An expanded default keeps what it was written with, in the value and for every later reset, so that a path that
  // a piece of it leads is judged by what its own start was written with.
  const std::optional<Os::TTracedText> defaultValue = ExpandExpressionBeforeSetting
                                                          ? TryExpandTraced(u"Default Value", DefaultValue)
                                                          : std::optional(Os::TTracedText::Data(DefaultValue));
  // An empty default is still a default and goes on; only a failed expansion stops here.
  if (!defaultValue) return false;
  // Project objects and variables may not share a name, and this is tested first, so the action
  // fails even if a variable of that name exists.
  if (TStringList(project->GetObjectNames()).Contains(*name))
    return Fail(u"A project object named " + *name + u" is already defined in this project.");

  const Ref<IVariable> variable = GetVariableNameSpace()->ResolveVariable(*name);
  // `FailIfAlreadyDefined` and the two settings for existing variables play no part on this path.
  if (!variable) {
    Define(*project, *name, *defaultValue);
    return true;
  }
  if (FailIfAlreadyDefined) return Fail(u"Error: Variable " + *name + u" is already defined.");
  // Given even when neither setting below is on; the action then changes nothing and still
  // succeeds.
  SendMessage(u"Warning: Variable " + *name + u" is already defined.", Warning);
  if (SetDefaultIfUndefined) ChangeDefault(*variable, *defaultValue);
  if (SetOptionsIfDefined) ChangeOptions(*variable);
  return true;
}

void TCZDefineVariableAction::Define(ICZProject& project, const String& name, const Os::TTracedText& defaultValue) {
  const Ref<IVariable> variable = project.GetVariables()->AddVariable({.Name = name,
                                                                       .GroupName = u"Runtime Defined",
                                                                       .Type = BasicType,
                                                                       .FormatString = FormatString,
                                                                       .MakeEnv = EnvironmentVariable,
                                                                       .IsMacro = Macro,
                                                                       .IsPersistent = Persistent});
  // The default is recorded even when it is empty, while the value is set only under the condition
  // below.
  variable->SetExpandedDefault(defaultValue);
  // Without a default, a number, date or truth value keeps the start value of its type.
  if (!defaultValue.empty() || TakesEmptyText(BasicType)) SetToDefault(*variable, defaultValue);
  SendMessage(u"New project variable " + name + u" defined.", Success);
  if (!defaultValue.empty()) SendMessage(u"Default value : " + defaultValue.Text(), Success);
  // Done last, so that the copy is taken after the default and value are in place. The project
  // gets a clone, not the variable itself.
  if (project.GetIsIncluded()) project.AddRuntimeDefinedVariable(variable->Clone());
}

// Replaces the default, and the value along with it only if the value was still the old default.
// With an old default of "1" and a new one of "2", an integer value of 1 becomes 2, but a value of
// 7 stays 7.
void TCZDefineVariableAction::ChangeDefault(IVariable& variable, const Os::TTracedText& defaultValue) {
  // A password variable's default is masked, to keep it out of the messages.
  SendMessage(u"Setting default to " + (variable.GetIsPassword() ? ShortPasswordMask : defaultValue.Text()));
  // This must come before the new default is stored, because `HoldsItsDefault` compares with the
  // old one. In the other order, a value of 1 would be compared with "2" and wrongly kept.
  if (HoldsItsDefault(variable)) SetToDefault(variable, defaultValue);
  variable.SetExpandedDefault(defaultValue);
}

void TCZDefineVariableAction::SetToDefault(IVariable& variable, const Os::TTracedText& defaultValue) {
  // Assigning only the text would lose the trace, so a default that has one takes the traced way.
  // Both ways find the variable by its name, not through the reference.
  if (defaultValue.Trace()) return SetTracedVariable(variable.GetName(), defaultValue);
  SetVariable(variable.GetName(), defaultValue.Text());
}

void TCZDefineVariableAction::ChangeOptions(IVariable& variable) {
  // Each change is announced before it is made, so the messages show how far the action came if a
  // setter throws.
  SendMessage(u"Setting variable options...");
  SendMessage(u"Setting Macro to " + BoolToStr(Macro));
  variable.SetIsMacro(Macro);
  SendMessage(u"Setting Persistent to " + BoolToStr(Persistent));
  variable.SetIsPersistent(Persistent);
  SendMessage(u"Setting \"Make Available as Environment\" to " + BoolToStr(EnvironmentVariable));
  variable.SetMakeEnv(EnvironmentVariable);
}

}  // namespace

// The action classes are local to this source, so other code reaches them only through the class
// information returned here.
const TClassInfo& IfVariableDefinedAction() { return TCZIfVariableDefined::Class(); }
const TClassInfo& ResetVariableAction() { return TCZResetVariableAction::Class(); }
const TClassInfo& DefineVariableAction() { return TCZDefineVariableAction::Class(); }

}  // namespace Norvik::Core
