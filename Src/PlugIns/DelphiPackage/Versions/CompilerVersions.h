#pragma once

// The Delphi and C++Builder versions, the platforms they target and the names under which their IDEs, the package
// manager Zarn and EurekaLog know them. One table row per version drives all of it.

#include <optional>
#include <span>

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/String.h"

namespace Norvik::DelphiPackage {

/// Ordinals are stored in projects, options and scripts: the order is fixed.
CZ_ENUM(TCompilerVersion, Delphi3, Delphi4, Delphi5, Delphi6, Delphi7, BCB3, BCB4, BCB5, BCB6, BCB7, Delphi2005,
        Delphi2006, Delphi2007, Delphi2009, Delphi2010, DelphiXE, DelphiXE2, DelphiXE3, DelphiXE4, DelphiXE5, DelphiXE6,
        DelphiXE7, DelphiXE8, Delphi10Seattle, Delphi10Berlin, Delphi10Tokyo, Delphi10_3, Delphi10_4, Delphi11,
        Delphi12, Delphi13);
CZ_ENUM(TPlatform, Win32, Win64, Win64x, OSX32, Linux64, OSX64, OSXARM64);
CZ_ENUM(TFrameWorkType, None, VCL, FMX);
CZ_ENUM(TCodeGearTriState, wsFalse, wsTrue, wsError);
CZ_ENUM(TCZUseProjectSetting, usPackages, usCompiler, usLinker, usDirectories, usVersionInfo);
using TCZUseProjectSettings = TSet<TCZUseProjectSetting>;
CZ_ENUM(TCZDelphiResourceCompiler, rcBorland, rcMicrosoft, rcOther);
CZ_ENUM(TCZInlining, inOn, inOff, inAuto);
CZ_ENUM(TFieldAlign, fa1, fa2, fa4, fa8, fa16);
CZ_ENUM(TPlatformSDKType, ProjectSDK, FileSDK, CustomSDK);

constexpr int CompilerVersionCount = 31;

/// One version: what it is called where, and what it targets.
struct TVersionRow {
  TCompilerVersion Version;
  StringView ProductName;
  /// The IDE's registry number; empty for C++Builder, which is never probed.
  StringView RegistryVersion;
  /// Below the machine's root; empty for C++Builder.
  StringView KeyStem;
  StringView VariablePrefix;
  /// Empty before XE2.
  StringView Zarn;
  int EurekaLog;
  std::span<const TPlatform> Platforms;
  /// The stem of the option keys of its import flag and library paths; empty where the options have none.
  StringView OptionStem;
};

const TVersionRow& VersionRow(TCompilerVersion version);
std::span<const TVersionRow> VersionRows();

inline bool IsBCB(TCompilerVersion version) {
  return version >= TCompilerVersion::BCB3 && version <= TCompilerVersion::BCB7;
}
/// "Software\Embarcadero\BDS\22.0" and so on; empty for C++Builder.
String IdeKey(TCompilerVersion version);
/// The option key of the flag that imports the version's IDE environment variables; empty for versions without one.
String EnvVarsKey(TCompilerVersion version);
bool HasPlatform(TCompilerVersion version, TPlatform platform);

StringView PlatformToString(TPlatform platform);
String CompilerVersionToVariablePrefix(TCompilerVersion version);
/// Raises before XE2.
String CompilerVersionToZarnString(TCompilerVersion version);

StringView PrefixFromTriState(TCodeGearTriState state);
StringView NameFromTriState(TCodeGearTriState state);
TCodeGearTriState TriStateFromPrefix(StringView text);
TCodeGearTriState TriStateFromName(StringView text);

/// The unit-namespace prefixes that a project gets by default, each followed by ";".
String GetNamespacePrefixes(TCompilerVersion version, TPlatform platform, TFrameWorkType framework);

// What scripts call by name. Names ignore case; -1 for none.
String DelphiToZarnCompilerVersionString(StringView value);
int ZarnCompilerToDelphiCompilerVersion(StringView value);
int StringToDelphiCompilerVersion(StringView value);
int StringToDelphiPlatform(StringView value);

}  // namespace Norvik::DelphiPackage
