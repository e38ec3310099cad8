/*
 * Times running a child process with its output captured: `true` gives the cost of a start alone,
 * and `seq` adds that of delivering a million lines to a callback that drops them.
 */
#include <benchmark/benchmark.h>

#include "Core/Process/Process.h"

namespace Norvik::Core {
namespace {

struct TDiscard final : IStdIOCallback {
  void OnStdOutData(IProcess&, StringView) override {}
  void OnStdErrData(IProcess&, StringView) override {}
};

void RunCaptured(benchmark::State& state, StringView program, StringView params) {
  // Declared first, so it is still there while the process holds its address.
  TDiscard discard;
  const auto process = TProcess::NewProcess();
  process->SetExecutable(program);
  process->Params = params;
  process->CallBack = &discard;
  for (auto _ : state) process->Execute();
}
BENCHMARK_CAPTURE(RunCaptured, NoOutput, u"true", u"")->Iterations(1000)->UseRealTime();
BENCHMARK_CAPTURE(RunCaptured, MillionLines, u"seq", u"1000000")->UseRealTime();

}  // namespace
}  // namespace Norvik::Core
