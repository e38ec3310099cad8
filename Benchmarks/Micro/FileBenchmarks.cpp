// Copying many small files, beside `cp -r` doing the same.

#include <benchmark/benchmark.h>

#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os {
namespace {

constexpr int FolderCount = 100;
constexpr int FilesPerFolder = 100;

void CopyWithFileLayer(benchmark::State&, const String& folder) {
  const String source = folder + u"/source";
  CreateDir(folder + u"/target");
  WalkFolder(source, [&](const TFolderEntry& entry) {
    const String target = folder + u"/target" + entry.Path.substr(source.size());
    entry.IsRealFolder() ? CreateDir(target) : CopyFile(entry.Path, target);
    return TWalkStep::Continue;
  });
}

void CopyWithCp(benchmark::State& state, const String& folder) {
  if (RunProcess(u"cp", u"-r source target", {.WorkingDir = folder}) != 0) state.SkipWithError("cp failed");
}

void CopySmallFiles(benchmark::State& state, void (*copy)(benchmark::State&, const String&)) {
  const String folder = CombinePath(TPathUtils::GetTemporaryPath(), NewGUIDString());
  for (int outer = 0; outer < FolderCount; ++outer) {
    ForceDirectories(Format(u"%s/source/%d", folder, outer));
    for (int inner = 0; inner < FilesPerFolder; ++inner) {
      TFile(Format(u"%s/source/%d/%d.txt", folder, outer, inner), TOpenMode::Create).Write(TBytes(1024, 'x'));
    }
  }
  for (auto _ : state) {
    copy(state, folder);
    state.PauseTiming();
    DeleteTree(folder + u"/target");
    state.ResumeTiming();
  }
  DeleteTree(folder);
}

BENCHMARK_CAPTURE(CopySmallFiles, FileLayer, CopyWithFileLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CopySmallFiles, Cp, CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Norvik::Os
