#include "Core/Scripting/ActiveScriptEngine.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Options/GeneralOptions.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/UseUnits.h"
#include "Core/Scripting/UserVariables.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

constexpr StringView GlobalScriptLabel = u"Project Global Script";
/// The procedure line that comes before the body of every script.
constexpr int HeaderLines = 1;

TScriptError ErrorOf(const std::exception& error) {
  const auto* located = dynamic_cast<const EScriptError*>(&error);
  if (!located) return {ExceptionMessage(error)};
  const StringView separator = located->Source.empty() || located->Message().empty() ? u"" : LineBreak;
  return {located->Source + separator + located->Message(), located->Line, located->Column};
}

/// The messages that report a failure. Only a script with parameters tells the sections of its text apart.
std::vector<String> Report(IScriptDefinition& script, const TScriptError& error, const TScriptText& text) {
  std::vector<String> messages{u"Error Executing script : " + script.GetName(), error.Message};
  if (error.Line == 0) return messages;

  const bool hasParameters = !script.GetScriptParameters().empty();
  const TScriptText::TLocation location = text.Locate(error.Line);
  const bool isOwnLine = location.Label.empty();
  messages.push_back(hasParameters || !isOwnLine ? text.DescribeLine(error.Line)
                                                 : u"Line : " + IntToStr(location.Line));
  if (error.Character != 0) {
    String& last = hasParameters ? messages.back().append(LineBreak) : messages.emplace_back();
    last += u"Char : " + IntToStr(error.Character);
  }
  return messages;
}

}  // namespace

void TCZActiveScriptEngine::SetAction(IScriptAction* action) {
  TCZScriptEngine::SetAction(action);
  for (const StringView name : {u"CZVariables", u"RVVariables", u"CZVars", u"RVVars"}) {
    FScripter.AddItem(name, action ? VariablesObject() : nullptr);
  }
  FScripter.AddItem(u"CZTriggerFiles", action ? TriggerFilesObject() : nullptr);
  FScripter.RemoveItem(u"WScript");
  if (const Ref<ICZAction> bound = BoundAction()) FScripter.AddObjectToScript(*bound, u"WScript");
}

void TCZActiveScriptEngine::AddItem(StringView name, const Ref<IDispatch>& item, TItemScope scope) {
  FScripter.AddItem(name, item, scope);
}

bool TCZActiveScriptEngine::Evaluate(StringView scriptName) {
  const Ref<ICZAction> action = BoundAction();
  if (!action) throw Exception(u"No Action set in TCZActiveScriptEngine.Evaluate");
  const Ref<TBuildScript> script = action->GetScriptByName(scriptName);
  if (!script) throw Exception(u"Script : " + scriptName + u": not found in action : " + action->GetActionName());
  return EvaluateScript(scriptName, script->GetScript(), script->ScriptLanguage);
}

bool TCZActiveScriptEngine::EvaluateScript(StringView name, StringView expression, StringView language) {
  if (!FLanguage.IsScriptLanguage(language)) {
    return TScriptEngineLoan(language, GetAction())->EvaluateScript(name, expression, language);
  }

  const Ref<TUserVariables> variables = CreateUserVariables();
  const Finally discard([this] { FScripter.Discard(); });
  const TScriptRun run;
  try {
    FScripter.Open({}, CreateUserVarWrapper(*variables));
    const bool holds = FScripter.Evaluate(expression).AsBoolean();
    FScripter.Close();
    return holds;
  } catch (const EScriptError& error) {
    FError = ErrorOf(error);
    throw Exception(u"Error In Expression:\r\n" + FError.Message + u"\r\nCharacter: " + IntToStr(FError.Character));
  }
}

bool TCZActiveScriptEngine::ExecuteScript(StringView scriptName, Variant& result, StringView globalScript,
                                          String& errorMessage) {
  errorMessage.clear();
  const Ref<ICZAction> action = BoundAction();
  const Ref<TBuildScript> script = action ? action->GetScriptByName(scriptName) : nullptr;
  if (!script || script->GetScript().empty()) return true;

  const std::vector<String> report = Run(*script, result, [&](TScriptText& text) {
    const Ref<ICZScriptOptions> options = ScriptOptions();
    if (options && options->OptionExplicit) text.AddLines(SplitLines(FLanguage.Row.ExplicitLine));
    text.BeginSection({}, HeaderLines);
    text.AddLines(ProcessUseUnitLines(FLanguage.GetScriptText(*script)));
    if (globalScript.empty()) return;
    if (script->GetScriptParameters().empty()) {
      text.BeginSection(GlobalScriptLabel);
      return text.AddLines(SplitLines(globalScript));
    }
    text.AddEmptyLines(1);
    text.BeginSection(GlobalScriptLabel);
    text.AddLines(ProcessUseUnitLines(globalScript));
    text.AddEmptyLines(2);
  });
  errorMessage = FError.Message;
  for (const String& message : report) SendLogMessage(message, TStatusTag::Error);
  return report.empty();
}

bool TCZActiveScriptEngine::ExecuteScript(IScriptDefinition& script, Variant& result, TScriptFailure /*onFailure*/,
                                          StringView actionScript, StringView packageScript) {
  if (script.GetScript().empty()) return true;

  const std::vector<String> report = Run(script, result, [&](TScriptText& text) {
    text.BeginSection({}, HeaderLines);
    text.AddLines(ProcessUseUnitLines(FLanguage.GetScriptText(script)));
    if (script.GetScriptParameters().empty()) return;
    for (const auto& [label, common] :
         {std::pair(u"Action CommonScript", actionScript), {u"Package Common Script", packageScript}}) {
      if (common.empty()) continue;
      text.AddEmptyLines(1);
      text.BeginSection(label);
      text.AddLines(ProcessUseUnitLines(common));
      text.AddEmptyLines(2);
    }
    text.AddEmptyLines(1);
    text.BeginSection(GlobalScriptLabel, 1);
  });
  if (!report.empty() && !GetAction()) throw Exception(Join(report, LineBreak));
  for (const String& message : report) SendLogMessage(message, TStatusTag::Error);
  return report.empty();
}

std::optional<TScriptError> TCZActiveScriptEngine::CheckScriptSyntax(StringView script) {
  try {
    FScripter.CheckSyntax(script);
    return std::nullopt;
  } catch (const EScriptError& error) {
    return TScriptError{error.Message(), error.Line, error.Column};
  } catch (const std::exception& error) {
    return TScriptError{u"Could not check syntax: " + ExceptionMessage(error)};
  }
}

std::vector<String> TCZActiveScriptEngine::Run(IScriptDefinition& script, Variant& result,
                                               const std::function<void(TScriptText&)>& compose) {
  FError = {};
  TScriptText text;
  const TScriptRun run;
  try {
    compose(text);
    AppendUsedUnits(text, FLanguage.Row.BackEnd.CommentToken);
    if (Variant answer = Call(script, text.Text()); !answer.IsEmpty()) result = std::move(answer);
    return {};
  } catch (const std::exception& error) {
    FError = ErrorOf(error);
    return Report(script, FError, text);
  }
}

Variant TCZActiveScriptEngine::Call(IScriptDefinition& script, StringView text) {
  // The script works on copies, so that one that fails changes no parameter.
  const std::span<TScriptParam> parameters = script.GetScriptParameters();
  std::vector<Variant> values(parameters.size());
  std::vector<Variant> arguments;
  const Ref<TUserVariables> variables = CreateUserVariables();
  for (size_t i = 0; i < parameters.size(); ++i) {
    values[i] = parameters[i].Value;
    const bool isReference = parameters[i].IsVar && FLanguage.Row.HasReferences;
    arguments.push_back(isReference ? Variant::ReferenceTo(values[i]) : values[i]);
    if (parameters[i].IsVar && !isReference) variables->AddVarParam(parameters[i].Name, values[i]);
  }

  const Finally discard([this] { FScripter.Discard(); });
  FScripter.Open(text, CreateUserVarWrapper(*variables));
  Variant answer = FScripter.DispatchMethod(script.GetName(), arguments);
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Converted here, a value that is no flag fails the script and not whoever reads it.
    if (parameters[i].IsVar && parameters[i].TypeName == u"Boolean") values[i] = values[i].AsBoolean();
  }
  FScripter.Close();

  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].IsVar) parameters[i].Value = std::move(values[i]);
  }
  return answer;
}

std::vector<String> TCZActiveScriptEngine::ProcessUseUnitLines(StringView text) const {
  std::vector<String> lines = SplitLines(text);
  const Ref<ICZAction> action = BoundAction();
  for (String& line : lines) {
    if (action && TrimmedView(line).starts_with(FLanguage.Row.BackEnd.CommentToken) && ContainsText(line, u"USEUNIT")) {
      line = action->ExpandExpression(line);
    }
  }
  return lines;
}

Ref<TUserVariables> TCZActiveScriptEngine::CreateUserVariables() const {
  const Ref<IScriptAction> action = GetAction();
  const Ref<ICZScriptOptions> options = ScriptOptions();
  const bool seesVariables = action && !DisableVariables && (!options || options->AddVariablesToGlobalScope);
  return New<TUserVariables>(BoundAction(), seesVariables ? action->GetScriptVariables() : nullptr);
}

Ref<ICZAction> TCZActiveScriptEngine::BoundAction() const { return GetAction().As<ICZAction>(); }

}  // namespace Norvik::Core
