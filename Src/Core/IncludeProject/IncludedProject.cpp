/*
 * Loads another project for one execution of an action, lends it the caller's variables and error
 * counters, and afterwards takes back what changed. The constructor loads the project and gives
 * its targets new ids. `LendVariables` notes each counter's starting value and the variables that
 * it displaces, and `ReturnVariables` needs both records to undo the loan. `Release` comes last,
 * because it may close the instance that the other methods work on.
 */
#include "Core/IncludeProject/IncludedProject.h"

#include "Core/Classes/PropertyText.h"
#include "Core/FlowControlActions/RunTargetAction.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Stepping/ErrorCounters.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

// Gives an empty string for an id that the map does not hold, so a reference to a target outside
// the project's list ends up empty.
String Mapped(const TTextMap<String>& ids, StringView id) {
  const String* found = FindValue(ids, id);
  return found ? *found : String();
}

}  // namespace

// The stepping state is read once, here, and decides both how the project is opened and how
// `Release` lets go of it, even if the user stops stepping in between.
TIncludedProject::TIncludedProject(ICZAction& caller, TCZApplication& host, StringView fileName,
                                   TParentVariables parentVariables)
    : FCaller(caller),
      FHost(host),
      FStepper(caller.GetActionContext()->GetStepper()),
      FIsShared(parentVariables == TParentVariables::Include),
      FIsShown(FStepper->IsSteppingInto()) {
  if (FIsShown) {
    FInstance = FStepper->OpenProject({.ProjectFile = fileName, .ParentInstance = host, .HookNamespace = FIsShared})
                    .As<TCZApplication>();
    // The stepper's answer may be null or of another type; either ends here, before the instance
    // is used.
    if (!FInstance) throw Exception(u"Failed to load project: " + fileName);
  } else {
    FInstance = NewApplicationInstance(TLogFileUse::None);
    FInstance->LoadProject(fileName, TProjectLogMode::DontLoad, &host, parentVariables);
  }
  Project().SetIsIncluded(true);
  FInstance->IsInteractive = host.IsInteractive;
  GiveNewIDs();
}

// Each old id is recorded in both directions: `newIDs` serves the references below, `FOldIDs` the
// way back in `RestoreIDs`.
void TIncludedProject::GiveNewIDs() {
  TIDMap newIDs;
  for (const Ref<ITarget>& target : Project().GetActionLists()->ToList()) {
    target->ParentInstanceID = FCaller.GetInstanceID();
    target->IsIncluded = true;
    // The run in progress counts as the next one: with a run count of 0, this is instance 1.
    target->RunInstance = FCaller.GetRunCount() + 1;
    target->GetRootAction()->ResetID();
    target->GetRootAction()->ResetBuildStatus();
    const String oldID = target->TargetID;
    target->GenerateNewID();
    FOldIDs.emplace(target->TargetID, oldID);
    newIDs.emplace(oldID, target->TargetID);
  }
  // This needs the complete map, since a target may refer to one that comes later in the list.
  MapTargetReferences(newIDs);
}

void TIncludedProject::RestoreIDs() {
  for (const Ref<ITarget>& target : Project().GetActionLists()->ToList()) {
    target->IsIncluded = false;
    target->GetRootAction()->RestoreID();
    target->TargetID = Mapped(FOldIDs, target->TargetID);
  }
  MapTargetReferences(FOldIDs);
}

// Target ids are held in three places: the dependencies of targets, the actions that run a target,
// and the log exports that are limited to one target. A new kind of reference has to be added
// here, or it keeps pointing to the old id.
void TIncludedProject::MapTargetReferences(const TIDMap& ids) const {
  for (const Ref<ITarget>& target : Project().GetActionLists()->ToList()) {
    for (const Ref<ITargetDependency>& dependency : target->GetDependencies()->Items)
      dependency->TargetID = Mapped(ids, dependency->TargetID);
  }
  const TClassInfo* const exportLog = TSerializationRegistry::FindClass(u"action.log.export").ClassType;
  Project().ForEachAction([&](ICZAction& action) {
    if (auto* call = dynamic_cast<TRunActionListAction*>(&action)) call->ActionListID = Mapped(ids, call->ActionListID);
    if (&action.ClassType() != exportLog) return;
    // With any other fragment the export's `ActionListID` is left as it is.
    if (GetPropAsString(action, *exportLog->FindProperty(u"ExportFragment")) != u"expActionList") return;
    const TPropertyInfo& targetID = *exportLog->FindProperty(u"ActionListID");
    targetID.SetValue(action, Mapped(ids, targetID.GetValue(action).AsString()));
  });
}

void TIncludedProject::LendVariables() {
  using enum TVariableScope;
  const Ref<IVariableNameSpace> callers = FCaller.GetVariableNameSpace();
  const auto lendCounter = [&](StringView name) {
    // One statement both records the starting value for `ReturnVariables` and sets it in the
    // included project.
    Variables().SetVariableValue(name, FCounters.emplace_back(name, ReadErrorCounter(*callers, name)).second);
  };
  lendCounter(u"CZIGNOREDBUILDERRORS");
  lendCounter(u"CZBUILDERRORS");
  if (!FIsShared) return;
  for (const Ref<IVariable>& variable : callers->AllVariables({vtLocal, vtParameters, vtProject})) {
    // A variable of the project that gives way to a proxy of the same name is kept, to be put back
    // later.
    if (Ref<IVariable> hidden = Variables().InsertProxyOf(*variable, vtProject)) FHidden.push_back(std::move(hidden));
  }
  lendCounter(u"CZIGNOREDERRORS");
  lendCounter(u"CZERRORCOUNT");
}

void TIncludedProject::SetStateVariables() {
  Variables().SetVariableValue(u"ISINCLUDEDPROJECT", true);
  // A value that does not read as a boolean counts as false.
  for (const StringView name : {u"ISCONSOLEBUILD", u"ISAUTOBUILD", u"ISINTERACTIVEBUILD"})
    Variables().SetVariableValue(name, TryStrToBool(FCaller.GetVariableValue(name).AsString()).value_or(false));
  Variables().SetVariableValue(u"CZCALLINGPROJECT", FHost.GetProjectFileName());
  Variables().SetVariableValue(u"CZCALLINGTARGETID", FCaller.CurrentActionListID());
}

void TIncludedProject::ReturnVariables() {
  // Parallel branches may have counted meanwhile, so only what was added here goes back.
  for (const auto& [name, start] : FCounters)
    AddToErrorCounter(*FCaller.GetVariableNameSpace(), name, ReadErrorCounter(Variables(), name) - start);
  Project().ProjectInfoUpdatePersistentVariables(Variables());
  if (FIsShared) {
    // The proxies go first, so that their names are free again for the variables that they hid.
    Variables().RemoveProxies();
    for (const Ref<IVariable>& variable : FHidden) Variables().AddVariable(variable);
    HandOverRuntimeVariables();
  }
  // Saved last, after the persistent variables have been updated above.
  FInstance->SaveProjectInfo();
}

void TIncludedProject::HandOverRuntimeVariables() {
  const auto calling = FCaller.GetActionContext()->GetProject().As<ICZProject>();
  const Ref<IVariableNameSpace> defined = Project().GetRuntimeDefinedVariables();
  const std::vector<Ref<IVariable>> variables = defined->Variables();
  // The list was copied above, because this empties the namespace that it came from.
  defined->Clear();
  for (const Ref<IVariable>& variable : variables) {
    // A caller that is itself included records the variable too, and so passes it on when it
    // returns. With A including B and B including C, a variable defined in C reaches B and then A.
    if (calling->GetIsIncluded()) calling->AddRuntimeDefinedVariable(variable);
    calling->GetVariables()->AddVariable(variable);
  }
}

void TIncludedProject::Release() {
  Project().SetIsIncluded(false);
  if (!FIsShown) return FInstance->CloseProject();
  if (FStepper->ReleaseProject(*FInstance, FHost)) return;
  // The project outlives the inclusion here, so its targets get their own ids back and it no
  // longer hangs on the host.
  RestoreIDs();
  FInstance->SetParentApplication(nullptr, TParentVariables::Exclude);
}

}  // namespace Norvik::Core
