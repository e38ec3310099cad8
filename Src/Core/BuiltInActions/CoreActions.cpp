#include "Core/BuiltInActions/CoreActions.h"

#include "Core/Actions/ActionService.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/FlowControlActions/Registration.h"
#include "Core/VariableActions/Registration.h"
#include "Platform/Os/SystemInfo.h"

namespace Norvik::Core {
namespace {

constexpr StringView FlowControl = u"Flow Control", Ide = u"Corzelle IDE", Misc = u"Misc",
                     PropertySets = u"Property Sets", Variables = u"Variables", FileSets = u"File Sets",
                     Lists = u"Stacks & Queues", Windows = u"Windows";

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {Misc, CommentAction, u"HCOMMENT"},
      {FlowControl, GroupAction, u"HACTION_GROUP"},
      {FlowControl, ParallelGroupAction, u"PARALLELACTIONGROUP"},
      {FlowControl, WhileAction, u"HWHILE"},
      {FlowControl, ExitLoopAction, u"HEXITLOOP"},
      {FlowControl, IncludeProjectAction, u"INCLUDEPROJECT"},
      {FlowControl, RunTargetAction, u"RUNACTIONLIST"},
      {FlowControl, ExitTargetAction, u"EXITACTIONLIST"},
      {FlowControl, StopRunAction, u"STOPBUILDACTION"},
      {Ide, ExportLogAction, u"EXPORTLOG"},
      {FlowControl, TryAction, u"TRYACTION"},
      {FlowControl, CatchAction, u"CATCHACTION"},
      {FlowControl, FinallyAction, u"FINALLYACTION"},
      {FlowControl, EndBlockAction, u"ENDACTION"},
      {FlowControl, RaiseExceptionAction, u"STOPBUILDACTION"},
      {FlowControl, IfThenAction, u"IFTHENACTION"},
      {FlowControl, ElseAction, u"ELSEACTION"},
      {FlowControl, IfPrevFailedAction, u"PREVFAILEDACTION"},
      {FlowControl, SwitchAction, u"SWITCHACTION"},
      {FlowControl, CaseAction, u"CASEACTION"},
      {FlowControl, DelayAction, u"DELAYACTION"},
      {Variables, AppendToVariableAction, u"HSETVARIABLE"},
      {Variables, SetVariableAction, u"HSETVARIABLE"},
      {PropertySets, PropertySetDefineAction, u"PROPSETDEFINE"},
      {PropertySets, PropertySetLoadFromIniAction, u"PROPSETLOADINI"},
      {PropertySets, PropertySetLoadFromRegistryAction, u"PROPSETLOADREG"},
      {PropertySets, PropertySetLoadFromCZDAction, u"PROPSETLOADCZD"},
      {PropertySets, PropertySetSaveToIniAction, u"PROPSETSAVEINI"},
      {PropertySets, PropertySetSaveToRegistryAction, u"PROPSETSAVEREG"},
      {PropertySets, PropertySetSaveToCZDAction, u"PROPSETSAVECZD"},
      {PropertySets, PropertySetIncAction, u"PROPSETINC"},
      {PropertySets, PropertySetLogAction, u"PROPSETLOG"},
      {PropertySets, PropertySetSetValuesAction, u"PROPSETSETVALS"},
      {PropertySets, PropertySetToVariableAction, u"PROPSETTOVAR"},
      {FlowControl, ForLoopAction, u"FORLOOPACTION"},
      {Variables, IfVariableDefinedAction, u"IFVARDEFINED"},
      {Variables, ResetVariableAction, u"RESETVARIABLE"},
      {Variables, DefineVariableAction, u"DEFINEVARIABLE"},
      {Ide, SaveProjectAction, u"SAVEPROJECT"},
      {FileSets, FileSetDefineAction, u"FILESET"},
      {FileSets, FileSetToVariableAction, u"FILESETTOVAR"},
      {FileSets, FileSetLogFilesAction, u"FILESETLOG"},
      {FileSets, FileSetRefreshAction, u"FILESETREFRESH"},
      {FileSets, FileSetDeleteAction, u"FILESETDELETE"},
      {Ide, SetEstimatedProgressTotalAction, u"TOTALPROGRESSACTION"},
      {Ide, SetBuildStatusMessageAction, u"BUILDMESSAGEACTION"},
      {Lists, ListDefineAction, u"QDEFINE"},
      {Lists, ListLogItemsAction, u"QLOG"},
      {Lists, ListPushAction, u"QPUSH"},
      {Lists, ListPopAction, u"QPOP"},
      {Lists, ListPeekAction, u"QPEEK"},
      {Lists, ListGetCountAction, u"QCOUNT"},
      {Lists, ListInsertAction, u"QINSERT"},
      {Lists, ListIsEmptyAction, u"QISEMPTY"},
      {Lists, ListClearAction, u"QCLEAR"},
      {Lists, ListContainsAction, u"QPEEK"},
      {Lists, StackQueueIteratorAction, u"QITERATOR"},
      {Misc, TriggerFilesIteratorAction, u"TRIGGERFILES"},
      {Windows, CredentialReadAction, u"HWINCREDREAD"},
      {Windows, CredentialWriteAction, u"HWINCREDWRITE"},
      {Windows, CredentialDeleteAction, u"HWINCREDDELETE"},
  };
}

}  // namespace

void RegisterCoreActions() {
  static bool isRegistered = false;
  if (isRegistered) return;
  ActionService()->RegisterActions(ActionRows(), Os::IsIDE() ? TWithPages::Yes : TWithPages::No);
  RegisterIncludeProjectSupport();
  RegisterRunTargetSupport();
  RegisterExportLogSupport();
  isRegistered = true;
}

}  // namespace Norvik::Core
