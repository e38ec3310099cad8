/*
 * Times writing builds straight into a log archive, with no project run. RecordBuilds opens the
 * archive, starts a build and one action list, lets a callback record into it, then ends the
 * build, closes the archive and deletes its file. The two callbacks differ in shape: one action
 * with very many messages, or very many actions with one message each.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "Core/Logging/LogArchive.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {
namespace {

// RecordBuilds starts the action list under this key, and both callbacks name it as the list of
// their actions.
constexpr TLogKey Target{u"{0B1E6D0C-52A7-4E0F-9F55-3C1D7A9E4B20}"};

/// Times whole builds into a fresh archive, and shows that the peak memory does not follow their size.
void RecordBuilds(benchmark::State& state, const std::function<void(ICZLogArchive&)>& record) {
  const String fileName = Os::TPathUtils::GetTemporaryPath() + u"/" + NewGUIDString() + u".czl8";
  const auto archive = New<TCZLogArchive>();
  for (auto _ : state) {
    archive->Open(fileName);
    archive->Receiver_StartBuild({.Time = Now()});
    archive->Receiver_StartActionList(Target, {}, u"Default", Now());
    record(*archive);
    archive->Receiver_EndBuild({.Time = Now()});
    archive->Close();
    Os::DeleteFile(Os::TGuardedPath::Own(Os::ProductFile(archive->GetFileName())));
  }
  // ru_maxrss is in KiB on Linux, so dividing by 1024 gives MiB. It is the peak of the whole
  // process so far and never falls, so a benchmark that runs after a hungrier one reports the
  // older peak.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["PeakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetItemsProcessed(state.iterations() * state.range());
}

void RecordMessages(benchmark::State& state) {
  RecordBuilds(state, [&](ICZLogArchive& archive) {
    const String id = NewGUIDString();
    const String line(60, u'x');
    archive.Receiver_StartAction({.Action = {id}, .ActionList = Target});
    for (int64_t count = 0; count < state.range(); ++count) archive.Receiver_LogMessage({id}, line, {}, {});
  });
}
BENCHMARK(RecordMessages)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RecordActions(benchmark::State& state) {
  RecordBuilds(state, [&](ICZLogArchive& archive) {
    for (int64_t count = 0; count < state.range(); ++count) {
      const String id = NewGUIDString();
      archive.Receiver_StartAction(
          {.Action = {id}, .OriginalActionID = id, .ActionList = Target, .Title = u"Set Variable", .Time = Now()});
      archive.Receiver_LogMessage({id}, u"Name = Value", {}, {});
      archive.Receiver_EndAction({.Action = {id}, .ActionList = Target, .Time = Now()});
    }
  });
}
BENCHMARK(RecordActions)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Norvik::Core
