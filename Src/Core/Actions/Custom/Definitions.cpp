#include "Core/Actions/Custom/Definitions.h"

#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {
namespace {

using enum TCZUserActionBaseType;
using enum TCZUserActionImplType;
using enum TScriptKind;

struct TEventScript {
  StringView Name;
  TScriptKind Kind = Function;
  /// "&" marks one that is passed by reference.
  StringView Parameters = u"Context";
};

std::vector<TEventScript> EventScriptsOf(TCZUserActionBaseType baseType) {
  std::vector<TEventScript> scripts = {{u"OnExecute"}, {u"OnValidate"}};
  if (baseType == ExecuteProgramAction) {
    scripts = {{u"OnValidate"},
               {u"GetExecutablePath"},
               {u"GetStartDir"},
               {u"GetEnvironmentBlock", Function, u"Context,EnvironmentBlock"},
               {u"GetCommandLine", Function, u"Context,CommandLine"},
               {u"BeforeExecute", Function,
                u"Context,CommandLine,&RedirectStdOut,&RedirectStdErr,&LiveCapture,&HideWindow,&WaitForCompletion"},
               {u"OnInterpretResult", Function, u"Context,iRes"},
               {u"OnSuccess", Function, u"Context,iRes"},
               {u"OnFailure", Function, u"Context,iRes"},
               {u"OnStdOut", Procedure, u"Context,Data"},
               {u"OnStdErr", Procedure, u"Context,Data"}};
  } else if (baseType == IteratorAction) {
    scripts = {{u"OnValidate"},
               {u"OnInitialiseIterator", Function, u"Context,IteratorList"},
               {u"OnGetCurrentValue", Function, u"Context,IteratorList,CurrentIteration"},
               {u"IsVariableCompulsory"}};
  }
  scripts.push_back({u"OnLoaded", Procedure});
  scripts.push_back({u"OnPropertiesChanged", Procedure});
  scripts.push_back({u"OnRenameVariables", Procedure, u"Properties,List"});
  return scripts;
}

TNamedList<TScriptParameter> ParseParameters(StringView names) {
  TNamedList<TScriptParameter> parameters;
  for (const String& name : SplitAt(names, u',')) {
    const bool isVar = name.starts_with(u'&');
    parameters.AddUnique(name.substr(isVar ? 1 : 0)).IsVar = isVar;
  }
  return parameters;
}

/// By language, base type and name.
using TDefaultScripts = std::map<std::array<String, 3>, String>;

TDefaultScripts LoadDefaultScripts() try {
  const auto file =
      Xml::TDocument::LoadFile(Os::CombinePath(Os::TPathUtils::GetAppPath(), u"DefaultActionScripts.xml"));
  TDefaultScripts scripts;
  for (const Xml::TNode& script : file.SelectNodes(u"/defaultscripts/scripts/action/script")) {
    const Xml::TNode action = script.Parent();
    const std::vector<Xml::TNode> children = script.Children();
    const auto text = std::ranges::find_if(children, &Xml::TNode::IsCData);
    scripts.try_emplace({action.Parent().Attribute(u"language"), action.Attribute(u"type"), script.Attribute(u"name")},
                        text == children.end() ? String() : text->Text());
  }
  return scripts;
} catch (const Xml::EXmlParseError& error) {
  throw Exception(u"Error loading DefaultActionScripts.xml : " + error.Reason);
}

}  // namespace

Ref<IPropertyStore> BuildStore(const TPropertyDefs& definitions) {
  const auto store = New<TPropertyStore>();
  for (const TCZUserActionPropertyDef& definition : definitions) {
    IProperty& property = store->AddProperty(definition.Name, definition.PropertyType, definition.DefaultValue);
    property.IsHidden = definition.IsHidden;
    property.IsReadOnly = definition.IsReadOnly;
    property.Encrypted = definition.Encrypted;
    property.Category = definition.Category;
    property.Description = definition.Description;
    property.Alias = definition.Alias;
    property.StringSubtype = static_cast<int>(definition.StringPropertySubtype);
    property.FileFilter = definition.FileFilter;
  }
  return store;
}

String GetDefaultScript(StringView language, TCZUserActionBaseType baseType, StringView scriptName) {
  static const TDefaultScripts scripts = LoadDefaultScripts();
  const auto found = scripts.find({String(language), String(EnumName(baseType)), String(scriptName)});
  return found == scripts.end() ? String() : found->second;
}

TCZUserActionPropertyPageDef::TCZUserActionPropertyPageDef(TPageKind kind) : Kind(kind) {
  if (kind == TPageKind::SharedPageProxy) return;
  const auto parameters = ParseParameters(kind == TPageKind::Action   ? u"Action,Page,Properties"
                                          : kind == TPageKind::Shared ? u"Page,Properties,Action"
                                                                      : u"Page,Properties");
  Scripts.push_back({u"ReadData", Procedure, {}, parameters});
  Scripts.push_back({u"WriteData", Procedure, {}, parameters});
  Scripts.push_back({u"Validate", Function, {}, parameters});
}

bool TCZUserActionDef::IsScripted() const { return ActionImplType == atScript || ActionImplType == atRuntimeScript; }

const String& TCZUserActionDef::GetUIScriptLanguage() const {
  return ActionImplType == atScript || (!IsScripted() && UIScriptLanguage.empty()) ? ScriptLanguage : UIScriptLanguage;
}

void TCZUserActionDef::CreateDefaultScripts() {
  Scripts.clear();
  if (IsScripted()) {
    for (const TEventScript& event : EventScriptsOf(BaseType)) {
      Scripts.push_back({String(event.Name), event.Kind, GetDefaultScript(ScriptLanguage, BaseType, event.Name),
                         ParseParameters(event.Parameters)});
    }
  }
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(ScriptLanguage);
  String comment = engine ? engine->GetCommentToken() : u"#";
  comment += u"Any script in here is available to the other script events for this action";
  if (ScriptLanguage == u"PowerShell") comment += u", however not the UI events!";
  Scripts.push_back({u"CommonScript", Standalone, comment, {}});
}

TNamedList<TScriptParameter> TCZUserActionDef::DefaultScriptParams(StringView scriptName) const {
  for (const TEventScript& event : EventScriptsOf(BaseType)) {
    if (SameText(event.Name, scriptName)) return ParseParameters(event.Parameters);
  }
  return {};
}

String TCZUserActionDef::GetCommonScriptText() const {
  std::vector<String> texts;
  for (const TCZUserScriptDef& script : Scripts) {
    if (script.ScriptType == Standalone) texts.push_back(script.Script);
  }
  return Join(texts, LineBreak);
}

bool TCZUserActionPackageDef::GetIsEncrypted() const { return FileName.empty() || EndsWithText(FileName, u".czapx"); }

const TCZUserActionDef* TCZUserActionPackageDef::FindActionByID(StringView id) const {
  const auto found = std::ranges::find_if(Actions, [&](const auto& action) { return SameText(action.ActionID, id); });
  return found == Actions.end() ? nullptr : &*found;
}

String TCZUserActionPackageDef::GetCommonScript(StringView language) const {
  const auto found = CommonScripts.find(LowerCase(language));
  return found == CommonScripts.end() ? String() : found->second;
}

void TCZUserActionPackageDef::SetCommonScript(StringView language, StringView script) {
  CommonScripts.erase(LowerCase(language));
  if (!script.empty()) CommonScripts.emplace(LowerCase(language), script);
}

}  // namespace Norvik::Core
