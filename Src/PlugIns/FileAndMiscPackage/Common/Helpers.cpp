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

void TFolderMaker::MakeFolder(const Os::TGuardedPath& folder, const Os::TFileStatus* source) {
  const String path = Os::ExcludeTrailingPathDelimiter(folder.Path());
  if (path.empty() || FPresent.contains(path)) return;
  const String root = FMirror ? Os::IncludeTrailingPathDelimiter(FMirror->Destination.Path()) : String();
  if (!FMirror || !path.starts_with(root) || path.size() == root.size()) {
    Os::ForceDirectories(folder);
    FPresent.insert(path);
    return;
  }
  // The levels below the destination that it has not made or found yet, from the deepest up, are then made from the
  // top down, each in the one above it.
  const String way = path.substr(root.size());
  std::vector<String> levels;
  String level = way;
  for (; !level.empty() && !FPresent.contains(root + level); level = Os::ExtractFileDir(level)) levels.push_back(level);
  // The destination mirrors nothing, and is made as any folder that is asked for.
  if (level.empty() && !std::exchange(FHasDestination, true)) Os::ForceDirectories(FMirror->Destination);
  for (auto made = levels.rbegin(); made != levels.rend(); ++made) MakeLevel(*made, *made == way ? source : nullptr);
}

void TFolderMaker::Entering(const Os::TFolderEntry& folder) {
  if (!FMirror || !folder.IsRealFolder()) return;
  const String source = FMirror->Source.empty() ? String() : Os::IncludeTrailingPathDelimiter(FMirror->Source);
  if (folder.Path.starts_with(source) && folder.Path.size() > source.size())
    FEntered.insert_or_assign(Os::ExcludeTrailingPathDelimiter(folder.Path.substr(source.size())), folder.Status);
}

void TFolderMaker::MakeLevel(const String& way, const Os::TFileStatus* source) {
  const Os::TGuardedPath folder = FMirror->Destination.Below(way);
  std::optional<Os::TFileStatus> mirrored = source ? std::optional(*source) : std::nullopt;
  if (const auto entered = FEntered.find(way); !mirrored && entered != FEntered.end()) {
    mirrored = entered->second;
    FEntered.erase(entered);
  }
  if (!mirrored) {
    // Where its source's status is not known, one that is there already needs no look at its source.
    if (Os::DirectoryExists(folder.Path())) {
      FPresent.insert(Os::ExcludeTrailingPathDelimiter(folder.Path()));
      return;
    }
    mirrored = Os::FindFileStatus(Os::CombinePath(FMirror->Source, way), Os::TLinks::Follow);
  }
  // A folder without a source is made as any folder that is asked for; it is recorded as soon as it is made, so that
  // it gets its source's status also when the next one fails.
  const bool mirrors = mirrored && mirrored->IsFolder();
  if (Os::CreateDirIfMissing(folder, mirrors ? Os::TNewFolder::OwnerOnly : Os::TNewFolder::Open) && mirrors)
    FMade.emplace_back(folder, *mirrored);
  FPresent.insert(Os::ExcludeTrailingPathDelimiter(folder.Path()));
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
