#pragma once

// The MSBuild project file of Delphi 2009 and later: its configurations, how they inherit, and what a compile asks of
// it beside the settings: the package manager's values, the resource items and the type library's RIDL file.

#include <memory>
#include <unordered_map>

#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {

/// Lines "key=parent", found by the text before their first "=" and ignoring case, in constant time, since a project
/// may chain thousands of configurations. The first line of a key counts.
class TConfigParents {
 public:
  void Add(StringView key, StringView parent);
  /// Null for a key without a line.
  const String* Find(StringView key) const { return FindValue(FParents, key); }
  void Clear() { FParents.clear(); }

 private:
  TTextMap<String> FParents;
};

class TCZCodeGearSettingsLoader {
 public:
  explicit TCZCodeGearSettingsLoader(TCompilerVersion version) : FCompilerVersion(version) {}
  virtual ~TCZCodeGearSettingsLoader() = default;

  TCompilerVersion CompilerVersion() const { return FCompilerVersion; }
  virtual String GetFileExt() const { return u".dproj"; }
  virtual String GetPersonality() const { return u"Delphi.Personality"; }

  /// Nothing when the file, with its extension replaced, does not exist. Raises "Error loading settings file : " and
  /// the reason for one that does not parse.
  std::optional<Xml::TDocument> LoadProjectSettingsFile(StringView fileName);
  void LoadConfigs(const Xml::TDocument& document);
  String GetConfigKeyFromName(StringView name) const;
  /// Empty for "Base" and for a key without one.
  virtual String GetConfigParent(StringView key) const;
  void SetCurrentPlatform(StringView platform) {
    FCurrentPlatform = platform;
    ForgetChains();
  }

  // Reads of a property by prefix and name in the group of a key, or else of its parents in turn; a chain ends at a
  // key that it has already passed, so parents that name each other end too. Text is trimmed.
  /// The trimmed text of the nearest group along the chain that has the property.
  std::optional<String> FindInherited(const Xml::TDocument& document, StringView prefix, StringView name,
                                      StringView key) const;
  /// "1" or "true" in any case; any other text is false.
  bool GetCGBooleanNodeValue(const Xml::TDocument& document, StringView prefix, bool fallback, StringView name,
                             StringView key) const;
  /// "1" or "true" on, "0" or "false" off, "error" error, any other text off.
  TCodeGearTriState GetCGTriStateNodeValue(const Xml::TDocument& document, StringView prefix,
                                           TCodeGearTriState fallback, StringView name, StringView key) const;
  /// The default when the text is not a number.
  int GetCGIntNodeValue(const Xml::TDocument& document, StringView prefix, int fallback, StringView name,
                        StringView key) const;
  /// A text that holds "$(" + prefix + name + ")" takes the parents' value in its place, inherited entries first; an
  /// empty result is the default, and one trailing ";" goes.
  String GetCGStringNodeValue(const Xml::TDocument& document, StringView prefix, StringView fallback, StringView name,
                              StringView key) const;

  // Writes into the key's own group, whatever its parents hold; the group is made at the end of the project when it
  // has none. Only the document in memory changes.
  Xml::TNode EnsureConfigNode(const Xml::TDocument& document, StringView key) const;
  void SetCGNodeStringValue(const Xml::TDocument& document, StringView prefix, StringView value, StringView name,
                            StringView key) const;
  /// "True" or "False".
  void SetCGBooleanNodeValue(const Xml::TDocument& document, StringView prefix, bool value, StringView name,
                             StringView key) const;
  void SetCGIntNodeValue(const Xml::TDocument& document, StringView prefix, int value, StringView name,
                         StringView key) const;

  // What a compile asks of the project beside its settings. Each raises for a project that does not parse, and
  // answers as for a project without it when there is no project.
  /// "ZarnCache=", "Zarn=" and "ZarnSearch=" lines for the platform; nothing for a project that uses no package
  /// manager. Raises for one whose elements are incomplete.
  std::optional<TStringList> LoadZarnSettings(StringView projectFile, StringView platform);
  /// A resource-script line for each resource item.
  TStringList GetProjectResources(StringView projectFile);
  /// Nothing for a project that names no RIDL file.
  std::optional<String> GetRIDLFileName(StringView projectFile);

 protected:
  /// The parent by the configurations' own lines, whatever a subclass makes of it.
  String BaseConfigParent(StringView key) const;
  const TStringList& ConfigKeys() const { return FConfigKeys; }
  const String& CurrentPlatform() const { return FCurrentPlatform; }
  /// For a subclass whose parents have changed.
  void ForgetChains() const { FChains.clear(); }

 private:
  /// A key of a chain and the groups of the project that are its own, in file order.
  struct TLink {
    String Key;
    std::vector<Xml::TNode> Groups;
  };
  /// The key and then its parents in turn, up to one that it has passed. Each is worked out once, since a project
  /// may chain hundreds of configurations and every setting walks the chain.
  const std::vector<TLink>& Chain(const Xml::TDocument& document, StringView key) const;
  /// The first element of that name in the link's groups.
  static Xml::TNode OwnNode(const TLink& link, StringView element);

  TCompilerVersion FCompilerVersion;
  TConfigParents FConfigParents;
  String FCurrentPlatform;
  TStringList FConfigKeys;
  /// The document that the groups and chains below belong to, by its root.
  mutable Xml::TNode FChainsRoot;
  /// The project's groups by their condition.
  mutable std::unordered_map<String, std::vector<Xml::TNode>> FGroups;
  mutable std::unordered_map<String, std::vector<TLink>> FChains;
};

/// The loaders of a version's project files. Delphi 2009 and later have one; raise for the others.
std::unique_ptr<TCZCodeGearSettingsLoader> CreateRIDLLocator(TCompilerVersion version);
std::unique_ptr<TCZCodeGearSettingsLoader> CreateProjectResourceLoader(TCompilerVersion version);
/// Null for a version whose loader is not here yet.
std::unique_ptr<TCZCodeGearSettingsLoader> CreateZarnLoader(TCompilerVersion version);

}  // namespace Norvik::DelphiPackage
