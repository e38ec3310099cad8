#pragma once

// A project written as an indented outline: one object a line, and its children indented below it.
//
//     var Out = build                       a project variable; "password P = secret" is one of that type
//     try MaxRetryAttempts=2                an action of "Default", by its stored name with or without "action."
//       raise ExceptionMessage="no %Out%"   properties as files spell them; in quotes, "" is a quote and \n a break
//     catch Condition="1 == 1"              the name of an event sets its script, in the last Language=... given
//     end
//     call Build N=41 N>Result              Run Target: a value for N, and the out variable of N
//     target Build                          another target; its id is its name
//       param N ParamType=paInteger
//       depends Other Enabled=false         further NAME=VALUE words are values for its parameters
//       log hello Tag=Warning               logs its expanded text
//         outputmonitor MatchString=x       what is no action becomes a child object, as in a file
//
// A mistake in an outline raises.

#include "Core/Project/Project.h"

namespace Norvik::Testing {

/// Calls `InitCore`. Actions of plug-ins must be registered before.
Ref<Core::ICZProject> ProjectFromOutline(StringView outline);
/// The same into a new project that exists already.
void ReadOutline(Core::ICZProject& project, StringView outline);

}  // namespace Norvik::Testing
