#pragma once

#include "Core/BuiltInActions/ProjectApplication.h"
#include "Core/Project/ProjectInfo.h"
#include "Core/ProjectLog.h"
#include "Platform/Rtl/CastCache.h"

namespace Norvik::Core {

CZ_EXCEPTION(ECZProjectNotFoundException, Exception);
/// Its message is that of the cause.
CZ_EXCEPTION(ECZProjectLoadException, Exception);

/// Which archive records the builds: none, the project's own, a temporary one, or its own where ".czlcfg" puts it.
CZ_ENUM(TProjectLogMode, DontLoad, Load, UseTemp, UseConfig);

enum class TLogFileUse { None, Keep };
/// Whether an included project shares the environment namespace of the one that includes it.
enum class TParentVariables { Exclude, Include };
/// Whether a saved project goes on under the name that it was saved with.
enum class TSavedName { Ignore, Adopt };
/// `Defaults` takes the default values of text variables.
enum class TExpansionMode { Values, Defaults };

/// Is asked about an action that cannot be built: a custom action whose definition is missing, or a stored object
/// whose class no loaded package registers (then `actionName` is that stored name). Unless it aborts the load, the
/// action is removed, and the build runs without it.
using TCZAPDefnNotFoundProc = std::function<void(StringView actionName, bool& abort)>;

/// One project with all that a build of it needs: variables, message channels and the log. A top-level instance owns
/// these; an included one posts to its parent's channels, and so into its parent's log.
///
/// One thread loads, saves and closes it. While a build runs, the build's threads read it.
class TCZApplication final : public TWeakReferencedObject, public IRunnerApplication, public IProjectApplication {
 public:
  explicit TCZApplication(TLogFileUse logFile) : FUseLogFile(logFile == TLogFileUse::Keep) {}

  /// Whether the host runs builds for a user who watches.
  bool IsInteractive{false};
  /// Without one, the parent's is asked; with none at all, the load fails.
  TCZAPDefnNotFoundProc CZAPDefnNotFoundProc;
  /// The debugger's expressions, one a line.
  TStringList WatchList;

  // Loading and saving (ApplicationProject.cpp)

  /// Raises `ECZProjectNotFoundException` or `ECZProjectLoadException`, or, with the project loaded,
  /// `ECZLogFileException`. A project of an older version always gets a temporary log. Variables have their values only
  /// after `ResetVariables`.
  void LoadProject(StringView fileName, TProjectLogMode logMode = TProjectLogMode::Load,
                   TCZApplication* parent = nullptr, TParentVariables parentVariables = TParentVariables::Exclude,
                   const TDBProgressCallback& upgradeProgress = {});
  void NewProject();
  /// With the side files. False when a save is under way; a writer that fails raises. The log follows an adopted name.
  bool SaveProject(StringView fileName, TSavedName name);
  void CloseProject();

  /// The side files. Neither does anything for a project without a file name.
  void LoadProjectInfo() { LoadSideFiles(TOlderSideFiles::Ignore); }
  void SaveProjectInfo();
  /// Between `WatchList` and the project information.
  void LoadWatchList() { WatchList = RequireProject().ProjectInfo().GetWatchesList(); }
  void SaveWatchList() { RequireProject().ProjectInfo().SetWatchesList(WatchList); }

  /// The text of a first-release project as that of a ".czp2" file. Empty when it does not parse or has no actions.
  static String ConvertCZ1Project(StringView source);

  // The project

  /// Null when there is none.
  Ref<ICZProject> GetProject() const override { return FProject; }
  /// Whether it came from a file.
  bool GetProjectLoaded() const { return FProjectLoaded; }
  String GetProjectFileName() const override { return FFileName; }
  void SetProjectFileName(StringView fileName) { FFileName = fileName; }
  /// By the file's extension; the current version for one that tells nothing.
  TProjectFileVersion GetProjectFileVersion() const;
  bool GetProjectIsReadOnly() const { return FProjectIsReadOnly; }
  bool GetModified() const { return FProject && FProject->GetModified(); }
  void SetModified(bool modified) override { RequireProject().SetModified(modified); }
  Ref<IProjectObjectList> GetObjectList(StringView category) const;
  /// Null when there is none.
  Ref<IProjectObject> GetRegisteredObject(StringView name, StringView category) const;
  String GetEntryActionListID() const;
  void SetEntryActionListID(StringView id) override;
  /// In the object XML format, followed by the namespaces of these scopes: the environment's and the system's.
  /// It names the project after its file.
  Xml::TDocument ExportProjectAsXML(TVariableScopes namespaces);

  // Its place among the instances. Before the first load there are no channels, namespaces or log.

  /// Sets the instance up afresh: included in `parent`, or without one on its own.
  void SetParentApplication(TCZApplication* parent, TParentVariables parentVariables);
  const Ref<TCZApplication>& GetParent() const { return FParent; }
  Ref<ICZProject> GetParentProject() const override { return FParent ? FParent->FProject : nullptr; }
  Ref<ICZProject> GetTopProject() const override { return FParent ? FParent->GetTopProject() : FProject; }
  static bool GetIsConsole();
  Ref<IMessageChannel> GetActionMessageChannel() const override { return FActionMessageChannel; }
  Ref<IMessageChannel> GetVariableMessageChannel() const override { return FVariableMessageChannel; }

  // Variables

  /// The project's, or without a project the application's.
  Ref<IVariableNameSpace> GetVariableNamespace() const override;
  /// Gives the variables their defaults, and the persistent ones their stored values.
  void ResetVariables();
  /// The same, but it spares the environment, local variables and what an including project has lent.
  void ResetNonProxyVariables();
  void ReloadSystemVariables();
  /// These three ignore a name that the application's namespace does not know.
  void SetApplicationVariable(StringView name, const Variant& value);
  void SetApplicationVariableDefaultValue(StringView name, StringView text);
  String GetVariableDefaultValue(StringView name) const;

  String ExpandExpression(StringView text, TExpandErrors errors = TExpandErrors::Raise) const;
  /// With default values.
  String ExpandExpression(StringView text, IVariableNameSpace* variables, TExpandErrors errors) const;
  TVariableExpanderFunc ExpandExpressionFunc(TExpansionMode mode) const;

  // The log (ApplicationLog.cpp)

  /// Both are null for an included instance.
  Ref<ICZLogArchive> GetLogFile() const { return FLog ? FLog->Archive : nullptr; }
  Ref<ICZBuildHistoryCollection> GetBuildHistoryCollection() const { return FLog ? FLog->History : nullptr; }
  const Ref<ICZLogReceiver>& GetLogReceiver() const { return FLogReceiver; }
  void SetLogReceiver(Ref<ICZLogReceiver> receiver) { FLogReceiver = std::move(receiver); }
  /// Whether the last load found the log read-only, which fails it.
  bool GetLogIsReadOnly() const { return FLogIsReadOnly; }
  bool GetDisableSaveLogtoArchive() const override { return FDisableSaveLogtoArchive; }
  void SetDisableSaveLogtoArchive(bool disable) { FDisableSaveLogtoArchive = disable; }

  bool ExportCurrentLog(const TLogExportRequest& request) override;
  bool ExportTargetLog(const TLogExportRequest& request, StringView targetID) override;
  bool ExportActionLog(const TLogExportRequest& request, StringView actionID, TChildActions children) override;

 private:
  using TExportWriter = std::function<std::optional<String>(ICZLogArchive&, const TLogExport&)>;

  void BeforeDestruction() override;
  ICZProject& RequireProject() const;

  void MakeStandAlone();
  void MakeIncluded(TParentVariables parentVariables);
  void SetupVariableNameSpaces(Ref<IVariableNameSpace> sharedEnvironment);
  void DropVariableNameSpaces();
  void SetProjectApplicationVars(std::span<const StringView> except = {});
  void ResetProjectState();

  void ReadProject(const String& fileName);
  void CheckForCustomActionsMissingDefn(ICZAction& parent, TCastCache<ICZCustomUserAction>& customActions) const;
  bool AbortsForMissingDefn(StringView actionName) const;
  void LoadSideFiles(TOlderSideFiles olderFiles);
  void AdoptFileName(const String& fileName);

  void OpenLog(TProjectLogMode logMode, const TDBProgressCallback& upgradeProgress);
  void CloseLog();
  bool ExportLog(const TLogExportRequest& request, StringView title, StringView projectFile,
                 const TExportWriter& write);

  Ref<TCZApplication> FParent;
  Ref<ICZProject> FProject;
  String FFileName;
  bool FProjectLoaded{false};
  bool FProjectIsReadOnly{false};
  std::atomic<bool> FSaving{false};

  Ref<IMessageChannel> FActionMessageChannel;
  Ref<IMessageChannel> FVariableMessageChannel;
  Ref<IVariableNameSpace> FEnvironmentVariables;
  Ref<IVariableNameSpace> FApplicationVariables;
  /// The channel that a shared environment namespace had before, and gets back.
  Ref<IMessageChannel> FEnvironmentOwnersChannel;

  /// Only a top-level instance has one.
  std::unique_ptr<TProjectLog> FLog;
  Ref<ICZLogReceiver> FLogReceiver;
  bool FUseLogFile;
  bool FUseTemporaryLogFile{false};
  bool FLogIsReadOnly{false};
  std::atomic<bool> FDisableSaveLogtoArchive{false};

  mutable std::mutex FEntryLock;
  String FEntryActionListID;
};
using ICZApplicationInstance = TCZApplication;

/// `InitCore` must have run.
inline Ref<ICZApplicationInstance> NewApplicationInstance(TLogFileUse logFile = TLogFileUse::Keep) {
  return New<TCZApplication>(logFile);
}

}  // namespace Norvik::Core
