#pragma once

// The actions of this folder, and Include Project, for the table in CoreActions.cpp. Each is defined in its own file.

#include "Core/Classes/ClassInfo.h"

namespace Norvik::Core {

const TClassInfo& CommentAction();
const TClassInfo& GroupAction();
const TClassInfo& ParallelGroupAction();
const TClassInfo& WhileAction();
const TClassInfo& ExitLoopAction();
const TClassInfo& IncludeProjectAction();
const TClassInfo& RunTargetAction();
const TClassInfo& ExitTargetAction();
const TClassInfo& StopRunAction();
const TClassInfo& TryAction();
const TClassInfo& CatchAction();
const TClassInfo& FinallyAction();
const TClassInfo& EndBlockAction();
const TClassInfo& RaiseExceptionAction();
const TClassInfo& IfThenAction();
const TClassInfo& ElseAction();
const TClassInfo& IfPrevFailedAction();
const TClassInfo& SwitchAction();
const TClassInfo& CaseAction();
const TClassInfo& DelayAction();
const TClassInfo& ForLoopAction();
const TClassInfo& TriggerFilesIteratorAction();

/// What these actions register besides themselves: editors of their properties, script methods, the classes of parts.
void RegisterIncludeProjectSupport();
void RegisterRunTargetSupport();

}  // namespace Norvik::Core
