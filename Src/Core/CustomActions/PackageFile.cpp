#include "Core/CustomActions/PackageFile.h"

#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

using Xml::TNode;

enum TText { Plain, Escaped };
enum TWhen { Always, IfSet };

/// The texts of a Boolean. An empty one is not written.
struct TBooleanForm {
  StringView True, False;
};
constexpr TBooleanForm Numeric{u"-1", u"0"}, Worded{u"True", u"False"}, OnlyTrue{u"true", {}};

/// The texts of an enumeration, in the order of its values, and the reading of one.
template <class T, size_t N>
struct TChoices {
  const std::array<StringView, N>& Texts;
  T (*Parse)(StringView);
};
const TChoices ImplTypes{CZUserActionTypeToString, CZUserActionStringToType};
const TChoices BaseTypes{CZUserActionBaseTypeToString, CZUserActionStringToBaseType};
const TChoices PropertyTypes{CZUserActionPropertyTypeToString, CZUserPropertyStringToType};
const TChoices Directions{CZEventParamTypeToString, CZUserEventStringToType};

String CDataOf(const TNode& element) { return element.FirstChild().IsCData() ? element.FirstChild().Text() : String(); }

/// An element that is being read or written, so that one `Map` function for each kind of element serves both ways.
/// What is absent leaves its field as it is.
struct TElement {
  TNode Node;
  bool IsReading;

  TElement Child(StringView name) const {
    return {IsReading ? Node.Element(name) : Node.AppendElement(name), IsReading};
  }

  void Attribute(StringView name, String& value, TText text = Plain, TWhen when = Always) const {
    if (!IsReading) {
      if (when == Always || !value.empty()) Node.SetAttribute(name, text == Escaped ? Xml::EscapeForXML(value) : value);
    } else if (const auto stored = Node.FindAttribute(name)) {
      value = text == Escaped ? Xml::UnEscapeForXML(*stored) : *stored;
    }
  }
  void Attribute(StringView name, bool& value, TBooleanForm form) const {
    String text(value ? form.True : form.False);
    Attribute(name, text, Plain, IfSet);
    value = TryStrToBool(text).value_or(value);
  }
  /// `unwritten` is a value that is left out.
  void Attribute(StringView name, int& value, std::optional<int> unwritten = {}) const {
    String text = value == unwritten ? String() : IntToStr(value);
    Attribute(name, text, Plain, IfSet);
    value = TryStrToInt(text).value_or(value);
  }
  /// Raises for a text that is no integer.
  int StrictInteger(StringView name, int value) const {
    String text = IntToStr(value);
    Attribute(name, text);
    return StrToInt(text);
  }
  /// An unknown text raises.
  template <class T, size_t N>
  void Choice(StringView name, T& value, const TChoices<T, N>& choices) const {
    if (!IsReading) return Node.SetAttribute(name, choices.Texts[static_cast<size_t>(value)]);
    if (const auto stored = Node.FindAttribute(name)) value = choices.Parse(*stored);
  }

  void CData(StringView name, String& value, TText text = Escaped) const {
    if (!IsReading) {
      if (!value.empty()) Node.AppendElement(name).AppendCData(text == Escaped ? Xml::EscapeForXML(value) : value);
    } else if (const String stored = CDataOf(Node.Element(name)); !stored.empty()) {
      value = text == Escaped ? Xml::UnEscapeForXML(stored) : stored;
    }
  }

  /// The children of that name. Each that is read starts as `blank`, and is added to what the list holds.
  template <class T>
  void Each(StringView name, TNamedList<T>& members, const T& blank = T()) const {
    if (IsReading) {
      for (const TNode& child : Node.Elements(name)) Map(TElement{child, true}, members.emplace_back(blank));
    } else {
      for (T& member : members) Map(Child(name), member);
    }
  }
  template <class T>
  void List(StringView group, StringView name, TNamedList<T>& members, TWhen when = Always,
            const T& blank = T()) const {
    if (IsReading || when == Always || !members.empty()) Child(group).Each(name, members, blank);
  }
};

void Map(const TElement& element, TCZUserActionPropertyDef& property) {
  element.Attribute(u"name", property.Name, Escaped);
  element.Choice(u"type", property.PropertyType, PropertyTypes);
  element.Attribute(u"required", property.Required, OnlyTrue);
  element.Attribute(u"encrypted", property.Encrypted, OnlyTrue);
  if (property.PropertyType == TPropertyTypeCode::String) {
    int subtype = static_cast<int>(property.StringPropertySubtype);
    element.Attribute(u"stringsubtype", subtype, 0);
    property.StringPropertySubtype = static_cast<TCZStringPropertySubtype>(subtype);
    if (property.StringPropertySubtype == TCZStringPropertySubtype::stFilePath)
      element.CData(u"filefilter", property.FileFilter);
  }
  element.Attribute(u"ishidden", property.IsHidden, OnlyTrue);
  element.Attribute(u"isdesigntimereadonly", property.IsReadOnly, OnlyTrue);
  element.CData(u"description", property.Description);
  element.CData(u"defaultvalue", property.DefaultValue);
  element.CData(u"category", property.Category);
  element.CData(u"alias", property.Alias);
}

void MapParameter(const TElement& element, TScriptParam& parameter) {
  element.Attribute(u"name", parameter.Name, Escaped);
  TCZEventParamType direction = parameter.IsVar ? TCZEventParamType::ptVar : TCZEventParamType::ptConst;
  element.Choice(u"type", direction, Directions);
  parameter.IsVar = direction == TCZEventParamType::ptVar;
}

void Map(const TElement& element, TCZUserActionEventDef& event) {
  element.Attribute(u"name", event.Name, Escaped);
  element.CData(u"description", event.Description);
  if (!element.IsReading) {
    for (TScriptParam& parameter : event.Parameters) MapParameter(element.Child(u"parameter"), parameter);
    return;
  }
  TTextSet names;
  for (const TScriptParam& parameter : event.Parameters) names.insert(parameter.Name);
  for (const TNode& child : element.Node.SelectNodes(u"parameter[@name and @type]")) {
    TScriptParam parameter;
    MapParameter({child, true}, parameter);
    if (!names.insert(parameter.Name).second) throw Exception(u"Parameter : " + parameter.Name + u" - already exists!");
    event.Parameters.push_back(parameter);
  }
}

void Map(const TElement& element, TCZUserScriptDef& script) {
  element.Attribute(u"name", script.Name);
  script.ScriptType =
      static_cast<TScriptKind>(element.StrictInteger(u"scripttype", static_cast<int>(script.ScriptType)));
  element.CData(u"scriptcode", script.Script);
  if (element.IsReading) script.ScriptIsValid = false;
}

void Map(const TElement& element, TCZUserActionControlEventDef& event) {
  element.Attribute(u"name", event.Name);
  element.Attribute(u"controlname", event.ControlName);
  element.Attribute(u"parameters", event.Parameters);
  element.CData(u"scriptcode", event.Script);
  if (element.IsReading) event.ScriptIsValid = false;
}

/// A stored script gives only its text to the one of exactly its name. Answers those that have no such namesake.
TNamedList<TCZUserScriptDef> ReadScriptsInto(const TElement& element, TNamedList<TCZUserScriptDef>& scripts) {
  TNamedList<TCZUserScriptDef> stored, others;
  element.List(u"scripts", u"script", stored);
  for (const TCZUserScriptDef& script : stored) {
    const auto namesake = std::ranges::find(scripts, script.Name, &TCZUserScriptDef::Name);
    if (namesake == scripts.end()) {
      others.push_back(script);
    } else {
      namesake->Script = script.Script;
      namesake->ScriptIsValid = false;
    }
  }
  return others;
}

/// A page's scripts keep their kinds and parameters. One that the element lacks becomes blank.
void ReadPageScripts(const TElement& element, TCZUserActionPropertyPageDef& page) {
  for (TCZUserScriptDef& script : page.Scripts) {
    const TNode stored = element.Node.SelectSingleNode(u"scripts/script[@name = '" + script.Name + u"']");
    script.Script = Xml::UnEscapeForXML(CDataOf(stored.Element(u"scriptcode")));
    script.ScriptIsValid = false;
  }
}

void Map(const TElement& element, TCZUserActionPropertyPageDef& page) {
  if (page.Kind == TPageKind::Action && element.Node.HasAttribute(u"sharedpageproxy"))
    page = TCZUserActionPropertyPageDef(TPageKind::SharedPageProxy);
  element.Attribute(u"name", page.Name, Escaped);
  if (page.Kind == TPageKind::SharedPageProxy) {
    if (!element.IsReading) element.Node.SetAttribute(u"sharedpageproxy", u"True");
    return;
  }
  if (page.HasOwnLanguage()) element.Attribute(u"language", page.ScriptLanguage);
  if (!element.IsReading)
    element.Node.AppendCopy(Xml::TDocument::Parse(page.ControlsXMLSource).Root());
  else if (const TNode controls = element.Node.Element(u"controls"))
    page.ControlsXMLSource = controls.ToXml();
  if (!element.IsReading) {
    element.List(u"controlevents", u"controlevent", page.ControlEvents, IfSet);
    element.List(u"scripts", u"script", page.Scripts);
    return;
  }
  // Stored control events replace those that the page had; without any, it keeps them.
  if (!element.Node.SelectNodes(u"controlevents/controlevent").empty()) {
    page.ControlEvents.clear();
    element.List(u"controlevents", u"controlevent", page.ControlEvents);
  }
  ReadPageScripts(element, page);
}

void MapActionAttributes(const TElement& element, TCZUserActionDef& action) {
  element.Attribute(u"name", action.Name, Escaped);
  if (element.IsReading) action.Category = u"Custom";
  element.Attribute(u"category", action.Category, Escaped);
  element.Attribute(u"id", action.ActionID);
  element.Attribute(u"serialize-as", action.SerializeAs);
  element.Attribute(u"progid", action.ProgID);
  element.Attribute(u"typeenabled", action.Enabled, Numeric);
  element.Attribute(u"searchkeywords", action.SearchKeyWords, Escaped);
  if (element.IsReading) {
    action.CodePage = TryStrToInt(Xml::UnEscapeForXML(element.Node.Attribute(u"codepage")))
                          .value_or(TCZUserActionDef::DefaultCodePage);
  } else {
    element.Attribute(u"codepage", action.CodePage, TCZUserActionDef::DefaultCodePage);
  }
  element.Attribute(u"propertypagefactory", action.PropertyPageFactory, Plain, IfSet);
  element.Attribute(u"assembly", action.Assembly, Plain, IfSet);
  element.Attribute(u"descriptionformat", action.DescriptionFormat);
  element.Choice(u"type", action.ActionImplType, ImplTypes);
  element.Choice(u"base", action.BaseType, BaseTypes);
  element.Attribute(u"version", action.ActionVersion);
  element.Attribute(u"author", action.Author, Escaped);
  element.Attribute(u"copyright", action.Copyright, Escaped);
  element.Attribute(u"autoincver", action.AutoIncVer, Worded);
  if (!element.IsReading && !action.IsScripted()) action.ScriptLanguage = action.GetUIScriptLanguage();
  element.Attribute(u"language", action.ScriptLanguage);
  element.Attribute(u"uilanguage", action.UIScriptLanguage);
  element.Attribute(u"quickhelpfilename", action.QuickHelpFilename, Escaped);
  element.Attribute(u"helptopicid", action.HelpTopicID);
}

void Map(const TElement& element, TCZUserActionDef& action) {
  MapActionAttributes(element, action);
  element.CData(u"description", action.Description);
  element.CData(u"bitmap", action.IconString, Plain);
  element.List(u"properties", u"property", action.Properties);
  element.List(u"events", u"event", action.Events);
  element.List(u"propertypages", u"propertypage", action.PropertyPages);
  if (!element.IsReading) return element.List(u"scripts", u"script", action.Scripts, IfSet);

  action.CreateDefaultScripts();
  for (TCZUserScriptDef& script : ReadScriptsInto(element, action.Scripts)) {
    action.AddDefaultScriptParams(script);
    action.Scripts.push_back(script);
  }
}

void Map(const TElement& element, TCZUserPropertySetDef& set) {
  element.Attribute(u"typename", set.Name, Escaped);
  element.Attribute(u"id", set.ID);
  element.CData(u"description", set.Description);
  element.List(u"properties", u"property", set.Properties);
}

void Map(const TElement& element, TCZUserOptionsDef& options) {
  element.CData(u"bitmap", options.IconString, Plain);
  element.Attribute(u"title", options.OptionTitle);
  element.Attribute(u"guid", options.OptionGUID);
  element.Attribute(u"category", options.Category);
  element.Attribute(u"optionkeyname", options.OptionsKeyName);
  options.OptionsFrameHelpTopic = element.StrictInteger(u"framehelptopic", options.OptionsFrameHelpTopic);
  using enum TCZOptionsSaveLocation;
  String location = options.OptionsLocation == olUser ? u"USER" : u"MACHINE";
  element.Attribute(u"optionslocation", location);
  options.OptionsLocation = location == u"USER" ? olUser : olMachine;
  element.Attribute(u"searchkeywords", options.SearchKeyWords, Escaped);
  element.List(u"properties", u"property", options.Properties, IfSet);
  element.List(u"optionpages", u"propertypage", options.OptionPages, IfSet,
               TCZUserActionPropertyPageDef(TPageKind::WithScript));
}

void ReadCommonScripts(const TNode& root, TCZUserActionPackageDef& package) {
  const auto take = [&](StringView language, const TNode& element) {
    if (element) package.SetCommonScript(language, Xml::UnEscapeForXML(CDataOf(element)));
  };
  take(u"VBScript", root.Element(u"CommonVBScript"));
  take(u"JavaScript", root.Element(u"CommonJScript"));
  for (const TNode& script : root.SelectNodes(u"CommonScript/*[@Language]"))
    take(script.Attribute(u"Language"), script);
}

void WriteCommonScripts(const TNode& root, const TCZUserActionPackageDef& package) {
  if (package.CommonScripts.empty()) return;
  const TNode group = root.AppendElement(u"CommonScript");
  for (const auto& [language, text] : package.CommonScripts) {
    const TNode script = group.AppendElement(u"Script");
    script.SetAttribute(u"Language", language);
    script.AppendCData(Xml::EscapeForXML(text));
  }
}

void Map(const TElement& root, TCZUserActionPackageDef& package) {
  root.Attribute(u"name", package.Name, Escaped);
  root.Attribute(u"author", package.Author, Escaped);
  root.Attribute(u"copyright", package.Copyright, Escaped);
  root.CData(u"description", package.Description);
  if (root.IsReading)
    ReadCommonScripts(root.Node, package);
  else
    WriteCommonScripts(root.Node, package);
  root.CData(u"AssociatedBPL", package.AssociatedBPL);
  root.List(u"propertypages", u"propertypage", package.PropertyPages, Always,
            TCZUserActionPropertyPageDef(TPageKind::Shared));
  // A definition read now takes the package's file name as it stands.
  root.Each(u"action", package.Actions, TCZUserActionDef(package.FileName));
  root.Each(u"propertyset", package.PropertySets, TCZUserPropertySetDef(package.FileName));
  Map(root.Child(u"options"), package.Options);
}

constexpr StringView ElementName(const TCZUserActionDef*) { return u"action"; }
constexpr StringView ElementName(const TCZUserActionPropertyDef*) { return u"property"; }
constexpr StringView ElementName(const TCZUserActionEventDef*) { return u"event"; }
constexpr StringView ElementName(const TCZUserScriptDef*) { return u"script"; }
constexpr StringView ElementName(const TCZUserActionControlEventDef*) { return u"controlevent"; }
constexpr StringView ElementName(const TCZUserActionPropertyPageDef*) { return u"propertypage"; }
constexpr StringView ElementName(const TCZUserOptionsDef*) { return u"options"; }
constexpr StringView ElementName(const TCZUserPropertySetDef*) { return u"propertyset"; }

/// Answers the root element.
TNode Read(TCZUserActionPackageDef& package, TBytesView xml, TPackageReadOptions options) try {
  const TNode root = Xml::TDocument::ParseBytes(xml).Root();
  if (!root.HasAttribute(u"name")) throw EActionPackageError(u"Missing action package name attribute");
  package.Name = Xml::UnEscapeForXML(root.Attribute(u"name"));
  const int version = TryStrToInt(root.FindAttribute(u"czversion").value_or(u"3")).value_or(0);
  if (options.CheckVersion && version > package.PackageVersion)
    throw EActionPackageError(u"Invalid Action Package Version: " + IntToStr(version));
  Map({root, true}, package);
  if (!options.IncludeDisabled) std::erase_if(package.Actions, [](const auto& action) { return !action.Enabled; });
  package.LastLoaded = Now();
  return root;
} catch (const Xml::EXmlParseError& error) {
  throw EActionPackageError(error.Reason);
}

TBytes ReadPackageFile(StringView fileName) {
  if (!Os::FileExists(fileName)) throw EActionPackageError(u"File not found");
  return Os::ReadFileBytes(fileName, Os::ReadBounds::ActionPackage);
}

TBytes Cipher(decltype(Crypto::TCryptoUtils::EncryptStream) direction, TBytesView bytes, Crypto::TPassPhrase row) {
  TMemoryStream input{TBytes(bytes)}, output;
  direction(input, output, Crypto::GetPassPhrase(row));
  return TBytes(output.Bytes());
}

}  // namespace

namespace {

/// A document whose root is the member. Only a page's declares its encoding.
template <class T>
Xml::TDocument DocumentOf(T& member) {
  const Xml::TDocument document =
      std::is_same_v<T, TCZUserActionPropertyPageDef> ? Xml::GetEmptyXMLDoc() : Xml::TDocument();
  Map({document.AppendElement(ElementName(&member)), false}, member);
  return document;
}

}  // namespace

template <class T>
String GetXML(T& member) {
  return DocumentOf(member).ToString();
}

template <class T>
void LoadFromXML(const Xml::TNode& element, T& member) {
  if (element) Map({element, true}, member);
}

#define CZ_MEMBER_XML(T)                 \
  template String GetXML<T>(T & member); \
  template void LoadFromXML<T>(const Xml::TNode& element, T& member);
CZ_MEMBER_XML(TCZUserActionDef)
CZ_MEMBER_XML(TCZUserActionPropertyDef)
CZ_MEMBER_XML(TCZUserActionEventDef)
CZ_MEMBER_XML(TCZUserScriptDef)
CZ_MEMBER_XML(TCZUserActionControlEventDef)
CZ_MEMBER_XML(TCZUserActionPropertyPageDef)
CZ_MEMBER_XML(TCZUserOptionsDef)
CZ_MEMBER_XML(TCZUserPropertySetDef)
#undef CZ_MEMBER_XML

Xml::TDocument GetXMLDocument(TCZUserActionPropertyPageDef& page) { return DocumentOf(page); }

void LoadFromXMLFile(TCZUserActionPackageDef& package, StringView fileName, TPackageReadOptions options) {
  Read(package, ReadPackageFile(fileName), options);
  package.FileName = fileName;
}

void LoadFromFile(TCZUserActionPackageDef& package, StringView fileName) {
  package.FileName.clear();
  const TBytes bytes = ReadPackageFile(fileName);
  Read(package, EndsWithText(fileName, u".czapx") ? DecipherPackage(bytes) : bytes, {});
  package.FileName = fileName;
}

void LoadFromBytes(TCZUserActionPackageDef& package, TBytesView xml, StringView password) {
  const auto required = Read(package, xml, {}).FindAttribute(u"Password");
  if (required && *required != password) throw EActionPackageError(u"Incorrect password");
  package.FileName.clear();
}

TBytes DecipherPackage(TBytesView bytes) {
  return Cipher(Crypto::TCryptoUtils::DecryptStream, bytes, Crypto::TPassPhrase::ActionPackage);
}

TBytes SaveToBytes(TCZUserActionPackageDef& package, StringView password) {
  for (TCZUserActionDef& action : package.Actions) {
    if (action.AutoIncVer) ++action.ActionVersion;
  }
  const Xml::TDocument document = Xml::GetEmptyXMLDoc();
  const TNode root = document.AppendElement(u"czactionpackage");
  Map({root, false}, package);
  root.SetAttribute(u"czversion", IntToStr(package.PackageVersion));
  if (!password.empty()) root.SetAttribute(u"Password", password);
  Xml::PrettyFormatXML(root);
  return document.ToBytes();
}

void SaveToXMLFile(TCZUserActionPackageDef& package, const Os::TGuardedPath& fileName, TActionIDs ids) {
  if (ids == TActionIDs::New) {
    for (TCZUserActionDef& action : package.Actions) action.ActionID = NewGUIDString();
  }
  Os::ReplaceFile(fileName, SaveToBytes(package, {}));
  package.FileName = fileName.Path();
}

void ExportActionPackage(TCZUserActionPackageDef& package, StringView password, const Os::TGuardedPath& fileName,
                         Crypto::TPassPhrase product) {
  const auto target = Os::FindFileStatus(fileName);
  if (target && target->IsReadOnly()) throw Exception(u"Cannot overwrite read only file!");
  TBytes xml;
  try {
    xml = SaveToBytes(package, password);
  } catch (const Exception&) {
    throw Exception(u"Error exporting action package - unable to save to xml stream");
  }
  Os::ReplaceFile(fileName, Cipher(Crypto::TCryptoUtils::EncryptStream, xml, product));
}

}  // namespace Norvik::Core
