// A build that runs `echo` 1,000 times should take at most 1.25 times as long as make does.

#include <benchmark/benchmark.h>

#include "Platform/Files/File.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::Os {
namespace {

// Joins the copies with nothing between them, so `step` must end in its own line break.
std::string Repeated(std::string_view step) {
  std::string text;
  for (int count = 0; count < 1000; ++count) text += step;
  return text;
}

/// Runs `program` with `option` and a file that holds `text`.
void Measure(benchmark::State& state, StringView program, StringView option, StringView extension, TBytesView text) {
  const String fileName = TFileInfo::GetUniqueTempFile(u"echo", extension);
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(fileName)), text);
  for (auto _ : state) {
    // One iteration is the whole life of a child process, from start to exit. An exit code other
    // than 0 marks the benchmark as failed, so a build that stops early is not reported as a fast
    // one.
    if (TChildProcess({.Program = String(program), .Arguments = {String(option), fileName}}).WaitFor() != 0)
      state.SkipWithError("The build failed.");
  }
  TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(fileName)));
}

void ThousandEchoes(benchmark::State& state) {
  // GetAppPath is joined to the name with no separator, so it has to end in one.
  Measure(state, TPathUtils::GetAppPath() + u"czcmd", u"--log=temp", u".czp8",
          "project\nbegin\ntargets\nbegin\ntarget\nbegin\nname = Default\nrootaction\nbegin\n" +
              Repeated("action.program.run\nbegin\nprogramname = echo\nparams = hello\nend\n") +
              "end\nend\nend\nend\n");
}
BENCHMARK(ThousandEchoes)->UseRealTime()->Unit(benchmark::kMillisecond);

void ThousandEchoesUnderMake(benchmark::State& state) {
  // `all` is the first target and so the one make builds. Each recipe line needs its leading tab
  // and is run as a command of its own.
  Measure(state, u"make", u"-f", u".mk", "all:\n" + Repeated("\techo hello\n"));
}
BENCHMARK(ThousandEchoesUnderMake)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Os
