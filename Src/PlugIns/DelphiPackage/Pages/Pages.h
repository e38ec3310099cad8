#pragma once

// The pages, property editors and wizard of the package, which only a host with a user interface registers.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/Pages/EditFrame.h"

namespace Norvik::DelphiPackage {

// The compiler action's pages, in the order of their tabs.
void DelphiProjectPage(TPageBuilder& page);

/// Registers the pages, editors and wizard: for a host of the IDE kind only.
void RegisterUserInterface();

}  // namespace Norvik::DelphiPackage
