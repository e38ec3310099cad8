#pragma once

// The version information of Windows programs: what a build stamps into one, and what one holds.

#include <functional>

#include "Core/Actions/ActionTypes.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

class TCZPropertySetObject;

/// Expands the value of the named property. Nothing on a failure.
using TTryExpandProc = std::function<std::optional<String>(StringView propertyName, StringView value)>;
/// May change both versions, or end the writing by setting `skip`.
using TGenerateResourceScriptCallback = std::function<void(String& fileVersion, String& productVersion, bool& skip)>;

/// The numbers are those of a version resource.
enum class TVersionFileType { Application = 1, DLL = 2, Driver = 3, VXD = 5 };
enum class TVersionHeader { Omit, Add };

/// The version information that a build is to stamp into a program.
struct TVersionInfoContainer {
  explicit TVersionInfoContainer(TTryExpandProc expand = {}) : ExpandProc(std::move(expand)) {}

  /// Without one no resource script can be written.
  TTryExpandProc ExpandProc;
  /// These two are only kept for the owner.
  bool AutoIncBuild{true};
  bool IncludeVersionInfo{true};

  int MajorVersion{0};
  int MinorVersion{0};
  int ReleaseVersion{0};
  int BuildVersion{0};
  String ProductVersion;
  bool IsDebug{false};
  bool IsPreRelease{false};
  bool IsSpecial{false};
  bool IsPrivate{false};
  TVersionFileType FileType{TVersionFileType::Application};
  uint32_t FileSubType{0};
  int Locale{1033};
  int CodePage{1252};
  /// The string table, as "name=value" lines.
  TStringList VersionInfoKeys;
  bool IncludeCompileDate{false};
  bool LinkFileAndProductVersion{true};
  bool AutoUpdateFileVersionString{true};
  bool AutoUpdateProductVersionString{false};

  /// Clearing a type that the file does not have changes nothing.
  void SetIsFileType(TVersionFileType type, bool isSet);

  String GetVersionInfoKey(StringView name) const { return VersionInfoKeys.GetValue(name); }
  /// An entry with an empty value stays in its place.
  void SetVersionInfoKey(StringView name, StringView value);
  void RemoveVersionInfoKey(StringView name);

  /// What the settings above make of the numbers and the entries.
  String GetFileVersion() const;
  String GetProductVersion() const;
  String GetFileVersionString() const;
  String GetProductVersionString() const;
  static String GetCompileDate();

  std::optional<String> TryExpandExpression(StringView propertyName, StringView value) const {
    return ExpandProc ? ExpandProc(propertyName, value) : std::nullopt;
  }
};
using IVersionInformation = TVersionInfoContainer;
using IWritableVersionInformation = TVersionInfoContainer;

/// A file's version as it was read.
struct TVersionRec {
  bool Loaded{false};
  String FileName, FullFileName, FileVersion, Signature;
  uint16_t MajorVersion{0}, MinorVersion{0}, ReleaseVersion{0}, BuildVersion{0};
  String CompanyName, FileDescription, InternalName, LegalCopyright, LegalTrademarks, OriginalFilename;
  String ProductName, ProductVersion, Comments;
};

struct TVersionInfo {
  /// The empty name gives the product's own version. What cannot be read is told to the action, if there is one.
  static TVersionRec GetVersion(StringView fileName, ICZAction* action = nullptr,
                                TStatusTag tag = TStatusTag::Information);
  /// One entry of the file's string table, or empty text.
  static String GetCustomValue(StringView fileName, StringView name);

  /// "0x21L" for a special debug build.
  static String GetFileFlagString(const IVersionInformation& info);
  /// Raises unless the set is of one of the two Win32 kinds.
  static void LoadFromPropertySet(TCZPropertySetObject& set, IWritableVersionInformation& info);
  /// Appends a VERSIONINFO block. False when an expansion fails or the callback skips; what was appended stays.
  static bool GenerateVersionInfoRC(IVersionInformation& info, TStringList& lines, StringView msbuildProjectName,
                                    TVersionHeader header, const TGenerateResourceScriptCallback& callback = {});
};

}  // namespace Norvik::Core
