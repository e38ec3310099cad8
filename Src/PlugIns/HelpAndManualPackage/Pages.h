#pragma once

// The pages and property editors of the package, for Registration.cpp.

#include "Core/Actions/ActionService.h"
#include "Core/Pages/PageBuilder.h"
#include "PlugIns/HelpAndManualPackage/Package.h"

namespace Norvik::HelpAndManual {

/// "Options", for both actions.
void HM3SettingsFrame(TPageBuilder& page);
/// The output pages of an action, in the order of their tabs.
std::vector<TPropertyPageClass> OutputFrames(const TClassInfo& actionClass);
void HM3OptFrame(TPageBuilder& page);
void RegisterEditors();

}  // namespace Norvik::HelpAndManual
