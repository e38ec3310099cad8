#include "Core/Packages/PackagesList.h"

#include "Core/Options/OptionsStore.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {
namespace {

using Os::ExtractFileName;

constexpr StringView KnownSection = u"KnownPackages";
constexpr StringView DisabledSection = u"DisabledPackages";
constexpr StringView RemovedSection = u"RemovedActionDefPackages";

bool IsActionDefPackage(StringView path) {
  return EndsWithText(path, u".czap") || EndsWithText(path, u".czapx") || EndsWithText(path, u".pkg");
}

void RemoveAll(TStringList& names, StringView name) {
  for (int index; (index = names.IndexOf(name)) >= 0;) names.Delete(index);
}

void WriteNames(TCZOptionsStore& store, StringView section, const TStringList& names) {
  store.SetKey(section, TCZOptionsStore::TErase::Yes);
  for (const String& name : names) store.WriteString(name, {});
}

}  // namespace

String ResolvePackagePath(StringView path) {
  return path.empty() ? String() : Os::NormalizeSeparators(Os::CombinePath(Os::TPathUtils::GetAppPath(), path));
}

void TCZPackagesList::Load() {
  TCZOptionsStore machine(TCZOptionType::ktMachine), user(TCZOptionType::ktUser);
  machine.SetKey(KnownSection);
  for (const String& name : machine.ReadCurrentSectionNames()) Add(name, machine.ReadString(name, name));
  user.SetKey(DisabledSection);
  for (const String& name : user.ReadCurrentSectionNames()) Disable(name);
  machine.SetKey(RemovedSection);
  FRemoved.AddStrings(machine.ReadCurrentSectionNames());
}

void TCZPackagesList::Save() const {
  TCZOptionsStore machine(TCZOptionType::ktMachine), user(TCZOptionType::ktUser);
  WriteNames(user, DisabledSection, FDisabled);
  user.Commit();
  machine.AllOrNothing([&] {
    const String appFolder = Os::TPathUtils::GetAppPath();
    machine.SetKey(KnownSection, TCZOptionsStore::TErase::Yes);
    for (const auto& [path, description] : FKnown)
      machine.WriteString(path.substr(path.starts_with(appFolder) ? appFolder.size() : 0), description);
    WriteNames(machine, RemovedSection, FRemoved);
    machine.Commit();
  });
}

const String& TCZPackagesList::GetFileName(int index) const { return FKnown[CheckedIndex(index, FKnown.size())].Path; }

const String& TCZPackagesList::GetDescription(int index) const {
  return FKnown[CheckedIndex(index, FKnown.size())].Description;
}

int TCZPackagesList::KnownPackageIndex(StringView packageFile) const {
  const String path = ResolvePackagePath(packageFile);
  auto found =
      std::ranges::find_if(FKnown, [&](auto& known) { return SameText(ExtractFileName(known.Path), packageFile); });
  if (found == FKnown.end()) found = std::ranges::find(FKnown, path, &TPackage::Path);
  if (found == FKnown.end() && EndsWithText(path, u".czap"))
    found = std::ranges::find(FKnown, path + u'x', &TPackage::Path);
  return found == FKnown.end() ? -1 : static_cast<int>(found - FKnown.begin());
}

void TCZPackagesList::Add(StringView packageFile, StringView description, TEnabled enabled) {
  const String fileName = ExtractFileName(packageFile);
  RemoveAll(FRemoved, fileName);
  FKnown.push_back({ResolvePackagePath(packageFile), String(description)});
  if (enabled == TEnabled::No) FDisabled.EnsureInList(fileName);
}

void TCZPackagesList::Delete(int index) {
  const String fileName = ExtractFileName(GetFileName(index));
  FKnown.erase(FKnown.begin() + index);
  if (IsActionDefPackage(fileName)) FRemoved.EnsureInList(fileName);
  if (const int disabled = DisabledIndex(fileName); disabled >= 0) FDisabled.Delete(disabled);
}

void TCZPackagesList::Clear() {
  while (!FKnown.empty()) Delete(0);
}

bool TCZPackagesList::IsRemovedActionDefPackage(StringView packageFile) const {
  return FRemoved.Contains(ExtractFileName(packageFile));
}

void TCZPackagesList::AddRemovedActionDefPAckage(StringView packageFile) {
  std::erase_if(FKnown, [&](const TPackage& known) { return Os::SamePath(known.Path, packageFile); });
  FRemoved.EnsureInList(ExtractFileName(packageFile));
}

void TCZPackagesList::Enable(StringView packageFile) {
  const int index = KnownPackageIndex(packageFile);
  if (index < 0) return Add(packageFile, packageFile);
  for (int disabled; (disabled = DisabledIndex(GetFileName(index))) >= 0;) FDisabled.Delete(disabled);
}

void TCZPackagesList::Disable(StringView packageFile) {
  const int index = KnownPackageIndex(packageFile);
  if (index >= 0 && DisabledIndex(GetFileName(index)) < 0) FDisabled.Add(ExtractFileName(GetFileName(index)));
}

bool TCZPackagesList::IsEnabled(int index) const { return DisabledIndex(GetFileName(index)) < 0; }

int TCZPackagesList::DisabledIndex(StringView packageFile) const {
  const String fileName = ExtractFileName(packageFile);
  int index = FDisabled.IndexOf(fileName);
  if (index < 0) index = FDisabled.IndexOf(Os::TPathUtils::GetAppPath() + packageFile);
  if (index < 0 && EndsWithText(fileName, u".czap")) index = FDisabled.IndexOf(fileName + u'x');
  return index;
}

bool TCZPackagesList::IsPackageEnabled(StringView packageFile) const {
  const int index = KnownPackageIndex(packageFile);
  return index >= 0 && IsEnabled(index);
}

}  // namespace Norvik::Core
