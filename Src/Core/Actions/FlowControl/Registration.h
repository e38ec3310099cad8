#pragma once

// What `RegisterCoreActions` calls: one function for each file of actions in this folder, and for Include Project.

#include "Core/Actions/ActionService.h"

namespace Norvik::Core {

inline constexpr StringView FlowControlCategory = u"Flow Control";

void RegisterCommentAction(ICoreActionService& service);
void RegisterGroupAction(ICoreActionService& service);
void RegisterParallelGroupAction(ICoreActionService& service);
void RegisterWhileActions(ICoreActionService& service);
void RegisterIncludeProjectAction(ICoreActionService& service);
void RegisterRunTargetAction(ICoreActionService& service);
void RegisterExitActions(ICoreActionService& service);
void RegisterTryActions(ICoreActionService& service);
void RegisterIfThenAction(ICoreActionService& service);
void RegisterBranchActions(ICoreActionService& service);
void RegisterDelayAction(ICoreActionService& service);
void RegisterForLoopAction(ICoreActionService& service);
void RegisterTriggerFilesIteratorAction(ICoreActionService& service);

}  // namespace Norvik::Core
