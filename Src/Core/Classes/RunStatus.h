#pragma once

// The states and kinds of message that actions, the runner and the log share. The log archive stores the ordinals.

#include "Platform/Rtl/Enum.h"

namespace Norvik::Core {

/// The two "DoNotUse" values only hold their places.
CZ_ENUM(TCZActionStatus, bsReady, bsBreak, bsDoNotUseRemoved_CheckCondition, bsRunning, bsSkipped, bsCompleted, bsError,
        bsErrorIgnored, bsDoNotUseRemoved_SwitchingList, bsCompletedSkipped);

/// A message group takes the highest tag, in this order, that is logged in it.
CZ_ENUM(TStatusTag, Information, Success, Warning, Error, Debug);

CZ_ENUM(TMessageGroupType, gtMessages, gtConsole, gtActionProperties, gtTestResults, gtExecuteCondition, gtOther);

CZ_ENUM(TTargetState, asInteruptStopping, asInteruptStopped, asStopped, asStopping, asPausing, asPaused, asStepping,
        asRunning);

/// Whether an operation on an action also covers those below it.
enum class TChildActions { Exclude, Include };

}  // namespace Norvik::Core
