#pragma once

#include "Core/Scripting/ScriptHost.h"

namespace Norvik::Core {

/// All that differs between JavaScript and VBScript.
struct TScriptLanguageRow {
  /// The text around a body. The header is a pattern for the name and the parameters.
  struct TFrame {
    StringView Header;
    StringView Footer;
  };

  StringView Name;
  TScriptBackEndInfo BackEnd;
  TFrame Procedure;
  TFrame Function;
  /// The first line of an action's script under the option "OptionExplicit".
  StringView ExplicitLine;
  /// Without them, a var parameter is declared with "_" appended, and its own name is one of the host's.
  bool HasReferences;
  /// Whether a definition's script must be a procedure or a function.
  bool RefusesStandalone;
};

class TActiveScriptLanguage final : public TCZScriptEngineClass {
 public:
  explicit TActiveScriptLanguage(const TScriptLanguageRow& row) : Row(row) {}

  const TScriptLanguageRow Row;

  Ref<TCZScriptEngine> CreateEngine() const override;
  StringView EngineLanguage() const override { return Row.Name; }
  bool CanBeCached() const override { return true; }

  String GetScriptHeader(StringView procedureName, std::span<const TScriptParam> parameters,
                         TVarParameters varParameters) const override;
  String GetScriptFooter() const override { return String(Row.Procedure.Footer); }
  String GetScriptFunctionFooter() const override { return String(Row.Function.Footer); }
  String GetActionDefScriptProcHeader(StringView procedureName, StringView methodPrefix,
                                      const TStringList& parameters) const override;
  String GetActionDefScriptFunctionHeader(StringView procedureName, StringView methodPrefix,
                                          const TStringList& parameters) const override;
  String GetCommentToken() const override { return String(Row.BackEnd.CommentToken); }

  /// The script's body as a whole procedure or function, which begins on the second line.
  String GetScriptText(IScriptDefinition& script) const;

 private:
  String ParameterList(std::span<const TScriptParam> parameters, TVarParameters varParameters) const;
};

extern const TActiveScriptLanguage TCZActiveVBScriptEngine;
extern const TActiveScriptLanguage TCZActiveJavaScriptEngine;

/// Gives the provider both languages, and the ProgID table "VBScript.RegExp".
void RegScriptEngines();

}  // namespace Norvik::Core
