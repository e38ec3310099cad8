#pragma once

// The pages of the package, for Registration.cpp. The action pages lie in Actions/, the options pages in Options/.

#include "Core/Actions/ActionService.h"
#include "Core/Pages/PageBuilder.h"
#include "PlugIns/Subversion/Package.h"

namespace Norvik::SubversionPackage {

// Actions: the first page of each, "Details" but for Cleanup's and Delete's
void SubversionTargetsFrame(TPageBuilder& page);
void SubversionCheckoutFrame(TPageBuilder& page);
void SubversionCleanupFrame(TPageBuilder& page);
void SubversionCommitFrame(TPageBuilder& page);
void SubversionCopyFrame(TPageBuilder& page);
void SubversionDeleteFrame(TPageBuilder& page);
void SubversionExportFrame(TPageBuilder& page);
void SubversionGenericFrame(TPageBuilder& page);
void SubversionImportFrame(TPageBuilder& page);
void SubversionInfoFrame(TPageBuilder& page);
void SubversionMkDirFrame(TPageBuilder& page);
void SubversionStatusFrame(TPageBuilder& page);
void SubversionSwitchFrame(TPageBuilder& page);
void SubversionUpdateFrame(TPageBuilder& page);
void SubversionPinExternalsFrame(TPageBuilder& page);
/// "General Options": the controls of these switches, by their properties, shown; the others hidden, with their values
/// kept.
TPropertyPageClass SubversionGeneralOptionsFrame(std::vector<StringView> shown);

// Options
void SubversionOptionsFrame(TPageBuilder& page);
void SubversionUtilityOptionsFrame(TPageBuilder& page);
void SubversionRepositoryOptionsFrame(TPageBuilder& page);

}  // namespace Norvik::SubversionPackage
