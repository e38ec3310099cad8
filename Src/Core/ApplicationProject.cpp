/*
 * Loads, saves and closes a project together with its side files. LoadProject reads the file, sets
 * up the instance, checks for actions that cannot be built, and only then opens the log and
 * restores collapsed nodes and breakpoints. SaveProject goes the other way: it writes the project
 * first, then collects the same states from the actions and writes the side files. Reading the
 * project and loading the side files each take a mutex on the project's file name, and an atomic
 * flag keeps two saves of one instance apart.
 */
#include "Core/Application.h"
#include "Core/IoC/IoC.h"
#include "Core/Project/DebuggingInfo.h"
#include "Core/Project/Formats/CZ1Converter.h"
#include "Core/Project/Formats/SourcePlaces.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Utils/Diagnostics.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

/// Hands what the side files hold to the actions.
void RestoreActionStates(ICZProject& project) {
  const TStringList collapsedList = project.ProjectInfo().GetCollapsedNodeStates();
  const TTextSet collapsed(collapsedList.begin(), collapsedList.end());
  const IActionBreakPointList& breakPoints = *project.ProjectDebuggingInfo().GetBreakpoints();
  // The collapsed flag is set on each action, so one that is not listed is expanded. A breakpoint
  // is assigned only where the list has one.
  project.ForEachAction([&](ICZAction& action) {
    action.NodeCollapsed = !collapsed.empty() && collapsed.contains(action.GetObjectID());
    if (Ref<IActionBreakPoint> breakPoint = breakPoints.GetByAction(action)) action.AssignBreakPoint(breakPoint);
    action.LoadDynamicProperties();
  });
}

// The counterpart of RestoreActionStates. It fills the side files in memory only, so it has to run
// before they are saved.
void CollectActionStates(ICZProject& project) {
  TStringList collapsed = TStringList::CreateSorted();
  const Ref<IActionBreakPointList> breakPoints = New<TActionBreakPointList>();
  project.ForEachAction([&](ICZAction& action) {
    if (action.NodeCollapsed) collapsed.Add(action.GetObjectID());
    if (action.GetBreakPoint()) breakPoints->Add(action.GetBreakPoint());
  });
  project.ProjectInfo().SetCollapsedNodeStates(collapsed);
  project.ProjectDebuggingInfo().SetBreakpoints(*breakPoints);
}

// Any failure is raised again as one Exception that names the project file, so the user sees which
// project it concerns. A project that was never saved has no place for side files and is skipped.
template <class SideFile>
void SaveSideFile(SideFile& file, StringView failure, const ICZProject& project) {
  if (project.GetFileName().empty()) return;
  try {
    file.Save();
  } catch (const std::exception& error) {
    throw Exception(failure + project.GetFileName() + u" : " + ExceptionMessage(error));
  }
}

String PlaceInBrackets(StringView place) { return place.empty() ? String() : u" (" + place + u")"; }

}  // namespace

void TCZApplication::LoadProject(StringView fileName, TProjectLogMode logMode, TCZApplication* parent,
                                 TParentVariables parentVariables, const TDBProgressCallback& upgradeProgress) {
  // Checked before any member changes, so a wrong name leaves an open project as it was.
  const std::optional<Os::TFileStatus> status = Os::FindFileStatus(fileName);
  if (!status || status->IsFolder()) throw ECZProjectNotFoundException(u"File : " + fileName + u" - does not exist!");
  FProjectIsReadOnly = status->IsReadOnly();
  FUseTemporaryLogFile = logMode == TProjectLogMode::UseTemp;

  // Whatever fails in this block reaches the caller as ECZProjectLoadException. The log is opened
  // after it, so an ECZLogFileException keeps its type and finds the project loaded.
  try {
    // Has to exist before ReadProject runs, since it gathers what the reader skips.
    const TReadNotes notes;
    ReadProject(Os::ExpandFileName(fileName));
    // A build that was killed while it saved the project or a side file left a draft beside them.
    if (!parent) Os::RemoveStaleDrafts(Os::ExtractFileDir(FFileName));
    // Comes after reading, because the setup takes the owner ID and the CZPROJECT variables from
    // the new project, and before the checks, because AbortsForMissingDefn may ask the parent.
    SetParentApplication(parent, parentVariables);
    // What the reader skipped for want of its class is missing from the build as much as an action without its
    // definition is.
    for (const TReadNotes::TSkipped& skipped : notes.Skipped) {
      if (AbortsForMissingDefn(skipped.ClassName)) {
        const String hint =
            skipped.Place.empty() ? String() : TSerializationRegistry::NearestNameHint(skipped.ClassName);
        throw ESerializableClassNotFound(skipped.ClassName, ESerializableClassNotFound(skipped.ClassName).Message() +
                                                                PlaceInBrackets(skipped.Place + hint));
      }
    }
    TCastCache<ICZCustomUserAction> customActions;
    for (const Ref<ITarget>& target : FProject->GetActionLists()->ToList()) {
      CheckForCustomActionsMissingDefn(*target->GetRootAction(), customActions);
    }
    FProjectLoaded = true;
  } catch (const std::exception& error) {
    throw ECZProjectLoadException(ExceptionMessage(error));
  }

  OpenLog(logMode, upgradeProgress);
  LoadSideFiles(GetProjectFileKind(FFileName).IsOlder() ? TOlderSideFiles::Upgrade : TOlderSideFiles::Ignore);
  // Needs the side files loaded, since it hands their contents to the actions.
  RestoreActionStates(*FProject);
}

void TCZApplication::ReadProject(const String& fileName) {
  const Ref<IProjectReader> reader = TProjectReaderFactory::CreateReader(fileName);
  const Os::TFileMutex mutex(fileName);
  // If reading raises, the previous project and file name are still in place, because the members
  // change only from here on.
  FProject = reader->LoadFromFile(fileName);
  FProject->SetModified(reader->GetIsModified());
  FProject->SetFileName(fileName);
  FFileName = fileName;
}

// Goes depth first, so the children of an action are checked before the action itself. With
// children A, B and C, where B lacks its definition, B is detached at index 1, C moves up to index
// 1, and the index stays there so that C is not passed over.
void TCZApplication::CheckForCustomActionsMissingDefn(ICZAction& parent,
                                                      TCastCache<ICZCustomUserAction>& customActions) const {
  // The children are not copied, nor is each held, since only a custom action without its definition leaves them.
  for (size_t index = 0; index < parent.ChildActions().size();) {
    ICZAction& action = *parent.ChildActions()[index];
    CheckForCustomActionsMissingDefn(action, customActions);
    ICZCustomUserAction* custom = customActions.Cast(action);
    // A custom action with an empty type ID is one that found no definition. Anything else stays.
    if (!custom || !action.GetActionTypeID().empty()) {
      ++index;
      continue;
    }
    String name = action.InternalGetActionName();
    if (name.empty()) name = TSerializationRegistry::GetSerializeName(action);
    if (AbortsForMissingDefn(name)) {
      const String typeID = custom->GetGivenTypeID();
      const std::optional<TSourcePlace> place = SourcePlaceOf(action);
      throw Exception(u"CZAP Definition not found for action: " + name +
                      (typeID.empty() ? String(u", which has no actiontypeid")
                                      : u": no loaded package defines its actiontypeid \"" + typeID + u"\"") +
                      PlaceInBrackets(place ? place->Text() : String()));
    }
    // Holds the action through SetParent, which may drop the last other reference to it.
    const Ref<ICZAction> orphan(&action);
    orphan->SetParent(nullptr);
    // Should the child still be in its place, the index moves on, so the loop always comes to an
    // end.
    if (index < parent.ChildActions().size() && parent.ChildActions()[index] == orphan) ++index;
  }
}

// The nearest instance with a callback decides. An included project without one asks its parent,
// and so on up, and when nobody has one the answer is to abort.
bool TCZApplication::AbortsForMissingDefn(StringView actionName) const {
  // A host that did not choose to skip such an action must not see a build without it succeed.
  if (!CZAPDefnNotFoundProc) return !FParent || FParent->AbortsForMissingDefn(actionName);
  // A callback that leaves the flag alone therefore agrees to skip the action.
  bool abort = false;
  CZAPDefnNotFoundProc(actionName, abort);
  return abort;
}

// One lock on the project file covers both side files. A failure in the project information goes
// to the caller, while one in the debugging information is only logged.
void TCZApplication::LoadSideFiles(TOlderSideFiles olderFiles) {
  if (!FProject || FProject->GetFileName().empty()) return;
  const Os::TFileMutex mutex(FProject->GetFileName());
  FProject->ProjectInfo().Load(olderFiles);
  try {
    FProject->ProjectDebuggingInfo().Load();
  } catch (const std::exception& error) {  // lost breakpoints are no reason to refuse a project
    TDiagnostics::Log()->Log(ILogger::TLevel::Warning, ExceptionMessage(error));
  }
}

void TCZApplication::NewProject() {
  FProjectLoaded = FProjectIsReadOnly = FLogIsReadOnly = FUseTemporaryLogFile = false;
  FFileName.clear();
  WatchList.Clear();
  FProject = TCoreIoC::Resolve<ICZProject>();
  SetParentApplication(nullptr, TParentVariables::Exclude);
  // FLog was created by SetParentApplication just above, which makes an instance without a parent
  // stand alone.
  FLog->OpenTemporary();
  // Done last, so that the setup does not leave a new project marked as modified.
  FProject->SetModified(false);
}

bool TCZApplication::SaveProject(StringView fileName, TSavedName name) {
  // The exchange lets just one of two simultaneous calls through. The flag's release is declared
  // after it, so a refused call does not clear the flag of the save that is running.
  if (FSaving.exchange(true)) return false;
  const Finally done([this] { FSaving = false; });

  ICZProject& project = RequireProject();
  // The host names the file as it stands, with no reference to lead it elsewhere.
  const Os::TGuardedPath target =
      Os::GuardDestination(TExpressionExpander::AsItStands(fileName), Os::TGuardedOperation::Write);
  // The project is written before anything else changes. If the writer raises, the side files, the
  // name and the read-only flag stay as they were.
  TProjectWriterFactory::CreateWriter(fileName)->WriteToFile(project, target);
  FProjectIsReadOnly = false;

  project.ProjectInfoSavePersistentVariables(*project.GetVariables());
  // The name is adopted before the side files are saved, since they go with the project's file
  // name. With Ignore they stay with the old one.
  if (name == TSavedName::Adopt) AdoptFileName(Os::ExpandFileName(fileName));
  CollectActionStates(project);
  SaveProjectInfo();
  SaveSideFile(project.ProjectDebuggingInfo(), u"Unable to save project debugging information: ", project);
  return true;
}

void TCZApplication::AdoptFileName(const String& fileName) {
  if (FLog && FLog->Archive->GetIsOpen()) {
    const bool isRenamed = !Os::TFileInfo::IsFileSameExceptExt(fileName, FFileName);
    // A temporary log that the load did not ask for, such as that of a new or an older project.
    // Saving App under another extension is no rename, so a regular log stays where it is, but a
    // stopgap moves to App.czl8.
    const bool isStopgap = FLog->IsTemporary() && !FUseTemporaryLogFile;
    if (isRenamed || isStopgap) FLog->MoveTo(Os::ChangeFileExt(fileName, u".czl8"));
  }
  // Changed only after the comparison above, which needs the old name.
  FFileName = fileName;
  FProject->SetFileName(fileName);
  constexpr StringView keptUntilTheNextLoad[] = {u"CZPROJECTFILE", u"CZPROJECTFILENAME"};
  SetProjectApplicationVars(keptUntilTheNextLoad);
}

void TCZApplication::SaveProjectInfo() {
  if (!FProject || FProject->GetFileName().empty()) return;
  // An included instance has no log, so it takes the second branch, as does a log without builds:
  // empty times and a successful result.
  if (const std::optional<TCZBuildHistoryItem> build = FLog ? FLog->GetLatestBuild() : std::nullopt) {
    FProject->ProjectInfoApplyProjectProperties(build->StartTime, build->GetRunTime(), build->Result);
  } else {
    FProject->ProjectInfoApplyProjectProperties({}, {}, true);
  }
  SaveSideFile(FProject->ProjectInfo(), u"Unable to save project information: ", *FProject);
}

void TCZApplication::CloseProject() {
  // Runs even if closing the log raises, so the instance never keeps half a project. The log is
  // closed while the project and its variables are still there.
  const Finally release([this] {
    // Others may still hold the project, so its namespace must not stay linked to the
    // application's.
    if (FProject) FProject->GetVariables()->SetParentNamespace(nullptr);
    DropVariableNameSpaces();
    FProject = nullptr;
    FProjectLoaded = false;
    FFileName.clear();
  });
  CloseLog();
}

// Text that does not declare the schema raises, whereas text that declares it but cannot be parsed
// even after the repair gives an empty string.
String TCZApplication::ConvertCZ1Project(StringView source) {
  if (!DeclaresCZ1Schema(source)) throw Exception(u"Not a corzelle 1 project file");
  try {
    const std::optional<Xml::TDocument> converted =
        ConvertCZ1Document(Xml::TDocument::Parse(RepairCZ1Text(source)),
                           {.VariablesPath = u"//NVXML/projectvariable", .ScopeTypeName = u"TVariableScope"});
    return converted ? converted->ToString() : String();
  } catch (const Xml::EXmlParseError&) {
    return {};
  }
}

}  // namespace Norvik::Core
