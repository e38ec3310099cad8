// Loading and saving take time in proportion to the number of actions, in each format.

#include <benchmark/benchmark.h>

#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

class TStoredAction final : public TCZAction {
  CZ_CLASS(TStoredAction, TCZAction)
 public:
  String Command;
};

void TStoredAction::Describe(TClassBuilder<TStoredAction>& self) {
  self.StoredAs(u"benchmark.stored");
  self.Property(u"Command", &TStoredAction::Command);
}

/// A project of some size with a temporary file of its own.
class TSavedProject {
 public:
  TSavedProject(int64_t actionCount, StringView extension)
      : FPath(Os::TFileInfo::GetUniqueTempFile(u"Benchmark", extension)) {
    // This runs for each project made, and the library may call a benchmark function several
    // times, so registering a class again has to be allowed.
    TSerializationRegistry::RegisterClasses<TCZProject, TTargetCollection, TTarget, TVariableNamespace, TRootAction,
                                            TStoredAction>();
    const Ref<ICZAction> root = FProject->GetActionLists()->GetStartActionList()->GetRootAction();
    for (int64_t number = 0; number < actionCount; ++number) {
      const auto action = New<TStoredAction>();
      // The number makes each command different: action 7 stores compile --output=%Out%/unit7.
      action->Command = u"compile --output=%Out%/unit" + IntToStr(number);
      action->SetParent(root);
    }
    // Leaves a complete file on disk from the start, so that LoadProject has one to read without
    // timing a save.
    Save();
  }
  ~TSavedProject() { Os::TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(FPath))); }

  // The path picks the writer: the Text, Xml and Zip captures differ only in the extension they
  // pass. Each call writes to the same file again.
  void Save() const {
    TProjectWriterFactory::CreateWriter(FPath)->WriteToFile(*FProject, Os::TGuardedPath::Own(Os::ProductFile(FPath)),
                                                            TEncoding::Utf8);
  }
  Ref<ICZProject> Load() const { return TProjectReaderFactory::CreateReader(FPath)->LoadFromFile(FPath); }

 private:
  const Ref<ICZProject> FProject{New<TCZProject>()};
  String FPath;
};

// The project is built and saved once before the loop, so only writing it again is timed.
void SaveProject(benchmark::State& state, StringView extension) {
  const TSavedProject project(state.range(0), extension);
  for (auto _ : state) project.Save();
  state.SetComplexityN(state.range(0));
}

// Each iteration reads the same file, which the constructor wrote, and drops the loaded project at
// once.
void LoadProject(benchmark::State& state, StringView extension) {
  const TSavedProject project(state.range(0), extension);
  for (auto _ : state) benchmark::DoNotOptimize(project.Load());
  state.SetComplexityN(state.range(0));
}

// Gives 1,000, 10,000 and 100,000 actions: three sizes for the linear fit, which takes its N from
// the SetComplexityN calls above.
void ActionCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(SaveProject, Text, u".czp8")->Apply(ActionCounts);
BENCHMARK_CAPTURE(SaveProject, Xml, u".czx8")->Apply(ActionCounts);
BENCHMARK_CAPTURE(SaveProject, Zip, u".czz8")->Apply(ActionCounts);
BENCHMARK_CAPTURE(LoadProject, Text, u".czp8")->Apply(ActionCounts);
BENCHMARK_CAPTURE(LoadProject, Xml, u".czx8")->Apply(ActionCounts);
BENCHMARK_CAPTURE(LoadProject, Zip, u".czz8")->Apply(ActionCounts);

}  // namespace
}  // namespace Norvik::Core
