#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

#include <cmath>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"

namespace Norvik::FilePackage {

void ClearAllAttributes(const Os::TGuardedPath& fileName) {
  if (Os::GetFileStatus(fileName, Os::TLinks::Keep).Kind == Os::TFileKind::File)
    Os::ChangeFileAttributes(fileName, {}, Os::AllFileAttributes);
}

std::vector<String> SystemLines(StringView prefix, const Os::EOSError& error) {
  std::vector<String> lines{prefix + error.SystemMessage()};
  if (dynamic_cast<const Os::EGuardedPath*>(&error)) lines.push_back(error.Message());
  return lines;
}

String SystemText(StringView prefix, const Os::EOSError& error) { return Join(SystemLines(prefix, error), LineBreak); }

bool FailWith(TCZAction& action, StringView own, StringView prefix, const Os::EOSError& error) {
  action.Fail(own);
  for (const String& line : SystemLines(prefix, error)) action.Fail(line);
  return false;
}

std::optional<String> PathBelow(StringView baseFolder, StringView fileName) {
  const String base = Os::IncludeTrailingPathDelimiter(Os::ExpandFileName(baseFolder)),
               file = Os::ExpandFileName(fileName);
  return !baseFolder.empty() && file.starts_with(base) ? std::optional(file.substr(base.size())) : std::nullopt;
}

int Percentage(int64_t done, int64_t total) {
  return total > 0 ? static_cast<int>(std::nearbyint(100.0 * static_cast<double>(done) / static_cast<double>(total)))
                   : 0;
}

void TFolderMaker::MakeFolderOf(const Os::TGuardedPath& fileName) {
  const Os::TGuardedPath folder = fileName.Beside({});
  if (folder.Path().empty() || folder.Path() == FLastFolder) return;
  Os::ForceDirectories(folder);
  FLastFolder = folder.Path();
}

}  // namespace Norvik::FilePackage
