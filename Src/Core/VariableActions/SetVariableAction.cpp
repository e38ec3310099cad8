/*
 * Sets an existing variable to a new text or to a changed form of its current one. Execute checks
 * the name, lets CopyDate deal with a lone reference to a date, and otherwise runs ChooseText,
 * Modify and Store in that order, handing the text on together with its trace. An exception from
 * these steps ends in the one catch of Execute, which turns it into the failure message. What
 * counts as secret is decided by IsSecret, which the descriptions, hidden properties and messages
 * consult.
 */
#include "Core/VariableActions/SetVariableAction.h"

#include "Core/FlowControlActions/Operands.h"
#include "Core/VariableActions/Registration.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Variable.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TCZSetVariableForceType;

Variant ToInteger(StringView text) {
  const std::optional<int64_t> value = TryDecimalInteger(text);
  // The message quotes the text, which Execute replaces with its shown form before reporting it.
  if (!value) throw EConvertError(Format(u"'%s' is not a valid integer value", text));
  return NarrowestInteger(*value);
}

// By default "42" becomes an integer, while a text that is no decimal integer is left to
// CreateDefaultValue. A forced integer throws instead of falling back.
Variant Convert(const String& text, TCZSetVariableForceType type) {
  switch (type) {
    // A float would lose the last digits of a long integer.
    case ftDefault: return MayBeNumber(text) && TryDecimalInteger(text) ? ToInteger(text) : CreateDefaultValue(text);
    case ftInteger: return ToInteger(text);
    case ftFloat: return StrToFloat(text);
    case ftBoolean: return StrToBool(text);
    case ftDateTime: return StrToDateTime(text);
    // Both keep the text as it is. ftPassword affects what is shown and which property is saved,
    // not the value made here.
    case ftString:
    case ftPassword: break;
  }
  return text;
}

}  // namespace

void TSetVariableAction::Describe(TClassBuilder<TSetVariableAction>& self) {
  using T = TSetVariableAction;
  self.StoredAs(u"action.variable.set")
      .Action(
          {.Name = u"Set Variable",
           .HelpTopic = 510,
           .QuickHelp = u"Plugins\\SetVariable.html",
           .Keywords = u"Assign Modify Encrypt Decrypt Trim Quote Increment Decrement Lowercase Uppercase Blowfish"});
  CZ_PROPERTY(self, NewValue).StoredIf<T>([](T& action) { return !action.IsForcedToPassword(); });
  // Token and NewValue are two forms of one field, and their conditions are exact opposites, so
  // just one of them is saved. Loading Token decrypts it back into NewValue.
  self.Property(
          u"Token", [](T& action) { return action.EncryptString(action.NewValue); },
          [](T& action, const String& token) { action.NewValue = action.DecryptString(token); })
      .StoredIf(&T::IsForcedToPassword);
  self.Section(u"Variable");
  CZ_PROPERTY(self, VariableName).NamesVariable().Caption(u"Variable Name").Help(u"The name of the variable to set");
  self.About(u"NewValue")
      .Caption(u"New Value")
      .Help(u"The new value to set the variable to, this may include variables (e.g %PROJECTDIR%\\test ");
  CZ_PROPERTY(self, Modifier)
      .Caption(u"Modifier")
      .Help(
          u"Modifiers can change the value in some way - for example the Trim modifier will remove white space from "
          u"the variable on both the left and right hand side before setting the value");
  CZ_PROPERTY(self, ApplyToExisting)
      .Caption(u"Apply To Existing")
      .Help(u"The modifier is applied to the current value of the variable, rather than using the New Value");
  CZ_PROPERTY(self, ForceType)
      .Caption(u"Force Type")
      .Help(
          u"Use this to force Corzelle to set the variable as a specific type (eg. Integer, Boolean).  Use this when "
          u"the variable is going to be used in a script or the condition property of an action");
  CZ_PROPERTY(self, DoExpandExpression)
      .Caption(u"Expand Expression")
      .Help(u"Variables in the New Value field will be expanded if this option is checked");
}

String TSetVariableAction::GetFormattedDescription() const {
  const StringView modifier = ModifierOf(Modifier).Name;
  if (!ApplyToExisting) {
    // Every step formats this more than once, so it is joined rather than formatted.
    const StringView value = IsSecret() ? PasswordMask : NewValue;
    // With the Trim modifier this reads "Set Variable X to Trim[ abc ]"; without one, nothing
    // stands before the bracket.
    return Concat({ActionInfoOf(ClassType()).Name, u" ", VariableName, u" to ", modifier, u"[ ", value, u" ]"});
  }
  // The name is empty for smNone, and then applying to the existing value leaves only a change of
  // type to describe.
  if (modifier.empty()) return u"Force variable " + VariableName + u" to a " + SetVariableForceType(ForceType);
  return GetActionName() + Format(u" [ %s variable %s ]", modifier, VariableName);
}

// Without an action context, as outside a run, both properties stay visible even when the value is
// secret.
void TSetVariableAction::GetHiddenProperties(TStringList& names) const {
  Inherited::GetHiddenProperties(names);
  // In a run, the one who asks is the log of the action's properties.
  if (GetActionContext() && IsSecret()) names.AddStrings({u"NewValue", u"Token"});
}

bool TSetVariableAction::Execute() {
  const auto unable = [&](StringView why) {
    return Fail({u"Unable to Set Variable : " + VariableName + u" to : " + Shown(NewValue), why});
  };
  if (VariableName.empty()) return unable(u"No Variable specified");
  // The action does not create variables; one that has gone since the action was set up is a
  // failure.
  if (!IsVariableDefined(VariableName)) return unable(u"Variable " + VariableName + u" no longer defined.");
  // Declared outside the try so that the catch can find it inside an error message. It is filled
  // before Store runs, so the text quoted by a failed conversion can be replaced.
  String text;
  try {
    // This has to come first, since ChooseText would already have turned the date into text. When
    // it succeeds, Modify and Store are not run.
    if (CopyDate()) return true;
    // A modifier that cuts the value, as taking its quotes away does, leaves each piece led by what it was written
    // with.
    const Os::TTracedText modified = Modify(ChooseText());
    text = modified.Text();
    Store(text, modified.Trace());
  } catch (const std::exception& error) {
    return unable(ReplaceAll(ExceptionMessage(error), text, Shown(text)));
  }
  SendMessage(u"Success", Success);
  return true;
}

bool TSetVariableAction::CopyDate() {
  if (ForceType != ftDateTime || ApplyToExisting || !DoExpandExpression) return false;
  const std::optional<StringView> source = LoneReference(NewValue);
  const Variant value = source ? GetVariableValue(*source) : Variant();
  // Without a lone reference the value is an empty Variant and the method leaves here, so source
  // holds a name whenever it is dereferenced below.
  if (value.Type() != TVarType::Date) return false;
  SetVariable(VariableName, value);
  SendMessage(u"Variable " + VariableName + u" set to (datetime): " + Shown(GetVariableAsString(*source)));
  return true;
}

Os::TTracedText TSetVariableAction::ChooseText() const {
  // The text is taken literally, percent signs included, and counts as data.
  if (!ApplyToExisting && !DoExpandExpression) return Os::TTracedText::Data(NewValue);
  try {
    // The current value is read by expanding a reference to the variable itself, "%Dir%" for Dir,
    // whatever DoExpandExpression says.
    if (ApplyToExisting) return ExpandTraced(u"%" + VariableName + u"%");
    const std::optional<StringView> source = LoneReference(NewValue);
    if (!source) return ExpandTraced(NewValue);
    // A copy keeps what its source was made with; a local value was made with nothing.
    if (std::optional<String> local = GetLocalVariableValueAsString(*source)) return Os::TTracedText::Data(*local);
    // Reached only when no local variable has the name, so a local one takes precedence.
    const Ref<TVariableNamespace> variables = GetVariableNameSpace();
    const Ref<IVariable> variable = variables ? variables->ResolveVariable(*source) : nullptr;
    // A reference that resolves to nothing gives an empty text, not an error.
    if (!variable) return {};
    TVariableAntiRecursion guard;
    return variable->Read(guard).Traced();
  } catch (const std::exception&) {
    // The message quotes pieces of the text, which no mask would find.
    if (IsSecret()) throw Exception(u"Error expanding " + ShortPasswordMask);
    throw;
  }
}

Os::TTracedText TSetVariableAction::Modify(Os::TTracedText text) {
  const TVariableModifier& modifier = ModifierOf(Modifier);
  if (!modifier.Apply) return text;
  std::optional<Os::TTracedText> modified = modifier.Apply(*this, text);
  SendMessage(modified ? modifier.Message : modifier.Refusal, modified ? Information : Warning);
  // Apply saw the text by const reference, so it is intact after a refusal: incrementing "abc"
  // sends the warning and goes on with "abc".
  return modified ? std::move(*modified) : text;
}

void TSetVariableAction::Store(const String& text, const Os::TTrace& trace) {
  // Convert runs before the call, so a text that does not fit the type throws while the variable
  // still has its old value.
  SetTracedVariable(VariableName, Convert(text, ForceType), trace);
  // For ftInteger the message reads "set to (integer): 42"; for ftDefault no type is named.
  const String type = ForceType == ftDefault ? String() : u" (" + LowerCase(SetVariableForceType(ForceType)) + u")";
  SendMessage(Concat({u"Variable ", VariableName, u" set to", type, u": ", Shown(text)}));
}

const TClassInfo& SetVariableAction() { return TSetVariableAction::Class(); }

}  // namespace Norvik::Core
