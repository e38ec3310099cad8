#pragma once

// What a custom action package holds. Definitions are values: one thread builds them, and any may then read them.

#include <map>

#include "Core/Actions/Custom/NamedList.h"
#include "Core/ScriptObjects/PropertyStore.h"
#include "Core/ScriptObjects/ScriptAction.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

CZ_ENUM(TCZUserActionImplType, atScript, atComObject, atDotNet, atRuntimeScript);
CZ_ENUM(TCZUserActionBaseType, StandardAction, ExecuteProgramAction, IteratorAction, DecisionAction);
CZ_ENUM(TCZStringPropertySubtype, stDefault, stFilePath, stFolderPath, stCZVariable);

struct TCZUserActionPropertyDef {
  String Name;
  TPropertyTypeCode PropertyType = TPropertyTypeCode::String;
  TCZStringPropertySubtype StringPropertySubtype = TCZStringPropertySubtype::stDefault;
  bool Required = false;
  bool Encrypted = false;
  bool IsHidden = false;
  bool IsReadOnly = false;
  String DefaultValue;
  String Description;
  String Category;
  String Alias;
  String FileFilter;
};
using TPropertyDefs = TNamedList<TCZUserActionPropertyDef>;

/// A store of these properties, with their default values.
Ref<IPropertyStore> BuildStore(const TPropertyDefs& definitions);

struct TCZUserActionEventDef {
  String Name;
  String Description;
  TNamedList<TScriptParameter> Parameters;
};

struct TCZUserScriptDef {
  String Name;
  TScriptKind ScriptType = TScriptKind::Function;
  String Script;
  TNamedList<TScriptParameter> Params;
};

struct TCZUserActionControlEventDef {
  String Name;
  String ControlName;
  /// As comma text.
  String Parameters;
  String Script;
};

/// Whose page it is, which decides the parameters of its scripts and whether it has a language of its own.
enum class TPageKind { Action, Options, Shared, SharedPageProxy };

struct TCZUserActionPropertyPageDef {
  explicit TCZUserActionPropertyPageDef(TPageKind kind = TPageKind::Action);
  bool HasOwnLanguage() const { return Kind == TPageKind::Options || Kind == TPageKind::Shared; }

  TPageKind Kind;
  String Name;
  String ScriptLanguage = u"JavaScript";
  String ControlsXMLSource = u"<controls/>";
  TNamedList<TCZUserActionControlEventDef> ControlEvents;
  /// "ReadData", "WriteData" and "Validate".
  TNamedList<TCZUserScriptDef> Scripts;
};
using TPageDefs = TNamedList<TCZUserActionPropertyPageDef>;

struct TCZUserActionDef {
  /// The code page that stands for the default decoding of a program's output.
  static constexpr int DefaultCodePage = 1;

  String Name;
  String ActionID;
  String SerializeAs;
  String Category;
  String Description;
  String DescriptionFormat = u"{Action Name}";
  String SearchKeyWords;
  String IconString;
  String Author;
  String Copyright;
  String QuickHelpFilename;
  int HelpTopicID = 0;
  int ActionVersion = 0;
  bool AutoIncVer = false;
  bool Enabled = true;

  TCZUserActionImplType ActionImplType = TCZUserActionImplType::atDotNet;
  TCZUserActionBaseType BaseType = TCZUserActionBaseType::StandardAction;
  String ProgID;
  String Assembly;
  String PropertyPageFactory;
  String ScriptLanguage = u"JavaScript";
  String UIScriptLanguage;
  int CodePage = DefaultCodePage;

  TPropertyDefs Properties;
  TNamedList<TCZUserActionEventDef> Events;
  TPageDefs PropertyPages;
  TNamedList<TCZUserScriptDef> Scripts;

  bool IsScripted() const;
  /// The language of its pages' scripts.
  const String& GetUIScriptLanguage() const;
  /// Replaces every script, edited or not.
  void CreateDefaultScripts();
  /// What the event of that name takes, for this base type.
  TNamedList<TScriptParameter> DefaultScriptParams(StringView scriptName) const;
  /// The standalone scripts, each starting on a line of its own.
  String GetCommonScriptText() const;
};

struct TCZUserOptionsDef {
  String OptionGUID = NewGUIDString();
  String OptionTitle = u"Options Title";
  String Category;
  String IconString;
  String OptionsKeyName;
  String SearchKeyWords;
  bool IsPerUser = false;
  int OptionsFrameHelpTopic = 0;
  TPropertyDefs Properties;
  TPageDefs OptionPages;
};

struct TCZUserPropertySetDef {
  /// The name of the type.
  String Name = u"New Property Set - Rename Me!";
  String ID = NewGUIDString();
  String Description;
  TPropertyDefs Properties;
};

struct TCZUserActionPackageDef {
  String Name;
  String Description;
  String Author;
  String Copyright;
  String AssociatedBPL;
  int PackageVersion = 80;
  /// By the language's name in lower case.
  std::map<String, String> CommonScripts;
  TNamedList<TCZUserActionDef> Actions;
  TPageDefs PropertyPages;
  TNamedList<TCZUserPropertySetDef> PropertySets;
  TCZUserOptionsDef Options;

  /// The file that it was last loaded from or saved to.
  String FileName;
  TDateTime LastLoaded{};

  bool GetIsEncrypted() const;
  const TCZUserActionDef* FindActionByID(StringView id) const;
  String GetCommonScript(StringView language) const;
  /// An empty script removes the language's entry.
  void SetCommonScript(StringView language, StringView script);
  /// What is wrong with the package, one message each. Property sets are not looked at.
  std::vector<String> Validate() const;
};

/// From "DefaultActionScripts.xml" beside the program, which is read once. Empty when it has no such script.
String GetDefaultScript(StringView language, TCZUserActionBaseType baseType, StringView scriptName);

}  // namespace Norvik::Core
