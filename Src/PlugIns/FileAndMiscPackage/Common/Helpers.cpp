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
  // The system's message alone does not say why the file layer gave up.
  if (dynamic_cast<const Os::EGuardedPath*>(&error) || !error.Message().ends_with(error.SystemMessage()))
    lines.push_back(error.Message());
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

void TFolderMaker::MakeFolderOf(const Os::TGuardedPath& fileName) { MakeFolder(fileName.Beside({})); }

void TFolderMaker::MakeFolder(const Os::TGuardedPath& folder) {
  if (folder.Path().empty() || folder.Path() == FLastFolder) return;
  const String root = FMirror ? Os::IncludeTrailingPathDelimiter(FMirror->Destination.Path()) : String();
  if (!FMirror || !folder.Path().starts_with(root) || folder.Path().size() == root.size()) {
    Os::ForceDirectories(folder);
    FLastFolder = folder.Path();
    return;
  }
  // The levels below the destination that are missing, from the deepest up, each with the status that its source has
  // before a move takes its files.
  const String way = Os::ExcludeTrailingPathDelimiter(folder.Path().substr(root.size()));
  std::vector<std::pair<Os::TGuardedPath, Os::TFileStatus>> missing;
  bool mirrorsAll = true;
  String level = way;
  for (; !level.empty() && !Os::DirectoryExists(root + level); level = Os::ExtractFileDir(level)) {
    const std::optional<Os::TFileStatus> source =
        Os::FindFileStatus(Os::CombinePath(FMirror->Source, level), Os::TLinks::Follow);
    if (source && source->IsFolder()) {
      missing.emplace_back(FMirror->Destination.Below(level), *source);
    } else {
      mirrorsAll = false;
    }
  }
  // The destination mirrors nothing, and is made as any folder that is asked for; so is a folder without a source.
  if (level.empty() && !std::exchange(FHasDestination, true)) Os::ForceDirectories(FMirror->Destination);
  Os::ForceDirectories(folder, mirrorsAll ? Os::TNewFolder::OwnerOnly : Os::TNewFolder::Open);
  FLastFolder = folder.Path();
  std::ranges::move(missing, std::back_inserter(FMade));
}

std::vector<std::pair<Os::TGuardedPath, Os::TFileStatus>> TFolderMaker::TakeMade() {
  std::ranges::sort(FMade, std::greater(), [](const auto& made) { return made.first.Path().size(); });
  return std::exchange(FMade, {});
}

void TFolderMaker::TakeSourceStatus() {
  for (const auto& [made, source] : TakeMade()) Os::TakeFolderStatus(made, source, FMirror->Ownership);
}

void TFolderMaker::TakeSourceStatusAfterFailure() noexcept {
  for (const auto& [made, source] : TakeMade()) {
    try {
      Os::TakeFolderStatus(made, source, FMirror->Ownership);
    } catch (const Exception&) {
    }
  }
}

}  // namespace Norvik::FilePackage
