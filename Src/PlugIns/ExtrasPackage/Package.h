#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::ExtrasPackage {

using namespace Core;

// Encryption
const TClassInfo& EncryptPackageAction();

// FileDependency
const TClassInfo& FileDependencyAction();

// Spelling
const TClassInfo& SpellCheckAction();

}  // namespace Norvik::ExtrasPackage
