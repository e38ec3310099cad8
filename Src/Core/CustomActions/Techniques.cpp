// The user's code of an action, as scripts and as an object of a shared library.

#include "Core/CustomActions/UserAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Stepping/TargetRunner.h"
#include "Platform/Automation/ProgIDTable.h"

namespace Norvik::Core {
namespace {

Variant Wrap(TPersistent& object) { return CoreScriptingService().GetDispatchWrapper(&object); }

/// One run's own copy of a script.
class TScriptCall final : public TWeakReferencedObject, public IScriptDefinition {
 public:
  explicit TScriptCall(TCZUserScriptDef definition) : Definition(std::move(definition)) {}
  String GetName() const override { return Definition.Name; }
  String GetScript() const override { return Definition.Script; }
  std::span<TScriptParam> GetScriptParameters() override { return Definition.Params; }
  TScriptKind GetScriptKind() const override { return Definition.ScriptType; }

  TCZUserScriptDef Definition;
};

/// Answers each call with the definition's script for it. The action owns it.
class TScriptCode final : public TWeakReferencedObject,
                          public ICustomAction,
                          public ICustomExecuteAction,
                          public ICustomActionEnvironment,
                          public ICustomIteratorAction,
                          public ICustomActionDesignTime,
                          public ICustomActionRenameVariables {
  using TContext = ICustomActionExecuteContext;
  using TArguments = std::initializer_list<TScriptArgument>;

 public:
  explicit TScriptCode(TCZBaseUserAction& action) : FAction(action) {}

  bool Validate(ICustomActionValidateContext& context) override try {
    return Holds(u"OnValidate", context);
  } catch (const std::exception& error) {
    context.SendValidationErrorMessage(u"Script", u"Script Execution Failed : " + ExceptionMessage(error));
    return false;
  }

  bool Execute(TContext& context) override {
    if (IsBlank(u"OnExecute")) return false;
    const auto result = Run(u"OnExecute", context);
    if (!result) throw Exception({});  // the reason is in the log; this is no decision
    return result->AsBoolean();
  }
  bool GetCanTerminate() override { return true; }
  void Terminate(TContext&) override {
    if (const auto engine = TCoreScripting::Provider().FindBusyEngine(&FAction)) engine->InterruptScript();
  }

  String GetExecutablePath(TContext& context) override {
    return PathOf(Require(u"GetExecutablePath", context, u"GetExecutablePath failed."));
  }
  String GetStartDir(TContext& context) override {
    return PathOf(Require(u"GetStartDir", context, u"GetStartDir script failed."));
  }
  void GetEnvironmentBlock(TContext& context, TCustomEnvironmentBlock& block) override {
    Require(u"GetEnvironmentBlock", context, u"GetEnvironmentVars script failed.",
            {{u"EnvironmentBlock", Ref(&block)}});
  }
  bool GetCommandLine(TContext& context, TCommandLine& commandLine) override {
    return Holds(u"GetCommandLine", context, {{u"CommandLine", Wrap(commandLine)}});
  }
  bool BeforeExecute(TContext& context, TCommandLine& commandLine, TCustomExecuteOptions& options) override {
    const std::pair<StringView, bool&> flags[] = {{u"RedirectStdOut", options.RedirectStdOut},
                                                  {u"RedirectStdErr", options.RedirectStdErr},
                                                  {u"LiveCapture", options.LiveCapture},
                                                  {u"HideWindow", options.HideWindow},
                                                  {u"WaitForCompletion", options.WaitForCompletion}};
    const auto call = Prepare(u"BeforeExecute", context, {{u"CommandLine", Wrap(commandLine)}});
    for (const auto& [name, flag] : flags) call->Definition.Params.Find(name)->Value = flag;
    if (!Run(*call).value_or(false).AsBoolean()) return false;
    for (const auto& [name, flag] : flags) flag = call->Definition.Params.Find(name)->Value.AsBoolean();
    FIsLive = options.LiveCapture && options.WaitForCompletion;
    return true;
  }
  /// While output arrives line by line, a missing script is skipped; the whole output needs one.
  void OnStdOut(TContext& context, StringView text) override {
    if (!FIsLive || Has(u"OnStdOut")) Run(u"OnStdOut", context, {{u"Data", text}});
  }
  void OnStdErr(TContext& context, StringView text) override {
    if (Has(u"OnStdErr")) Run(u"OnStdErr", context, {{u"Data", text}});
  }
  bool InterpretResult(TContext& context, int code) override {
    return Holds(u"OnInterpretResult", context, {{u"iRes", code}});
  }
  bool OnSuccess(TContext& context, int code) override { return Holds(u"OnSuccess", context, {{u"iRes", code}}); }
  bool OnFailure(TContext& context, int code) override { return Holds(u"OnFailure", context, {{u"iRes", code}}); }

  bool InitialiseIterator(TContext& context, TStringsObject& items) override {
    return Holds(u"OnInitialiseIterator", context, {{u"IteratorList", Wrap(items)}});
  }
  String GetCurrentValue(TContext& context, TStringsObject& items, int iteration) override {
    if (IsBlank(u"OnGetCurrentValue")) throw EIteratorException(u"Action OnGetCurrentValue Script is empty!");
    const auto value =
        Run(u"OnGetCurrentValue", context, {{u"IteratorList", Wrap(items)}, {u"CurrentIteration", iteration}});
    if (!value) throw EIteratorException(u"");
    return value->AsString();
  }
  bool IsVariableCompulsory(TContext& context) override {
    return Require(u"IsVariableCompulsory", context, u"IsVariableCompulsory script failed.").AsBoolean();
  }

  void OnLoaded(ICustomActionDesignTimeContext& context) override { Notify(u"OnLoaded", context); }
  void OnPropertiesChanged(ICustomActionDesignTimeContext& context) override {
    Notify(u"OnPropertiesChanged", context);
  }
  void RenameVariables(ICustomActionDesignTimeContext& context, TStringsObject& renames) override {
    if (!Has(u"OnRenameVariables")) return;
    Run(u"OnRenameVariables", context, {{u"Properties", context.Properties()}, {u"List", Ref(&renames)}});
  }

 private:
  /// A script that returns nothing leaves the preset true.
  static String PathOf(const Variant& result) { return result.IsText() ? result.AsString() : String(); }

  const TCZUserScriptDef& Script(StringView name) const {
    if (const TCZUserScriptDef* script = FAction.GetActionDef().Scripts.Find(name)) return *script;
    throw Exception(name + u" Script not found!");
  }
  bool IsBlank(StringView name) const { return TrimmedView(Script(name).Script).empty(); }
  bool Has(StringView name) const { return FAction.GetActionDef().Scripts.Find(name) != nullptr; }

  Ref<TScriptCall> Prepare(StringView name, ICustomActionContext& context, TArguments arguments) const {
    const auto call = New<TScriptCall>(Script(name));
    const auto pass = [&](StringView parameterName, const Variant& value) {
      if (TScriptParam* parameter = call->Definition.Params.Find(parameterName)) parameter->Value = value;
    };
    pass(u"Context", Ref<ICustomActionContext>(&context));
    for (const TScriptArgument& argument : arguments) pass(argument.Name, argument.Value);
    return call;
  }

  /// Nothing when the script is blank or fails. During a run a failure is logged; otherwise it raises.
  std::optional<Variant> Run(TScriptCall& call) {
    if (TrimmedView(call.Definition.Script).empty()) return {};
    const TCZUserActionDef& definition = FAction.GetActionDef();
    const TCZUserActionPackageDef& package = FAction.GetPackageDef();
    const bool isRunning = FAction.GetActionContext() != nullptr;
    StringView heading = u"Error loading Script Engine : ";
    try {
      const TScriptEngineLoan engine(definition.ScriptLanguage, isRunning ? &FAction : nullptr);
      heading = u"Error Executing Script : ";
      const Ref<TTargetRunner> runner = isRunning ? TTargetRunner::Of(FAction) : nullptr;
      engine->DisableDebugger = !runner || !runner->Scope().ScriptDebuggerEnable || package.GetIsEncrypted();
      engine->DisableVariables = true;
      Variant result = true;
      if (engine->ExecuteScript(call, result, TScriptFailure::AnswerFalse, definition.GetCommonScriptText(),
                                package.GetCommonScript(definition.ScriptLanguage)))
        return result;
    } catch (const std::exception& error) {
      if (!isRunning) throw;
      FAction.Fail(heading + ExceptionMessage(error));
    }
    return {};
  }
  std::optional<Variant> Run(StringView name, ICustomActionContext& context, TArguments arguments = {}) {
    return Run(*Prepare(name, context, arguments));
  }
  bool Holds(StringView name, ICustomActionContext& context, TArguments arguments = {}) {
    return Run(name, context, arguments).value_or(false).AsBoolean();
  }
  Variant Require(StringView name, ICustomActionContext& context, StringView failure, TArguments arguments = {}) {
    if (const auto result = Run(name, context, arguments)) return *result;
    FAction.Fail(failure);
    throw Exception({});
  }
  /// A missing script is skipped.
  void Notify(StringView name, ICustomActionContext& context) try {
    if (Has(name)) Run(name, context);
  } catch (const std::exception& error) {
    throw Exception(name + u" script execution failed : " + ExceptionMessage(error));
  }

  TCZBaseUserAction& FAction;
  /// Set by the run's "BeforeExecute".
  bool FIsLive{false};
};

}  // namespace

class TCZScriptBasedAction final : public TCZBaseUserAction {
  CZ_CLASS(TCZScriptBasedAction, TCZBaseUserAction)
 protected:
  Ref<IInterface> CreateUserCode() override { return New<TScriptCode>(*this); }
};

/// The object comes from the ProgID table, anew for each validation and each run.
class TCZComBasedAction final : public TCZBaseUserAction {
  CZ_CLASS(TCZComBasedAction, TCZBaseUserAction)
 protected:
  Ref<IInterface> CreateUserCode() override { return CreateRegisteredObject(GetActionDef().ProgID); }
  std::optional<String> GetUserCodeProblem() const override {
    if (GetActionDef().ProgID.empty()) return u"ProgID not set in Action definition!";
    return {};
  }
};

void TCZScriptBasedAction::Describe(TClassBuilder<TCZScriptBasedAction>&) {}
void TCZComBasedAction::Describe(TClassBuilder<TCZComBasedAction>&) {}

void InitCustomActionServices() {
  using enum TCZUserActionImplType;
  auto& classes = CustomActionServices().CustomActionClasses;
  classes[atScript] = classes[atRuntimeScript] = &TCZScriptBasedAction::Class();
  classes[atComObject] = &TCZComBasedAction::Class();
}

}  // namespace Norvik::Core
