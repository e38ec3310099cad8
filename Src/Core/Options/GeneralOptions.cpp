#include "Core/Options/GeneralOptions.h"

namespace Norvik::Core {

void TCZVariableOptions::Describe(TClassBuilder<TCZVariableOptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u"Variables", .Key = u"Variables", .Type = TCZOptionType::ktUser});
  self.Property(u"ResetVarsOnRunSelected", &TCZVariableOptions::ResetVarsOnRunSelected);
  self.Property(u"ResetVarsOnRunSelectedAndChild", &TCZVariableOptions::ResetVarsOnRunSelectedAndChild);
  self.Property(u"ResetVarsOnRunFromCurrent", &TCZVariableOptions::ResetVarsOnRunFromCurrent).With(TIfMissing{true});
  self.Property(u"ShowCurrentValueInToolTips", &TCZVariableOptions::ShowCurrentValueInToolTips);
  self.Property(u"VariablesEditDlgProjectWidth", &TCZVariableOptions::VariablesEditDlgProjectWidth);
  self.Property(u"VariablesEditDlgSystemWidth", &TCZVariableOptions::VariablesEditDlgSystemWidth);
  self.Property(u"VariablesEditDlgCommentPos", &TCZVariableOptions::VariablesEditDlgCommentPos).With(TIfMissing{85});
  self.Property(u"EnableVariableHints", &TCZVariableOptions::EnableVariableHints);
  self.Property(u"VariableHintListTypes", &TCZVariableOptions::VariableHintListTypes);
}

void TCZValidateOptions::Describe(TClassBuilder<TCZValidateOptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u"Validation", .Key = u"Validation", .Type = TCZOptionType::ktUser});
  self.Property(u"AutoValidation", &TCZValidateOptions::AutoValidation);
  self.Property(u"ValidateOnRun", &TCZValidateOptions::ValidateOnRun);
  self.Property(u"ValidateOnRunSel", &TCZValidateOptions::ValidateOnRunSel);
  self.Property(u"ValidateOnRunFrom", &TCZValidateOptions::ValidateOnRunFrom).NotStored();
}

void TCZScriptDebuggerOptions::Describe(TClassBuilder<TCZScriptDebuggerOptions>& self) {
  self.Options({.Category = u"Corzelle",
                .Name = u"Script Options",
                .Key = u"Scripting",
                .OldKey = u"Corzelle_General",
                .Type = TCZOptionType::ktUser});
  self.Property(u"ScriptDebugging", &TCZScriptDebuggerOptions::ScriptDebugging)
      .With(TOptionKey{u"EnableScriptDebugging"});
  self.Property(u"OptionExplicit", &TCZScriptDebuggerOptions::OptionExplicit);
  self.Property(u"PythonLibraryDir", &TCZScriptDebuggerOptions::PythonLibraryDir);
  self.Property(u"AddVariablesToGlobalScope", &TCZScriptDebuggerOptions::AddVariablesToGlobalScope);
}

void TCZScriptDebuggerOptions::CompleteLoading(ICZOptionsReader& reader) {
  ScriptDebugging = reader.ReadBool(u"EnableScriptDebugging", reader.ReadBool(u"DebugDisplayScriptError", true));
}

void TCryptoOptionsObject::Describe(TClassBuilder<TCryptoOptionsObject>& self) {
  self.Options(
      {.Category = u"Corzelle", .Name = u"Encryption", .Key = u"Corzelle\\Encryption", .Type = TCZOptionType::ktUser});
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
