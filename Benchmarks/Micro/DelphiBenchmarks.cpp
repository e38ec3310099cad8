// A Delphi compile whose compiler prints 100,000 hints should take at most twice as long as Run Program over the same
// program: counting the messages must cost little beside logging them.

#include <benchmark/benchmark.h>

#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::Os {
namespace {

constexpr std::string_view Hints =
    "#!/bin/sh\nyes 'Unit1.pas(12) Hint: H2164 Variable is declared but never used' | "
    "head -n 100000\n";

/// Runs czcmd on a project of one action, `action`, in which "%Tool%" is a program that prints the hints and "@" the
/// project to compile.
void Measure(benchmark::State& state, std::string action) {
  const String tool = TFileInfo::GetUniqueTempFile(u"hints", u".sh");
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(tool)), Hints);
  TChildProcess({.Program = u"chmod", .Arguments = {u"+x", tool}}).WaitFor();
  const String project = TFileInfo::GetUniqueTempFile(u"hints", u".dpr");
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(project)), "program Hints; begin end.");
  const String file = TFileInfo::GetUniqueTempFile(u"hints", u".czp8");
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(file)),
              "project\nbegin\nvariables\nbegin\nvariable\nbegin\nname = Tool\ndefaultvalue = " + ToUtf8(tool) +
                  "\nend\nvariable\nbegin\nname = BCB6DCC\ndefaultvalue = " + ToUtf8(tool) +
                  "\nend\nend\ntargets\nbegin\ntarget\nbegin\nname = Default\nrootaction\nbegin\n" +
                  action.replace(action.find('@'), 1, ToUtf8(project)) + "end\nend\nend\nend\n");
  for (auto _ : state) {
    if (TChildProcess({.Program = TPathUtils::GetAppPath() + u"czcmd", .Arguments = {u"--log=temp", u"--quiet", file}})
            .WaitFor() != 0)
      state.SkipWithError("The build failed.");
  }
  for (const String& name : {tool, project, file}) TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(name)));
}

void HundredThousandHintsInACompile(benchmark::State& state) {
  Measure(state,
          "action.delphi.compile\nbegin\nprojectfile = @\ndelphiversion = BCB6\nregenerateresource = false\n"
          "librarypath = \"\"\nend\n");
}
BENCHMARK(HundredThousandHintsInACompile)->UseRealTime()->Unit(benchmark::kMillisecond);

void HundredThousandHintsInRunProgram(benchmark::State& state) {
  Measure(state, "action.program.run\nbegin\nprogramname = %Tool%\nparams = @\nend\n");
}
BENCHMARK(HundredThousandHintsInRunProgram)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Os
