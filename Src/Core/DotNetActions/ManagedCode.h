#pragma once

#include "Core/CustomActions/Contexts.h"
#include "Core/DotNet/AssemblyCache.h"
#include "Core/ScriptObjects/CustomActionInterfaces.h"

namespace Norvik::Core {

CZ_EXCEPTION(EAssemblyLoadException, Exception);

/// An action's instance of a managed class, behind the interfaces of custom actions. The instance is made at first
/// need, and again after its domain was unloaded. A hook of a run that fails logs why, and raises without a message.
class TManagedCode final : public TWeakReferencedObject,
                           public ICustomAction,
                           public ICustomExecuteAction,
                           public ICustomIteratorAction,
                           public ICustomActionDesignTime,
                           public ICustomActionDesignTimeCleanup,
                           public ICustomActionRenameVariables,
                           public IAppDomainUnloadNotify {
  using TRun = ICustomActionExecuteContext;

 public:
  /// The interface that the class must implement, and its name in the message when it does not.
  struct TContract {
    StringView Name;
    StringView Caption;
  };
  static constexpr TContract Standard{u"ICustomAction", u"ICZCustomAction"};
  static constexpr TContract Program{u"ICustomExecuteAction", u"ICZCustomExecuteAction"};
  static constexpr TContract Iterator{u"ICustomIteratorAction", u"ICustomIteratorAction"};

  TManagedCode(TCZAction& action, Ref<IPropertyStore> properties, String assembly, String className,
               TContract contract);

  /// Null when there is no such class. Raises `EAssemblyLoadException`.
  Ref<TManagedObject> GetActionObject();

  bool Validate(ICustomActionValidateContext& context) override;
  bool Execute(TRun& context) override { return Run(u"Execute", {Ref(&context)})[0].AsBoolean(); }
  bool GetCanTerminate() override { return FCanTerminate = Run(u"GetCanTerminate", {})[0].AsBoolean(); }
  void Terminate(TRun& context) override;

  String GetExecutablePath(TRun& context) override;
  String GetStartDir(TRun& context) override { return Run(u"GetStartDir", {Ref(&context)})[0].AsString(); }
  bool GetCommandLine(TRun& context, TCommandLine& commandLine) override;
  bool BeforeExecute(TRun& context, TCommandLine& commandLine, TCustomExecuteOptions& options) override;
  void OnStdOut(TRun& context, StringView text) override;
  void OnStdErr(TRun& context, StringView text) override { Run(u"OnStdErr", {Ref(&context), text}); }
  bool InterpretResult(TRun& context, int exitCode) override { return Ask(u"InterpretResult", context, exitCode); }
  bool OnSuccess(TRun& context, int exitCode) override { return Ask(u"OnSuccess", context, exitCode); }
  bool OnFailure(TRun& context, int exitCode) override { return Ask(u"OnFailure", context, exitCode); }

  bool InitialiseIterator(TRun& context, TStringsObject& items) override;
  String GetCurrentValue(TRun& context, TStringsObject& items, int iteration) override;
  bool IsVariableCompulsory(TRun& context) override;

  void OnLoaded(ICustomActionDesignTimeContext& context) override { Notify(u"OnLoaded", context); }
  void OnPropertiesChanged(ICustomActionDesignTimeContext& context) override;
  /// Does not make an instance.
  void CleanUp(ICustomActionDesignTimeContext& context) override;
  void RenameVariables(ICustomActionDesignTimeContext& context, TStringsObject& renames) override;
  void NotifyUnloadPending() override;

  /// Calls "Register", "UnRegister" (without making an instance) or "SendToAll" of the class's mailbox, and answers
  /// whether there is one. Raises what the call raises.
  bool Mailbox(StringView method, const Variant& argument, TCZAction& action);

 private:
  void Create() override { CoreAssemblyCache().AddUnloadNotify(*this); }
  Ref<TManagedObject> ExistingObject();
  std::vector<Variant> Call(TManagedObject& object, StringView method, std::vector<Variant> arguments) const;
  std::vector<Variant> Run(StringView method, std::vector<Variant> arguments, StringView lead = {});
  bool Ask(StringView method, TRun& context, const Variant& argument);
  void Notify(StringView event, ICustomActionDesignTimeContext& context);
  void LogError(StringView text) const;

  const TWeakReference<TCZAction> FAction;
  const Ref<IPropertyStore> FProperties;
  const String FAssembly;
  const String FClassName;
  const TContract FContract;
  std::atomic<bool> FCanTerminate = false;
  bool FLiveCapture = false;

  std::mutex FLock;
  Ref<TManagedObject> FActionObject;
  /// The class may keep the mailboxes that are registered with it, for as long as this lives.
  const Ref<TBridgeSession> FMailSession = New<TBridgeSession>();
};

}  // namespace Norvik::Core
