/*
 * Collects the names of targets and properties by walking the XML of a project and descending into
 * each import where it stands. Names of the first file go into both FOwn and FAll, those of
 * imported files into FAll alone. The list of paths already read is handed down through the
 * recursion.
 */
#include "PlugIns/DotNetFrameWork/MSBuild/ProjectInfo.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::DotNetFrameWork {

TMSBuildProjectInfo::TMSBuildProjectInfo(StringView projectPath) {
  if (!Os::FileExists(projectPath)) throw Exception(u"File not found at project path.");
  std::vector<String> seen;
  // Made absolute, so that a relative import leading back to this file can match it in `seen`.
  Read(Os::AbsolutePath(projectPath), false, seen);
}

void TMSBuildProjectInfo::Read(StringView path, bool isImported, std::vector<String>& seen) {
  // Ends circular imports: when A imports B and B imports A, the second visit to A returns here.
  if (std::ranges::count(seen, path) > 0) return;
  seen.emplace_back(path);
  const Xml::TNode project = Xml::TDocument::LoadFile(path, Os::ReadBounds::DotNetProject).Root();
  if (!isImported) FDefaultTargets = project.Attribute(u"DefaultTargets");
  const auto add = [&](TStringList& list, StringView name) {
    if (!name.empty() && !list.Contains(name)) list.Add(name);
  };
  for (const Xml::TNode& node : project.Children()) {
    if (!node.IsElement()) continue;
    // The local name is compared, so projects with and without the MSBuild namespace read alike.
    const String kind = node.LocalName();
    if (kind == u"Target") {
      if (!isImported) add(FOwn.Targets, node.Attribute(u"Name"));
      add(FAll.Targets, node.Attribute(u"Name"));
    } else if (kind == u"PropertyGroup") {
      for (const Xml::TNode& property : node.Elements()) {
        if (!isImported) add(FOwn.Properties, property.LocalName());
        add(FAll.Properties, property.LocalName());
      }
    } else if (kind == u"Import") {
      const String imported = node.Attribute(u"Project");
      // Properties are not evaluated here, so such a path cannot be resolved.
      if (imported.find(u"$(") != String::npos) continue;
      const String file = Os::ExpandFileName(Os::CombinePath(Os::ExtractFilePath(path), imported));
      if (Os::FileExists(file)) Read(file, true, seen);
    }
  }
}

TStringList TMSBuildProjectInfo::GetTargetNames(bool includeImported) const {
  return includeImported ? FAll.Targets : FOwn.Targets;
}

TStringList TMSBuildProjectInfo::GetPropertyNames(bool includeImported) const {
  return includeImported ? FAll.Properties : FOwn.Properties;
}

}  // namespace Norvik::DotNetFrameWork
