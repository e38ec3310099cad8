#pragma once

// What the MSBuild pages show of a project: its default targets, and the names of its targets and properties, with or
// without those of the projects that it imports.

#include "Platform/Rtl/StringList.h"

namespace Norvik::DotNetFrameWork {

class TMSBuildProjectInfo {
 public:
  /// Raises "File not found at project path." for a file that does not exist, and what reading it raises.
  explicit TMSBuildProjectInfo(StringView projectPath);

  String GetDefaultTargets() const { return FDefaultTargets; }
  /// In the order of the files, each name once. An import whose path names a property or does not exist is left out.
  TStringList GetTargetNames(bool includeImported) const;
  TStringList GetPropertyNames(bool includeImported) const;

 private:
  struct TNames {
    TStringList Targets, Properties;
  };
  void Read(StringView path, bool isImported, std::vector<String>& seen);

  String FDefaultTargets;
  TNames FOwn, FAll;
};

}  // namespace Norvik::DotNetFrameWork
