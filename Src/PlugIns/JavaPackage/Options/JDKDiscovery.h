#pragma once

// The JDKs of this machine, found once as the package starts, for an options file that lists none.

#include "PlugIns/JavaPackage/Options/JDKOptions.h"

namespace Norvik::JavaPackage {

/// Looks for JDKs unless the machine's options file lists one: first where JDK installers register them, else
/// JAVA_HOME and the JDKs below /usr/lib/jvm. Writes what it finds into the options file, and keeps it here too, so
/// that an options file that cannot be written loses nothing. Starts no program.
void DiscoverJDKs();

/// What the last discovery found, in order; copies each time.
std::vector<Ref<IJDKInfo>> DiscoveredJDKs();

/// The adapter that compiles for a JDK of this version, such as "17.0.15" or "1.6.0_45".
String CompilerTypeForVersion(StringView version);

}  // namespace Norvik::JavaPackage
