#pragma once

// What a custom action package holds. Definitions are values: one thread builds them, and any may then read them.

#include <array>
#include <map>

#include "Core/Actions/ScriptParams.h"
#include "Core/CustomActions/NamedList.h"
#include "Core/ScriptObjects/PropertyStore.h"
#include "Core/ScriptObjects/ScriptAction.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

CZ_ENUM(TCZUserActionImplType, atScript, atComObject, atDotNet, atRuntimeScript);
CZ_ENUM(TCZUserActionBaseType, StandardAction, ExecuteProgramAction, IteratorAction, DecisionAction);
CZ_ENUM(TCZStringPropertySubtype, stDefault, stFilePath, stFolderPath, stCZVariable);
CZ_ENUM(TCZUserActionPropertySubType, stNormal, stOption);
CZ_ENUM(TCZOptionsSaveLocation, olMachine, olUser);
using TCZUserActionPropertyType = TPropertyTypeCode;
using TCZScriptType = TScriptKind;

// The texts that package files hold, by value, and back. An unknown text raises "Unknown <type> : <text>".

extern const std::array<StringView, 4> CZUserActionTypeToString;
extern const std::array<StringView, 4> CZUserActionBaseTypeToString;
extern const std::array<StringView, 6> CZUserActionPropertyTypeToString;
/// A script's parameter is passed by value ("in") or by reference ("inout").
using TCZEventParamType = TScriptParamType;
extern const std::array<StringView, 2> CZEventParamTypeToString;
/// "RuntimeScript" is read as "PowerShell".
TCZUserActionImplType CZUserActionStringToType(StringView text);
TCZUserActionBaseType CZUserActionStringToBaseType(StringView text);
TCZUserActionPropertyType CZUserPropertyStringToType(StringView text);
TCZEventParamType CZUserEventStringToType(StringView text);

struct TCZUserActionPropertyDef {
  String Name;
  TCZUserActionPropertyType PropertyType{TPropertyTypeCode::String};
  /// Not stored.
  TCZUserActionPropertySubType SubType{TCZUserActionPropertySubType::stNormal};
  TCZStringPropertySubtype StringPropertySubtype{TCZStringPropertySubtype::stDefault};
  bool Required{false};
  bool Encrypted{false};
  bool IsHidden{false};
  bool IsReadOnly{false};
  String DefaultValue;
  String Description;
  String Category;
  String Alias;
  String FileFilter;
};

class TPropertyDefs : public TNamedList<TCZUserActionPropertyDef> {
 public:
  /// Under a free name.
  TCZUserActionPropertyDef& Add(StringView name, TCZUserActionPropertyType type);
  /// Raises for a name that is taken.
  TCZUserActionPropertyDef& Insert(const TCZUserActionPropertyDef* before, StringView name,
                                   TCZUserActionPropertyType type);
};

/// A store of these properties, with their default values.
Ref<IPropertyStore> BuildStore(const TPropertyDefs& definitions);

/// The parameters of an event or a script. A parameter's `IsVar` is its direction.
using TScriptParameters = TNamedList<TScriptParam>;

struct TCZUserActionEventDef {
  String Name;
  String Description;
  /// Their names are unique: add them with `Insert`, which raises "Parameter : <name> - already exists!".
  TScriptParameters Parameters;
};

/// A script and its checked flag, which a change of the text clears.
struct TCheckedScript {
  String Script;
  /// The text passed the last syntax check.
  bool ScriptIsValid{false};

  void SetScript(StringView text) {
    if (text == Script) return;
    Script = text;
    ScriptIsValid = false;
  }
};

struct TCZUserScriptDef : TCheckedScript {
  TCZUserScriptDef() = default;
  TCZUserScriptDef(StringView name, TCZScriptType type, StringView script, TScriptParameters params)
      : TCheckedScript{String(script)}, Name(name), ScriptType(type), Params(std::move(params)) {}

  /// Sets only the direction of a parameter that it has.
  TScriptParam& AddParam(StringView name, TCZEventParamType direction);
  /// What the language's engine puts around the text. Empty for a standalone script, or a language without engine.
  String GetScriptHeader(StringView language, StringView prefix) const;
  String GetScriptFooter(StringView language) const;

  String Name;
  TCZScriptType ScriptType{TScriptKind::Function};
  TScriptParameters Params;
};

/// The handler of an event of a control on a property page.
struct TCZUserActionControlEventDef : TCheckedScript {
  /// A procedure named after the event, behind the control's name. Empty for a language without engine.
  String GetScriptHeader(StringView language, StringView controlName) const;
  String GetScriptFooter(StringView language) const;

  String Name;
  String ControlName;
  /// The handler's parameters, as comma text.
  String Parameters;
};

/// Which page class it is, which decides the parameters of its scripts and whether it has a language of its own.
/// `WithScript` is a page with a language of its own: an option page, or a package's page before it is saved. A
/// package's pages are `Shared` once read, and an action refers to one of them by a `SharedPageProxy`, which has only
/// a name.
enum class TPageKind { Action, WithScript, Shared, SharedPageProxy };

struct TCZUserActionPropertyPageDef {
  explicit TCZUserActionPropertyPageDef(TPageKind kind = TPageKind::Action);
  bool HasOwnLanguage() const { return Kind == TPageKind::WithScript || Kind == TPageKind::Shared; }
  bool GetIsSharedPageProxy() const { return Kind == TPageKind::SharedPageProxy; }

  /// A reference has no script, and its language is "VBScript".
  TCZUserScriptDef* GetReadDataScript() { return Scripts.Find(u"ReadData"); }
  TCZUserScriptDef* GetWriteDataScript() { return Scripts.Find(u"WriteData"); }
  TCZUserScriptDef* GetValidateScript() { return Scripts.Find(u"Validate"); }
  String GetScriptLanguage() const { return GetIsSharedPageProxy() ? String(u"VBScript") : ScriptLanguage; }

  /// Names need not be unique. A reference adds nothing and answers null.
  TCZUserActionControlEventDef* AddControlEvent(StringView controlName, StringView name, StringView parameters);
  /// Each line is "old=new", and exactly names a control; a later line sees what an earlier one did.
  void RenameControls(const TStringList& renames);
  /// The page's controls in a document of `GetXMLDocument`, or none.
  static Xml::TNode GetControlsElement(const Xml::TDocument& document);

  TPageKind Kind;
  String Name;
  String ScriptLanguage{u"JavaScript"};
  String ControlsXMLSource{u"<controls/>"};
  TNamedList<TCZUserActionControlEventDef> ControlEvents;
  /// "ReadData", "WriteData" and "Validate".
  TNamedList<TCZUserScriptDef> Scripts;
};
using TPageDefs = TNamedList<TCZUserActionPropertyPageDef>;

struct TCZUserActionPackageDef;

/// Set `ActionImplType` and `BaseType` through their setters, unless what they do is to be skipped, as reading does.
struct TCZUserActionDef {
  /// The code page that stands for the default decoding of a program's output.
  static constexpr int DefaultCodePage = 1;

  /// With the one script "CommonScript".
  explicit TCZUserActionDef(StringView fileName = {});

  /// Of its package, the only way in which it knows it.
  String FileName;
  String Name;
  String ActionID;
  String SerializeAs;
  String Category;
  String Description;
  String DescriptionFormat{u"{Action Name}"};
  String SearchKeyWords;
  String IconString;
  String Author;
  String Copyright;
  String QuickHelpFilename;
  int HelpTopicID{0};
  int ActionVersion{0};
  bool AutoIncVer{false};
  bool Enabled{true};

  TCZUserActionImplType ActionImplType{TCZUserActionImplType::atDotNet};
  TCZUserActionBaseType BaseType{TCZUserActionBaseType::StandardAction};
  String ProgID;
  String Assembly;
  String PropertyPageFactory;
  String ScriptLanguage{u"JavaScript"};
  String UIScriptLanguage;
  int CodePage{DefaultCodePage};

  TPropertyDefs Properties;
  TNamedList<TCZUserActionEventDef> Events;
  TPageDefs PropertyPages;
  TNamedList<TCZUserScriptDef> Scripts;

  bool IsScripted() const;
  /// COM and .NET actions lose their scripts.
  void SetActionImplType(TCZUserActionImplType type);
  /// Replaces every script, edited or not, unless the type stays and there are scripts.
  void SetBaseType(TCZUserActionBaseType type);
  /// The language of its pages' scripts.
  const String& GetUIScriptLanguage() const;
  void SetUIScriptLanguage(StringView language);
  /// Replaces every script, edited or not.
  void CreateDefaultScripts();
  /// Gives a script the parameters that its event takes, for this base type.
  void AddDefaultScriptParams(TCZUserScriptDef& script) const;
  /// The standalone scripts, each starting on a line of its own.
  String GetCommonScriptText() const;

  /// Raises for a name that is taken.
  TCZUserActionEventDef& InsertEvent(const TCZUserActionEventDef* before, StringView name) {
    return Events.Insert(before, name, u"Event");
  }
  /// A page of its own, or a reference to one of the package's pages, under a free name.
  TCZUserActionPropertyPageDef& AddPropertyPage(StringView name, TPageKind kind = TPageKind::Action);
  /// Puts in place of each reference the package's page of that name. One that names no page stays a reference.
  void ResolveSharedPages(const TCZUserActionPackageDef& package);
  /// The description format filled with the action's name and its properties' default values, on one line.
  String FormatDescription() const;
};

struct TCZUserOptionsDef {
  String OptionGUID{NewGUIDString()};
  String OptionTitle{u"Options Title"};
  String Category;
  String IconString;
  String OptionsKeyName;
  String SearchKeyWords;
  TCZOptionsSaveLocation OptionsLocation{TCZOptionsSaveLocation::olMachine};
  int OptionsFrameHelpTopic{0};
  TPropertyDefs Properties;
  TPageDefs OptionPages;

  /// A page with a language of its own, under a free name.
  TCZUserActionPropertyPageDef& AddOptionPage(StringView name);
};

struct TCZUserPropertySetDef {
  explicit TCZUserPropertySetDef(StringView fileName = {}) : FileName(fileName) {}

  /// "propertyset." and the type's name in lower case, without blanks and full stops.
  String GetPropertySetTypeID() const;
  /// What is wrong with the set, one message each. A package's validation does not look at its sets.
  std::vector<String> Validate() const;

  /// The name of the type.
  String Name{u"New Property Set - Rename Me!"};
  String ID{NewGUIDString()};
  String Description;
  TPropertyDefs Properties;
  /// Of its package.
  String FileName;
};

struct TCZUserActionPackageDef {
  String Name;
  String Description;
  String Author;
  String Copyright;
  String AssociatedBPL;
  int PackageVersion{80};
  /// By the language's name in lower case.
  std::map<String, String> CommonScripts;
  TNamedList<TCZUserActionDef> Actions;
  TPageDefs PropertyPages;
  TNamedList<TCZUserPropertySetDef> PropertySets;
  TCZUserOptionsDef Options;

  /// The file that it was last loaded from or saved to.
  String FileName;
  TDateTime LastLoaded{};
  /// For an editor; nothing here sets it.
  bool Modified{false};

  bool GetIsEncrypted() const;
  const TCZUserActionDef* FindActionByID(StringView id) const;
  const TCZUserPropertySetDef* FindPropertySetByID(StringView id) const;
  String GetCommonScript(StringView language) const;
  /// An empty script removes the language's entry.
  void SetCommonScript(StringView language, StringView script);

  /// Under a free name, with a new id and the package's author and copyright.
  TCZUserActionDef& AddAction(StringView name);
  /// One that is not in the package raises `EListError`.
  void RemoveAction(const TCZUserActionDef& action);
  /// Under a free name.
  TCZUserPropertySetDef& AddPropertySet(StringView typeName);
  /// A page with a language of its own, under a free name.
  TCZUserActionPropertyPageDef& AddPropertyPage(StringView name);
  /// One that is not in the package raises "Unable to delete shared property page".
  void RemovePropertyPage(const TCZUserActionPropertyPageDef& page);

  /// What is wrong with the package, one message each. Property sets are not looked at. A script that passes its
  /// syntax check is not checked again until its text changes.
  std::vector<String> Validate();
  bool IsValid() { return Validate().empty(); }
};

}  // namespace Norvik::Core
