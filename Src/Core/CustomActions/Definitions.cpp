/*
 * Builds and edits the in-memory definitions of a custom action package: its actions, option
 * pages, property sets and shared scripts. One table of events per base type drives both the
 * scripts that an action starts with and the parameters given to scripts later. Pages get their
 * scripts from their kind when they are constructed, which is why adding a page constructs it
 * anew. Choosing an implementation type, a base type and default scripts are linked steps, since
 * each may clear or replace the scripts of the action. Script headers and footers come from the
 * engine of the language, and are empty where there is none.
 */
#include "Core/CustomActions/Definitions.h"

#include "Core/CustomActions/DefaultActionScripts.h"
#include "Core/ProjectObjects/PropertySets/CustomPropertySet.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"

namespace Norvik::Core {
namespace {

using enum TCZUserActionBaseType;
using enum TCZUserActionImplType;
using enum TScriptKind;
using enum TScriptParamType;

struct TEventScript {
  StringView Name;
  TScriptKind Kind{Function};
  /// "&" marks one that is passed by reference.
  StringView Parameters{u"Context"};
};

// Standard and decision actions keep the initial two events; the other two base types replace that
// list. The three events at the end are appended for every base type. Both `CreateDefaultScripts`
// and `AddDefaultScriptParams` read this table, so a change here reaches new scripts and
// re-parameterised ones alike.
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

/// Adds the parameters of a list of names to a script.
void AddParameters(TCZUserScriptDef& script, StringView names) {
  for (const String& name : SplitAt(names, u',')) {
    // The mark is cut off and becomes the direction: "Context,&HideWindow" gives "Context" as
    // `ptConst` and "HideWindow" as `ptVar`.
    const bool isVar = name.starts_with(u'&');
    script.AddParam(StringView(name).substr(isVar ? 1 : 0), isVar ? ptVar : ptConst);
  }
}

TCZUserScriptDef MakeScript(StringView name, TCZScriptType type, StringView parameters) {
  TCZUserScriptDef script(name, type, {}, {});
  AddParameters(script, parameters);
  return script;
}

template <size_t N>
size_t ParseChoice(StringView text, const std::array<StringView, N>& texts, StringView typeName) {
  // The position in the array is the result, and the callers cast it to their enum. For example,
  // "Iterator Action" is found at 2, which is `IteratorAction`.
  const auto found = std::ranges::find_if(texts, [&](StringView known) { return SameText(known, text); });
  if (found == texts.end()) throw Exception(u"Unknown " + typeName + u" : " + text);
  return static_cast<size_t>(found - texts.begin());
}

/// What an empty default value of a property puts into a description.
String BlankDefault(TCZUserActionPropertyType type) {
  // Types without a case, strings among them, give an empty text, so their placeholder simply
  // vanishes from the description.
  switch (type) {
    case TPropertyTypeCode::Integer: return u"0";
    case TPropertyTypeCode::Boolean: return u"False";
    case TPropertyTypeCode::DateTime: return DateTimeToStr(TDateTime());
    case TPropertyTypeCode::Double: return u"0.0";
    default: return {};
  }
}

/// Replaces the member just added under a free name by a page of that kind.
TCZUserActionPropertyPageDef& MakePage(TPageDefs& pages, StringView name, TPageKind kind) {
  // `AddUnique` settles the free name but makes a page of the default kind. The name is copied out
  // first, because the assignment below replaces the whole page, including its name, to get the
  // scripts that belong to `kind`.
  String unique = pages.AddUnique(name).Name;
  pages.back() = TCZUserActionPropertyPageDef(kind);
  pages.back().Name = std::move(unique);
  return pages.back();
}

}  // namespace

// Indexed by enum value, here and in the arrays below, so the order must follow that of the enums.
// Both directions depend on it: writing indexes the array, and parsing casts the index back.
const std::array<StringView, 4> CZUserActionTypeToString = {u"Script", u"ComObject", u"DotNet", u"PowerShell"};
const std::array<StringView, 4> CZUserActionBaseTypeToString = {u"Standard Action", u"Execute Program Action",
                                                                u"Iterator Action", u"Decision Action"};
const std::array<StringView, 6> CZUserActionPropertyTypeToString = {u"string",  u"strings",  u"integer",
                                                                    u"boolean", u"datetime", u"double"};
const std::array<StringView, 2> CZEventParamTypeToString = {u"in", u"inout"};

TCZUserActionImplType CZUserActionStringToType(StringView text) {
  // The table knows this type only as "PowerShell", so the lookup below would raise for this
  // spelling.
  if (SameText(text, u"RuntimeScript")) return atRuntimeScript;
  return static_cast<TCZUserActionImplType>(ParseChoice(text, CZUserActionTypeToString, u"CZUserActionType"));
}

TCZUserActionBaseType CZUserActionStringToBaseType(StringView text) {
  return static_cast<TCZUserActionBaseType>(ParseChoice(text, CZUserActionBaseTypeToString, u"CZUserActionBaseType"));
}

TCZUserActionPropertyType CZUserPropertyStringToType(StringView text) {
  return static_cast<TCZUserActionPropertyType>(
      ParseChoice(text, CZUserActionPropertyTypeToString, u"CZUserActionPropertyType"));
}

TCZEventParamType CZUserEventStringToType(StringView text) {
  return static_cast<TCZEventParamType>(ParseChoice(text, CZEventParamTypeToString, u"CZEventParamType"));
}

TCZUserActionPropertyDef& TPropertyDefs::Add(StringView name, TCZUserActionPropertyType type) {
  TCZUserActionPropertyDef& property = AddUnique(name);
  property.PropertyType = type;
  return property;
}

TCZUserActionPropertyDef& TPropertyDefs::Insert(const TCZUserActionPropertyDef* before, StringView name,
                                                TCZUserActionPropertyType type) {
  // Qualified because this class's own `Insert` hides that of the base. The last argument is the
  // word for the kind of member that an error message uses.
  TCZUserActionPropertyDef& property = TNamedList::Insert(before, name, u"Property");
  property.PropertyType = type;
  return property;
}

// The store gets its values through `AddProperty`, before a property is marked read-only.
// `Required` and `SubType` are not carried over, so code that needs them has to look at the
// definitions.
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

TScriptParam& TCZUserScriptDef::AddParam(StringView name, TCZEventParamType direction) {
  TScriptParam* parameter = Params.Find(name);
  if (!parameter) parameter = &Params.emplace_back(TScriptParam{String(name)});
  parameter->IsVar = direction == ptVar;
  return *parameter;
}

String TCZUserScriptDef::GetScriptHeader(StringView language, StringView prefix) const {
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(language);
  if (!engine || ScriptType == Standalone) return {};
  TStringList names;
  // Only the names go to the engine. Whether a parameter is passed by reference is not part of
  // what it is told.
  for (const TScriptParam& parameter : Params) names.Add(parameter.Name);
  return ScriptType == Function ? engine->GetActionDefScriptFunctionHeader(Name, prefix, names)
                                : engine->GetActionDefScriptProcHeader(Name, prefix, names);
}

String TCZUserScriptDef::GetScriptFooter(StringView language) const {
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(language);
  if (!engine || ScriptType == Standalone) return {};
  // The choice has to match the one in `GetScriptHeader`, or a text would be opened as a function
  // and closed as a procedure.
  return ScriptType == Function ? engine->GetScriptFunctionFooter() : engine->GetScriptFooter();
}

String TCZUserActionControlEventDef::GetScriptHeader(StringView language, StringView controlName) const {
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(language);
  if (!engine) return {};
  TStringList names;
  // The parameters are kept as comma text and split only here. A handler is always wrapped as a
  // procedure, so unlike a script it has no kind to test.
  names.SetCommaText(Parameters);
  return engine->GetActionDefScriptProcHeader(Name, controlName, names);
}

String TCZUserActionControlEventDef::GetScriptFooter(StringView language) const {
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(language);
  return engine ? engine->GetScriptFooter() : String();
}

TCZUserActionPropertyPageDef::TCZUserActionPropertyPageDef(TPageKind kind) : Kind(kind) {
  // A reference gets no scripts, so `GetReadDataScript` and its siblings have nothing to find
  // until `ResolveSharedPages` puts the real page in its place.
  if (kind == TPageKind::SharedPageProxy) return;
  // The position of "Action" depends on the kind: first on an action's own page, last on a shared
  // one, and absent on a page of kind `WithScript`.
  const StringView parameters = kind == TPageKind::Action   ? u"Action,Page,Properties"
                                : kind == TPageKind::Shared ? u"Page,Properties,Action"
                                                            : u"Page,Properties";
  Scripts.push_back(MakeScript(u"ReadData", Procedure, parameters));
  Scripts.push_back(MakeScript(u"WriteData", Procedure, parameters));
  // A function, unlike the two before it, because it answers with a result.
  Scripts.push_back(MakeScript(u"Validate", Function, parameters));
}

TCZUserActionControlEventDef* TCZUserActionPropertyPageDef::AddControlEvent(StringView controlName, StringView name,
                                                                            StringView parameters) {
  if (GetIsSharedPageProxy()) return nullptr;
  TStringList names;
  // Passing the text through a list stores it in the form that the list writes, whatever spelling
  // the caller used.
  names.SetCommaText(parameters);
  TCZUserActionControlEventDef& event = ControlEvents.emplace_back();
  event.Name = name;
  event.ControlName = controlName;
  event.Parameters = names.GetCommaText();
  // Points into the list of events, so use it before adding another event, which may move them.
  return &event;
}

void TCZUserActionPropertyPageDef::RenameControls(const TStringList& renames) {
  // The lines are the outer loop, so each is applied to all events before the next. With "a=b" and
  // then "b=c", an event of "a" ends up at "c", as does one that was at "b" from the start.
  for (int line = 0; line < renames.Count(); ++line) {
    for (TCZUserActionControlEventDef& event : ControlEvents) {
      if (event.ControlName == renames.NameAt(line)) event.ControlName = renames.ValueAt(line);
    }
  }
}

Xml::TNode TCZUserActionPropertyPageDef::GetControlsElement(const Xml::TDocument& document) {
  return document.Root().Element(u"controls");
}

// The implementation type starts as `atDotNet`, which is not scripted, so this creates only
// "CommonScript" and doesn't need the file of default scripts.
TCZUserActionDef::TCZUserActionDef(StringView fileName) : FileName(fileName) { CreateDefaultScripts(); }

bool TCZUserActionDef::IsScripted() const { return ActionImplType == atScript || ActionImplType == atRuntimeScript; }

void TCZUserActionDef::SetActionImplType(TCZUserActionImplType type) {
  if (type == ActionImplType) return;
  ActionImplType = type;
  // Only the way to COM or .NET touches the scripts. Changing to a scripted type adds none;
  // `CreateDefaultScripts` has to be called for that.
  if (type == atComObject || type == atDotNet) Scripts.clear();
}

void TCZUserActionDef::SetBaseType(TCZUserActionBaseType type) {
  // The second condition lets the same base type be set again to get scripts back after
  // `SetActionImplType` has cleared them.
  if (type == BaseType && !Scripts.empty()) return;
  BaseType = type;
  CreateDefaultScripts();
}

const String& TCZUserActionDef::GetUIScriptLanguage() const {
  // Three cases: an `atScript` action uses one language for everything; an `atRuntimeScript`
  // action answers its UI language even when that is empty; a COM or .NET action falls back to
  // `ScriptLanguage` when no UI language is set.
  return ActionImplType == atScript || (!IsScripted() && UIScriptLanguage.empty()) ? ScriptLanguage : UIScriptLanguage;
}

// For an `atScript` action this also changes the language of its event scripts, as the two share
// one field. The texts of the scripts are not touched.
void TCZUserActionDef::SetUIScriptLanguage(StringView language) {
  (ActionImplType == atScript ? ScriptLanguage : UIScriptLanguage) = language;
}

void TCZUserActionDef::CreateDefaultScripts() {
  Scripts.clear();
  if (IsScripted()) {
    // The first scripted action loads the file of default scripts, and an error in it is raised
    // from here, when the old scripts are already gone.
    for (const TEventScript& event : EventScriptsOf(BaseType)) {
      TCZUserScriptDef& script = Scripts.emplace_back(
          event.Name, event.Kind,
          CZDefaultActionScriptProvider().GetDefaultScript(ScriptLanguage, EnumName(BaseType), event.Name),
          TScriptParameters());
      // The parameters are added after construction because the table holds them as marked text,
      // not as a parameter list.
      AddParameters(script, event.Parameters);
    }
  }
  const TCZScriptEngineClass* engine = TCoreScripting::Provider().EngineClassByLanguage(ScriptLanguage);
  // The comment has to be valid in the script's language, so its token comes from the engine, with
  // "#" for a language that has none.
  String comment = engine ? engine->GetCommentToken() : u"#";
  comment += u"Any script in here is available to the other script events for this action";
  if (ScriptLanguage == u"PowerShell") comment += u", however not the UI events!";
  // `Standalone` is what makes `GetCommonScriptText` pick it up and what leaves it without header
  // and footer.
  Scripts.emplace_back(u"CommonScript", Standalone, comment, TScriptParameters());
}

void TCZUserActionDef::AddDefaultScriptParams(TCZUserScriptDef& script) const {
  for (const TEventScript& event : EventScriptsOf(BaseType)) {
    // A name that is no event of this base type leaves the script as it is: "OnSuccess" gets
    // parameters for `ExecuteProgramAction` but none for `StandardAction`. Parameters that the
    // script already has are not removed.
    if (SameText(event.Name, script.Name)) return AddParameters(script, event.Parameters);
  }
}

String TCZUserActionDef::GetCommonScriptText() const {
  std::vector<String> texts;
  for (const TCZUserScriptDef& script : Scripts) {
    if (script.ScriptType == Standalone) texts.push_back(script.Script);
  }
  return Join(texts, LineBreak);
}

TCZUserActionPropertyPageDef& TCZUserActionDef::AddPropertyPage(StringView name, TPageKind kind) {
  return MakePage(PropertyPages, name, kind);
}

void TCZUserActionDef::ResolveSharedPages(const TCZUserActionPackageDef& package) {
  for (TCZUserActionPropertyPageDef& page : PropertyPages) {
    if (!page.GetIsSharedPageProxy()) continue;
    // The whole page is copied, its kind included, so a second call passes over it. Later changes
    // to the package's page don't reach the copy.
    if (const TCZUserActionPropertyPageDef* shared = package.PropertyPages.Find(page.Name)) page = *shared;
  }
}

String TCZUserActionDef::FormatDescription() const {
  if (DescriptionFormat.empty()) return Name;
  // With the format "{Action Name}: {Count} files", the name "Copy" and an integer property
  // "Count" without default, this gives "Copy: {Count} files" and the loop turns it into "Copy: 0
  // files".
  String text = ReplaceText(DescriptionFormat, u"{Action Name}", Name);
  for (const TCZUserActionPropertyDef& property : Properties) {
    // Searched anew for each property, as replacing shifts the text. Once no brace is left, the
    // remaining properties can't matter. Placeholders that match no property stay in the result.
    const size_t open = text.find(u'{');
    if (open == String::npos) break;
    const String placeholder = u"{" + property.Name + u"}";
    if (FindText(text, placeholder, open) == String::npos) continue;
    text = ReplaceText(text, placeholder,
                       property.DefaultValue.empty() ? BlankDefault(property.PropertyType) : property.DefaultValue);
  }
  return ReplaceAll(text, LineBreak, u" ");
}

TCZUserActionPropertyPageDef& TCZUserOptionsDef::AddOptionPage(StringView name) {
  return MakePage(OptionPages, name, TPageKind::WithScript);
}

String TCZUserPropertySetDef::GetPropertySetTypeID() const { return PropertySetStoredName(Name); }

// A package without a file name counts as encrypted, so this can change when the name is set.
bool TCZUserActionPackageDef::GetIsEncrypted() const { return FileName.empty() || EndsWithText(FileName, u".czapx"); }

const TCZUserActionDef* TCZUserActionPackageDef::FindActionByID(StringView id) const {
  // Answers the address of the action in the list, or null. It is good only while the list isn't
  // changed.
  const auto found = std::ranges::find_if(Actions, [&](const auto& action) { return SameText(action.ActionID, id); });
  return found == Actions.end() ? nullptr : &*found;
}

const TCZUserPropertySetDef* TCZUserActionPackageDef::FindPropertySetByID(StringView id) const {
  const auto found = std::ranges::find_if(PropertySets, [&](const auto& set) { return SameText(set.ID, id); });
  return found == PropertySets.end() ? nullptr : &*found;
}

String TCZUserActionPackageDef::GetCommonScript(StringView language) const {
  const auto found = CommonScripts.find(LowerCase(language));
  return found == CommonScripts.end() ? String() : found->second;
}

void TCZUserActionPackageDef::SetCommonScript(StringView language, StringView script) {
  // Erased first because `emplace` leaves an existing entry alone, so without this a second script
  // for the language would be dropped.
  CommonScripts.erase(LowerCase(language));
  if (!script.empty()) CommonScripts.emplace(LowerCase(language), script);
}

TCZUserActionDef& TCZUserActionPackageDef::AddAction(StringView name) {
  TCZUserActionDef& action = Actions.AddUnique(name);
  // The action has no link to its package, so it gets copies. Changing the package's file name or
  // author later doesn't update actions that exist already.
  action.FileName = FileName;
  action.ActionID = NewGUIDString();
  action.Author = Author;
  action.Copyright = Copyright;
  return action;
}

void TCZUserActionPackageDef::RemoveAction(const TCZUserActionDef& action) {
  // The action is looked up by its address, so pass the member of `Actions` and not a copy. The
  // check comes before the iterator arithmetic, which would be invalid for an index of -1.
  Actions.erase(Actions.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(Actions.IndexOf(&action), Actions.size())));
}

TCZUserPropertySetDef& TCZUserActionPackageDef::AddPropertySet(StringView typeName) {
  // The new set already has an id from its member initialiser, unlike an action, which is given
  // one in `AddAction`.
  TCZUserPropertySetDef& set = PropertySets.AddUnique(typeName);
  set.FileName = FileName;
  return set;
}

TCZUserActionPropertyPageDef& TCZUserActionPackageDef::AddPropertyPage(StringView name) {
  return MakePage(PropertyPages, name, TPageKind::WithScript);
}

void TCZUserActionPackageDef::RemovePropertyPage(const TCZUserActionPropertyPageDef& page) {
  const int index = PropertyPages.IndexOf(&page);
  if (index < 0) throw Exception(u"Unable to delete shared property page");
  // Destroys the page that `page` refers to or moves another into its place, so the caller must
  // not use the reference afterwards.
  PropertyPages.erase(PropertyPages.begin() + index);
}

}  // namespace Norvik::Core
