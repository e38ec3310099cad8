/*
 * Times what a script pays to reach a native object: getting its dispatch wrapper, then reading
 * one property through it by name. The object itself is made once, outside the loop.
 */
#include <benchmark/benchmark.h>

#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

class TServer final : public TPersistent {
  CZ_CLASS(TServer, TPersistent)
 public:
  String Host;
  int Port{80};
};

void TServer::Describe(TClassBuilder<TServer>& self) {
  self.Property(u"Host", &TServer::Host);
  self.Property(u"Port", &TServer::Port);
}

/// Should take less than a microsecond.
void WrapAndReadProperty(benchmark::State& state) {
  const auto server = New<TServer>();
  for ([[maybe_unused]] auto iteration : state) {
    const Variant wrapper = CoreScriptingService().GetDispatchWrapper(server);
    // Described as Port but asked for as port, so the lookup has to ignore case.
    benchmark::DoNotOptimize(wrapper.AsObject().As<IDispatch>()->CallByName(u"port"));
  }
}
BENCHMARK(WrapAndReadProperty);

}  // namespace
}  // namespace Norvik::Core
