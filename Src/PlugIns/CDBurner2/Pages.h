#pragma once

// The property pages of the package and its options page, for Registration.cpp.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/CDBurner2/Package.h"

namespace Norvik::CDBurner2 {

void BurnCDFrame(TPageBuilder& page);
void CreateISOFrame(TPageBuilder& page);
void BurnISOFrame(TPageBuilder& page);
void CheckDiscFrame(TPageBuilder& page);
void EraseCDRWFrame(TPageBuilder& page);
/// The files of Burn CD/DVD and Create ISO Image.
void CDFileSelectionFrame(TPageBuilder& page);
void CDOptionsFrame(TPageBuilder& page);

}  // namespace Norvik::CDBurner2
