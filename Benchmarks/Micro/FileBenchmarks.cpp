// Copying, searching and deleting a tree of many small files, beside `cp -r`, `find` and `rm -r` doing the same.

#include <benchmark/benchmark.h>

#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os {
namespace {

constexpr int FolderCount = 100;
constexpr int FilesPerFolder = 100;

/// How the file layer's copy reaches each file: by its name, or as the walk reached it, through the folders it entered.
enum class TReach { ByName, AsFound };

template <TReach Reach>
void CopyWithFileLayer(benchmark::State&, const String& folder) {
  const String source = folder + u"/source";
  CreateDir(TGuardedPath::Own(Os::ProductFile(folder + u"/target")));
  WalkFolder(source, [&](const TFolderEntry& entry) {
    const TGuardedPath target =
        TGuardedPath::Own(Os::ProductFile(folder + u"/target" + entry.Path.substr(source.size())));
    if (entry.IsRealFolder()) {
      CreateDir(target);
    } else if constexpr (Reach == TReach::AsFound) {
      CopyFound(entry, target, TCopyScope::Tree);
    } else {
      CopyFile(entry.Path, target);
    }
    return TWalkStep::Continue;
  });
}

void CopyWithCp(benchmark::State& state, const String& folder) {
  if (RunProcess(u"cp", u"-r source target", {.WorkingDir = folder}) != 0) state.SkipWithError("cp failed");
}

void CopySmallFiles(benchmark::State& state, void (*copy)(benchmark::State&, const String&)) {
  const String folder = CombinePath(TPathUtils::GetTemporaryPath(), NewGUIDString());
  for (int outer = 0; outer < FolderCount; ++outer) {
    ForceDirectories(TGuardedPath::Own(Os::ProductFile(Format(u"%s/source/%d", folder, outer))));
    for (int inner = 0; inner < FilesPerFolder; ++inner) {
      TFile(TGuardedPath::Own(Os::ProductFile(Format(u"%s/source/%d/%d.txt", folder, outer, inner))),
            TWriteMode::Create)
          .Write(TBytes(1024, 'x'));
    }
  }
  for (auto _ : state) {
    copy(state, folder);
    state.PauseTiming();
    DeleteTree(TGuardedPath::Own(Os::ProductFile(folder + u"/target")));
    state.ResumeTiming();
  }
  DeleteTree(Os::TGuardedPath::Own(Os::ProductFile(folder)));
}

BENCHMARK_CAPTURE(CopySmallFiles, FileLayer, CopyWithFileLayer<TReach::ByName>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CopySmallFiles, FileLayerAsFound, CopyWithFileLayer<TReach::AsFound>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CopySmallFiles, Cp, CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A tree of `FolderCount` folders, each with `FilesPerFolder` empty files and a subfolder with one more.
String MakeTree() {
  const String folder = CombinePath(TPathUtils::GetTemporaryPath(), NewGUIDString());
  for (int outer = 0; outer < FolderCount; ++outer) {
    ForceDirectories(TGuardedPath::Own(Os::ProductFile(Format(u"%s/tree/%d/inner", folder, outer))));
    TFile(TGuardedPath::Own(Os::ProductFile(Format(u"%s/tree/%d/inner/last.o", folder, outer))), TWriteMode::Create);
    for (int inner = 0; inner < FilesPerFolder; ++inner) {
      TFile(TGuardedPath::Own(Os::ProductFile(Format(u"%s/tree/%d/%d.o", folder, outer, inner))), TWriteMode::Create);
    }
  }
  return folder;
}

// Searching goes from folder to folder through their descriptors.
void SearchWithFileLayer(benchmark::State& state, const String& folder) {
  int found = 0;
  SearchFileSpec(
      folder + u"/tree/*.o",
      [&](const TFolderEntry&, StringView) {
        ++found;
        return true;
      },
      AllFolders);
  if (found != FolderCount * (FilesPerFolder + 1)) state.SkipWithError("files were missed");
}

/// The matches below `folder`, each folder listed by its path, which the system resolves again from the root, as the
/// file layer searched before it went from descriptor to descriptor.
int CountByPaths(const String& folder) {
  if (!DirectoryExists(folder)) return 0;
  int found = 0;
  for (const TFolderEntry& entry : ListFolder(folder)) {
    if (MatchesSearchMask(entry.Name, u"*.o")) ++found;
    if (entry.IsRealFolder()) found += CountByPaths(entry.Path);
  }
  return found;
}

void SearchByPaths(benchmark::State& state, const String& folder) {
  if (CountByPaths(folder + u"/tree") != FolderCount * (FilesPerFolder + 1)) state.SkipWithError("files were missed");
}

void SearchWithFind(benchmark::State& state, const String& folder) {
  if (RunProcess(u"find", u"tree -name *.o", {.WorkingDir = folder}) != 0) state.SkipWithError("find failed");
}

void SearchTree(benchmark::State& state, void (*search)(benchmark::State&, const String&)) {
  const String folder = MakeTree();
  for (auto _ : state) search(state, folder);
  DeleteTree(Os::TGuardedPath::Own(Os::ProductFile(folder)));
}

BENCHMARK_CAPTURE(SearchTree, FileLayer, SearchWithFileLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchTree, ByPaths, SearchByPaths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchTree, Find, SearchWithFind)->Unit(benchmark::kMillisecond)->UseRealTime();

// Deleting opens the tree once, checks what it opened, and deletes all below it relative to descriptors.
void DeleteWithFileLayer(benchmark::State&, const String& folder) {
  DeleteTree(TGuardedPath::Own(Os::ProductFile(folder + u"/copy")), TDeletion::Forced);
}

void DeleteWithRm(benchmark::State& state, const String& folder) {
  if (RunProcess(u"rm", u"-rf copy", {.WorkingDir = folder}) != 0) state.SkipWithError("rm failed");
}

void DeleteTreeOfSmallFiles(benchmark::State& state, void (*remove)(benchmark::State&, const String&)) {
  const String folder = MakeTree();
  for (auto _ : state) {
    state.PauseTiming();
    if (RunProcess(u"cp", u"-r tree copy", {.WorkingDir = folder}) != 0) state.SkipWithError("cp failed");
    state.ResumeTiming();
    remove(state, folder);
  }
  DeleteTree(Os::TGuardedPath::Own(Os::ProductFile(folder)));
}

BENCHMARK_CAPTURE(DeleteTreeOfSmallFiles, FileLayer, DeleteWithFileLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DeleteTreeOfSmallFiles, Rm, DeleteWithRm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Norvik::Os
