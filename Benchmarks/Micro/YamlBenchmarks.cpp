#include <benchmark/benchmark.h>

#include "Libraries/Yaml/Yaml.h"

namespace Norvik::Yaml {
namespace {

/// The argument is the size in megabytes; the time should grow in proportion.
void LoadAndWriteYaml(benchmark::State& state) {
  String text;
  for (int i = 0; std::ssize(text) < state.range(0) * 1'000'000; ++i) {
    text += Format(u"item%d:\n  name: some text\n  sizes: [1, 2.5, 3]\n", i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(TYAML::LoadFromString(text)->ToYAMLString());
}
BENCHMARK(LoadAndWriteYaml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Yaml
