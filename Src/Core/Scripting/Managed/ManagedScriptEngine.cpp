#include "Core/Scripting/Managed/ManagedScriptEngine.h"

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Options/GeneralOptions.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/ScriptObjects/ScriptItems.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Scripting/Managed/HostObjects.h"
#include "Core/Scripting/Managed/HostProcess.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

constexpr StringView ResultName = u"Result";
constexpr StringView GlobalScriptLabel = u"Project Global Script";

constexpr std::pair<StringView, TStatusTag> Outputs[] = {{u"WriteLine", TStatusTag::Information},
                                                         {u"WriteVerboseLine", TStatusTag::Information},
                                                         {u"WriteWarningLine", TStatusTag::Warning},
                                                         {u"WriteErrorLine", TStatusTag::Error},
                                                         {u"WriteDebugLine", TStatusTag::Debug}};

bool IsResult(const TScriptParam& parameter) { return SameText(parameter.Name, ResultName); }

}  // namespace

TCZManagedScriptEngine::TCZManagedScriptEngine(const TCZScriptEngineClass& engineClass, const TManagedLanguageRow& row)
    : TCZScriptEngine(engineClass), FRow(row) {
  const std::optional<String> program = Os::FindProgram(row.Program, Os::TEnvironment::Current());
  if (!program) throw Exception(row.NotInstalled + LineBreak + u"There is no " + row.Program + u" in PATH.");
  FProgram = *program;
}

bool TCZManagedScriptEngine::Evaluate(StringView scriptName) {
  const Ref<ICZAction> action = GetAction().As<ICZAction>();
  const Ref<TBuildScript> script = action ? action->GetScriptByName(scriptName) : nullptr;
  if (!script) throw Exception(u"Failed to evaluate script.\r\nThere is no script named " + scriptName);
  return EvaluateScript(scriptName, script->GetScript(), FRow.Language);
}

bool TCZManagedScriptEngine::EvaluateScript(StringView name, StringView expression, StringView language) {
  if (!language.empty() && !EngineClass().IsScriptLanguage(language))
    return TScriptEngineLoan(language, GetAction())->EvaluateScript(name, expression, language);

  // A condition, like an event, reaches the action that it belongs to.
  const Ref<ICZAction> action = GetAction().As<ICZAction>();
  TParameters parameters{
      {.Name = String(ResultName), .IsVar = true},
      {.Name = u"Action", .Value = action ? CoreScriptingService().GetDispatchWrapper(action) : Variant()}};
  bool succeeded = false;
  String reason;
  try {
    const String text = FRow.Assignment + expression;
    succeeded = InternalExecute(std::array{TTextPart{{}, text}}, parameters);
  } catch (const Exception& error) {
    reason = error.Message();
  }
  if (!succeeded) throw Exception(u"Failed to evaluate script.\r\n" + reason);
  return FRow.ToCondition(parameters[0].Value);
}

bool TCZManagedScriptEngine::ExecuteScript(StringView scriptName, Variant& result, StringView globalScript,
                                           String& errorMessage) {
  errorMessage.clear();
  const Ref<ICZAction> action = GetAction().As<ICZAction>();
  const Ref<TBuildScript> script = action ? action->GetScriptByName(scriptName) : nullptr;
  if (!script) return true;

  const std::span<TScriptParam> parameters = script->GetScriptParameters();
  const StringView prologue = TrimmedView(globalScript).empty() ? StringView() : globalScript;
  const String body = script->GetScript();
  bool succeeded = false;
  try {
    succeeded = InternalExecute(std::array{TTextPart{GlobalScriptLabel, prologue}, TTextPart{{}, body}}, parameters);
  } catch (const Exception& error) {
    errorMessage = error.Message();
    SendLogMessage(errorMessage, TStatusTag::Error);
  }
  if (const auto found = std::ranges::find_if(parameters, IsResult); found != parameters.end())
    result = LenientBoolean(found->Value);
  return succeeded;
}

bool TCZManagedScriptEngine::ExecuteScript(IScriptDefinition& script, Variant& result, TScriptFailure onFailure,
                                           StringView actionScript, StringView packageScript) {
  const std::span<TScriptParam> declared = script.GetScriptParameters();
  TParameters parameters(declared.begin(), declared.end());
  parameters.push_back({.Name = String(ResultName), .IsVar = true, .Value = true});
  const String body = script.GetScript();
  const std::array parts{TTextPart{u"Action CommonScript", actionScript},
                         TTextPart{u"Package Common Script", packageScript}, TTextPart{{}, body}};
  try {
    const bool succeeded = InternalExecute(parts, parameters);
    std::ranges::copy(std::span(parameters).first(declared.size()), declared.begin());
    result = parameters.back().Value;
    return succeeded;
  } catch (const Exception& error) {
    if (onFailure == TScriptFailure::Raise) throw;
    SendLogMessage(error.Message(), TStatusTag::Error);
    return false;
  }
}

void TCZManagedScriptEngine::AddItem(StringView, const Ref<IDispatch>&, TItemScope) {
  throw Exception(u"AddITem not implemented on this script engine");
}

bool TCZManagedScriptEngine::InternalExecute(std::span<const TTextPart> parts, std::span<TScriptParam> parameters) {
  if (std::exchange(FHasRun, true)) throw EInvalidOperation(u"A " + FRow.Language + u" engine runs only one script.");
  if (std::ranges::all_of(parts, [](const TTextPart& part) { return TrimmedView(part.Text).empty(); })) return true;

  FIsRunning = true;
  const Finally stopped([this] { FIsRunning = false; });
  const TScriptRun run;
  const Ref<TBridgeSession> session = New<TBridgeSession>();
  try {
    const TBridgeMessage done = Converse(*session, RunMessage(parts, parameters));
    if (FieldOf(done, 1) != Variant(true) || FErrorOccurred) return false;
    const auto isVar = &TScriptParam::IsVar;
    if (std::ssize(done) != 2 + std::ranges::count_if(parameters, isVar))
      throw EBridgeProtocolError(u"The values do not match the parameters.");
    auto value = done.begin() + 2;
    for (TScriptParam& parameter : parameters) {
      if (parameter.IsVar) parameter.Value = *value++;
    }
    return true;
  } catch (const EBridgeProtocolError& error) {
    throw Exception(FRow.Program + u" broke the protocol: " + error.Message());
  }
}

TBridgeMessage TCZManagedScriptEngine::Converse(TBridgeSession& session, const TBridgeMessage& request) {
  TBridgeMessage done;
  const auto onMessage = [&](StringView line) -> std::optional<String> {
    TBridgeMessage message;
    try {
      message = session.Read(line);
    } catch (const EDispatchError& unknownHandle) {
      return session.Failure(unknownHandle);
    }
    if (TakeOutput(message)) return std::nullopt;
    if (message[0].Text() != u"done") return session.Serve(message);
    done = std::move(message);
    return std::nullopt;
  };
  const THostListener listener{onMessage,
                               [this](StringView line) {
                                 TakeOutput({u"WriteLine", line});
                               },
                               [this](StringView line) {
                                 TakeOutput({u"WriteErrorLine", line});
                               }};

  std::vector<String> arguments = SplitAt(FRow.Options, u' ');
  arguments.push_back(Os::TPathUtils::GetAppPath() + u"ScriptHosts/" + FRow.HostScript);
  const std::optional<int> exitCode =
      RunHostProcess(FProgram, std::move(arguments), session.Write(request), listener, FTerminateEvent);
  if (!exitCode) throw Exception(u"The script was interrupted.");
  if (done.empty())
    throw Exception(FRow.Program + u" ended with exit code " + IntToStr(*exitCode) +
                    u" before the script had finished.");
  return done;
}

TBridgeMessage TCZManagedScriptEngine::RunMessage(std::span<const TTextPart> parts,
                                                  std::span<const TScriptParam> parameters) const {
  // The whole text for a host that runs it as one, and its parts for one that counts the lines of each on its own.
  std::vector<String> texts;
  std::vector<Variant> labelled;
  for (const TTextPart& part : parts) {
    if (part.Text.empty()) continue;
    texts.emplace_back(part.Text);
    labelled.push_back(ListOf({part.Label, part.Text}));
  }

  std::vector<Variant> globals;
  const Ref<TConstantsWrapper> constants = CoreScriptingService().GetConstantsWrapper();
  for (const auto& [name, value] : constants->Entries()) globals.push_back(ListOf({name, value}));

  const Ref<IScriptAction> action = GetAction();
  const Ref<IDispatch> variables = CreateVariablesAccess(action ? action->GetScriptVariables() : nullptr);
  for (const StringView name : {u"RVVariables", u"CZVariables"}) globals.push_back(ListOf({name, variables}));
  globals.push_back(ListOf({u"CZTriggerFiles", CreateTriggerFilesAccess()}));

  std::vector<Variant> wanted;
  for (const TScriptParam& parameter : parameters) {
    globals.push_back(ListOf({parameter.Name, parameter.Value}));
    if (parameter.IsVar) wanted.emplace_back(parameter.Name);
  }
  const Ref<ICZScriptOptions> options = ScriptOptions();
  return {u"run",
          Join(texts, LineBreak),
          ListOf(std::move(globals)),
          ListOf(std::move(wanted)),
          options ? options->PythonLibraryDir : String(),
          ListOf(std::move(labelled))};
}

bool TCZManagedScriptEngine::TakeOutput(const TBridgeMessage& message) {
  const String& verb = message[0].Text();
  if (verb == u"WriteProgress") {
    if (const Ref<ICZAction> action = GetAction().As<ICZAction>())
      action->SendProgress(FieldOf(message, 1).AsString(), FieldOf(message, 2).AsInteger());
    return true;
  }
  for (const auto& [name, tag] : Outputs) {
    if (verb != name) continue;
    if (tag == TStatusTag::Error) FErrorOccurred = true;
    SendLogMessage(AdjustLineBreaks(FieldOf(message, 1).AsString()), tag);
    return true;
  }
  return false;
}

}  // namespace Norvik::Core
