#pragma once

// The pages of the package, for Registration.cpp. The action pages lie in Actions/, the options pages in Options/.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/Subversion/Package.h"

namespace Norvik::SubversionPackage {

// Actions
/// "Details" or "Command Options": the first page of an action, by its row.
void SubversionActionFrame(TPageBuilder& page);
/// "General Options": the switches that the action's subcommand takes.
void SubversionBaseOptionFrame(TPageBuilder& page);
void SubversionPinExternalsFrame(TPageBuilder& page);

// Options
void SubversionOptionsFrame(TPageBuilder& page);
void SubversionUtilityOptionsFrame(TPageBuilder& page);
void SubversionRepositoryOptionsFrame(TPageBuilder& page);

}  // namespace Norvik::SubversionPackage
