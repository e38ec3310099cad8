/*
 * Times refreshing a file set over a generated tree, beside `find` listing the same files with the
 * same two patterns. Both benchmarks take their folder from TreeRoot, which makes the tree at its
 * first call and keeps it until the program exits.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Core/ProjectObjects/FileSets/FileSet.h"

namespace Norvik::Core {
namespace {

/// 100,000 files in 1,000 temporary folders.
struct TTree {
  // mkdtemp replaces the six X in place, so this has to be a writable string that ends in them.
  std::string Root{std::filesystem::temp_directory_path() / "FileSetXXXXXX"};

  TTree() {
    Assert(mkdtemp(Root.data()), u"Cannot make a temporary folder");
    for (int folder = 0; folder < 1000; ++folder) {
      const std::string path = Root + "/" + std::to_string(folder);
      std::filesystem::create_directory(path);
      for (int file = 0; file < 100; ++file) std::ofstream(path + "/file" + std::to_string(file) + ".c").close();
    }
  }
  ~TTree() { std::filesystem::remove_all(Root); }
};

const std::string& TreeRoot() {
  static const TTree tree;
  return tree.Root;
}

void FileSetOfOverlappingPatterns(benchmark::State& state) {
  const auto set = New<TCZFileSetObject>();
  set->SetBaseDirectory(FromUtf8(TreeRoot()));
  // A name such as file7.c matches both patterns, so the set meets each file of the tree twice.
  for (const StringView item : {u"*.c", u"file*"}) set->GetPatternList()->AddFileSetPattern(item)->Recurse = true;
  for (auto _ : state) set->RefreshFileSet(nullptr);
}
BENCHMARK(FileSetOfOverlappingPatterns)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same files with their sizes and times, for comparison.
void FileSetByFind(benchmark::State& state) {
  // The quotes keep the shell from expanding the patterns itself.
  const std::string command =
      "find '" + TreeRoot() + R"(' \( -name '*.c' -o -name 'file*' \) -printf '%p %s %T@\n' >/dev/null)";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(FileSetByFind)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Norvik::Core
