#pragma once

// The pages and editors of the package, for Registration.cpp. Each page lies beside its action or options.

#include "Core/Actions/ActionService.h"
#include "Core/Pages/PageBuilder.h"
#include "PlugIns/HelpAndManualPackage/Package.h"

namespace Norvik::HelpAndManualPackage {

// Builds
/// "Options", for both actions.
void HM3SettingsFrame(TPageBuilder& page);
/// The output pages of an action, in the order of their tabs.
std::vector<TPropertyPageClass> OutputFrames(const TClassInfo& actionClass);
void RegisterEditors();

// Options
void HM3OptFrame(TPageBuilder& page);

}  // namespace Norvik::HelpAndManualPackage
