#pragma once

// The actions of this folder, for the table in CoreActions.cpp. Each is defined in its own file.

#include "Core/Classes/ClassInfo.h"

namespace Norvik::Core {

// Corzelle IDE
const TClassInfo& ExportLogAction();
const TClassInfo& SaveProjectAction();
const TClassInfo& SetEstimatedProgressTotalAction();
const TClassInfo& SetBuildStatusMessageAction();

// Property sets
const TClassInfo& PropertySetDefineAction();
const TClassInfo& PropertySetLoadFromIniAction();
const TClassInfo& PropertySetLoadFromRegistryAction();
const TClassInfo& PropertySetLoadFromCZDAction();
const TClassInfo& PropertySetSaveToIniAction();
const TClassInfo& PropertySetSaveToRegistryAction();
const TClassInfo& PropertySetSaveToCZDAction();
const TClassInfo& PropertySetIncAction();
const TClassInfo& PropertySetLogAction();
const TClassInfo& PropertySetSetValuesAction();
const TClassInfo& PropertySetToVariableAction();

// File sets
const TClassInfo& FileSetDefineAction();
const TClassInfo& FileSetToVariableAction();
const TClassInfo& FileSetLogFilesAction();
const TClassInfo& FileSetRefreshAction();
const TClassInfo& FileSetDeleteAction();

// Stacks and queues
const TClassInfo& ListDefineAction();
const TClassInfo& ListLogItemsAction();
const TClassInfo& ListPushAction();
const TClassInfo& ListPopAction();
const TClassInfo& ListPeekAction();
const TClassInfo& ListGetCountAction();
const TClassInfo& ListInsertAction();
const TClassInfo& ListIsEmptyAction();
const TClassInfo& ListClearAction();
const TClassInfo& ListContainsAction();
const TClassInfo& StackQueueIteratorAction();

// Credentials
const TClassInfo& CredentialReadAction();
const TClassInfo& CredentialWriteAction();
const TClassInfo& CredentialDeleteAction();

/// What Export Log registers besides itself: the editor of its file.
void RegisterExportLogSupport();

}  // namespace Norvik::Core
