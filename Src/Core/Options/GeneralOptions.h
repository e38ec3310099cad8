#pragma once

// The user's settings for variables, validation, scripts and encryption. An accessor gives null until its class is
// registered.

#include "Core/Options/OptionsService.h"
#include "Platform/Crypto/CryptoUtils.h"

namespace Norvik::Core {

/// The kinds of name that an editor offers to complete.
CZ_ENUM(TCZVariableHintListType, vsLocal, vsParameters, vsProject, vsSystem, vsEnvironment, vsPropertySet, vsFileSet,
        vsActionListParameters);

class TCZVariableOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZVariableOptions, TCZOptionsObject)
 public:
  using enum TCZVariableHintListType;

  bool ResetVarsOnRunSelected{true};
  bool ResetVarsOnRunSelectedAndChild{true};
  bool ResetVarsOnRunFromCurrent{false};
  bool ShowCurrentValueInToolTips{false};
  int32_t VariablesEditDlgProjectWidth{0};
  int32_t VariablesEditDlgSystemWidth{0};
  int32_t VariablesEditDlgCommentPos{0};
  bool EnableVariableHints{true};
  TSet<TCZVariableHintListType> VariableHintListTypes = {
      vsLocal, vsProject, vsSystem, vsEnvironment, vsPropertySet, vsFileSet, vsActionListParameters};
};
using ICZVariableOptions = TCZVariableOptions;
inline Ref<ICZVariableOptions> VariableOptions() { return GetOptions<TCZVariableOptions>(); }

class TCZValidateOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZValidateOptions, TCZOptionsObject)
 public:
  bool AutoValidation{true};
  bool ValidateOnRun{true};
  bool ValidateOnRunSel{true};
  bool ValidateOnRunFrom{true};
};
using ICZValidateOptions = TCZValidateOptions;
inline Ref<ICZValidateOptions> ValidateOptions() { return GetOptions<TCZValidateOptions>(); }

class TCZScriptDebuggerOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZScriptDebuggerOptions, TCZOptionsObject)
 public:
  bool ScriptDebugging{true};
  bool OptionExplicit{false};
  String PythonLibraryDir;
  bool AddVariablesToGlobalScope{true};

 protected:
  void CompleteLoading(ICZOptionsReader& reader) override;
};
using ICZScriptOptions = TCZScriptDebuggerOptions;
inline Ref<ICZScriptOptions> ScriptOptions() { return GetOptions<TCZScriptDebuggerOptions>(); }

/// Its one value is the process-wide algorithm.
class TCryptoOptionsObject final : public TCZOptionsObject {
  CZ_CLASS(TCryptoOptionsObject, TCZOptionsObject)
 public:
  Crypto::TCryptoAlgorithm GetDefaultCryptoAlgorithm() const { return Crypto::DefaultCryptoAlgorithm(); }
  void SetDefaultCryptoAlgorithm(Crypto::TCryptoAlgorithm algorithm) { Crypto::SetDefaultCryptoAlgorithm(algorithm); }
};
using ICryptoOptions = TCryptoOptionsObject;
inline Ref<ICryptoOptions> CryptoOptions() { return GetOptions<TCryptoOptionsObject>(); }

void RegisterGeneralOptions();
/// Comes before all options that hold secrets, since those are loaded with its algorithm.
void RegisterOptionsCrypto();

}  // namespace Norvik::Core
