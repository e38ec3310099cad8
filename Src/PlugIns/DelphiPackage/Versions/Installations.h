#pragma once

// What the installed IDEs tell a build: system variables for their folders and compilers, and for each version the
// variables that the IDE itself defines ($(BDS), $(BDSLIB), ...). Installations are found through the machine's
// registry file under each version's IDE key.

#include "Core/Packages/PackageContext.h"
#include "Platform/Rtl/StringList.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {

/// The IDE variables of each version, process-wide. Every call takes the store's lock, so that compiles on parallel
/// branches may read and write it.
class TDelphiVariables {
 public:
  /// Replaces the line of a name, ignoring case, or appends one.
  static void RegisterOrSetVariable(TCompilerVersion version, StringView name, StringView value);
  /// Empty when the version or the name is unknown.
  static String GetVariable(TCompilerVersion version, StringView name);
  static bool IsVariableDefined(TCompilerVersion version, StringView name);
  /// Every "$(name)" of the version's variables, in their order, in one pass.
  static String ExpandVariables(TCompilerVersion version, StringView text);
  /// The name=value lines of a version.
  static TStringList Lines(TCompilerVersion version);
};

/// A run's own values on top of the store: those that a project brings hold for that run only.
using TVariableOverlay = TStringList;

/// Probes every Delphi version and publishes what it finds.
void InitSystemVariables(Core::IPackageLoadContext& context);

/// Whether each version's IDE environment variables are imported at start-up, from the user's product file.
void GetSomeOptions();
bool ReadDelphiEnvVars(TCompilerVersion version);

// What the IDE keeps in the current user's registry for a version and platform; empty when the key is missing.
String GetLibraryPathFromRegistry(TCompilerVersion version, TPlatform platform);
String GetDebugDCUPathFromRegistry(TCompilerVersion version, TPlatform platform);
String GetTranslatedLibraryPathFromRegistry(TCompilerVersion version, TPlatform platform);

}  // namespace Norvik::DelphiPackage
