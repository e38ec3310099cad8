#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

#include <algorithm>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;

constexpr StringView ExtraPlatforms[] = {u"_Win32", u"_Win64", u"_OSX32", u"_Linux64", u"_OSX64"};

bool IsCodeGear(TCompilerVersion version) { return version >= Delphi2009 && !IsBCB(version); }

}  // namespace

std::optional<Xml::TDocument> TCZCodeGearSettingsLoader::LoadProjectSettingsFile(StringView fileName) {
  const String file = Os::ChangeFileExt(fileName, GetFileExt());
  if (!Os::FileExists(file)) return std::nullopt;
  try {
    Xml::TDocument document = Xml::TDocument::LoadFile(file, Xml::TWhiteSpace::Keep);
    document.SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
    LoadConfigs(document);
    return document;
  } catch (const Xml::EXmlError& error) {
    throw Exception(u"Error loading settings file : " + ExceptionMessage(error));
  }
}

void TCZCodeGearSettingsLoader::LoadConfigs(const Xml::TDocument& document) {
  for (const Xml::TNode& item : document.SelectNodes(u"/def:Project/def:ItemGroup/def:BuildConfiguration")) {
    const Xml::TNode keyNode = item.SelectSingleNode(u"def:Key");
    const Xml::TNode parentNode = item.SelectSingleNode(u"def:CfgParent");
    const String key = keyNode ? keyNode.Text() : String();
    const String parent = parentNode ? parentNode.Text() : String();
    FConfigKeys.Add(item.Attribute(u"Include") + u"=" + key);
    FConfigParents.Add(key + u"=" + parent);
    if (key == u"Base" || parent.empty()) continue;
    for (const StringView platform : ExtraPlatforms) FConfigParents.Add(key + platform + u"=" + parent + platform);
  }
}

String TCZCodeGearSettingsLoader::GetConfigKeyFromName(StringView name) const {
  const int index = FConfigKeys.IndexOfName(name);
  return index < 0 ? String() : FConfigKeys.ValueAt(index);
}

String TCZCodeGearSettingsLoader::GetConfigParent(StringView key) const { return BaseConfigParent(key); }

String TCZCodeGearSettingsLoader::BaseConfigParent(StringView key) const {
  if (key == u"Base") return {};
  if (const int index = FConfigParents.IndexOfName(key); index >= 0) return FConfigParents.ValueAt(index);
  if (FCurrentPlatform.empty()) return {};
  String parent(key);
  if (const size_t at = FindText(parent, u"_" + FCurrentPlatform); at != String::npos)
    parent.erase(at, FCurrentPlatform.size() + 1);
  return parent;
}

namespace {

String GroupPath(StringView key) { return Format(u"/def:Project/def:PropertyGroup[@Condition=\"'$(%s)'!=''\"]", key); }

String PropertyPath(StringView key, StringView prefix, StringView name) {
  return GroupPath(key) + u"/def:" + prefix + name;
}

bool Seen(std::vector<String>& seen, StringView key) {
  for (const String& passed : seen) {
    if (SameText(passed, key)) return true;
  }
  seen.emplace_back(key);
  return false;
}

}  // namespace

std::optional<String> TCZCodeGearSettingsLoader::FindInherited(const Xml::TDocument& document, StringView prefix,
                                                               StringView name, StringView key) const {
  std::vector<String> seen;
  for (String current(key); !current.empty() && !Seen(seen, current); current = GetConfigParent(current)) {
    if (const Xml::TNode node = document.SelectSingleNode(PropertyPath(current, prefix, name)))
      return Trim(node.Text());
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

String TCZCodeGearSettingsLoader::MergedString(const Xml::TDocument& document, StringView prefix, StringView fallback,
                                               StringView name, StringView key, std::vector<String>& seen) const {
  const String self = u"$(" + String(prefix) + String(name) + u")";
  const Xml::TNode node = document.SelectSingleNode(PropertyPath(key, prefix, name));
  String result = node ? Trim(node.Text()) : String();
  if (!node || FindText(result, self) != String::npos) {
    const auto removeSelf = [&result, &self] {
      if (const size_t at = FindText(result, self); at != String::npos) result.erase(at, self.size());
    };
    removeSelf();
    seen.emplace_back(key);
    const String parent = GetConfigParent(key);
    if (parent.empty() || std::ranges::any_of(seen, [&](const String& passed) { return SameText(passed, parent); })) {
      removeSelf();
    } else {
      String inherited = MergedString(document, prefix, fallback, name, parent, seen);
      if (!inherited.empty() && !inherited.ends_with(u';')) inherited += u";";
      result = inherited + result;
    }
  }
  if (result.empty()) result = fallback;
  if (result.ends_with(u';')) result.pop_back();
  return result;
}

String TCZCodeGearSettingsLoader::GetCGStringNodeValue(const Xml::TDocument& document, StringView prefix,
                                                       StringView fallback, StringView name, StringView key) const {
  std::vector<String> seen;
  return MergedString(document, prefix, fallback, name, key, seen);
}

namespace {

bool IsLayout(const Xml::TNode& node) {
  return node.Type() == Xml::TNodeType::Text && Trim(node.Text()).empty() && Contains(node.Text(), u"\n");
}

/// The line break and blanks in front of a node, where the file has them.
String LeadOf(const Xml::TNode& node) {
  const Xml::TNode parent = node.Parent();
  Xml::TNode before;
  for (Xml::TNode child = parent.FirstChild(); child && child != node; child = child.NextSibling()) before = child;
  return before && IsLayout(before) ? before.Text().substr(before.Text().rfind(u'\n')) : String();
}

/// Appends an element on a line of its own, indented as its siblings are, so that a file that keeps its layout keeps
/// it; in one without any it is simply appended.
Xml::TNode AppendOnItsLine(const Xml::TNode& parent, StringView name, StringView text = {}) {
  const std::vector<Xml::TNode> children = parent.Children();
  const String outer = LeadOf(parent);
  if (children.empty()) {
    if (outer.empty()) return parent.AppendElement(name, text);
    parent.AppendText(outer + u"  ");
    const Xml::TNode element = parent.AppendElement(name, text);
    parent.AppendText(outer);
    return element;
  }
  const Xml::TNode closing = children.back();
  if (!IsLayout(closing)) return parent.AppendElement(name, text);
  const String end = closing.Text();
  String lead = outer.empty() ? end + u"  " : outer + u"  ";
  for (auto child = children.rbegin() + 1; child != children.rend(); ++child) {
    if (child->IsElement()) {
      if (const String before = LeadOf(*child); !before.empty()) lead = before;
      break;
    }
  }
  closing.SetText(lead);
  const Xml::TNode element = parent.AppendElement(name, text);
  parent.AppendText(end);
  return element;
}

}  // namespace

Xml::TNode TCZCodeGearSettingsLoader::EnsureConfigNode(const Xml::TDocument& document, StringView key) const {
  if (const Xml::TNode group = document.SelectSingleNode(GroupPath(key))) return group;
  const Xml::TNode group = AppendOnItsLine(document.Root(), u"PropertyGroup");
  group.SetAttribute(u"Condition", u"'$(" + String(key) + u")'!=''");
  return group;
}

void TCZCodeGearSettingsLoader::SetCGNodeStringValue(const Xml::TDocument& document, StringView prefix,
                                                     StringView value, StringView name, StringView key) const {
  const Xml::TNode group = EnsureConfigNode(document, key);
  if (const Xml::TNode node = group.SelectSingleNode(u"def:" + prefix + name)) {
    node.SetText(value);
  } else {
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

TProjectAnswer TCZCodeGearSettingsLoader::Ask(StringView projectFile,
                                              const std::function<TProjectAnswer(const Xml::TDocument&)>& read) {
  try {
    const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
    if (!document) return {};
    return read(*document);
  } catch (const std::exception& error) {
    return {.ErrorMessage = ExceptionMessage(error)};
  }
}

TProjectAnswer TCZCodeGearSettingsLoader::LoadZarnSettings(StringView projectFile, StringView platform,
                                                           TStringList& list) {
  return Ask(projectFile, [&](const Xml::TDocument& document) -> TProjectAnswer {
    const Xml::TNode zarn = document.SelectSingleNode(u"/def:Project/def:PropertyGroup/def:Zarn");
    if (!zarn) return {};
    const Xml::TNode group = zarn.Parent();
    const Xml::TNode cache = group.SelectSingleNode(u"def:ZarnCache[@Condition != '']");
    if (!cache) return {.ErrorMessage = u"ZarnCache element missing"};
    list.Add(u"ZarnCache=" + cache.Text());
    list.Add(u"Zarn=" + zarn.Text());
    const Xml::TNode search =
        group.SelectSingleNode(u"def:ZarnSearch[@Condition = \"'$(Platform)'=='" + platform + u"'\"]");
    if (!search) return {.ErrorMessage = u"ZarnSearch element missing"};
    list.Add(u"ZarnSearch=" + search.Text());
    return {.Found = true};
  });
}

TProjectAnswer TCZCodeGearSettingsLoader::GetProjectResources(StringView projectFile, TStringList& list) {
  return Ask(projectFile, [&](const Xml::TDocument& document) -> TProjectAnswer {
    for (const Xml::TNode& item : document.SelectNodes(u"/def:Project/def:ItemGroup/def:RcItem")) {
      const std::optional<String> include = item.FindAttribute(u"Include");
      const Xml::TNode id = item.SelectSingleNode(u"def:ResourceId");
      const Xml::TNode type = item.SelectSingleNode(u"def:ResourceType");
      if (!include || !id || !type) continue;
      // The resource compilers read "\\" as part of a name.
      list.Add(id.Text() + u" " + type.Text() + u" \"" + ReplaceAll(*include, u"\\", u"/") + u"\"");
    }
    return {.Found = true};
  });
}

TProjectAnswer TCZCodeGearSettingsLoader::GetRIDLFileName(StringView projectFile, String& ridlFile) {
  return Ask(projectFile, [&](const Xml::TDocument& document) -> TProjectAnswer {
    const Xml::TNode item = document.SelectSingleNode(u"/def:Project/def:ItemGroup/def:RidlCompile");
    const std::optional<String> include = item ? item.FindAttribute(u"Include") : std::nullopt;
    if (!include) return {};
    ridlFile = *include;
    return {.Found = true};
  });
}

std::unique_ptr<TCZCodeGearSettingsLoader> CreateRIDLLocator(TCompilerVersion version) {
  if (!IsCodeGear(version)) throw Exception(u"No RIDL Locator registered for Delphi version");
  return std::make_unique<TCZCodeGearSettingsLoader>(version);
}

std::unique_ptr<TCZCodeGearSettingsLoader> CreateProjectResourceLoader(TCompilerVersion version) {
  if (!IsCodeGear(version)) throw Exception(u"No Project Resource Locator registered for Delphi version");
  return std::make_unique<TCZCodeGearSettingsLoader>(version);
}

std::unique_ptr<TCZCodeGearSettingsLoader> CreateZarnLoader(TCompilerVersion version) {
  return IsCodeGear(version) ? std::make_unique<TCZCodeGearSettingsLoader>(version) : nullptr;
}

}  // namespace Norvik::DelphiPackage
