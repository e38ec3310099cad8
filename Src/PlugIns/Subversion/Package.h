#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::SubversionPackage {

using namespace Core;

// Commands that the table says all about
const TClassInfo& AddAction();
const TClassInfo& CheckoutAction();
const TClassInfo& CleanupAction();
const TClassInfo& CommitAction();
const TClassInfo& CopyAction();
const TClassInfo& ExportAction();
const TClassInfo& ImportAction();
const TClassInfo& MkDirAction();
const TClassInfo& RevertAction();

// Commands with code of their own
const TClassInfo& DeleteAction();
const TClassInfo& GenericAction();
const TClassInfo& InfoAction();
const TClassInfo& StatusAction();
const TClassInfo& SwitchAction();
const TClassInfo& UpdateAction();

// Externals
const TClassInfo& PinExternalsAction();

}  // namespace Norvik::SubversionPackage
