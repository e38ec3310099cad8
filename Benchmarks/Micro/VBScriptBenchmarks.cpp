/*
 * Times whole VBScript loops, each built from one statement and a turn count, against a host that
 * resolves no names, creates no objects and leaves its stop flag false.
 */
#include <benchmark/benchmark.h>

#include "Platform/Rtl/Format.h"
#include "Platform/VBScript/VBScript.h"

namespace Norvik::VBScript {
namespace {

class TEmptyHost final : public IScriptHost {
  std::optional<THostName> ResolveName(StringView) override { return std::nullopt; }
  Ref<IDispatch> CreateObject(StringView) override { return nullptr; }
  int MessageBox(StringView, StringView, int) override { return 0; }
  std::optional<String> InputBox(StringView, StringView, StringView) override { return std::nullopt; }
  const std::atomic<bool>& StopFlag() const override { return FStop; }

  std::atomic<bool> FStop{false};
};

/// The argument is the number of turns; the time should grow in proportion.
void VBScriptLoop(benchmark::State& state, StringView statement) {
  TEmptyHost host;
  const String script = Format(u"For i = 1 To %d : %s : Next", state.range(0), statement);
  // Each iteration makes a fresh back end, so its creation is timed too; the one-turn `Add` run
  // shows that fixed cost beside the ten million turns.
  for (auto _ : state) CreateBackEnd(host)->Start(script);
}
BENCHMARK_CAPTURE(VBScriptLoop, Add, u"n = n + i")->Arg(1)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VBScriptLoop, Append, u"s = s & i")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::VBScript
