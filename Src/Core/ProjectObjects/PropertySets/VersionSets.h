#pragma once

// The built-in kinds of property set. Reach their values by name, through `IPropertySet`, which takes the lock.

#include "Core/ProjectObjects/PropertySets/PropertySet.h"

namespace Norvik::Core {

inline constexpr StringView Win32VersionNumbersKind = u"Win32 Version Numbers";
inline constexpr StringView Win32VersionInfoKind = u"Win32 Version Info";
inline constexpr StringView DotNetAssemblyNumbersKind = u".Net Assembly Numbers";
inline constexpr StringView DotNetAssemblyInfoKind = u".Net Assembly Info";

/// The two kinds of a platform, as a filter for `GetPropertySetList`.
String GetWin32PropertySetsStrs();
String GetDotNetPropertySetStrs();

// What each kind adds to its base, with the values that `Reset` brings back.

struct TWin32Numbers {
  int MajorVersion{0}, MinorVersion{0}, ReleaseVersion{0}, BuildVersion{0};
  bool LinkProductVersion{true}, AutoUpdateFileVersionString{true}, AutoUpdateProductVersionString{true};
};

struct TWin32Info {
  String StoredProductVersion, CompanyName, FileDescription, InternalName, LegalCopyright, LegalTrademarks;
  String OriginalFilename, ProductName, CompileDate, FileVersionString, ProductVersionString;
  bool FileFlagDebug{false}, FileFlagSpecial{false}, FileFlagPrivate{false}, FileFlagPreRelease{false};
  bool FileTypeDRV{false}, FileTypeDLL{false}, FileTypeVXD{false};
  uint32_t FileSubType{0};
  bool IncludeCompileDate{true};
};

struct TDotNetNumbers {
  int MajorVersion{0}, MinorVersion{0}, BuildVersion{0}, RevisionVersion{0};
  int FileMajorVersion{0}, FileMinorVersion{0}, FileBuildVersion{0}, FileRevisionVersion{0};
  bool LinkFileVersion{true};
};

struct TDotNetInfo {
  String Title, Description, Company, Product, Copyright, Trademark, InformationalVersion;
};

class TCZWin32VersionNumberPropertySetObject : public TCZPropertySetObject, public TWin32Numbers {
  CZ_CLASS(TCZWin32VersionNumberPropertySetObject, TCZPropertySetObject)
 public:
  void Reset() override { Write(static_cast<TWin32Numbers&>(*this), TWin32Numbers()); }
  String ToString() override;
};

class TCZWin32VersionInfoPropertySet final : public TCZWin32VersionNumberPropertySetObject, public TWin32Info {
  CZ_CLASS(TCZWin32VersionInfoPropertySet, TCZWin32VersionNumberPropertySetObject)
 public:
  void Reset() override;

 private:
  String GetProductVersion();

  /// Survives `Reset`.
  String FSpecialBuildDetails;
};

/// While `LinkFileVersion` is set, writing a number also writes that of the file version.
class TCZDotNetVersionNumberPropertySetObject : public TCZPropertySetObject, public TDotNetNumbers {
  CZ_CLASS(TCZDotNetVersionNumberPropertySetObject, TCZPropertySetObject)
 public:
  void Reset() override { Write(static_cast<TDotNetNumbers&>(*this), TDotNetNumbers()); }
  String ToString() override;
};

class TCZDotNetVersionInfoPropertySetObject final : public TCZDotNetVersionNumberPropertySetObject, public TDotNetInfo {
  CZ_CLASS(TCZDotNetVersionInfoPropertySetObject, TCZDotNetVersionNumberPropertySetObject)
 public:
  void Reset() override;
};

}  // namespace Norvik::Core
