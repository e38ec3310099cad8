/*
 * Reads and edits MSBuild project documents, resolving a setting through the configurations its
 * own one inherits from. Loading binds the namespace prefix and then collects the configurations,
 * which the lookups need. A typed read asks Chain for the groups of a key and its parents, nearest
 * first, and takes the first that has the element; the string read can also merge in the parents'
 * text. Chains are cached for one document and dropped when the document, its configurations or
 * the platform change. Writes go to the key's own group. The readers for resources, RIDL and Zarn
 * load the project file themselves, which replaces the configurations held before.
 */
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

#include <algorithm>

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;

// Suffixes for which a configuration's keys get parent lines of their own. A platform that is not
// listed, such as Android, gets none: with it current, BaseConfigParent cuts "Cfg_1_Android" to
// "Cfg_1", whereas "Cfg_1_Win32" goes to its parent's "_Win32" key.
constexpr StringView ExtraPlatforms[] = {u"_Win32", u"_Win64", u"_OSX32", u"_Linux64", u"_OSX64"};

// The comparison relies on the enumeration listing versions in release order. A version that IsBCB
// accepts is turned away however late it is.
bool IsCodeGear(TCompilerVersion version) { return version >= Delphi2009 && !IsBCB(version); }

}  // namespace

void TConfigParents::Add(StringView key, StringView parent) {
  // Joining and splitting again keeps to the rule of the first "=": key "A=B" with parent "C" is
  // stored as "A" with "B=C".
  const String line = key + u"=" + parent;
  const size_t equals = line.find(u'=');
  FParents.try_emplace(line.substr(0, equals), line.substr(equals + 1));
}

std::optional<Xml::TDocument> TCZCodeGearSettingsLoader::LoadProjectSettingsFile(StringView fileName) {
  std::optional<Xml::TDocument> document = LoadSettingsDocument(Os::ChangeFileExt(fileName, GetFileExt()));
  // A missing file returns before LoadConfigs, so the configurations of the previous load stay in
  // place.
  if (!document) return std::nullopt;
  // LoadConfigs and the later queries name elements with "def:", so the prefix has to be bound
  // before the first of them runs.
  document->SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
  LoadConfigs(*document);
  return document;
}

// Rebuilds the name and parent tables from the document's BuildConfiguration items. Cached chains
// were worked out from the old parents, so the root is reset too and Chain starts afresh.
void TCZCodeGearSettingsLoader::LoadConfigs(const Xml::TDocument& document) {
  // A loader that reads a second file knows only its configurations, as the first is looked up before the others.
  FChainsRoot = {};
  FConfigKeys.Clear();
  FConfigParents.Clear();
  for (const Xml::TNode& item : document.SelectNodes(u"/def:Project/def:ItemGroup/def:BuildConfiguration")) {
    const Xml::TNode keyNode = item.SelectSingleNode(u"def:Key");
    const Xml::TNode parentNode = item.SelectSingleNode(u"def:CfgParent");
    const String key = keyNode ? keyNode.Text() : String();
    const String parent = parentNode ? parentNode.Text() : String();
    // With "Release=Cfg_2" in the list, GetConfigKeyFromName turns "Release" into "Cfg_2".
    FConfigKeys.Add(item.Attribute(u"Include") + u"=" + key);
    // An empty parent is stored as well: BaseConfigParent then finds a line and ends the chain,
    // instead of trying to cut a platform suffix.
    FConfigParents.Add(key, parent);
    if (key == u"Base" || parent.empty()) continue;
    // Cfg_2 with parent Base also gives "Cfg_2_Win64=Base_Win64". Base_Win64 gets no line here and
    // reaches Base by the suffix cut in BaseConfigParent, while Win64 is the current platform.
    for (const StringView platform : ExtraPlatforms) FConfigParents.Add(key + platform, parent + platform);
  }
}

String TCZCodeGearSettingsLoader::GetConfigKeyFromName(StringView name) const {
  const int index = FConfigKeys.IndexOfName(name);
  // For the empty key of an unknown name FindInherited finds nothing, so the Boolean, tri-state
  // and integer reads give their fallback.
  return index < 0 ? String() : FConfigKeys.ValueAt(index);
}

// Chain asks for parents through this virtual method, so an override changes what the reads
// inherit. It has to call ForgetChains when its answers change.
String TCZCodeGearSettingsLoader::GetConfigParent(StringView key) const { return BaseConfigParent(key); }

String TCZCodeGearSettingsLoader::BaseConfigParent(StringView key) const {
  if (key == u"Base") return {};
  if (const String* parent = FConfigParents.Find(key)) return *parent;
  if (FCurrentPlatform.empty()) return {};
  String parent(key);
  // With Win32 current, "Base_Win32" becomes "Base". A key without the suffix comes back unchanged
  // as its own parent, which Chain sees as already passed and stops at.
  if (const size_t at = FindText(parent, u"_" + FCurrentPlatform); at != String::npos)
    parent.erase(at, FCurrentPlatform.size() + 1);
  return parent;
}

namespace {

// For Base this is '$(Base)'!=''. Groups are matched by this exact text, so lookup and creation
// both have to take it from here.
String GroupCondition(StringView key) { return u"'$(" + String(key) + u")'!=''"; }

String GroupPath(StringView key) {
  // The condition itself holds single quotes, so the XPath literal around it needs double ones.
  return Format(u"/def:Project/def:PropertyGroup[@Condition=\"%s\"]", GroupCondition(key));
}

}  // namespace

// Reads are const yet fill the cached maps here, so threads that share a loader need a lock. The
// returned reference lasts until the chains are next cleared; adding other chains does not move
// it.
const std::vector<TCZCodeGearSettingsLoader::TLink>& TCZCodeGearSettingsLoader::Chain(const Xml::TDocument& document,
                                                                                      StringView key) const {
  if (!(FChainsRoot == document.Root())) {
    FChainsRoot = document.Root();
    FGroups.clear();
    FChains.clear();
    for (const Xml::TNode& group : document.SelectNodes(u"/def:Project/def:PropertyGroup"))
      FGroups[group.Attribute(u"Condition")].push_back(group);
  }
  const String own(key);
  if (const auto found = FChains.find(own); found != FChains.end()) return found->second;
  std::vector<TLink> chain;
  TTextSet passed;
  for (String current = own;;) {
    const auto groups = FGroups.find(GroupCondition(current));
    // A key without a group keeps its place with an empty list, as the walk still has to reach its
    // parents.
    chain.push_back({current, groups == FGroups.end() ? std::vector<Xml::TNode>() : groups->second});
    passed.insert(current);
    current = GetConfigParent(current);
    // If A and B name each other as parents, the chain of A is A, B: the second A is in passed and
    // ends it.
    if (current.empty() || passed.contains(current)) break;
  }
  return FChains.emplace(own, std::move(chain)).first->second;
}

Xml::TNode TCZCodeGearSettingsLoader::OwnNode(const TLink& link, StringView element) {
  for (const Xml::TNode& group : link.Groups) {
    // Most groups lack the element, and a look at the names is cheaper than a query.
    for (Xml::TNode child = group.FirstChild(); child; child = child.NextSibling()) {
      // LocalName leaves the namespace out of account, so the query below still has to confirm the
      // match.
      if (!child.IsElement() || child.LocalName() != element) continue;
      if (const Xml::TNode node = group.SelectSingleNode(u"def:" + element)) return node;
      // The query covered the whole group, so a further child of that name could not change its
      // answer.
      break;
    }
  }
  return {};
}

std::optional<String> TCZCodeGearSettingsLoader::FindInherited(const Xml::TDocument& document, StringView prefix,
                                                               StringView name, StringView key) const {
  if (key.empty()) return std::nullopt;
  const String element = prefix + name;
  for (const TLink& link : Chain(document, key)) {
    // An element that is present but empty counts as found and hides the parents' value. The
    // Boolean read then gives false, the integer read its fallback.
    if (const Xml::TNode node = OwnNode(link, element)) return Trim(node.Text());
  }
  return std::nullopt;
}

bool TCZCodeGearSettingsLoader::GetCGBooleanNodeValue(const Xml::TDocument& document, StringView prefix, bool fallback,
                                                      StringView name, StringView key) const {
  const std::optional<String> text = FindInherited(document, prefix, name, key);
  if (!text) return fallback;
  return *text == u"1" || SameText(*text, u"true");
}

TCodeGearTriState TCZCodeGearSettingsLoader::GetCGTriStateNodeValue(const Xml::TDocument& document, StringView prefix,
                                                                    TCodeGearTriState fallback, StringView name,
                                                                    StringView key) const {
  const std::optional<String> text = FindInherited(document, prefix, name, key);
  if (!text) return fallback;
  if (*text == u"1" || SameText(*text, u"true")) return TCodeGearTriState::wsTrue;
  return SameText(*text, u"error") ? TCodeGearTriState::wsError : TCodeGearTriState::wsFalse;
}

int TCZCodeGearSettingsLoader::GetCGIntNodeValue(const Xml::TDocument& document, StringView prefix, int fallback,
                                                 StringView name, StringView key) const {
  const std::optional<String> text = FindInherited(document, prefix, name, key);
  return text ? TryStrToInt(*text).value_or(fallback) : fallback;
}

// Collects parts outwards along the chain, then joins them on the way back. For Cfg_1 with
// "a;$(DCC_Define)" and Base with "b;", the parts are "a;" and "b;". Base gives "b", Cfg_1 extends
// it to "b;a;", and the cut of the last ";" leaves "b;a".
String TCZCodeGearSettingsLoader::GetCGStringNodeValue(const Xml::TDocument& document, StringView prefix,
                                                       StringView fallback, StringView name, StringView key) const {
  const String element = prefix + name;
  const String self = u"$(" + element + u")";
  const auto removeSelf = [&self](String& text) {
    if (const size_t at = FindText(text, self); at != String::npos) text.erase(at, self.size());
  };
  // Along the chain while a group lacks the value or names its parents' in it.
  struct TPart {
    String Text;
    bool Inherits;
  };
  const std::vector<TLink>& chain = Chain(document, key);
  std::vector<TPart> parts;
  for (const TLink& link : chain) {
    const Xml::TNode node = OwnNode(link, element);
    String text = node ? Trim(node.Text()) : String();
    // Has to be tested before removeSelf takes the reference out, or a value that names its
    // parents' would look final.
    const bool inherits = !node || FindText(text, self) != String::npos;
    removeSelf(text);
    parts.push_back({std::move(text), inherits});
    if (!inherits) break;
  }
  // Then back: each part is its parents' value, a ";" and its own text, or the default when that is empty. The value
  // grows at its end, so that a long chain costs no more than its text.
  String result;
  for (size_t index = parts.size(); index-- > 0;) {
    String& text = parts[index].Text;
    if (!parts[index].Inherits) {
      result = std::move(text);
    } else if (index + 1 == parts.size()) {
      // The chain ended while still inheriting, so there is no parent text to put in. removeSelf
      // cuts one reference per call, and a second one in the text goes here.
      removeSelf(text);
      result = std::move(text);
    } else {
      if (!result.empty() && !result.ends_with(u';')) result += u";";
      result += text;
    }
    // Applied at each link, so children extend a parent's default too: with default "x", nothing
    // in Base and "a;$(DCC_Define)" in Cfg_1, the result is "x;a".
    if (result.empty()) result = fallback;
    // A link that lacks the element has added just a ";" to its parents' value, which is taken off
    // again here.
    if (result.ends_with(u';')) result.pop_back();
  }
  return result;
}

namespace {

// Blanks without a line break do not count, since they show no indentation to copy.
bool IsLayout(const Xml::TNode& node) {
  return node.Type() == Xml::TNodeType::Text && Trim(node.Text()).empty() && Contains(node.Text(), u"\n");
}

/// The line break and blanks in front of a node, where the file has them.
String LeadOf(const Xml::TNode& node) {
  const Xml::TNode parent = node.Parent();
  Xml::TNode before;
  for (Xml::TNode child = parent.FirstChild(); child && child != node; child = child.NextSibling()) before = child;
  // Cut from the last line break on, so that blank lines between siblings are not copied along.
  return before && IsLayout(before) ? before.Text().substr(before.Text().rfind(u'\n')) : String();
}

/// Appends an element on a line of its own, indented as its siblings are, so that a file that keeps its layout keeps
/// it; in one without any it is simply appended.
Xml::TNode AppendOnItsLine(const Xml::TNode& parent, StringView name, StringView text = {}) {
  const std::vector<Xml::TNode> children = parent.Children();
  const String outer = LeadOf(parent);
  if (children.empty()) {
    if (outer.empty()) return parent.AppendElement(name, text);
    // In an empty group indented by two blanks, the element goes on a new line with four, and the
    // text after it puts the end tag back at two.
    parent.AppendText(outer + u"  ");
    const Xml::TNode element = parent.AppendElement(name, text);
    parent.AppendText(outer);
    return element;
  }
  const Xml::TNode closing = children.back();
  if (!IsLayout(closing)) return parent.AppendElement(name, text);
  const String end = closing.Text();
  // Two blanks deeper than the parent serves unless the last element child has a lead of its own,
  // which the loop then prefers.
  String lead = outer.empty() ? end + u"  " : outer + u"  ";
  for (auto child = children.rbegin() + 1; child != children.rend(); ++child) {
    if (child->IsElement()) {
      if (const String before = LeadOf(*child); !before.empty()) lead = before;
      break;
    }
  }
  // The blank text before the parent's end tag becomes the lead of the new element. Its old text,
  // saved in end, is appended behind the element to place the end tag again.
  closing.SetText(lead);
  const Xml::TNode element = parent.AppendElement(name, text);
  parent.AppendText(end);
  return element;
}

}  // namespace

Xml::TNode TCZCodeGearSettingsLoader::EnsureConfigNode(const Xml::TDocument& document, StringView key) const {
  if (const Xml::TNode group = document.SelectSingleNode(GroupPath(key))) return group;
  const Xml::TNode group = AppendOnItsLine(document.Root(), u"PropertyGroup");
  group.SetAttribute(u"Condition", GroupCondition(key));
  // The new group is not in FGroups, so the reset makes Chain index the document again. Otherwise
  // reads of this key would miss what is written into it.
  FChainsRoot = {};
  return group;
}

void TCZCodeGearSettingsLoader::SetCGNodeStringValue(const Xml::TDocument& document, StringView prefix,
                                                     StringView value, StringView name, StringView key) const {
  // Where several groups share the condition, the first is written. Reads go through them in file
  // order, so they find the written value first.
  const Xml::TNode group = EnsureConfigNode(document, key);
  if (const Xml::TNode node = group.SelectSingleNode(u"def:" + prefix + name)) {
    node.SetText(value);
  } else {
    // The cache needs no reset for a new element: it keeps groups, and OwnNode goes through their
    // children at each read.
    AppendOnItsLine(group, prefix + name, value);
  }
}

void TCZCodeGearSettingsLoader::SetCGBooleanNodeValue(const Xml::TDocument& document, StringView prefix, bool value,
                                                      StringView name, StringView key) const {
  SetCGNodeStringValue(document, prefix, value ? u"True" : u"False", name, key);
}

void TCZCodeGearSettingsLoader::SetCGIntNodeValue(const Xml::TDocument& document, StringView prefix, int value,
                                                  StringView name, StringView key) const {
  SetCGNodeStringValue(document, prefix, IntToStr(value), name, key);
}

std::optional<TStringList> TCZCodeGearSettingsLoader::LoadZarnSettings(StringView projectFile, StringView platform) {
  const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
  if (!document) return std::nullopt;
  // The first Zarn element decides, and the other two are looked for in its group alone. Without
  // it the answer is nothing, while a missing companion raises.
  const Xml::TNode zarn = document->SelectSingleNode(u"/def:Project/def:PropertyGroup/def:Zarn");
  if (!zarn) return std::nullopt;
  const Xml::TNode group = zarn.Parent();
  // An element without a Condition is passed over too, since XPath finds a comparison with a
  // missing attribute false.
  const Xml::TNode cache = group.SelectSingleNode(u"def:ZarnCache[@Condition != '']");
  if (!cache) throw Exception(u"ZarnCache element missing");
  // For Win64 the condition has to read '$(Platform)'=='Win64' exactly, without added blanks.
  const Xml::TNode search =
      group.SelectSingleNode(u"def:ZarnSearch[@Condition = \"'$(Platform)'=='" + platform + u"'\"]");
  if (!search) throw Exception(u"ZarnSearch element missing");
  TStringList lines;
  lines.Add(u"ZarnCache=" + cache.Text());
  lines.Add(u"Zarn=" + zarn.Text());
  lines.Add(u"ZarnSearch=" + search.Text());
  return lines;
}

TStringList TCZCodeGearSettingsLoader::GetProjectResources(StringView projectFile) {
  TStringList lines;
  const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
  if (!document) return lines;
  for (const Xml::TNode& item : document->SelectNodes(u"/def:Project/def:ItemGroup/def:RcItem")) {
    const std::optional<String> include = item.FindAttribute(u"Include");
    const Xml::TNode id = item.SelectSingleNode(u"def:ResourceId");
    const Xml::TNode type = item.SelectSingleNode(u"def:ResourceType");
    // An incomplete item is left out without an error. A complete one with Include "res\a.png", id
    // PIC and type RCDATA gives the line PIC RCDATA "res/a.png".
    if (!include || !id || !type) continue;
    // The resource compilers read "\\" as part of a name.
    lines.Add(id.Text() + u" " + type.Text() + u" \"" + ReplaceAll(*include, u"\\", u"/") + u"\"");
  }
  return lines;
}

std::optional<String> TCZCodeGearSettingsLoader::GetRIDLFileName(StringView projectFile) {
  const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
  if (!document) return std::nullopt;
  const Xml::TNode item = document->SelectSingleNode(u"/def:Project/def:ItemGroup/def:RidlCompile");
  // Only the first such item counts. Its path comes back as the project writes it, not resolved
  // against the project's folder, and an item without Include gives nothing.
  return item ? item.FindAttribute(u"Include") : std::nullopt;
}

std::unique_ptr<TCZCodeGearSettingsLoader> CreateRIDLLocator(TCompilerVersion version) {
  if (!IsCodeGear(version)) throw Exception(u"No RIDL Locator registered for Delphi version");
  return std::make_unique<TCZCodeGearSettingsLoader>(version);
}

std::unique_ptr<TCZCodeGearSettingsLoader> CreateProjectResourceLoader(TCompilerVersion version) {
  if (!IsCodeGear(version)) throw Exception(u"No Project Resource Locator registered for Delphi version");
  return std::make_unique<TCZCodeGearSettingsLoader>(version);
}

// An unsupported version does not raise here as it does in the two factories above, so the caller
// has to test the pointer.
std::unique_ptr<TCZCodeGearSettingsLoader> CreateZarnLoader(TCompilerVersion version) {
  return IsCodeGear(version) ? std::make_unique<TCZCodeGearSettingsLoader>(version) : nullptr;
}

}  // namespace Norvik::DelphiPackage
