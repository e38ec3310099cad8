#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "Core/Actions/ActionBuilder.h"
#include "Core/Actions/ActionTypes.h"
#include "Core/Serialization/SerializableObject.h"
#include "Core/Utils/ValidationErrors.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Os {
class TEvent;
}

namespace Norvik::Core {

struct TExpansion;
struct TExpansionSettings;

class IActionApplication;
class IActionProject;
class ICZActionContext;
class IFileSetService;
class IProjectObjectService;
class IPropertySetService;
class TActionBreakPoint;
class TActionRunState;
class TActionRunner;
class TBuildScript;
class TCZActionOutputMonitor;
class TCoreActionService;

enum class TCloneIDs { Same, New };
enum class TIfBlank { Allow, Fail };
/// Whether a path's expansion takes the blanks and line breaks around it away, before the guard judges it.
enum class TTrim { No, Blanks };
enum class TWaitOutcome { Elapsed, Stopped, Terminated };
enum class TScriptOutcome { Blank, Ran, Failed };

/// A value for a parameter of a script event. A `Variant::ReferenceTo` is read back when the script has run.
struct TScriptArgument {
  StringView Name;
  Variant Value;
};

/// The base of every action. A subclass gives its data, its table (see ActionBuilder.h) and `Execute`, and gets
/// storage, the tree, retries, logging, variables and script events from here.
///
/// One thread runs an action, through `TActionRunner` (ActionRunner.h): `StartAction`, `DoExecute`, `EndAction`.
/// Meanwhile any thread may log through it, read its status, and call `StopSignalled`, `TerminateAction` and the
/// runner's `SkipPause`. What only a run needs lives in the `TActionRunState` that the runner hands to `StartAction`
/// (ActionRunState.h); outside a run nothing is sent, no request is pending and no pause is under way.
class TCZAction : public TSerializableObject, public IStringExpand, public IScriptAction {
  CZ_CLASS(TCZAction, TSerializableObject)
 public:
  using TBuilderBase = TActionBuilder;
  using enum TStatusTag;
  using enum TCZActionStatus;

  TCZAction();
  ~TCZAction() override;

  // Settings

  bool Enabled{true};
  /// Set by a host to keep the action out of one run.
  bool Filtered{false};
  bool Locked{false};
  bool NodeCollapsed{false};
  bool ExpandActionLogTitle{true};
  bool SuppressStatusMessages{false};
  bool LogActionProperties{false};
  bool HideActionFromLog{false};
  uint32_t MaxRetryAttempts{0};
  uint32_t RetryPauseInterval{1000};  // milliseconds
  uint32_t ActionTextColor{0};
  String ActionComment;
  String LogToVariable;
  std::vector<Ref<TCZActionOutputMonitor>> OutputMonitors;

  /// Published only by the classes that `CanImpersonateUser`. The token is the password.
  bool ImpersonateUser{false};
  bool ImpersonateUseNetCredOnly{false};
  bool ExpandImpersonationToken{false};
  String ImpersonateUserName;
  String ImpersonateToken;

  /// The registered type of a custom action; otherwise empty.
  const String& GetActionTypeID() const { return FActionTypeID; }
  virtual void SetActionTypeID(StringView id) { FActionTypeID = id; }
  bool GetIgnoreFailure() const { return FIgnoreFailure && GetCanIgnoreFailure(); }
  void SetIgnoreFailure(bool ignore) { FIgnoreFailure = ignore; }
  /// In milliseconds; at most five hours.
  uint32_t GetPauseInterval() const { return FPauseInterval; }
  void SetPauseInterval(uint32_t interval);

  // What kind of action this is

  virtual TCZActionType GetActionType() const { return TCZActionType::atStandardAction; }
  virtual bool IsComment() const { return false; }
  virtual bool GetCanHaveScripts() const { return true; }
  virtual bool GetCanIgnoreFailure() const { return GetActionType() != TCZActionType::atRunActionListAction; }
  /// Whether a failure ends the target, past any try block.
  virtual bool GetIsErrorFatal() const { return false; }
  virtual bool GetCanTimeout() const { return false; }
  virtual bool CanImpersonateUser() const { return false; }
  virtual bool CanRunUnderAsync() const { return true; }
  /// Whether the action's going away, once it is idle, does nothing but free its memory, so that a process about to
  /// end may leave that to the system. What this class adds to its base frees only memory; only a final class whose
  /// own parts do the same says yes, since a subclass could add more.
  virtual bool FreesOnlyMemory() const { return false; }
  /// Whether the action could end with the process, unfreed: its class frees nothing but memory, it is idle, and it
  /// holds no other action, script or monitor whose going away could do more.
  bool CanBeLeftToTheSystem() const;

  // Identity, storage and validation (Action.cpp)

  /// The id that the action had before `ResetID`, so in a copy that of its source.
  virtual const String& GetOriginalActionID() const { return FIsOriginalIDCurrent ? GetObjectID() : FOriginalActionID; }
  void SetOriginalActionID(StringView id) {
    FOriginalActionID = id;
    FIsOriginalIDCurrent = false;
  }
  /// The id followed by the run count.
  String GetInstanceID() const;
  /// Both are empty for a root action and its children.
  String GetParentActionID() const;
  String GetParentInstanceID() const;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
  void Loaded() override;
  void SetObjectID(StringView id) override;
  void ResetID() override;
  void ResetAllIDs() override;
  void RestoreID() override;
  /// A copy with copies of the breakpoints, below `newRoot` or, when that is null, the action's own root object.
  Ref<ICZAction> CloneAction(TChildActions children, ISerializable* newRoot, TCloneIDs ids);

  /// What a designer calls when it has edited the action, and when it deletes it.
  virtual void Updated() {}
  virtual void BeforeDeletion() { DeletePersistence(); }
  virtual void Clear();

  /// Adds a record to `errors` for each action that has problems. Disabled children are left out.
  bool InternalValidate(IActionApplication* application, ICZActionValidateErrorList& errors, TChildActions children);
  bool IsValidating() const { return FIsValidating; }

  /// Null when there is none. The action owns it; a copy of the action gets a copy.
  const Ref<TActionBreakPoint>& GetBreakPoint() const { return FBreakPoint; }
  TActionBreakPoint& CreateBreakPoint();
  void AssignBreakPoint(Ref<TActionBreakPoint> breakPoint) { FBreakPoint = std::move(breakPoint); }
  void CloneBreakPoint(const TActionBreakPoint& source);
  void ClearBreakPoint() { FBreakPoint = nullptr; }

  // Texts (ActionTexts.cpp)

  /// From the class's table.
  String GetActionName() const { return String(ActionInfoOf(ClassType()).Name); }
  virtual String InternalGetActionName() const { return GetActionName(); }
  virtual String GetQuickHelpFilename() const { return String(ActionInfoOf(ClassType()).QuickHelp); }
  virtual int GetHelpTopicID() const { return ActionInfoOf(ClassType()).HelpTopic; }
  virtual String GetDefaultPropertyName() const { return String(ActionInfoOf(ClassType()).DefaultProperty); }
  virtual String GetActionPackage() const;
  virtual String GetCopyRight() const;
  virtual int GetImageIndex() const;
  /// The same, with the action service already found; null where there is none.
  int ImageIndexIn(const TCoreActionService* service) const;
  /// Whether the index was set on this action rather than found for its type.
  bool HasOwnImageIndex() const { return FImageIndex.has_value(); }
  void SetImageIndex(int index) { FImageIndex = index; }

  /// The automatic description, made of the unexpanded properties. It holds until the user sets another.
  virtual String GetFormattedDescription() const { return GetActionName(); }
  String GetDescription() const;
  void SetDescription(StringView description);
  /// The description, until another is set.
  virtual String GetActionLogTitle() const;
  /// The title that was set, or empty while it follows the description.
  String GetOwnLogTitle() const;
  virtual void SetActionLogTitle(StringView title);
  virtual String GetErrorActionDescription();
  virtual String GetStatusText() const;
  /// By its own flag or its parent's.
  bool IsHiddenFromLog() const;

  /// These come from the table. Override one only to add what depends on the object.
  /// The alias list, which replaces what `lines` held, has "[Section]", "Name=Caption" and "Name"; the help list has
  /// "Name=Text".
  virtual void GetPropertyAlias(TStringList& lines) const;
  virtual void GetPropertyHelp(TStringList& lines) const;
  virtual void GetHiddenProperties(TStringList& names) const;
  virtual void GetReadOnlyProperties(TStringList& names) const;
  virtual void GetNonSearchProperties(TStringList& names) const;
  virtual bool ShowInCodeComplete(const TPropertyInfo& property) const;

  // The tree (ActionTree.cpp). An action or index that is not there gives null or -1.

  /// The action holds its parent weakly and its children strongly: a child that is detached goes with the last share.
  Ref<ICZAction> GetParent() const { return FParent.Data(); }
  bool GetIsRootAction() const { return !FParent.IsAlive(); }
  /// Moves the action to the end of `parent`'s children; null detaches it.
  virtual void SetParent(ICZAction* parent);
  /// These three change one side of the link only, and tell nobody.
  void InternalSetParent(ICZAction& parent) { FParent = &parent; }
  void AddChildAction(ICZAction& child);
  void RemoveChildAction(ICZAction& child);
  void RemoveChildren();
  virtual void ParentChanged();
  void MoveChildBefore(ICZAction& child, ICZAction& other) { MoveChild(child, other, 0); }
  void MoveChildAfter(ICZAction& child, ICZAction& other) { MoveChild(child, other, 1); }

  const std::vector<Ref<ICZAction>>& ChildActions() const { return FChildren; }
  int GetChildActionCount() const { return static_cast<int>(FChildren.size()); }
  bool GetHasChildActions() const { return !FChildren.empty(); }
  Ref<ICZAction> GetChildAction(int index) const;
  int GetChildActionIndexOf(const ICZAction& child) const;
  bool IsChildAction(const ICZAction& action) const { return GetChildActionIndexOf(action) >= 0; }
  bool IsChild(const ICZAction& action) const { return action.GetParent() == this; }
  bool IsSibling(const ICZAction& action) const { return action.GetParent() == GetParent(); }
  bool IsUnder(const ICZAction& ancestor) const;
  Ref<ICZAction> GetNextSibling() const { return GetSibling(+1); }
  Ref<ICZAction> GetPrevSibling() const { return GetSibling(-1); }
  /// Searches the descendants, a level at a time.
  Ref<ICZAction> GetActionByOriginalID(StringView originalID) const;

  bool IsUnderAsync() const;
  bool IsActionOrKidsBannedUnderAsync() const;
  bool CanMoveTo(const ICZAction& newParent) const;

  /// Enabled, not filtered and no comment.
  bool GetIsRunnable() const;
  Ref<ICZAction> GetFirstExecutableChildAction() const { return FindRunnableChild(0); }

  // The run (ActionRun.cpp), as the action sees it. The runner drives it through ActionRunner.h.

  /// Null outside a run. The runner owns the context; a share taken here is for the length of the run.
  Ref<ICZActionContext> GetActionContext() const;
  const String& CurrentActionListID() const { return FCurrentActionListID; }

  TCZActionStatus GetActionStatus() const { return FStatus; }
  virtual void SetActionStatus(TCZActionStatus status);
  bool GetIsRunning() const { return FStatus == bsRunning; }
  int GetRunCount() const { return FRunCount; }
  uint32_t GetRetryCount() const { return FRetryCount; }
  virtual bool GetTimedOut() const { return false; }
  virtual bool GetHasChildErrors() const;
  /// Makes the action and all below it ready for a new build.
  virtual void ResetBuildStatus();

  /// Both end any pause and `Wait`, and prevent further attempts. Terminating also signals the execute event.
  virtual void StopSignalled();
  virtual void TerminateAction();
  virtual bool IsStopSignalled() const;
  bool IsTerminateRequested() const;
  virtual bool GetCanTerminate() const { return FCanTerminate || IsPausing(); }
  void SetCanTerminate(bool canTerminate);

  /// Waits until the time is up, or a stop or terminate request has come.
  TWaitOutcome Wait(uint32_t milliseconds);
  /// Nothing ends this one early.
  void Sleep(uint32_t milliseconds);
  /// For `Execute` to wait on, together with other things. It resets itself, and each attempt starts with it clear.
  /// Only during a run.
  Os::TEvent& GetExecuteEvent();
  /// From any thread. It does nothing unless `DoExecute` is running.
  void SignalExecuteEvent();

  // Logging (ActionLog.cpp). Without a context nothing is sent.

  /// Counts an error, then passes the message through the monitors and "OnStatusMessage" to the log.
  void SendMessage(StringView text, TStatusTag tag = Information);
  /// The same for lines that are joined by CR LF already, without a final break, as a program's reader hands them on
  /// (IStdIOCallback): the log gets them without a look for breaks to join again.
  void SendLines(StringView lines, TStatusTag tag = Information);
  void SendLogMessage(StringView text, TStatusTag tag) { SendMessage(text, tag); }
  void Echo(StringView text) { SendMessage(text); }
  /// Logs an error and answers false: `return Fail(u"No such file");`.
  bool Fail(StringView text);
  /// The same for several errors.
  bool Fail(std::initializer_list<StringView> texts);
  /// A text and, optionally, a tag.
  void SendMessageFromScript(std::span<const Variant> arguments);
  /// What a value must pass before it is shortened for the log, since the log can only mask whole passwords.
  String MaskSecrets(StringView text);

  int GetErrorCount() const { return FErrorCount; }
  /// The errors of the last attempt, one a line.
  virtual String GetErrors() const;
  /// The record of the errors (Platform/Files/TracedText.h), where an action makes them of the user's text, as a Raise
  /// does of its message: a Catch that puts the errors into a variable hands them on with it. Other errors are data.
  virtual Os::TTrace GetErrorTrace() const { return {}; }
  void SetErrors(StringView errors);

  void StartMessageGroup(StringView name, TMessageGroupType type = TMessageGroupType::gtMessages,
                         TStatusTag tag = Information);
  /// Without a tag, the group ends with the highest that was logged in it.
  void EndMessageGroup(std::optional<TStatusTag> tag = {});
  bool IsInMessageGroup() const;
  /// These nest. While monitoring is suspended, messages pass the monitors by.
  void SuspendMonitoring();
  void ResumeMonitoring();

  /// Sent only in the IDE. A repeated percentage without text is dropped.
  void SendProgress(StringView statusText, int percent);
  void SendMetricInt(StringView category, StringView name, int value, TMetricKind kind);
  void SendMetricString(StringView category, StringView name, StringView value, TMetricKind kind);
  /// The title of the whole build's log.
  void SetLogTitle(StringView title);
  /// Runs `method` on the IDE's main thread; in a console process, at once.
  void Synchronize(const std::function<void()>& method);

  // Script events (ActionEvents.cpp). Names ignore case.

  int GetScriptCount() const;
  /// The script object is made when it is first asked for, and the action keeps it. Null when the action has no such
  /// event.
  Ref<TBuildScript> GetScript(int index);
  Ref<TBuildScript> GetScriptByName(StringView name) { return GetScript(GetIndexOfScript(name)); }
  Ref<TBuildScript> GetCondition() { return GetScriptByName(u"Condition"); }
  int GetIndexOfScript(StringView name) const;
  /// Whether the event's script is more than blanks. It makes no object.
  bool HasScriptText(StringView name) const;
  bool ActionHasCondition() const { return HasScriptText(u"Condition"); }
  /// Whether any event but the condition has text.
  bool ActionHasScript() const;
  /// Adds an event that the table does not have, or answers the existing one.
  Ref<TBuildScript> AddScript(StringView name);
  void ClearScripts();
  void SetDefaultScriptLang(StringView language);

  /// Runs an event, if it has text, with "Action" and these arguments. `returned` takes what the script gave.
  TScriptOutcome RunScriptEvent(StringView name, std::initializer_list<TScriptArgument> arguments = {},
                                Variant* returned = nullptr);
  /// Runs an event with its parameters as they are. False when that fails, and outside a run.
  bool ExecuteScript(StringView name, Variant& result);

  // Variables and expansion (ActionVariables.cpp)

  /// That of the nearest ancestor that has one, else the project's. Null outside a project.
  Ref<TVariableNamespace> GetVariableNameSpace() const override;
  virtual bool IsVariableDefined(StringView name) const;
  /// These three give empty text for a variable that is not defined.
  Variant GetVariableValue(StringView name) const;
  String GetVariableAsString(StringView name) const;
  String GetVariableDefaultValue(StringView name) const;
  virtual std::optional<String> ResolveVariable(StringView name) const;
  TVariableType GetVariableType(StringView name) const;
  /// Both ignore a variable that is not defined.
  virtual void SetVariable(StringView name, const Variant& value);
  /// For a value that an expansion made, or a step cut or joined from such values: it keeps the record
  /// (Platform/Files/TracedText.h), so that a path that it leads later is judged by what it was written with too.
  void SetTracedVariable(StringView name, const Os::TTracedText& value);
  /// The same for a value of the variable's own type, which `ForceType` made of such a text: text keeps the record.
  void SetTracedVariable(StringView name, const Variant& value, const Os::TTrace& trace);
  /// The variable's value with the record that it was made with, for a step that hands on a piece of it. A local or
  /// unknown variable gives its text as data.
  Os::TTracedText GetTracedVariable(StringView name) const;
  /// For text from outside the project: a file's or folder's name, a line of a file or of a program's output, an ini
  /// or registry value. It is stored escaped (`EscapeReferences`), so that later expansions give it back as it is.
  void SetVariableToText(StringView name, StringView text);
  /// For a value that a script gave: a text keeps the record of the values of variables that it holds, found by value
  /// (Core/Variables/ScriptValues.h).
  void SetVariableFromScript(StringView name, const Variant& value);
  void SetVariableDefaultValue(StringView name, StringView value);
  bool GetIsInteractive() const;

  /// For an action that has variables of its own.
  virtual bool ActionHasVariables() const { return false; }
  virtual TStringList GetDefinedVariables() const { return {}; }
  virtual void ResetLocalVariables() {}
  virtual void ResetLocalVariablesEx(TExpandErrors) {}
  void ResetLocalVariablesForDesignTime();

  String ExpandExpression(StringView text, TExpandErrors errors = TExpandErrors::Raise) const;
  /// With passwords masked, for a text that is shown.
  String SafeExpandExpression(StringView text, TExpandErrors errors = TExpandErrors::Raise) const;
  /// The same, reporting a failure in its result.
  TExpansion TrySafeExpandExpression(StringView text) const;
  /// With the variables' default values.
  String ExpandExpressionDefaults(StringView text, TExpandErrors errors = TExpandErrors::Raise) const;
  String ExpandString(StringView text, TExpandErrors errors) const final { return ExpandExpression(text, errors); }
  String ExpandStringWithDefaultValues(StringView text, TExpandErrors errors) const final {
    return ExpandExpressionDefaults(text, errors);
  }
  /// Logs a failure as an error about `label`, and then answers nothing.
  std::optional<String> TryExpandExpression(StringView label, StringView text, TIfBlank ifBlank = TIfBlank::Fail);
  /// A path, with the text that the user wrote and its leads, for the deletion guard (Platform/Files/DeletionGuard.h):
  /// an operation that changes a path, or hands it on, expands it through one of these, once, and uses only what the
  /// guard answers. The trim, where the action asks for it, is part of the expansion, so the guard judges the very
  /// text that is used.
  Os::TWrittenPath ExpandPath(StringView text, TTrim trim = TTrim::No,
                              TExpandErrors errors = TExpandErrors::Raise) const;
  /// The text with its record, for a step that cuts it into pieces and hands them on. `errors` rules the expansion.
  Os::TTracedText ExpandTraced(StringView text, TExpandErrors errors = TExpandErrors::Raise) const;
  /// The same, logging a failure as an error about `label`, and then answering nothing.
  std::optional<Os::TTracedText> TryExpandTraced(StringView label, StringView text, TIfBlank ifBlank = TIfBlank::Allow);
  /// Judges pieces that a step cut from a traced text before any is handed on, to a loop's children, a list or a
  /// variable, by `Os::GuardItem`: one whose empty lead leaves it aiming at the root, as "%Out%/etc/hosts" does, is
  /// refused with `Os::EGuardedPath`; one that stays a relative word, such as "%Pre%alpha", goes on with its record,
  /// and is judged again where a path is made of it.
  static void GuardItems(std::span<const Os::TTracedText> items);
  /// The same, logging a refusal as an error, and then answering false.
  bool TryGuardItems(std::span<const Os::TTracedText> items);
  /// Expands `text`, items with `separator` between them, for a step that may keep only the text, such as a property
  /// set's value or a variable's new default: each item is judged by `Os::GuardItem` as one that drops its record, so
  /// that none goes on from "%Out%/etc/hosts" or "%Out%.."; a refusal raises `Os::EGuardedPath` whatever `errors`
  /// says, which rules the expansion. It answers the text with its record, for a step that keeps that too.
  Os::TTracedText ExpandItems(StringView text, StringView separator, TExpandErrors errors = TExpandErrors::Raise) const;
  /// The same, logging a failure or a refusal as an error about `label`, and then answering nothing; only the text.
  std::optional<String> TryExpandItems(StringView label, StringView text, StringView separator);
  std::optional<Os::TWrittenPath> TryExpandPath(StringView label, StringView text, TIfBlank ifBlank = TIfBlank::Fail,
                                                TTrim trim = TTrim::No);
  /// A text and, optionally, whether errors raise. A value that the running script makes of the answer keeps its
  /// record (`NoteScriptExpansion`).
  String ExpandExpressionFromScript(std::span<const Variant> arguments) const;
  /// What expands the defaults when variables of the action are reset.
  TVariableExpanderFunc ExpandExpressionFunc();

  // The project (ActionProject.cpp). Outside a project these answer null or empty text.

  Ref<IActionProject> GetProject() const;
  String GetProjectFileName() const;
  Ref<IProjectObjectService> GetProjectObjectService() const;
  Ref<IPropertySetService> GetPropertySetService() const;
  Ref<IFileSetService> GetFileSetService() const;
  /// -1 when there is none.
  int GetPropSetID(StringView name) const;
  int GetFileSetID(StringView name) const;
  /// The set as a script object, provided that it has this name. Otherwise nothing, and Null.
  std::optional<Variant> GetPropSetValue(StringView name, int id) const;
  Variant GetFileSetValue(StringView name, int id) const;
  /// Known during validation and during a run.
  Ref<IActionApplication> GetAppInstance() const;
  void SetProjectModified();

  /// With the project's algorithm; an empty key is its built-in pass phrase.
  String EncryptString(StringView text) const { return EncryptStringWithKey(text, {}); }
  String DecryptString(StringView text) const { return DecryptStringWithKey(text, {}); }
  String EncryptStringWithKey(StringView text, StringView key) const;
  String DecryptStringWithKey(StringView text, StringView key) const;

  /// Values that the project's information file keeps between builds. Without an original id, none can be kept.
  bool PersistValue(StringView description, StringView name, StringView value);
  String RetrieveValue(StringView name, StringView defaultValue) const;
  void DeletePersistence();
  /// A dynamic property is one whose value is kept that way.
  void RegisterDynamicProperty(StringView name);
  void UnRegisterDynamicProperty(StringView name);
  void ClearDynamicProperties() { FDynamicProperties.clear(); }
  void LoadDynamicProperties();
  bool SaveDynamicProperties();

 protected:
  void BeforeDestruction() override;

  /// One attempt at the action's work. To fail, log the reason and answer false, or raise `EFailAction`.
  virtual bool Execute() { return false; }
  virtual void BeforeActionExecute() {}
  /// Also called when `Execute` raised.
  virtual void AfterExecute(bool /*result*/) {}
  /// Adds what is wrong with the properties to `error`, and answers whether all is well.
  virtual bool Validate(ICZActionValidationError& /*error*/) { return true; }

  /// Where flow control steers the run, by changing `next`.
  virtual void GetNextActionSource(TCZNextActionSourceState /*state*/, TCZNextAction& /*next*/) {}
  /// The two ends of a run, which flow control extends, calling the base. `run` is the runner's, and outlives
  /// `EndAction`.
  virtual void StartAction(ICZActionContext& context, TActionRunState& run);
  virtual void EndAction(bool actionResult);
  virtual void HandleParentChanged() {}
  virtual String GetObjectLockID() const { return {}; }
  virtual bool ShowInCodeCompleteEx(StringView /*typeName*/, StringView /*propertyName*/) const { return true; }
  const Ref<ICZAction>& GetMirror() const { return FMirror; }
  /// For an override of `StopSignalled` or `TerminateAction` that adds to the request: held around the inherited call
  /// and the addition, it makes them one request, so that the run which the request wakes sees all of it, and is
  /// still there while the addition logs.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> HoldRequest() const {
    return std::unique_lock(FAnnouncementLock);
  }

  /// The events of the table, in the order of their slots.
  std::span<const TScriptEventInfo> TableEvents() const;
  /// Declares the parameters of an event that the table does not have.
  virtual void InitialiseScriptParams(TBuildScript& /*script*/) {}

  /// Values that hide the variables of these names.
  virtual std::optional<Variant> GetLocalVariableValue(StringView /*name*/) const { return {}; }
  virtual std::optional<String> GetLocalVariableValueAsString(StringView /*name*/) const { return {}; }
  /// Sees every text before it is expanded: what the action makes of it, or nothing when it leaves it as it is.
  virtual std::optional<String> ActionExpandExpression(StringView /*text*/) const { return std::nullopt; }

 private:
  friend class TActionRunner;

  /// Raises when `text` is, or is a copy of, a property that the table declares `Writes` (ActionBuilder.h): such a
  /// property is expanded only as a path, for the guard, never as plain text (Destination.cpp).
  void RefuseWrittenProperty(StringView text) const;

 public:
  /// The reverse, for a value that a switch row marked as writing hands to the program (SwitchTable.h): raises when
  /// `text` is what one text property holds, trimmed and unquoted, and no other property holds it, so that a property
  /// that names what the program writes cannot go undeclared.
  void RefuseUndeclaredOutput(StringView text) const;

 private:
  /// `TryExpandExpression` with settings.
  std::optional<String> TryExpandLogged(StringView label, StringView text, TIfBlank ifBlank,
                                        const TExpansionSettings& settings);

  /// No percentage that is ever sent.
  static constexpr int NoProgress = 254;

  /// An event. Its script is null until somebody needs it.
  struct TScriptSlot {
    const TScriptEventInfo* Event{nullptr};
    Ref<TBuildScript> Script;

    StringView Name() const;
  };

  Ref<TVariableNamespace> GetScriptVariables() final { return GetVariableNameSpace(); }
  void SendScriptMessage(StringView text, TStatusTag tag) final { SendMessage(text, tag); }

  bool IsDescriptionStored() const;
  bool IsLogTitleStored() const;

  void MoveChild(ICZAction& child, ICZAction& other, int offset);
  Ref<ICZAction> GetSibling(int offset) const;
  Ref<ICZAction> FindRunnableChild(size_t from) const;
  bool IsPausing() const;

  void DoLogActionProperties();
  bool IsInterrupted() const { return IsStopSignalled() || IsTerminateRequested(); }
  void WaitUntil(uint32_t milliseconds, const std::function<bool()>& isDone);
  void Wake();
  void AwaitAnnouncements() const;

  void ReportError(StringView text);
  enum class TLineBreaks { Any, Joined };
  void Send(StringView text, TStatusTag tag, TLineBreaks breaks);
  bool MonitorActionOutput(String& text, TStatusTag& tag);
  void ProcessStatusMessage(String text, TStatusTag tag);
  void RunStatusMessageScript(String& text, TStatusTag& tag);
  void CheckStatusStack(TStatusTag tag);

  /// Gives each event of the table its slot, unless they have them. Under `FLock`.
  void MakeSlots();
  void AddChildScript(const Ref<TBuildScript>& script);
  void DeclareParams(const TScriptEventInfo* event, TBuildScript& script);

  String FOriginalActionID;
  String FActionTypeID;
  String FDescription;
  /// Whether the original id is the present one, which most actions keep and then need not copy.
  bool FIsOriginalIDCurrent{true};
  bool FIgnoreFailure{false};
  uint32_t FPauseInterval{0};
  std::optional<int> FImageIndex;
  Ref<TActionBreakPoint> FBreakPoint;
  std::vector<const TPropertyInfo*> FDynamicProperties;
  bool FIsValidating{false};
  Ref<IActionApplication> FValidatingApplication;

  TWeakReference<ICZAction> FParent;
  std::vector<Ref<ICZAction>> FChildren;
  /// Where the action was last found in a list of children. Only a hint, since it can be in two lists at once.
  mutable std::atomic<uint32_t> FIndexHint{0};
  std::atomic<uint32_t> FListsHoldingThis{0};

  Ref<ICZAction> FMirror;
  String FCurrentActionListID;
  std::atomic<TCZActionStatus> FStatus{bsReady};
  std::atomic<int> FRunCount{0};
  std::atomic<uint32_t> FRetryCount{0};
  std::atomic<int> FErrorCount{0};
  std::atomic<int> FLastProgress{NoProgress};
  std::atomic<bool> FCanTerminate{false};
  std::atomic<bool> FInStatusMessageScript{false};
  /// Whether some slot of `FScripts` holds a script, so that a step asks for its scripts without the lock while none
  /// does.
  std::atomic<bool> FHasScriptObjects{false};

  /// Held while a request reaches the run, and while the run ends, so that the run does not end in between.
  mutable std::recursive_mutex FAnnouncementLock;
  /// Guards what follows, the run's state, and the monitors' state. It is never held while a script runs or the
  /// context is called.
  mutable std::recursive_mutex FLock;
  /// The runner's, from `StartAction` until `EndAction`. Set and cleared under both locks.
  TActionRunState* FRun{nullptr};
  /// Empty until some event needs its slot: until then the table's events stand for their empty slots, which spares
  /// the many actions that never hold a script a list of their own.
  std::vector<TScriptSlot> FScripts;
  String FLogTitle;
  String FErrors;
};

}  // namespace Norvik::Core
