#pragma once

#include "Hosts/Console/Arguments.h"

namespace Norvik::Console {

/// Makes the core ready to load a project: hooks, registrations, plug-ins and options.
void StartCore();
/// For when a project names an unknown action type: says, once, why .NET actions are missing, if they are.
void ExplainMissingDotNet();
/// Reads what the command line names of the CI server's context and the triggering files.
void LoadBuildContext(const TArguments& arguments);
/// Whatever has been started.
void ShutDown();

}  // namespace Norvik::Console
