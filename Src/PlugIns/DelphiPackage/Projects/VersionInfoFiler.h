#pragma once

// The version information that a project's own settings file holds: numbers, flags, locale, code page and the string
// table's entries, read before a compile and written back after it, for each generation of the file (".dof",
// ".bdsproj", the ".dproj" of Delphi 2007 to XE and that of XE2 and later).

#include <functional>
#include <memory>

#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Platform/Rtl/Exception.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

namespace Norvik::DelphiPackage {

/// What a load or a save touches: the four version numbers alone, or everything.
enum class TVersionFields { All, NumbersOnly };

/// Expands the engine's expressions in a value; raises when it cannot.
using TExpandProc = std::function<String(StringView)>;

/// A load or save that failed, in the words of the file's format.
CZ_EXCEPTION(EVersionInfoFailure, Exception);

class ICZDelphiVersionInfoFiler {
 public:
  virtual ~ICZDelphiVersionInfoFiler() = default;
  /// Raises `EVersionInfoFailure` for a file that cannot be read. `projectFile` may name the project's main file: the
  /// extension is the format's.
  virtual void LoadVersionInfo(StringView projectFile, Core::IWritableVersionInformation& info,
                               TVersionFields fields) = 0;
  /// Changes only elements that the project already has, except in the ".dproj" of XE2 and later, whose groups
  /// are made as needed. A save that fails leaves the file as it was, and raises `EVersionInfoFailure`; the ".dof"
  /// raises what its file raises.
  virtual void SaveVersionInfo(StringView projectFile, const Core::IVersionInformation& info,
                               TVersionFields fields) = 0;
};

/// The filer of a version's settings file, reading and writing the group of `configuration` and `platform` where the
/// file has groups. Null for C++Builder.
std::unique_ptr<ICZDelphiVersionInfoFiler> CreateVersionInfoFiler(TCompilerVersion version, StringView platform,
                                                                  StringView configuration, TExpandProc expand);

}  // namespace Norvik::DelphiPackage
