#include "Core/CustomActions/Definitions.h"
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

  /// Reports each pair of equal names, and checks each member after its pairs.
  template <class T>
  void Each(TNamedList<T>& members, StringView kind, const auto& check) {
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

  void Properties(TPropertyDefs& properties, StringView kind) {
    Each(properties, kind, [&](const auto& property) { Identifier(property.Name, u"Property"); });
  }

  /// Whether the text passes the syntax check of its language. A language without an engine fails, so that the next
  /// validation reports it again.
  bool CheckScriptText(StringView name, StringView text, StringView language) {
    if (text.empty()) return true;
    std::optional<TScriptEngineLoan> engine;
    try {
      engine.emplace(language, nullptr);
    } catch (const Exception& error) {
      Report(error.Message());
      return false;
    }
    (*engine)->DisableDebugger = true;
    const auto error = (*engine)->CheckScriptSyntax(text);
    if (error)
      Report(name + Format(u" script error at line %d, char %d: %s", error->Line, error->Character, error->Message));
    return !error;
  }

  void Script(TCZUserScriptDef& script, StringView language) {
    if (script.ScriptIsValid) return;
    const String text =
        script.GetScriptHeader(language, {}) + LineBreak + script.Script + LineBreak + script.GetScriptFooter(language);
    script.ScriptIsValid = CheckScriptText(script.Name, text, language);
  }

  void ControlEvent(TCZUserActionControlEventDef& event, StringView language) {
    if (event.ScriptIsValid) return;
    if (language == u"PowerShell") {
      event.ScriptIsValid = true;
      return;
    }
    const String text = event.GetScriptHeader(language, event.ControlName) + LineBreak + event.Script + LineBreak +
                        event.GetScriptFooter(language);
    event.ScriptIsValid = CheckScriptText(event.ControlName + event.Name, text, language);
  }

  /// A page with a language of its own uses that one.
  void Page(TCZUserActionPropertyPageDef& page, StringView actionLanguage) {
    if (page.GetIsSharedPageProxy()) return;
    const StringView language = page.HasOwnLanguage() ? page.ScriptLanguage : actionLanguage;
    Require(Trim(page.Name), u"Property Page name");
    for (TCZUserScriptDef& script : page.Scripts) Script(script, language);
    for (TCZUserActionControlEventDef& event : page.ControlEvents) ControlEvent(event, language);
  }

  void Pages(TPageDefs& pages, StringView kind, StringView actionLanguage = {}) {
    Each(pages, kind, [&](auto& page) { Page(page, actionLanguage); });
  }

  /// A name between braces is a property's, or "Action Name"; "{?" starts none. The scan ends where the text has
  /// one character left.
  void DescriptionFormat(const TCZUserActionDef& action) {
    const StringView format = action.DescriptionFormat;
    for (size_t position = 0; position + 1 < format.size();) {
      const size_t open = format.find(u'{', position);
      if (open == StringView::npos) return;
      position = open + 1;
      if (format.substr(position).starts_with(u'?')) continue;
      const size_t close = format.find(u'}', position);
      if (close == StringView::npos)
        return Report(u"Unterminated property name in Format string : " + format.substr(position));
      const StringView name = format.substr(position, close - position);
      position = close + 1;
      if (!SameText(name, u"Action Name") && !action.Properties.Find(name))
        Report(u"Property not found from format string : " + name);
    }
  }

  void Action(TCZUserActionDef& action) {
    Require(Trim(action.Name), u"Action name");
    Require(action.ActionID, u"Action ID");
    Properties(action.Properties, u"property");
    Each(action.Events, u"event", [&](const auto& event) { Identifier(event.Name, u"Event"); });
    if (action.ActionImplType == TCZUserActionImplType::atDotNet && !action.PropertyPageFactory.empty() &&
        !action.PropertyPages.empty())
      Report(u"Property pages cannot be loaded from both a Property Page Factory Class and also from Deckwright.");
    DescriptionFormat(action);
    Pages(action.PropertyPages, u"property page", action.GetUIScriptLanguage());
    for (TCZUserScriptDef& script : action.Scripts) Script(script, action.ScriptLanguage);
  }

  void Options(TCZUserOptionsDef& options) {
    Pages(options.OptionPages, u"option page");
    Properties(options.Properties, u"option property");
    if (options.OptionPages.empty()) return;
    Require(Trim(options.OptionTitle), u"Options title");
    Require(Trim(options.Category), u"Options category");
    Require(Trim(options.OptionsKeyName), u"Options Key Name");
  }
};

}  // namespace

std::vector<String> TCZUserActionPackageDef::Validate() {
  std::vector<String> messages;
  TValidator package{messages, {}};
  package.Require(Name, u"Package name");
  package.Options(Options);
  package.Pages(PropertyPages, u"shared property page");
  TStringList storedNames;
  for (TCZUserActionDef& action : Actions) {
    TValidator validator{messages, action.Name + u": "};
    if (action.SerializeAs.empty())
      validator.Report(u"Serialize A cannot be empty");
    else if (storedNames.Contains(action.SerializeAs))
      validator.Report(u"Serialize as is not unique : " + action.SerializeAs);
    else
      storedNames.Add(action.SerializeAs);
    validator.Action(action);
  }
  return messages;
}

std::vector<String> TCZUserPropertySetDef::Validate() const {
  std::vector<String> messages;
  TValidator set{messages, {}};
  set.Require(Trim(Name), u"Action name");
  set.Require(ID, u"PropertySet ID");
  TPropertyDefs properties = Properties;
  set.Properties(properties, u"property");
  return messages;
}

}  // namespace Norvik::Core
