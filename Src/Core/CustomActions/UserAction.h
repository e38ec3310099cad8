#pragma once

#include <array>
#include <climits>

#include "Core/Actions/BaseIterator.h"
#include "Core/CustomActions/Contexts.h"
#include "Core/CustomActions/Service.h"
#include "Core/Project/Target.h"
#include "Core/ScriptObjects/CustomActionInterfaces.h"
#include "Core/ScriptObjects/StringsObject.h"

namespace Norvik::Core {

class IProcess;

/// What user code that runs a program may implement, to edit the program's environment. A block that it alters is
/// the program's whole environment.
class ICustomActionEnvironment : public virtual IInterface {
 public:
  virtual void GetEnvironmentBlock(ICustomActionExecuteContext& context, TCustomEnvironmentBlock& block) = 0;
};

/// Where the techniques differ in running the user's code: each has a row.
struct TUserCodeSteps {
  /// A new object for each validation and each run, in place of one for the action's life.
  bool IsMadeForEachCall{false};
  /// Loading, editing and renaming variables reach the user's code.
  bool HasDesignTimeEvents{true};
  /// What an object that lacks the interface of a standard, program or iterator action is told; empty where the
  /// code always has them.
  std::array<StringView, 3> MissingInterface;
  /// The caption of an exception that a validation raises.
  StringView ValidationError{u"Error Validating action :"};
  /// A decision runs the user's code; otherwise it fails.
  bool CanDecide{true};

  /// The program's path is checked before it is expanded, and its file must exist.
  bool ChecksPathFirst{false};
  /// Live capture starts as the code last left it, and not off.
  bool KeepsLiveCapture{false};
  bool RedirectsStdErr{false};
  /// Without live capture, the output is handed over once even when nothing was captured.
  bool AlwaysHandsOutput{false};
  /// A terminated program fails at once, in place of having its result interpreted.
  bool FailsWhenTerminated{false};
  StringView ProgramError{u"Error executing action : "};

  /// Whether the loop's "OnAfterInitialisation" event runs.
  bool RunsAfterInitialisation{false};
  /// The number of items is taken and logged even when the code refuses its list.
  bool CountsRefusedList{true};
  /// Put before the reason when the code raises.
  StringView InitialiseError;
  StringView CurrentValueError;
};

/// An action whose type a package defines. It stores, loops, decides and runs programs; a subclass for each technique
/// only supplies the user's code, as an object with the interfaces of CustomActionInterfaces.h.
class TCZBaseUserAction : public TCZLoopingAction,
                          public ISerializeAs,
                          public ICZCustomActionEvents,
                          public IDecisionAction,
                          public ICZTimeoutAction,
                          public ICZCustomUserAction,
                          public ICustomPropertyObject,
                          public IActionRenameVariableReferences {
  CZ_CLASS(TCZBaseUserAction, TCZLoopingAction)
 public:
  bool EnableTimeout = false;
  /// In minutes.
  int TimeoutLength = 2;
  bool TerminateOnTimeout = true;

  Ref<IPropertyStore> GetPropertyStore() const { return FPropertyStore; }
  /// Both raise while the definition is missing.
  const TCZUserActionDef& GetActionDef() const;
  const TCZUserActionPackageDef& GetPackageDef() const;

  void SetActionTypeID(StringView id) override;
  void ReloadFromActionDef() override;
  String GetGivenTypeID() const override { return FStoredTypeID; }
  void Loaded() override;
  void Updated() override;
  void TerminateAction() override;

  TCZActionType GetActionType() const override;
  bool IsLoopAction() const override { return Is(TCZUserActionBaseType::IteratorAction); }
  bool TestResult() const override { return FDecision; }
  bool GetCanTimeout() const override { return Is(TCZUserActionBaseType::ExecuteProgramAction); }
  bool GetEnableTimeout() const override { return EnableTimeout && GetCanTimeout(); }
  void SetEnableTimeout(bool enable) override { EnableTimeout = enable && GetCanTimeout(); }
  uint32_t GetTimeoutLength() const override { return static_cast<uint32_t>(std::max(TimeoutLength, 0)); }
  void SetTimeoutLength(uint32_t minutes) override {
    TimeoutLength = static_cast<int>(std::min<uint32_t>(minutes, INT_MAX));
  }
  bool CanImpersonateUser() const override { return GetCanTimeout(); }
  bool GetTimedOut() const override { return FTimedOut; }

  String GetQuickHelpFilename() const override { return FDefinition ? FDefinition->QuickHelpFilename : String(); }
  int GetHelpTopicID() const override { return FDefinition ? FDefinition->HelpTopicID : -1; }
  void GetHiddenProperties(TStringList& names) const override;
  void GetReadOnlyProperties(TStringList& names) const override;
  void GetNonSearchProperties(TStringList& names) const override;

  /// While a reload finds no definition, it says so, and the stored name is kept for when the package is back.
  String InternalGetActionName() const override;
  String GetFormattedDescription() const override;
  String GetStatusText() const override;

  /// Without a definition, the name that the project gave its class.
  String GetSerializeName() const override { return FSerializeAs.empty() ? String(GetOriginalClass()) : FSerializeAs; }
  Ref<TBuildScript> GetScript(int index) override { return TCZAction::GetScript(index); }
  Ref<TBuildScript> GetScriptByName(StringView name) override { return TCZAction::GetScriptByName(name); }
  int GetScriptCount() const override { return TCZAction::GetScriptCount(); }
  int GetBaseEventCount() const override { return FBaseEventCount; }
  /// Hands the renames ("old=new" lines) to the user's code, whose failure is reported and goes no further.
  void RenameVariableReference(const TStringList& renamings) override;
  bool HasProperty(StringView name) const override { return FPropertyStore->Find(name); }
  void UpdateProperty(StringView name, StringView value) override;
  void WriteProperties(ICustomPropertyWriter& writer) override;

 protected:
  /// Called on first need; unless the technique makes one for each call, the object is kept until the definition
  /// changes.
  virtual Ref<IInterface> CreateUserCode() = 0;
  Ref<IInterface> UserCode();
  virtual const TUserCodeSteps& Steps() const;
  /// Why the user's code cannot be reached at all, logged or reported as it stands.
  virtual std::optional<String> GetUserCodeProblem() const { return {}; }

  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;
  void BeforeDestruction() override;

 private:
  bool Is(TCZUserActionBaseType baseType) const { return FDefinition && FDefinition->BaseType == baseType; }
  void AddEvents();
  template <class Interface>
  Ref<Interface> UserCodeAs(const Ref<IInterface>& code) const;
  void CallDesignTime(void (ICustomActionDesignTime::*hook)(ICustomActionDesignTimeContext&));
  void SetRunning(Ref<IInterface> code, ICustomActionExecuteContext* context);
  Ref<IInterface> RunningCode();
  bool ExecuteUserCode(ICustomActionExecuteContext& context);
  bool RunProgram(ICustomExecuteAction& code, ICustomActionExecuteContext& context);
  // The steps of `RunProgram`. Each that answers nothing or false has logged why.
  std::optional<String> CheckedPath(ICustomExecuteAction& code, ICustomActionExecuteContext& context,
                                    TCommandLine& commandLine, IProcess& process);
  void PrepareProcess(IProcess& process, StringView path, const TCommandLine& commandLine,
                      ICustomActionExecuteContext& context);
  bool RunAndInterpret(IProcess& process, const TCustomExecuteOptions& options, ICustomExecuteAction& code,
                       ICustomActionExecuteContext& context);
  bool BeforeFirstIteration() override;
  Variant GetCurrentValue() override;
  Os::TTrace GetCurrentTrace() override { return FCurrentTrace; }
  bool RunsAfterInitialisation() const override { return Steps().RunsAfterInitialisation; }

  TLoadedPackage FPackage;
  /// Lies in `FPackage`.
  const TCZUserActionDef* FDefinition = nullptr;
  /// These outlive the definition, so that saving loses nothing while a package is away.
  String FStoredTypeID;
  String FSerializeAs;
  String FActionName;
  /// A reload found no definition.
  bool FIsOrphaned = false;
  Ref<IPropertyStore> FPropertyStore = New<TPropertyStore>();
  /// The scripts that the action had before the definition's events were added.
  int FBaseEventCount = 0;

  Ref<TStringsObject> FIteratorList;
  /// Each item of the list as the code made it, with what it holds of the values of variables and of what the code's
  /// scripts expanded, found by value as a script's values are.
  std::vector<Os::TTracedText> FFoundItems;
  /// The same for the user code's current value, which may be an item or a piece of one.
  Os::TTrace FCurrentTrace;
  bool FDecision = false;
  bool FTimedOut = false;
  bool FLiveCapture = false;

  /// Guards the changes of the next three against `TerminateAction`.
  std::mutex FRunLock;
  Ref<IInterface> FUserCode;
  /// The object of the call that runs now.
  Ref<IInterface> FRunningCode;
  Ref<ICustomActionExecuteContext> FRunningContext;
};

/// For the hooks whose failure must not stop what set them off.
void ReportFailureOf(StringView event, const std::function<void()>& hook);

/// Fills the tags of a description format: "{Name}", "{Action Name}" and "{?Name:if set:if not?}".
String FormatActionDescription(StringView format, StringView actionName, const IPropertyStore& properties);

/// Gives the service the classes of the actions in scripts and in shared libraries.
void InitCustomActionServices();

}  // namespace Norvik::Core
