#pragma once

// What `RegisterCoreActions` calls: one function for each file of actions in this folder.

#include "Core/Actions/ActionService.h"

namespace Norvik::Core {

inline constexpr StringView IdeCategory = u"Corzelle IDE";
inline constexpr StringView PropertySetsCategory = u"Property Sets";
inline constexpr StringView ListsCategory = u"Stacks & Queues";

void RegisterExportLogAction(ICoreActionService& service);
void RegisterSaveProjectAction(ICoreActionService& service);
void RegisterStatusActions(ICoreActionService& service);
void RegisterCredentialActions(ICoreActionService& service);
void RegisterPropertySetActions(ICoreActionService& service);
/// Called by the one above, since these come in the middle of its category.
void RegisterPropertySetStoreActions(ICoreActionService& service);
void RegisterFileSetActions(ICoreActionService& service);
void RegisterListActions(ICoreActionService& service);
void RegisterListIteratorAction(ICoreActionService& service);

}  // namespace Norvik::Core
