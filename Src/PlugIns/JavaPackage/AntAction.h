#pragma once

#include "Core/Actions/Action.h"

namespace Norvik::JavaPackage {

CZ_ENUM(TAntLogLevel, llQuiet, llNormal, llVerbose);

/// Runs an Ant build file with chosen targets, properties and logging, and judges it by Ant's exit code and,
/// optionally, by whether Ant wrote to its error output.
const Core::TClassInfo& AntAction();

}  // namespace Norvik::JavaPackage
