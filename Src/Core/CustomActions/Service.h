#pragma once

#include "Core/CustomActions/Definitions.h"
#include "Core/Packages/LoaderService.h"

namespace Norvik::Core {

class TClassInfo;

/// A loaded package. Whoever holds it, or one of its definitions, can still read it after it is unloaded.
using TLoadedPackage = std::shared_ptr<const TCZUserActionPackageDef>;

/// The loaded custom action packages. It takes no lock: nothing may load or unload while a build runs.
class TCZCustomActionServices {
 public:
  TPackageLoadErrorCallback ErrorCallback;
  /// The class of each technique's actions. Definitions of any other technique are indexed but not registered.
  std::map<TCZUserActionImplType, const TClassInfo*> CustomActionClasses;

  /// The installed packages, or else those of `options.Exclusive`. New ones in `folder` become installed.
  void LoadPackages(StringView folder, const TPackageLoadOptions& options = {});
  /// Reports a failure to `ErrorCallback`, and then answers null.
  TLoadedPackage LoadPackageFile(StringView fileName, TPackageLoadContext::THost host = {},
                                 StringView description = {});
  /// From plain XML, which must not ask for a password. Null for one that is not a package or is refused; a text
  /// that names an unknown type raises.
  TLoadedPackage LoadFromBytes(TBytesView xml, StringView fileName, TPackageLoadContext::THost host = {});
  /// The same, from the enciphered form.
  TLoadedPackage LoadFromEncryptedBytes(TBytesView bytes, StringView fileName, TPackageLoadContext::THost host = {});
  /// Loads the package again if its file is newer.
  bool RefreshPackage(const String& fileName);
  void ReloadAll();
  bool UnloadPackage(StringView fileName);

  int GetActionCount() const { return static_cast<int>(FActionIndex.size()); }
  /// Ids ignore case. Null when there is none.
  TLoadedPackage FindActionPackage(StringView actionID) const;
  std::shared_ptr<const TCZUserActionDef> FindActionDef(StringView actionID) const;
  TLoadedPackage FindOptionsPackage(StringView optionTypeID) const;
  /// Forgets every package, and the callback. The action types stay registered.
  void ClearPackages();

 private:
  TLoadedPackage RegisterPackage(TCZUserActionPackageDef definition, TPackageLoadContext::THost host,
                                 StringView description);
  bool LoadAssociatedLibrary(const TCZUserActionPackageDef& package, TPackageLoadContext::THost host);
  bool LoadListed(StringView path, StringView description, const TPackageLoadOptions& options);
  void Report(TPackageErrorReason reason, StringView package, StringView text) const;

  std::vector<TLoadedPackage> FPackages;
  /// Of the packages whose actions and options are registered.
  TTextMap<TLoadedPackage> FActionIndex;
  TTextMap<TLoadedPackage> FOptionIndex;
};

TCZCustomActionServices& CustomActionServices();

}  // namespace Norvik::Core
