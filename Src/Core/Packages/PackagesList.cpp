/*
 * Keeps the known packages together with the names of the disabled and the removed ones, filled
 * from the options stores by `Load` and written back by `Save`. A known package is addressed by
 * its index in a vector, and two maps lead from a file name or a full path to that index. Those
 * maps are rebuilt on the first look-up after a removal, while the positions of the disabled names
 * are adjusted at once. Disabling goes by file name alone, so packages of the same name in
 * different folders share that state.
 */
#include "Core/Packages/PackagesList.h"

#include <functional>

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

/// After the entry at `index` left a list: the entries behind it moved forward, and its name now first stands where
/// `firstAfter` finds it, if anywhere.
void Forget(TTextMap<int>& positions, const String& name, int index, const std::function<int()>& firstAfter) {
  for (auto& [key, position] : positions) {
    if (position > index) --position;
  }
  // With a, b and c at 0, 1 and 2 and index 1 taken out, c has just moved to 1 while b still says
  // 1, which marks it as the entry that left. A name that first stands further ahead keeps its
  // place.
  if (const auto found = positions.find(name); found != positions.end() && found->second == index) {
    positions.erase(found);
    if (const int next = firstAfter(); next >= 0) positions.emplace(name, next);
  }
}

void WriteNames(TCZOptionsStore& store, StringView section, const TStringList& names) {
  // The section is erased first, or names that have left the list would survive in the store.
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
  // Known packages come first: `Disable` passes over a file that is not among them, and `Add`
  // would lift a removed mark set before it. A package stored without a description gets its name
  // as one.
  for (const String& name : machine.ReadCurrentSectionNames()) Add(name, machine.ReadString(name, name));
  user.SetKey(DisabledSection);
  for (const String& name : user.ReadCurrentSectionNames()) Disable(name);
  machine.SetKey(RemovedSection);
  for (const String& name : machine.ReadCurrentSectionNames()) AddRemoved(name);
}

void TCZPackagesList::Save() const {
  TCZOptionsStore machine(TCZOptionType::ktMachine), user(TCZOptionType::ktUser);
  WriteNames(user, DisabledSection, FDisabled);
  user.Commit();
  machine.AllOrNothing([&] {
    const String appFolder = Os::TPathUtils::GetAppPath();
    machine.SetKey(KnownSection, TCZOptionsStore::TErase::Yes);
    // A path inside the application folder is stored without it, and `Add` puts the present folder
    // in front again on loading. With the folder "/app/", "/app/packs/a.bpl" is stored as
    // "packs/a.bpl".
    for (const auto& [path, description, fileName] : FKnown)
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
  // Several removals in a row cost one rebuild. The maps must be emptied first, because
  // `PlaceKnown` never overwrites an index that is already there.
  if (FKnownPlacesMoved) {
    FKnownNames.clear();
    FKnownPaths.clear();
    for (int index = 0; index < GetCount(); ++index) PlaceKnown(index);
    FKnownPlacesMoved = false;
  }
  const String path = ResolvePackagePath(packageFile);
  const int* found = FindValue(FKnownNames, packageFile);
  if (!found) found = FindValue(FKnownPaths, path);
  if (!found && EndsWithText(path, u".czap")) found = FindValue(FKnownPaths, path + u'x');
  return found ? *found : -1;
}

void TCZPackagesList::Add(StringView packageFile, StringView description, TEnabled enabled) {
  const String fileName = ExtractFileName(packageFile);
  // Adding a package again lifts its removed mark. The set is asked first, so the list is searched
  // only when the name is in it.
  if (FRemovedNames.erase(fileName) > 0) RemoveAll(FRemoved, fileName);
  const String path = ResolvePackagePath(packageFile);
  FKnown.push_back({path, String(description), ExtractFileName(path)});
  // When a rebuild is due anyway, it will place the new entry too.
  if (!FKnownPlacesMoved) PlaceKnown(GetCount() - 1);
  if (enabled == TEnabled::No) AddDisabled(fileName);
}

// The first entry of a name or path wins, so the indexes have to come in rising order for a
// look-up to give the lowest one.
void TCZPackagesList::PlaceKnown(int index) const {
  FKnownNames.try_emplace(FKnown[index].FileName, index);
  FKnownPaths.try_emplace(FKnown[index].Path, index);
}

void TCZPackagesList::AddDisabled(const String& fileName) {
  // The count before the addition is the index the new name will have. A name already there is not
  // added twice.
  if (FDisabledNames.try_emplace(fileName, FDisabled.Count()).second) FDisabled.Add(fileName);
}

void TCZPackagesList::AddRemoved(const String& fileName) {
  if (FRemovedNames.insert(fileName).second) FRemoved.Add(fileName);
}

void TCZPackagesList::EraseKnown(int index) {
  FKnown.erase(FKnown.begin() + index);
  FKnownPlacesMoved = true;
}

void TCZPackagesList::EraseDisabled(int index) {
  const String gone = FDisabled[index];
  FDisabled.Delete(index);
  Forget(FDisabledNames, gone, index, [&] {
    for (int each = index; each < FDisabled.Count(); ++each) {
      if (SameText(FDisabled[each], gone)) return each;
    }
    return -1;
  });
}

void TCZPackagesList::Delete(int index) {
  // Copied before the erasure, since `GetFileName` returns a reference into the entry that goes.
  const String fileName = ExtractFileName(GetFileName(index));
  EraseKnown(index);
  if (IsActionDefPackage(fileName)) AddRemoved(fileName);
  if (const int disabled = DisabledIndex(fileName); disabled >= 0) EraseDisabled(disabled);
}

// Goes through `Delete`, so custom action packages are remembered as removed here as well.
void TCZPackagesList::Clear() {
  while (!FKnown.empty()) Delete(0);
}

bool TCZPackagesList::IsRemovedActionDefPackage(StringView packageFile) const {
  return FRemovedNames.contains(ExtractFileName(packageFile));
}

void TCZPackagesList::AddRemovedActionDefPAckage(StringView packageFile) {
  if (std::erase_if(FKnown, [&](const TPackage& known) { return Os::SamePath(known.Path, packageFile); }) > 0)
    FKnownPlacesMoved = true;
  // The mark is set even when no known package had that path.
  AddRemoved(ExtractFileName(packageFile));
}

void TCZPackagesList::Enable(StringView packageFile) {
  const int index = KnownPackageIndex(packageFile);
  if (index < 0) return Add(packageFile, packageFile);
  // One pass may not be enough: for "a.czap", `DisabledIndex` finds that name first and, once it
  // is gone, "a.czapx".
  for (int disabled; (disabled = DisabledIndex(GetFileName(index))) >= 0;) EraseDisabled(disabled);
}

void TCZPackagesList::Disable(StringView packageFile) {
  const int index = KnownPackageIndex(packageFile);
  if (index >= 0 && DisabledIndex(GetFileName(index)) < 0) AddDisabled(ExtractFileName(GetFileName(index)));
}

bool TCZPackagesList::IsEnabled(int index) const { return DisabledIndex(GetFileName(index)) < 0; }

int TCZPackagesList::DisabledIndex(StringView packageFile) const {
  const String fileName = ExtractFileName(packageFile);
  const int* found = FindValue(FDisabledNames, fileName);
  if (!found) found = FindValue(FDisabledNames, Os::TPathUtils::GetAppPath() + packageFile);
  if (!found && EndsWithText(fileName, u".czap")) found = FindValue(FDisabledNames, fileName + u'x');
  return found ? *found : -1;
}

// An unknown package counts as not enabled, though nothing has disabled it.
bool TCZPackagesList::IsPackageEnabled(StringView packageFile) const {
  const int index = KnownPackageIndex(packageFile);
  return index >= 0 && IsEnabled(index);
}

}  // namespace Norvik::Core
