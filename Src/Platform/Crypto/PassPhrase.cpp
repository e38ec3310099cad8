/*
 * Keeps the table of built-in pass phrases and the overrides set at run time. Lookups by id go
 * through RowOf; a setting's name is first turned into an id by FindPassPhrase. Only the overrides
 * change once the table is built, and they are read and written under the lock.
 */
#include "Platform/Crypto/PassPhrase.h"

#include <mutex>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Crypto {
namespace {

struct TRow {
  TPassPhrase Id;
  StringView Name;
  StringView Default;
  String Override;
};

std::mutex OverridesLock;

std::span<TRow> Rows() {
  // Each enumerator but `Default` needs a row here, or RowOf raises for it.
  static TRow rows[] = {
      {TPassPhrase::Blowfish, u"Blowfish", u"k7vq2mzr9xtw4"},
      {TPassPhrase::AES256, u"AES256", u"Zr4!pW9#tKx2@Lm7&Qv5+Hd8-Nc3*Yb6"},
      {TPassPhrase::RunAsPassword, u"RunAsPassword", u"h3wn8rjx5qpd"},
      {TPassPhrase::ActionSecret, u"ActionSecret", u"w5#Tn2qz8!Rk6vJx3@md"},
      {TPassPhrase::PackageActionPassword, u"PackageActionPassword", u"m4xr7tq9zk2wv6n"},
      {TPassPhrase::VariableModifier, u"VariableModifier", u"tqw7hnx2ploz@ramyk9"},
      {TPassPhrase::ProjectContainer, u"ProjectContainer", u"qe5tdkrbuyvn;"},
      {TPassPhrase::ActionPackage, u"ActionPackage", u"qw%!mzptv-RT[]$+G-3190"},
      {TPassPhrase::RavelleActionPackage, u"RavelleActionPackage", u"wqpz!813#&KTRM"},
  };
  return rows;
}

TRow& RowOf(TPassPhrase id) {
  for (TRow& row : Rows()) {
    if (row.Id == id) return row;
  }
  throw EArgumentException(u"The default pass phrase depends on the algorithm");
}

}  // namespace

String GetPassPhrase(TPassPhrase row) {
  const TRow& found = RowOf(row);
  const std::lock_guard lock(OverridesLock);
  // The copy is made while the lock is held, so a later SetPassPhrase cannot change what the
  // caller got.
  return found.Override.empty() ? String(found.Default) : found.Override;
}

void SetPassPhrase(TPassPhrase row, StringView value) {
  const std::lock_guard lock(OverridesLock);
  RowOf(row).Override = value;
}

std::optional<TPassPhrase> FindPassPhrase(StringView name) {
  // No lock is needed, since ids and names never change.
  for (const TRow& row : Rows()) {
    if (SameText(row.Name, name)) return row.Id;
  }
  return std::nullopt;
}

std::vector<String> PassPhraseNames() {
  std::vector<String> names;
  for (const TRow& row : Rows()) names.emplace_back(row.Name);
  return names;
}

}  // namespace Norvik::Crypto
