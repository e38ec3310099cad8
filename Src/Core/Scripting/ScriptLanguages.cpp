#include "Core/Scripting/ScriptLanguages.h"

#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/ActiveScriptEngine.h"
#include "Platform/Automation/ProgIDTable.h"
#include "Platform/JavaScript/JavaScript.h"
#include "Platform/Rtl/Format.h"
#include "Platform/VBScript/VBScript.h"

namespace Norvik::Core {

const TActiveScriptLanguage TCZActiveVBScriptEngine({.Name = u"VBScript",
                                                     .BackEnd = {VBScript::CreateBackEnd, u"'"},
                                                     .Procedure = {u"Sub %s(%s)", u"End Sub"},
                                                     .Function = {u"Function %s(%s)", u"End Function"},
                                                     .ExplicitLine = u"Option Explicit",
                                                     .HasReferences = true,
                                                     .RefusesStandalone = true});

const TActiveScriptLanguage TCZActiveJavaScriptEngine({.Name = u"JavaScript",
                                                       .BackEnd = {JavaScript::CreateBackEnd, u"//"},
                                                       .Procedure = {u"function %s(%s) {", u"};"},
                                                       .Function = {u"function %s(%s) {", u"}"},
                                                       .HasReferences = false,
                                                       .RefusesStandalone = false});

Ref<TCZScriptEngine> TActiveScriptLanguage::CreateEngine() const { return New<TCZActiveScriptEngine>(*this); }

String TActiveScriptLanguage::GetScriptHeader(StringView procedureName, std::span<const TScriptParam> parameters,
                                              TVarParameters varParameters) const {
  return Format(Row.Procedure.Header, procedureName, ParameterList(parameters, varParameters));
}

String TActiveScriptLanguage::GetActionDefScriptProcHeader(StringView procedureName, StringView methodPrefix,
                                                           const TStringList& parameters) const {
  return Format(Row.Procedure.Header, methodPrefix + procedureName, GenerateParameterString(parameters, u", "));
}

String TActiveScriptLanguage::GetActionDefScriptFunctionHeader(StringView procedureName, StringView methodPrefix,
                                                               const TStringList& parameters) const {
  return Format(Row.Function.Header, methodPrefix + procedureName, GenerateParameterString(parameters, u", "));
}

String TActiveScriptLanguage::GetScriptText(IScriptDefinition& script) const {
  const TScriptKind kind = script.GetScriptKind();
  if (kind == TScriptKind::Standalone && Row.RefusesStandalone) throw Exception(u"Wrong scripttype");
  const TScriptLanguageRow::TFrame& frame = kind == TScriptKind::Procedure ? Row.Procedure : Row.Function;
  const String parameters = ParameterList(script.GetScriptParameters(), TVarParameters::Disguised);
  return Format(frame.Header, script.GetName(), parameters) + LineBreak + script.GetScript() + LineBreak + frame.Footer;
}

String TActiveScriptLanguage::ParameterList(std::span<const TScriptParam> parameters,
                                            TVarParameters varParameters) const {
  const bool disguises = varParameters == TVarParameters::Disguised && !Row.HasReferences;
  std::vector<String> names;
  for (const TScriptParam& parameter : parameters) {
    names.push_back(disguises && parameter.IsVar ? parameter.Name + u"_" : parameter.Name);
  }
  return Join(names, u", ");
}

void RegScriptEngines() {
  TCoreScripting::Provider().RegisterEngineClass(TCZActiveVBScriptEngine);
  TCoreScripting::Provider().RegisterEngineClass(TCZActiveJavaScriptEngine);
  RegisterObjectFactory(u"VBScript.RegExp", {}, VBScript::CreateRegExp);
}

}  // namespace Norvik::Core
