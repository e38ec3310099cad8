#include "Core/Actions/Custom/Definitions.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

/// Gathers the messages about one definition, each behind the same prefix.
struct TValidator {
  std::vector<String>& Messages;
  String Prefix;

  void Report(StringView message) { Messages.push_back(Prefix + message); }
  void Require(StringView value, StringView subject) {
    if (value.empty()) Report(subject + u" is blank");
  }

  /// Reports each pair of equal names, and checks each member.
  template <class T>
  void Each(const TNamedList<T>& members, StringView kind, const auto& check) {
    for (auto member = members.begin(); member != members.end(); ++member) {
      for (auto later = member + 1; later != members.end(); ++later) {
        if (later->Name == member->Name) Report(u"Duplicate " + kind + u" name: " + member->Name);
      }
      check(*member);
    }
  }

  void Identifier(StringView name, StringView kind) {
    Require(name, kind + u" name");
    if (Contains(name, u" ")) Report(kind + u" names cannot contain spaces");
  }

  void Properties(const TPropertyDefs& properties, StringView kind) {
    Each(properties, kind, [&](const auto& property) { Identifier(property.Name, u"Property"); });
  }

  void Script(const TCZUserScriptDef& script, StringView language, StringView prefix = {}) try {
    const TScriptEngineLoan engine(language, nullptr);
    const TCZScriptEngineClass& syntax = engine->EngineClass();
    TStringList names;
    for (const TScriptParameter& parameter : script.Params) names.Add(parameter.Name);
    String text = LineBreak + script.Script + LineBreak;
    if (script.ScriptType == TScriptKind::Function)
      text =
          syntax.GetActionDefScriptFunctionHeader(script.Name, prefix, names) + text + syntax.GetScriptFunctionFooter();
    else if (script.ScriptType == TScriptKind::Procedure)
      text = syntax.GetActionDefScriptProcHeader(script.Name, prefix, names) + text + syntax.GetScriptFooter();
    engine->DisableDebugger = true;
    if (const auto error = engine->CheckScriptSyntax(text)) {
      Report(prefix + script.Name +
             Format(u" script error at line %d, char %d: %s", error->Line, error->Character, error->Message));
    }
  } catch (const Exception& error) {
    Report(error.Message());
  }

  void Page(const TCZUserActionPropertyPageDef& page, StringView actionLanguage) {
    if (page.Kind == TPageKind::SharedPageProxy) return;
    const StringView language = page.HasOwnLanguage() ? page.ScriptLanguage : actionLanguage;
    Require(Trim(page.Name), u"Property Page name");
    for (const TCZUserScriptDef& script : page.Scripts) Script(script, language);
    if (language == u"PowerShell") return;
    for (const TCZUserActionControlEventDef& event : page.ControlEvents) {
      TCZUserScriptDef handler{event.Name, TScriptKind::Procedure, event.Script, {}};
      TStringList names;
      names.SetCommaText(event.Parameters);
      for (const String& name : names) handler.Params.AddUnique(name);
      Script(handler, language, event.ControlName);
    }
  }

  void Pages(const TPageDefs& pages, StringView kind, StringView actionLanguage = {}) {
    Each(pages, kind, [&](const auto& page) { Page(page, actionLanguage); });
  }

  void DescriptionFormat(const TCZUserActionDef& action) {
    StringView rest = action.DescriptionFormat;
    for (size_t open = 0; (open = rest.find(u'{')) != StringView::npos;) {
      rest.remove_prefix(open + 1);
      if (rest.starts_with(u'?')) continue;
      const size_t close = rest.find(u'}');
      if (close == StringView::npos) return Report(u"Unterminated property name in Format string : " + rest);
      const StringView name = rest.substr(0, close);
      if (!SameText(name, u"Action Name") && !action.Properties.Find(name))
        Report(u"Property not found from format string : " + name);
      rest.remove_prefix(close + 1);
    }
  }

  void Action(const TCZUserActionDef& action) {
    Require(Trim(action.Name), u"Action name");
    Require(action.ActionID, u"Action ID");
    Properties(action.Properties, u"property");
    Each(action.Events, u"event", [&](const auto& event) { Identifier(event.Name, u"Event"); });
    if (action.ActionImplType == TCZUserActionImplType::atDotNet && !action.PropertyPageFactory.empty() &&
        !action.PropertyPages.empty())
      Report(u"Property pages cannot be loaded from both a Property Page Factory Class and also from Deckwright.");
    DescriptionFormat(action);
    Pages(action.PropertyPages, u"property page", action.GetUIScriptLanguage());
    for (const TCZUserScriptDef& script : action.Scripts) Script(script, action.ScriptLanguage);
  }

  void Options(const TCZUserOptionsDef& options) {
    Pages(options.OptionPages, u"option page");
    Properties(options.Properties, u"option property");
    if (options.OptionPages.empty()) return;
    Require(Trim(options.OptionTitle), u"Options title");
    Require(Trim(options.Category), u"Options category");
    Require(Trim(options.OptionsKeyName), u"Options Key Name");
  }
};

}  // namespace

std::vector<String> TCZUserActionPackageDef::Validate() const {
  std::vector<String> messages;
  TValidator package{messages, {}};
  package.Require(Name, u"Package name");
  package.Options(Options);
  package.Pages(PropertyPages, u"shared property page");
  TStringList storedNames;
  for (const TCZUserActionDef& action : Actions) {
    TValidator validator{messages, action.Name + u": "};
    if (action.SerializeAs.empty())
      validator.Report(u"Serialize A cannot be empty");
    else if (storedNames.Contains(action.SerializeAs))
      validator.Report(u"Serialize as is not unique : " + action.SerializeAs);
    storedNames.Add(action.SerializeAs);
    validator.Action(action);
  }
  return messages;
}

}  // namespace Norvik::Core
