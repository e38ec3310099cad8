#pragma once

// The actions and pages of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"
#include "Core/Pages/PageBuilder.h"

namespace Norvik::ExtrasPackage {

using namespace Core;

const TClassInfo& EncryptPackageAction();
const TClassInfo& FileDependencyAction();
const TClassInfo& SpellCheckAction();

void DeckwrightEncryptPkgFrame(TPageBuilder& page);
void DependencyFileFrame(TPageBuilder& page);
void DependencyDateFrame(TPageBuilder& page);
void SpellCheckSourceFrame(TPageBuilder& page);
void SpellCheckOptionsFrame(TPageBuilder& page);
void SpellCheckDictionaryFrame(TPageBuilder& page);

}  // namespace Norvik::ExtrasPackage
