#pragma once

// Every pass phrase that is built in. Stored files depend on the defaults, so those never change; they only keep a
// secret from a casual reader, and the section "Keys" of the options file overrides them. Safe from any thread.

#include <optional>
#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::Crypto {

enum class TPassPhrase {
  /// No row of its own: stands for `Blowfish` or `AES256`, whichever algorithm is in use.
  Default,
  Blowfish,
  AES256,
  /// The password of the user that a program or custom action runs as.
  RunAsPassword,
  /// Other secrets that are typed into an action.
  ActionSecret,
  /// The password that the action which enciphers an action package holds.
  PackageActionPassword,
  /// The encrypt and decrypt modifiers of the Set Variable action.
  VariableModifier,
  /// The ZIP password of a compressed project.
  ProjectContainer,
  ActionPackage,
  RavelleActionPackage,
};

String GetPassPhrase(TPassPhrase row);
/// An empty value restores the default.
void SetPassPhrase(TPassPhrase row, StringView value);
/// The row that a setting names: the enumerator's name, in any case.
std::optional<TPassPhrase> FindPassPhrase(StringView name);
/// Those names, in the table's order.
std::vector<String> PassPhraseNames();

}  // namespace Norvik::Crypto
