#pragma once

#include "Core/Actions/BreakPoint.h"
#include "Core/Project/SideFile.h"

namespace Norvik::Core {

/// The ".czpbrk" file, which holds a project's breakpoints. For the thread that owns the project.
class TProjectDebuggingInfo {
 public:
  explicit TProjectDebuggingInfo(StringView projectFileName = {});

  void SetProjectFilename(StringView projectFileName) { FFile.SetProjectFilename(projectFileName); }
  /// Whether `SetBreakpoints` was called since the file was loaded or saved.
  bool GetModified() const { return FModified; }
  /// Without a file the list stays as it is; so it does when the file does not parse, which raises.
  void Load();
  void Save();

  /// The list itself.
  const Ref<IActionBreakPointList>& GetBreakpoints() const { return FBreakPoints; }
  void SetBreakpoints(const IActionBreakPointList& breakPoints);

 private:
  TSideFile FFile;
  bool FModified{false};
  const Ref<IActionBreakPointList> FBreakPoints{New<TActionBreakPointList>()};
};
using IProjectDebuggingInfo = TProjectDebuggingInfo;

}  // namespace Norvik::Core
