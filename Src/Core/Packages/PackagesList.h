#pragma once

#include <unordered_map>

#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// A rooted path stays as it is, and any other starts from the application folder.
String ResolvePackagePath(StringView path);

/// The installed packages, as the options files record them. It starts empty, and changes last only through `Save`.
class TCZPackagesList {
 public:
  enum class TEnabled { No, Yes };

  void Load();
  void Save() const;

  int GetCount() const { return static_cast<int>(FKnown.size()); }
  const String& GetFileName(int index) const;
  const String& GetDescription(int index) const;
  /// A bare file name finds the package in any folder, and a ".czap" also its enciphered form. -1 when there is none.
  int KnownPackageIndex(StringView packageFile) const;
  bool IsKnown(StringView packageFile) const { return KnownPackageIndex(packageFile) >= 0; }

  void Add(StringView packageFile, StringView description, TEnabled enabled = TEnabled::Yes);
  /// A custom action package is remembered as removed, so that a folder scan does not bring it back.
  void Delete(int index);
  void Clear();
  bool IsRemovedActionDefPackage(StringView packageFile) const;
  void AddRemovedActionDefPAckage(StringView packageFile);

  /// Adds a package that is not known.
  void Enable(StringView packageFile);
  void Disable(StringView packageFile);
  bool IsEnabled(int index) const;
  bool IsPackageEnabled(StringView packageFile) const;

 private:
  /// Where the file stands in the disabled list: by its name, by its path from the application folder, or, for a custom
  /// package, by the name of its enciphered form. -1 when it is not there.
  int DisabledIndex(StringView packageFile) const;

  struct TPackage {
    String Path;
    String Description;
    /// Of `Path`, without the folder.
    String FileName;
  };

  void AddDisabled(const String& fileName);
  void AddRemoved(const String& fileName);
  void EraseKnown(int index);
  void PlaceKnown(int index) const;
  void EraseDisabled(int index);

  std::vector<TPackage> FKnown;
  /// Both hold file names without a folder.
  TStringList FDisabled;
  TStringList FRemoved;
  /// Where each name first stands in the lists, so that many thousand packages cost each look-up the same. The
  /// places of the known packages are found again on the first look-up after one was taken out, since all behind it
  /// move; the others are kept with every change.
  mutable TTextMap<int> FKnownNames;
  mutable std::unordered_map<String, int> FKnownPaths;
  mutable bool FKnownPlacesMoved{false};
  TTextMap<int> FDisabledNames;
  TTextSet FRemovedNames;
};
using ICZPackagesList = TCZPackagesList;

}  // namespace Norvik::Core
