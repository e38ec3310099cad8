/*
 * Creates one object per registered options class and moves their values between memory and the
 * user's and the machine's stores. Entries keep the order of registration, and loading takes the
 * user's objects before the machine's; this lets the encryption algorithm be in force before later
 * secrets are decrypted. Saving writes one object at a time and commits once per store.
 */
#include "Core/Options/OptionsService.h"
#include "Platform/Files/ProductFiles.h"

namespace Norvik::Core {
namespace {

using enum TCZOptionType;

// Falls back to the old key only when the current one is absent. With neither present it reads the
// current key, so the defaults apply. `WasUpgraded` is kept for `Save`, which then erases the old
// key.
void Load(ICZOptionsObject& options, TCZOptionsStore& store) {
  const String key = options.GetOptionKey();
  const String oldKey = options.GetOldVersionOptionKey();
  options.WasUpgraded = !store.HasKey(key) && !oldKey.empty() && store.HasKey(oldKey);
  store.SetKey(options.WasUpgraded ? oldKey : key);
  options.LoadOptions(store);
}

void Save(ICZOptionsObject& options, TCZOptionsStore& store) {
  // One unit, so that a failure while writing does not leave the old key erased without its
  // successor.
  store.AllOrNothing([&] {
    if (options.WasUpgraded) store.SetKey(options.GetOldVersionOptionKey(), TCZOptionsStore::TErase::Yes);
    store.SetKey(options.GetOptionKey(), TCZOptionsStore::TErase::Yes);
    options.SaveOptions(store);
  });
}

void TryWriteVersion(TCZOptionsStore& store) {
  try {
    store.AllOrNothing([&] {
      store.SetKey(u"Corzelle");
      store.WriteString(u"CZVersion", u"7.0.0.1000");
      // Needs its own commit, since `SaveOptions` has already committed the store by then.
      store.Commit();
    });
  } catch (const Exception&) {
    // Nothing depends on the mark.
  }
}

}  // namespace

TCZOptionsList::TCZOptionsList(std::span<const TOptionInfo> registrations) {
  for (const TOptionInfo& info : registrations) {
    const auto object = info.OptionClass->CreateInstance().As<ICZOptionsObject>();
    // Must precede loading, which asks the object for its type and keys.
    if (const auto custom = object.As<ICustomOptionsObjectConfigure>(); custom && !info.OptionTypeID.empty()) {
      custom->SetOptionTypeID(info.OptionTypeID);
      custom->SetOptionType(info.OptionType);
    }
    FEntries.push_back({info.Name, object});
  }
}

Ref<ICZOptionsObject> TCZOptionsList::GetOptionsObjectByIndex(int index) const {
  return index >= 0 && index < GetCount() ? FEntries[index].Object : nullptr;
}

Ref<ICZOptionsObject> TCZOptionsList::GetOptionsObject(StringView category, StringView name) const {
  const String wanted = category + u"\\" + name;
  const auto found = std::ranges::find_if(FEntries, [&](const TEntry& entry) { return SameText(entry.Name, wanted); });
  return found == FEntries.end() ? nullptr : found->Object;
}

Ref<ICZOptionsObject> TCZOptionsList::FindOptionsObject(StringView text) const {
  for (const auto& [name, object] : FEntries) {
    // Script names must match whole between bars, but part of a key is enough: `Logg` finds
    // `Corzelle\Logging`. The first entry that matches wins.
    if (ContainsText(object->GetScriptOptionsName(), u"|" + text + u"|") || ContainsText(object->GetOptionKey(), text))
      return object;
  }
  return nullptr;
}

bool TCZOptionsList::IsModified() const {
  return std::ranges::any_of(FEntries, [](const TEntry& entry) { return entry.Object->IsModified(); });
}

std::vector<Ref<ICZOptionsObject>> TCZOptionsList::ObjectsOf(TCZOptionType type) const {
  std::vector<Ref<ICZOptionsObject>> objects;
  for (const TEntry& entry : FEntries) {
    if (entry.Object->GetOptionType() == type) objects.push_back(entry.Object);
  }
  return objects;
}

void TCZOptionsList::LoadOptions() {
  for (const TCZOptionType type : {ktUser, ktMachine}) {
    TCZOptionsStore store(type);
    for (const auto& options : ObjectsOf(type)) Load(*options, store);
  }
}

void TCZOptionsList::SaveOptions(TSaveMode mode) {
  String failures;
  TCZOptionsStore user(ktUser);
  // A failure is noted and the loop goes on, so one object cannot keep the others from being
  // saved.
  for (const auto& options : ObjectsOf(ktUser)) {
    try {
      Save(*options, user);
    } catch (const std::exception&) {
      failures += LineBreak + options->GetOptionsName() + u" (failed writing to Corzelle User INI)";
    }
  }
  user.Commit();

  TCZOptionsStore machine(ktMachine);
  for (const auto& options : ObjectsOf(ktMachine)) {
    if (mode.Force || Os::IsCorzelleINIWritable()) {
      Save(*options, machine);
    } else {
      failures += LineBreak + options->GetOptionsName() + u" (failed writing to Corzelle INI)";
    }
  }
  machine.Commit();

  if (mode.WriteVersion) TryWriteVersion(machine);
  // Comes last, when whatever could be written is committed. With `Force` the noted failures are
  // dropped.
  if (!mode.Force && !failures.empty()) throw Exception(u"\r\nThe following options could not be saved: " + failures);
}

}  // namespace Norvik::Core
