#include "Platform/Stores/Registry.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Files/File.h"
#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Stores/RegistryFile.h"

namespace Norvik::Os {
namespace {

constexpr StringView RootNames[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",     u"HKEY_LOCAL_MACHINE",
                                    u"HKEY_USERS",        u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG",
                                    u"HKEY_DYN_DATA"};

/// A root's keys in memory, for as long as its file stays the same.
class TLoadedRoot {
 public:
  std::shared_ptr<const TRegistryFile> Current(StringView fileName) {
    const std::lock_guard guard(FLock);
    const std::optional<TFileStatus> status = FindFileStatus(fileName);
    if (!status) return std::make_shared<TRegistryFile>();
    if (!FKeys || !status->IsSameFile(FStatus) || status->Modified != FStatus.Modified ||
        status->Size != FStatus.Size) {
      TFile file(fileName, TOpenMode::Read);
      FKeys = std::make_shared<TRegistryFile>(DecodeText(file.ReadToEnd(ReadBounds::Store), TEncoding::Utf8).Text);
      FStatus = *status;
      FFile = std::move(file);
    }
    return FKeys;
  }

 private:
  std::mutex FLock;
  std::shared_ptr<const TRegistryFile> FKeys;
  TFileStatus FStatus;
  /// Kept open, so that no later version of the file can get its inode and pass for it.
  std::optional<TFile> FFile;
};

std::shared_ptr<const TRegistryFile> Load(TRootKey root) {
  static std::array<TLoadedRoot, std::size(RootNames)> roots;
  return roots[static_cast<size_t>(root)].Current(TRegistry(root).FileName());
}

/// Saves the root if `change` answers true.
bool Update(TRootKey root, const std::function<bool(TRegistryFile&)>& change) {
  const String fileName = TRegistry(root).FileName();
  const TFileMutex mutex(fileName);
  TRegistryFile keys = *Load(root);
  if (!change(keys)) return false;
  ForceDirectories(TGuardedPath::Own(ProductFile(ExtractFileDir(fileName))));
  ReplaceFile(TGuardedPath::Own(ProductFile(fileName)), ToUtf8(keys.ToText()));
  return true;
}

}  // namespace

StringView RootKeyName(TRootKey root) { return RootNames[static_cast<size_t>(root)]; }

String TRegistry::FileName() const {
  const String folder = FRoot == TRootKey::CurrentUser ? GetProductUserFolder() : GetProductMachineFolder();
  return folder + u"Registry/" + RootKeyName(FRoot) + u".txt";
}

bool TRegistry::KeyExists(StringView key) const { return Load(FRoot)->FindKey(key) != nullptr; }

std::optional<TRegistryValue> TRegistry::Find(StringView key, StringView name) const {
  const auto keys = Load(FRoot);
  const TRegistryFile::TKey* found = keys->FindKey(key);
  const TRegistryValue* value = found ? FindValue(found->Values, name) : nullptr;
  return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::vector<String>> TRegistry::GetValueNames(StringView key) const {
  const auto keys = Load(FRoot);
  const TRegistryFile::TKey* found = keys->FindKey(key);
  if (!found) return std::nullopt;
  std::vector<String> names;
  for (const auto& [name, value] : found->Values) names.push_back(name);
  return names;
}

std::optional<std::vector<String>> TRegistry::GetKeyNames(StringView key) const {
  const auto keys = Load(FRoot);
  return keys->FindKey(key) ? std::optional(keys->SubKeyNames(key)) : std::nullopt;
}

void TRegistry::CreateKey(StringView key) {
  Update(FRoot, [&](TRegistryFile& keys) {
    const bool isNew = !keys.FindKey(key);
    keys.ForceKey(key);
    return isNew;
  });
}

void TRegistry::Write(StringView key, StringView name, const TRegistryValue& value) {
  Write(key, {{String(name), value}});
}

void TRegistry::Write(StringView key, const TNamedValues& values) {
  for (const auto& [name, value] : values) Assert(value.Type != TRegistryType::None, u"A registry value needs a type");
  Update(FRoot, [&](TRegistryFile& keys) {
    const bool isNew = !keys.FindKey(key);
    TRegistryFile::TKey& written = keys.ForceKey(key);
    for (const auto& [name, value] : values) written.Values.insert_or_assign(name, value);
    return isNew || !values.empty();
  });
}

bool TRegistry::DeleteValue(StringView key, StringView name) {
  return Update(FRoot, [&](TRegistryFile& keys) { return keys.ForceKey(key).Values.erase(String(name)) > 0; });
}

bool TRegistry::DeleteKey(StringView key, TSubKeys subKeys) {
  return Update(FRoot, [&](TRegistryFile& keys) {
    return (subKeys == TSubKeys::Delete || keys.SubKeyNames(key).empty()) && keys.DeleteKey(key);
  });
}

}  // namespace Norvik::Os
