#pragma once

// The property pages of the package, for Registration.cpp. Each page lies beside its action.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/ExtrasPackage/Package.h"

namespace Norvik::ExtrasPackage {

// Encryption
void DeckwrightEncryptPkgFrame(TPageBuilder& page);

// FileDependency
void DependencyFileFrame(TPageBuilder& page);
void DependencyDateFrame(TPageBuilder& page);

// Spelling
void SpellCheckSourceFrame(TPageBuilder& page);
void SpellCheckOptionsFrame(TPageBuilder& page);
void SpellCheckDictionaryFrame(TPageBuilder& page);

}  // namespace Norvik::ExtrasPackage
