/*
 * Ties the fields of four settings classes to keys in the user's store, with the value to take
 * when a key is missing, and registers the classes with the options service. `TCZOptionsObject`
 * loads and saves by these tables. Encryption is registered apart from the rest, because its
 * algorithm has to be in force before secrets are read.
 */
#include "Core/Options/GeneralOptions.h"

namespace Norvik::Core {

void TCZVariableOptions::Describe(TClassBuilder<TCZVariableOptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u"Variables", .Key = u"Variables", .Type = TCZOptionType::ktUser});
  CZ_PROPERTIES(self, ResetVarsOnRunSelected, ResetVarsOnRunSelectedAndChild);
  // The field starts as false, yet a load that finds no value sets true; an object that was never
  // loaded keeps false.
  CZ_PROPERTY(self, ResetVarsOnRunFromCurrent).With(TIfMissing{true});
  CZ_PROPERTIES(self, ShowCurrentValueInToolTips, VariablesEditDlgProjectWidth, VariablesEditDlgSystemWidth);
  CZ_PROPERTY(self, VariablesEditDlgCommentPos).With(TIfMissing{85});
  CZ_PROPERTIES(self, EnableVariableHints, VariableHintListTypes);
}

void TCZValidateOptions::Describe(TClassBuilder<TCZValidateOptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u"Validation", .Key = u"Validation", .Type = TCZOptionType::ktUser});
  CZ_PROPERTIES(self, AutoValidation, ValidateOnRun, ValidateOnRunSel);
  CZ_PROPERTY(self, ValidateOnRunFrom).NotStored();
}

void TCZScriptDebuggerOptions::Describe(TClassBuilder<TCZScriptDebuggerOptions>& self) {
  self.Options({.Category = u"Corzelle",
                .Name = u"Script Options",
                .Key = u"Scripting",
                .OldKey = u"Corzelle_General",
                .Type = TCZOptionType::ktUser});
  CZ_PROPERTY(self, ScriptDebugging).With(TOptionKey{u"EnableScriptDebugging"});
  CZ_PROPERTIES(self, OptionExplicit, PythonLibraryDir, AddVariablesToGlobalScope);
}

// Runs after the table has been read, to let an older setting stand in: with
// `EnableScriptDebugging` absent and `DebugDisplayScriptError` false, the result is false; with
// neither, it is true.
void TCZScriptDebuggerOptions::CompleteLoading(ICZOptionsReader& reader) {
  ScriptDebugging = reader.ReadBool(u"EnableScriptDebugging", reader.ReadBool(u"DebugDisplayScriptError", true));
}

void TCryptoOptionsObject::Describe(TClassBuilder<TCryptoOptionsObject>& self) {
  self.Options(
      {.Category = u"Corzelle", .Name = u"Encryption", .Key = u"Corzelle\\Encryption", .Type = TCZOptionType::ktUser});
  // The getter reads the process-wide algorithm, so a new object would offer the current one as
  // the default. `TIfMissing` makes a load without a value set 0 instead.
  self.Property(u"DefaultCryptoAlgorithm", &TCryptoOptionsObject::GetDefaultCryptoAlgorithm,
                &TCryptoOptionsObject::SetDefaultCryptoAlgorithm)
      .With(TIfMissing{0});
}

void RegisterGeneralOptions() {
  OptionsService().RegisterOptions(TCZVariableOptions::Class(), u"VARIABLESOPT");
  OptionsService().RegisterOptions(TCZValidateOptions::Class(), u"VALIDATEOPTS");
  OptionsService().RegisterOptions(TCZScriptDebuggerOptions::Class(), u"SCRIPTDEBUGOPT");
}

void RegisterOptionsCrypto() { OptionsService().RegisterOptions(TCryptoOptionsObject::Class(), u"LOGOPT"); }

}  // namespace Norvik::Core
