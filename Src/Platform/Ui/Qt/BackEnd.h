#pragma once

// What libCZQt.so offers. A host reaches it through `Ui::LoadQtBackEnd`.

#include "Platform/Rtl/String.h"

namespace Norvik::Ui {

/// Makes Qt the back end. Forms belong to the calling thread; any thread may show a dialog while that one serves Qt's
/// events. Raises when there is no display.
extern "C" void CZInstallBackEnd();

/// The same without a display: a form is saved as "<prefix>.png", or each of its tabs as "<prefix>-<number>.png", and
/// then cancelled.
void InstallScreenshotBackEnd(StringView prefix);

}  // namespace Norvik::Ui
