#pragma once

#include "Core/Classes/RunStatus.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {

/// What the runner does around an action.
CZ_ENUM(TCZActionType, atStandardAction, atCommentAction, atTryAction, atCatchAction, atFinallyAction, atEndAction,
        atIfThenAction, atSwitchAction, atCaseAction, atElseAction, atAsyncAction, atStopAction, atExitActionListAction,
        atRunActionListAction, atIteratorAction, atCheckIfAction, atCustomAction, atExitLoop, atIncludeProjectAction);

/// Where the run goes on, as an action decides it before and after its children.
CZ_ENUM(TCZNextAction, naNone, naFirstChild, naSelf, naDelegateToParent, naParentNextSibling);
CZ_ENUM(TCZNextActionSourceState, nsBeforeChildren, nsAfterChildren);

/// Which entries of a folder a search lists.
CZ_ENUM(TIncludedAttributes, FilesOnly, DirectoriesOnly, FilesAndDirectories);

/// Raised from `Execute` to fail with a message. Unlike any other exception, it allows a retry.
CZ_EXCEPTION(EFailAction, Exception);
/// The base for a plug-in's own errors.
CZ_EXCEPTION(ECZException, Exception);

/// A singleton metric keeps one value; any other gathers all that are sent.
enum class TMetricKind { Series, Singleton };

class TCZAction;
using ICZAction = TCZAction;

}  // namespace Norvik::Core
