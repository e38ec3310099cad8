#include "Core/BuiltInActions/ValueStores.h"

#include "Core/Actions/Destination.h"
#include "Core/BuiltInActions/PropertySetBaseAction.h"
#include "Core/Project/Project.h"
#include "Core/Project/ProjectInfo.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::Core {
namespace {

TValueStore::TValues Collect(const auto& names, const auto& valueOf) {
  TValueStore::TValues values;
  for (const String& name : names) values.emplace_back(name, valueOf(name));
  return values;
}

class TIniStore final : public TValueStore {
 public:
  /// Only read by a plain name, written by a judged one.
  TIniStore(StringView fileName, StringView section) : FReader(std::in_place, fileName), FSection(section) {}
  TIniStore(const Os::TGuardedPath& fileName, StringView section)
      : FWriter(std::in_place, fileName), FSection(section) {}

  void Write(const TValues& values) override {
    Assert(FWriter.has_value(), u"An ini file opened to be read was written");
    FWriter->ReplaceSection(FSection, values);
  }

  std::optional<String> FindMissing() const override {
    if (!Os::FileExists(File().FileName())) return u"INI file not found: " + File().FileName();
    if (!File().SectionExists(FSection)) return u"Section not found: " + FSection;
    return std::nullopt;
  }

  TValues Read() const override {
    return Collect(File().ReadSection(FSection), [&](StringView key) { return File().ReadString(FSection, key); });
  }

 private:
  const Os::TIniFile& File() const { return FWriter ? *FWriter : **FReader; }

  std::optional<Os::TIniReader> FReader;
  std::optional<Os::TIniFile> FWriter;
  const String FSection;
};

std::optional<Os::TRootKey> RootKeyOf(int64_t number) {
  // As a signed number of 32 bits, the first root is the lowest that there is.
  const int64_t ordinal = number < 0 ? number - INT32_MIN : number + INT32_MIN;
  if (ordinal < 0 || ordinal > static_cast<int>(Os::TRootKey::DynData)) return std::nullopt;
  return static_cast<Os::TRootKey>(ordinal);
}

class TRegistryStore final : public TValueStore {
 public:
  TRegistryStore(int64_t root, StringView key) : FRoot(root), FKey(key) {}

  void Write(const TValues& values) override {
    Os::TRegistry::TNamedValues written;
    for (const auto& [name, value] : values) written.emplace_back(name, Os::TRegistryValue(value));
    Registry().Write(FKey, written);
  }

  std::optional<String> FindMissing() const override {
    if (RootKeyOf(FRoot) && Registry().KeyExists(FKey)) return std::nullopt;
    return u"Registry key not found: " + FKey;
  }

  TValues Read() const override {
    return Collect(Registry().GetValueNames(FKey).value_or(std::vector<String>()), [&](StringView name) {
      const Os::TRegistryValue value = Registry().Find(FKey, name).value_or(Os::TRegistryValue(u""));
      return value.Type == Os::TRegistryType::DWord ? UIntToStr(value.Number) : value.Text;
    });
  }

 private:
  Os::TRegistry Registry() const {
    const std::optional<Os::TRootKey> root = RootKeyOf(FRoot);
    if (!root) throw EArgumentException(IntToStr(FRoot) + u" is not a root key");
    return Os::TRegistry(*root);
  }

  const int64_t FRoot;
  const String FKey;
};

class TProjectInfoStore final : public TValueStore {
 public:
  TProjectInfoStore(TCZProjectInfo& info, StringView section, StringView setName)
      : FInfo(info), FSection(section), FSetName(setName) {}

  void Write(const TValues& values) override {
    FInfo.PropertySetClearValues(FSection);
    for (const auto& [name, value] : values) FInfo.PropertySetPersistValue(FSection, name, value);
    FInfo.Save();
  }

  std::optional<String> FindMissing() const override {
    if (FInfo.PropertySetSectionExists(FSection)) return std::nullopt;
    return u"Section not found: " + FSetName;
  }

  TValues Read() const override {
    return Collect(FInfo.PropertySetGetNames(FSection),
                   [&](StringView name) { return FInfo.PropertySetRetrieveValue(FSection, name); });
  }

 private:
  TCZProjectInfo& FInfo;
  const String FSection;
  const String FSetName;
};

}  // namespace

void ApplyValues(IPropertySet& set, const TValueStore::TValues& values,
                 const std::function<void(const String&)>& given) {
  const TTextSet known = TPropertySetBaseAction::KnownNames(set);
  for (const auto& [name, value] : values) {
    if (!known.contains(name)) continue;
    set.SetPropertyAsString(name, value, TIfUnknown::Ignore);
    if (given) given(name);
  }
}

std::unique_ptr<TValueStore> OpenIniStore(TCZAction& action, StringView fileName, StringView section, TStoreUse use) {
  constexpr StringView label = u"INI File name";
  if (use == TStoreUse::Read) {
    const std::optional<String> path = action.TryExpandExpression(label, fileName);
    const std::optional<String> name = path ? action.TryExpandExpression(u"Section", section) : std::nullopt;
    return name ? std::make_unique<TIniStore>(*path, *name) : nullptr;
  }
  const auto path = TryExpandDestination(action, label, fileName, Os::TGuardedOperation::Write);
  const std::optional<String> name = path ? action.TryExpandExpression(u"Section", section) : std::nullopt;
  return name ? std::make_unique<TIniStore>(*path, *name) : nullptr;
}

std::unique_ptr<TValueStore> OpenRegistryStore(TCZAction& action, int64_t root, StringView key) {
  const std::optional<String> path = action.TryExpandExpression(u"Key", key);
  return path ? std::make_unique<TRegistryStore>(root, *path) : nullptr;
}

std::unique_ptr<TValueStore> OpenProjectInfoStore(TCZAction& action, StringView section, StringView setName) {
  const auto& project = dynamic_cast<ICZProject&>(*action.GetProject());
  return std::make_unique<TProjectInfoStore>(project.ProjectInfo(), section, setName);
}

}  // namespace Norvik::Core
