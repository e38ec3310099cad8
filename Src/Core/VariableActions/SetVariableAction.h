#pragma once

#include "Core/Actions/Action.h"
#include "Core/VariableActions/Modifiers.h"
#include "Core/Variables/Variable.h"

namespace Norvik::Core {

CZ_ENUM(TCZSetVariableForceType, ftDefault, ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftPassword);

/// The name that users see: "Default", "String" and so on.
inline StringView SetVariableForceType(TCZSetVariableForceType type) { return EnumName(type).substr(2); }

/// Gives a variable a new value, or modifies the one that it has. A value that is to be a password is never shown.
class TSetVariableAction final : public TCZAction {
  CZ_CLASS(TSetVariableAction, TCZAction)
 public:
  String VariableName;
  String NewValue;
  TCZSetVariableModifier Modifier{TCZSetVariableModifier::smNone};
  TCZSetVariableForceType ForceType{TCZSetVariableForceType::ftDefault};
  bool ApplyToExisting{false};
  bool DoExpandExpression{true};

  String GetFormattedDescription() const override;
  void GetHiddenProperties(TStringList& names) const override;
  bool FreesOnlyMemory() const override { return true; }

 protected:
  bool Execute() override;

 private:
  bool IsForcedToPassword() const { return ForceType == TCZSetVariableForceType::ftPassword; }
  /// The variable is looked up only while some variable is a password.
  bool IsSecret() const {
    return IsForcedToPassword() ||
           (IVariable::PasswordsExist() && GetVariableType(VariableName) == TVariableType::btPassword);
  }
  StringView Shown(StringView value) const { return IsSecret() ? ShortPasswordMask : value; }

  /// Copies a date without the detour through its text. False when that is not what the action is asked to do.
  bool CopyDate();
  /// The text to set, and into `leads` the leads of the expansion that made it, or of the variable it was copied from.
  /// The value before the modifier, with its record.
  Os::TTracedText ChooseText() const;
  Os::TTracedText Modify(Os::TTracedText text);
  void Store(const String& text, const Os::TTrace& trace);
};

}  // namespace Norvik::Core
