#pragma once

#include "Platform/Stores/Registry.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

CZ_ENUM(TRegValueType, rtInteger, rtString, rtDWord, rtBoolean, rtExpandString);

/// The number by which projects and scripts name a root.
constexpr uint32_t HKeyOf(Os::TRootKey root) { return 0x80000000 + static_cast<uint32_t>(root); }

/// The roots that users are offered.
inline constexpr Os::TRootKey OfferedRoots[] = {Os::TRootKey::ClassesRoot, Os::TRootKey::CurrentUser,
                                                Os::TRootKey::LocalMachine, Os::TRootKey::Users,
                                                Os::TRootKey::CurrentConfig};

/// The base of the actions on one key of the registry. It expands the names, and makes sure that the key is there.
class TCustomRegAction : public TCZAction {
  CZ_CLASS(TCustomRegAction, TCZAction)
 public:
  uint32_t RegRoot{HKeyOf(Os::TRootKey::LocalMachine)};
  String RegKey;
  TRegValueType RegValType{TRegValueType::rtString};
  String RegValueName;
  /// The registry has only one view, so this changes nothing.
  bool Read64BitKey{false};

  String GetFormattedDescription() const final;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() final;

  /// Whether the action can work on `key`.
  virtual bool OpenKey(Os::TRegistry& registry, StringView key) { return registry.KeyExists(key); }
  virtual bool InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) = 0;
  virtual String GetExtraDescription() const = 0;

 private:
  std::optional<Os::TRootKey> FindRoot() const;
};

/// Gives scripts the names of the value types and of the roots.
void RegisterRegistryConstants();

}  // namespace Norvik::FilePackage
