#include "Core/Actions/Destination.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Files/TextRewriter.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Where a project of the 2003 form keeps its references, by extension.
struct TProjectForm {
  StringView Extension;
  StringView Language;
};

constexpr TProjectForm ProjectForms[] = {
    {u".csproj", u"CSHARP"}, {u".vbproj", u"VisualBasic"}, {u".vjsproj", u"VISUALJSHARP"}};

/// The child elements with this local name, whatever their namespace.
std::vector<Xml::TNode> Children(const Xml::TNode& parent, StringView localName) {
  std::vector<Xml::TNode> found;
  for (const Xml::TNode& child : parent.Elements()) {
    if (child.LocalName() == localName) found.push_back(child);
  }
  return found;
}

/// The first element at the end of `path`, from the root element down, that `matches`.
Xml::TNode FindElement(const Xml::TDocument& document, std::initializer_list<StringView> path,
                       const std::function<bool(const Xml::TNode&)>& matches) {
  std::vector<Xml::TNode> level{document.Root()};
  bool first = true;
  for (const StringView name : path) {
    std::vector<Xml::TNode> next;
    if (first) {
      if (level[0] && level[0].LocalName() == name) next = level;
      first = false;
    } else {
      for (const Xml::TNode& node : level) std::ranges::copy(Children(node, name), std::back_inserter(next));
    }
    level = std::move(next);
  }
  const auto found = std::ranges::find_if(level, matches);
  return found == level.end() ? Xml::TNode() : *found;
}

/// The text of an attribute value or of an element, as XML writes it.
String Escaped(StringView text) {
  String escaped;
  for (const char16_t c : text) {
    switch (c) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'"': escaped += u"&quot;"; break;
      case u'\'': escaped += u"&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

/// An attribute of a start tag as the document means it, or nothing.
std::optional<String> AttributeOf(StringView tag, StringView name) {
  const TMatch found = TRegularExpression(u"\\s" + String(name) + uR"re(\s*=\s*(?:"([^"]*)"|'([^']*)'))re").Match(tag);
  if (!found.Success) return std::nullopt;
  const String value = found.Groups()[1].Success ? found.Groups()[1].Value : found.Groups()[2].Value;
  // A name or a tool with entities is found through the document; here only the plain ones are compared.
  return value.find(u'&') == String::npos ? std::optional(value) : std::nullopt;
}

/// The start tag with the value of an attribute set, in its own quotes, or added at its end.
String WithAttribute(StringView tag, StringView name, StringView value) {
  const TRegularExpression attribute(u"(\\s" + String(name) + uR"re(\s*=\s*)(?:"[^"]*"|'[^']*'))re");
  if (attribute.IsMatch(tag)) {
    return attribute.Replace(
        tag, [&](const TMatch& match) { return match.Groups()[1].Value + u"\"" + Escaped(value) + u"\""; }, 1);
  }
  const size_t end = tag.ends_with(u"/>") ? tag.size() - 2 : tag.size() - 1;
  return String(tag.substr(0, end)) + u" " + String(name) + u"=\"" + Escaped(value) + u"\"" + String(tag.substr(end));
}

/// The file's text with the values of one reference changed and not a character else, or nothing when the reference
/// cannot be found in the text as it stands.
std::optional<String> WithReferenceValues(StringView text, bool isOldForm, StringView name,
                                          std::initializer_list<std::pair<StringView, StringView>> values) {
  if (isOldForm) {
    for (const TMatch& tag : TRegularExpression(uR"re(<Reference\b[^>]*>)re").Matches(text)) {
      if (AttributeOf(tag.Value, u"Name") != name || AttributeOf(tag.Value, u"WrapperTool") != u"tlbimp") continue;
      String changed = tag.Value;
      for (const auto& [attribute, value] : values) changed = WithAttribute(changed, attribute, value);
      return String(text.substr(0, tag.Index - 1)) + changed + String(text.substr(tag.Index - 1 + tag.Length));
    }
    return std::nullopt;
  }
  const TRegularExpression items(uR"re((<(?:\w+:)?COMReference\b[^>]*>)(.*?)(</(?:\w+:)?COMReference\s*>))re",
                                 {RegExOption::SingleLine});
  for (const TMatch& item : items.Matches(text)) {
    if (AttributeOf(item.Groups()[1].Value, u"Include") != name) continue;
    String body = item.Groups()[2].Value;
    for (const auto& [element, value] : values) {
      const TRegularExpression child(u"(<(?:\\w+:)?" + String(element) + u">)[^<]*(</(?:\\w+:)?" + String(element) +
                                     u"\\s*>)");
      body = child.Replace(
          body, [&](const TMatch& match) { return match.Groups()[1].Value + Escaped(value) + match.Groups()[2].Value; },
          1);
    }
    return String(text.substr(0, item.Index - 1)) + item.Groups()[1].Value + body + item.Groups()[3].Value +
           String(text.substr(item.Index - 1 + item.Length));
  }
  return std::nullopt;
}

/// Writes the new values into the file's own text, so that its layout, line ends and encoding stay as they are. Where
/// the text cannot be read so, the document is written as the XML layer writes it.
void SaveReference(const Os::TGuardedPath& file, const Xml::TDocument& document, bool isOldForm, StringView name,
                   std::initializer_list<std::pair<StringView, StringView>> values) {
  Os::TTextRewriter rewriter(file);
  if (const std::optional<String> changed = WithReferenceValues(rewriter.Text, isOldForm, name, values)) {
    rewriter.Text = *changed;
    rewriter.Save();
  } else {
    document.SaveFile(file);
  }
}

/// A registered version, "major.minor" in hexadecimal.
struct TVersion {
  String Key;
  int Major{0};
  int Minor{0};
  auto Order() const { return std::pair(Major, Minor); }
};

/// Points a COM reference of a project file at the type library that this machine has registered, in its newest
/// version.
class TCZDotNetComReferenceFixAction final : public TCZAction {
  CZ_CLASS(TCZDotNetComReferenceFixAction, TCZAction)
 public:
  /// "library.class".
  String ProgID;
  /// As the project file names the reference.
  String ReferenceName;
  String ProjectFile;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ProjectFile); }

 protected:
  bool Execute() override;

 private:
  /// The library's GUID, or nothing after an error.
  std::optional<String> FindTypeLibrary(StringView progID);
  std::optional<TVersion> FindNewestVersion(StringView guid);
  bool UpdateProject(const Os::TGuardedPath& file, const TProjectForm& form, StringView name, StringView guid,
                     const TVersion& version);
};

void TCZDotNetComReferenceFixAction::Describe(TClassBuilder<TCZDotNetComReferenceFixAction>& self) {
  self.StoredAs(u"action.comreference.fix")
      .Action({.Name = u"Fix TlbImp Project Reference", .HelpTopic = 4220, .QuickHelp = u"Plugins\\ComRefAction.html"});
  CZ_PROPERTIES(self, ProgID, ReferenceName);
  CZ_PROPERTY(self, ProjectFile).Writes();
}

String DefaultValue(const Os::TRegistry& registry, StringView key) {
  const std::optional<Os::TRegistryValue> value = registry.Find(key, {});
  return value ? value->Text : String();
}

std::optional<String> TCZDotNetComReferenceFixAction::FindTypeLibrary(StringView progID) {
  const Os::TRegistry classes(Os::TRootKey::ClassesRoot);
  SendMessage(u"Checking registry for CLSID...");
  const String clsidKey = progID + u"\\Clsid";
  if (!classes.KeyExists(clsidKey)) {
    SendMessage(u"Unable to find ProgID : " + progID + u" in Registry.", Error);
    return std::nullopt;
  }
  const String clsid = DefaultValue(classes, clsidKey);
  SendMessage(u"Found CLSID : " + clsid);
  SendMessage(u"Checking for TypeLib Guid...");
  const String libraryKey = u"CLSID\\" + clsid + u"\\TypeLib";
  if (!classes.KeyExists(libraryKey)) {
    SendMessage(u"Unable to find TypeLib Entry for : " + progID + u" in Registry.", Error);
    return std::nullopt;
  }
  String guid = DefaultValue(classes, libraryKey);
  SendMessage(u"Found typelib guid : " + guid);
  return guid;
}

int HexOrZero(StringView text) {
  const std::optional<int64_t> value = TryStrToInt64(u"$" + String(text));
  return value && *value >= 0 && *value <= INT32_MAX ? static_cast<int>(*value) : 0;
}

std::optional<TVersion> TCZDotNetComReferenceFixAction::FindNewestVersion(StringView guid) {
  const String key = u"TypeLib\\" + guid;
  SendMessage(u"Checking for current version of TypeLib in registry  key : " + key);
  const std::optional<std::vector<String>> names = Os::TRegistry(Os::TRootKey::ClassesRoot).GetKeyNames(key);
  if (!names) {
    SendMessage(u"Unable to open registry key : " + key, Error);
  } else if (names->empty()) {
    SendMessage(u"No version keys found under : " + key, Error);
  } else {
    // Major, then minor, as numbers: 1.a (1.10) is newer than 1.9. Version 0.0 counts as none.
    std::optional<TVersion> newest;
    for (const String& name : *names) {
      SendMessage(u"Processing Key : " + name);
      const size_t point = name.find(u'.');
      if (point == String::npos) continue;
      const TVersion version{name, HexOrZero(StringView(name).substr(0, point)),
                             HexOrZero(StringView(name).substr(point + 1))};
      if (version.Order() > (newest ? newest->Order() : std::pair(0, 0))) newest = version;
    }
    if (newest) {
      SendMessage(u"Found current version : " + newest->Key);
      return newest;
    }
    SendMessage(u"Unable to determine current version of TypeLib...", Error);
  }
  SendMessage(u"Unable to update reference!", Error);
  return std::nullopt;
}

bool TCZDotNetComReferenceFixAction::UpdateProject(const Os::TGuardedPath& file, const TProjectForm& form,
                                                   StringView name, StringView guid, const TVersion& version) {
  SendMessage(u"Found TypeLib information, updating project reference..");
  Xml::TDocument document;
  try {
    document = Xml::TDocument::LoadFile(file, Os::ReadBounds::DotNetProject, Xml::TWhiteSpace::Keep);
  } catch (const Xml::EXmlParseError& error) {
    SendMessage(u"Error Loading project file", Error);
    SendMessage(error.Reason, Error);
    return false;
  }
  const String major = IntToStr(version.Major);
  const String minor = IntToStr(version.Minor);
  const String success = u"Project Reference for " + name + u" Updated OK.";

  const Xml::TNode reference =
      FindElement(document, {u"VisualStudioProject", form.Language, u"Build", u"References", u"Reference"},
                  [&](const Xml::TNode& node) {
                    return node.Attribute(u"Name") == name && node.Attribute(u"WrapperTool") == u"tlbimp";
                  });
  if (reference) {
    reference.SetAttribute(u"Guid", guid);
    reference.SetAttribute(u"VersionMajor", major);
    reference.SetAttribute(u"VersionMinor", minor);
    SaveReference(file, document, true, name, {{u"Guid", guid}, {u"VersionMajor", major}, {u"VersionMinor", minor}});
    SendMessage(success, Success);
    return true;
  }

  const Xml::TNode item = FindElement(document, {u"Project", u"ItemGroup", u"COMReference"},
                                      [&](const Xml::TNode& node) { return node.Attribute(u"Include") == name; });
  if (!item) return Fail(u"Unable to locate reference in project file!");
  const auto child = [&](StringView localName) {
    const std::vector<Xml::TNode> found = Children(item, localName);
    return found.empty() ? Xml::TNode() : found.front();
  };
  if (const Xml::TNode node = child(u"Guid")) {
    node.SetText(guid);
  } else {
    SendMessage(u"Unable to locate guid key in reference!", Error);
  }
  const Xml::TNode majorNode = child(u"VersionMajor");
  if (!majorNode) return Fail(u"Unable to locate VersionMajor key in reference!");
  const Xml::TNode minorNode = child(u"VersionMinor");
  if (!minorNode) return Fail(u"Unable to locate VersionMinor key in reference!");
  majorNode.SetText(major);
  minorNode.SetText(minor);
  SaveReference(file, document, false, name, {{u"Guid", guid}, {u"VersionMajor", major}, {u"VersionMinor", minor}});
  SendMessage(success, Success);
  return true;
}

bool TCZDotNetComReferenceFixAction::Execute() {
  const std::optional<String> progID = TryExpandExpression(u"ProgID", ProgID);
  if (!progID) return false;
  const std::optional<String> name = TryExpandExpression(u"ReferenceName", ReferenceName);
  if (!name) return false;
  // The project file is written over.
  const std::optional<Os::TGuardedPath> file =
      TryExpandDestination(*this, u"ProjectFile", ProjectFile, Os::TGuardedOperation::Write);
  if (!file) return false;

  const String extension = LowerCase(Os::ExtractFileExt(*file));
  const auto form = std::ranges::find(ProjectForms, StringView(extension), &TProjectForm::Extension);
  if (form == std::end(ProjectForms)) return Fail(u"Project type is not supported by this action!");
  const std::optional<Os::TFileStatus> status = Os::FindFileStatus(*file);
  if (!status) return Fail(u"Project file not found : " + file->Path());
  if (status->IsReadOnly()) return Fail(u"Cannot update project file, file is read only");

  const std::optional<String> guid = FindTypeLibrary(*progID);
  if (!guid) return false;
  const std::optional<TVersion> version = FindNewestVersion(*guid);
  if (!version) return false;
  return UpdateProject(*file, *form, *name, *guid, *version);
}

}  // namespace

const TClassInfo& ComReferenceFixAction() { return TCZDotNetComReferenceFixAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
