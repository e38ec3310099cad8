#pragma once

// The registry: for each root a tree of keys with typed values, kept in a text file (Docs/Stores.md). "\" separates the
// names in a key's path, "/" and ".." are plain text, and case does not matter. The empty name is a key's default
// value.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

enum class TRootKey { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

/// "HKEY_CURRENT_USER" and so on.
StringView RootKeyName(TRootKey root);

/// The numbers are the usual type codes.
enum class TRegistryType { None = 0, PlainString = 1, ExpandString = 2, DWord = 4, MultiString = 7 };

struct TRegistryValue {
  /// The items of a multi-string have null characters between them.
  explicit TRegistryValue(StringView text, TRegistryType type = TRegistryType::PlainString) : Type(type), Text(text) {}
  explicit TRegistryValue(uint32_t number) : Type(TRegistryType::DWord), Number(number) {}

  TRegistryType Type;
  String Text;
  uint32_t Number{0};

  bool operator==(const TRegistryValue&) const = default;
};

/// One root. Each call sees what other processes have written, and each change is on the disk when the call returns.
/// A file that is missing is an empty root; one that cannot be read or written raises. Safe from any thread.
class TRegistry {
 public:
  explicit TRegistry(TRootKey root) : FRoot(root) {}

  String FileName() const;

  bool KeyExists(StringView key) const;
  std::optional<TRegistryValue> Find(StringView key, StringView name) const;
  /// In sorted order. Nothing when there is no such key.
  std::optional<std::vector<String>> GetValueNames(StringView key) const;
  std::optional<std::vector<String>> GetKeyNames(StringView key) const;

  using TNamedValues = std::vector<std::pair<String, TRegistryValue>>;

  /// These three make the keys that are missing.
  void CreateKey(StringView key);
  void Write(StringView key, StringView name, const TRegistryValue& value);
  /// All in one change of the file, so that many values cost no more than one each: written all, or none.
  void Write(StringView key, const TNamedValues& values);

  /// What `DeleteKey` does with a key that has keys below it.
  enum class TSubKeys { Refuse, Delete };
  /// These two tell whether they deleted anything. The root itself is never deleted.
  bool DeleteValue(StringView key, StringView name);
  bool DeleteKey(StringView key, TSubKeys subKeys);

 private:
  TRootKey FRoot;
};

}  // namespace Norvik::Os
