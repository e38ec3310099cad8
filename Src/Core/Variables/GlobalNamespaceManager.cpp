/*
 * Builds the two root namespaces once, in the constructor, and copies them into the namespaces
 * that callers pass in. The environment passes through a stored snapshot: FillEnvironment makes
 * variables from FEnvironmentStartValues, and TakeEnvironment is what renews that snapshot later.
 * The system variables come from a fixed table and are not rebuilt, so a new snapshot leaves
 * PROGRAMFILESX64 and PROGRAMFILESX86 as they were. Both reloads end in RefillWithClones. The two
 * name checks at the end use no manager state.
 */
#include "Core/Variables/GlobalNamespaceManager.h"

#include <algorithm>

#include "Core/IoC/IoC.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Version.h"

namespace Norvik::Core {
namespace {

// Name, Comment and GroupName are views, so they must refer to text that outlives the row, as
// literals do. DefaultValue owns its text because some rows compute it at run time.
struct TSystemVariable {
  StringView Name;
  String DefaultValue;
  StringView Comment;
  StringView GroupName{};
};

/// The application instance and the runner fill in the project's facts and the counters, in their own copies.
std::vector<TSystemVariable> SystemVariables(const Os::TEnvironment& environment) {
  // When the environment has no such entry, both PROGRAMFILES rows start as empty text.
  const String programFiles = environment.Find(u"ProgramFiles").value_or(String());
  // The computed rows are read when this list is built. CZSTARTINGDIR is thus the launch directory
  // only if the manager is made before the process changes its directory.
  return {
      {u"SYSDIR", Os::TPathUtils::GetSysDirectory(), u"The Windows System Directory, eg. \"D:\\WINNT\\System32\"",
       u"System"},
      {u"DOSCMD", u"/bin/sh",
       u"The full path to the Windows Command Shell (DOS command interpreter). This is used internally by Corzelle"},
      {u"IS64BITOS", BoolToStr(sizeof(void*) == 8), u"Boolean - True if Corzelle is running on a 64bit OS"},
      {u"PROGRAMFILESX64", programFiles,
       u"String - the value of the 64bit Program files on 64bit OS, same as PROGRAMFILESX86 on 32bit OS"},
      {u"PROGRAMFILESX86", programFiles,
       u"String - the value of the 32bit Program files on 64bit OS, same as PROGRAMFILESX64 on 32bit OS"},
      {u"ISINCLUDEDPROJECT", u"False",
       u"Boolean - True if the current project is being run as a child project via the \"Include Corzelle Project\" "
       u"action"},
      {u"CZCALLINGPROJECT", u"",
       u"String - The name of the project which called this one. Blank if this is not an included project."},
      {u"CZCALLINGTARGETID", u"", u"String - The id of the calling target. Blank if this is not an included project."},
      {u"ISAUTOBUILD", u"False",
       u"Boolean - True if the build is being run automatically from the /r IDE command line parameter, or if the "
       u"project is being run under CZCMD.EXE"},
      {u"ISCONSOLEBUILD", u"False", u"Boolean - True if the build is being run from the console under CZCMD.EXE"},
      {u"ISINTERACTIVEBUILD", u"True", u"Boolean - True if the build is being run under the Corzelle IDE"},
      {u"CZBUILDTYPE", u"0",
       u"When running in the IDE, specifies the type of run. Possible values are script constants btFull [full run], "
       u"btFromCurrent [run from current action], btSelected [only selected actions] or btSelectedAndChilren "
       u"[selected actions and child actions]"},
      {u"CZDIR", Os::TPathUtils::GetAppPath(), u"The directory in which Corzelle is installed"},
      {u"CZPROJECTDIR", u"", u"The directory where the currently running Corzelle project is located"},
      {u"CZPROJECTEXT", u"", u"The extension of the currently running Corzelle project."},
      {u"CZPROJECT", u"", u"The full path to the currently running Corzelle project file"},
      {u"CZIGNOREDERRORS", u"0",
       u"Integer - The number of ignored actions in error for projects that share variable namespaces"},
      {u"CZERRORCOUNT", u"0", u"Integer - The number of actions in error for projects that share variable namespaces"},
      {u"CZIGNOREDBUILDERRORS", u"0", u"Integer - The number of ignored actions in error during the build"},
      {u"CZBUILDERRORS", u"0", u"Integer - The number of actions in error during the build"},
      {u"CZPROJECTFILE", u"", u"The file name, without extension, of the currently running Corzelle project file"},
      {u"CZPROJECTFILENAME", u"", u"The full file name of the currently running Corzelle project file"},
      {u"CZISELEVATED", Os::TWindowsUtils::IsElevated() ? u"-1" : u"0", u"Is Corzelle running elevated."},
      {u"CZSTARTINGDIR", Os::GetCurrentDir(), u"The current directory when Corzelle was launched."},
      {u"CZVERSION", String(ProductVersion()), u"The version of Corzelle this project is running under"},
  };
}

// The source's list is taken before the target is locked and cleared, and its references keep the
// variables alive while they are cloned. Clearing and refilling under one lock keeps a half-filled
// target from other threads that take that lock.
void RefillWithClones(IVariableNameSpace& target, const IVariableNameSpace& source) {
  const std::vector<Ref<IVariable>> variables = source.Variables();
  const auto lock = target.Lock();
  target.Clear();
  for (const Ref<IVariable>& variable : variables) target.AddVariable(variable->Clone());
}

// Compares whole names without regard to case, so "czdir" matches "CZDIR" but "CZDIR2" does not.
bool IsOneOf(StringView name, std::initializer_list<StringView> names) {
  return std::ranges::any_of(names, [=](StringView other) { return SameText(name, other); });
}

}  // namespace

TGlobalVariablesNamespaceManager::TGlobalVariablesNamespaceManager()
    : FEnvironmentVariables(New<TVariableNamespace>(u"Environment", TVariableScope::vtEnvironment)),
      FSystemVariables(New<TVariableNamespace>(u"Application", TVariableScope::vtSystem)) {
  FillEnvironment();
  for (const TSystemVariable& row : SystemVariables(FEnvironmentStartValues)) {
    // Every row is typed btVariant while its default is held as text, such as "0" for
    // CZBUILDERRORS.
    FSystemVariables->AddSystemVariable(row.Name, row.GroupName, TVariableType::btVariant, row.DefaultValue,
                                        row.Comment);
  }
}

// The namespace object stays the same but its variables are made anew, so a reference to a
// variable kept from before a refill no longer belongs to it.
void TGlobalVariablesNamespaceManager::FillEnvironment() {
  const auto lock = FEnvironmentVariables->Lock();
  FEnvironmentVariables->Clear();
  for (const auto& [name, value] : FEnvironmentStartValues.Entries()) {
    // Of names that differ only in case, the upper-case one is the variable.
    const Ref<IVariable> rival = FEnvironmentVariables->GetVariable(name);
    // Capitals have lower character codes: with "PATH" present, "Path" is skipped since "PATH" <=
    // "Path"; with "Path" present, "PATH" goes on to be added.
    if (name.empty() || (rival && rival->GetName() <= name)) continue;

    const Ref<IVariable> variable = New<TVariable>();
    variable->SetName(name);
    variable->SetGroupName(u"Environment");
    variable->SetVariableType(TVariableType::btString);
    variable->SetDefaultValue(value);
    FEnvironmentVariables->AddVariable(variable);
    // Reset works from the default value, so it must come after SetDefaultValue.
    variable->Reset();
  }
}

void TGlobalVariablesNamespaceManager::ReloadEnvironmentVariables(IVariableNameSpace& target) {
  // Rebuilding first drops changes made to the shared namespace itself, so the clones carry the
  // snapshot's values.
  FillEnvironment();
  RefillWithClones(target, *FEnvironmentVariables);
}

void TGlobalVariablesNamespaceManager::TakeEnvironment() {
  // The mutex is recursive, so a thread that already holds Lock() can call this.
  const std::lock_guard lock(FLock);
  // The snapshot must be replaced before FillEnvironment, which reads it.
  FEnvironmentStartValues = Os::TEnvironment::Current();
  FillEnvironment();
}

void TGlobalVariablesNamespaceManager::ReloadSystemVariables(IVariableNameSpace& target) {
  // Nothing is rebuilt here, so a change made to the shared system namespace itself reaches the
  // clones.
  RefillWithClones(target, *FSystemVariables);
}

Ref<IGlobalVariableNameSpaceManager> TCoreGlobalVariableNamespaceManager::Service() {
  return TCoreIoC::Resolve<IGlobalVariableNameSpaceManager>();
}

bool IsProtectedVariable(StringView name) {
  // This list is separate from the table in SystemVariables: a row added there is not protected
  // until it is named here too. CZVERSION, for example, gives false.
  return IsOneOf(name,
                 {u"CZBUILDTYPE", u"CZDIR", u"CZPROJECTDIR", u"CZPROJECT", u"CZPROJECTFILE", u"CZPROJECTFILENAME",
                  u"CZIGNOREDERRORS", u"CZERRORCOUNT", u"CZPROJECTEXT", u"CZBUILDERRORS", u"CZIGNOREDBUILDERRORS"});
}

// "Environment" and "Application" repeat the names that the constructor gives its namespaces, so a
// rename must be made in both places.
bool IsReservedWord(StringView name) { return IsOneOf(name, {u"Environment", u"Application", u"Project", u"Local"}); }

}  // namespace Norvik::Core
