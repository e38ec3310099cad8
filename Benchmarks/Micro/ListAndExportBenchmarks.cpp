// Moving items through a queue, and exporting a log as HTML, take time in proportion to the size.

#include <benchmark/benchmark.h>

#include "Core/Logging/LogArchive.h"
#include "Core/Logging/LogTransformer.h"
#include "Core/ProjectObjects/Lists/ListObject.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {
namespace {

// The inner loop pops until TryPop returns nothing, so each iteration starts with an empty queue
// and moves exactly `range` items in and out. A pop that shifted all the remaining items would
// show here: 100 times the items would take about 10,000 times the work.
void MoveThroughQueue(benchmark::State& state) {
  const auto queue = New<TCZListObject>();
  for (auto _ : state) {
    for (int64_t count = 0; count < state.range(); ++count)
      queue->Push(Os::TTracedText::Data(u"Src/Core/Application.cpp"));
    while (std::optional<Os::TTracedText> item = queue->TryPop()) benchmark::DoNotOptimize(item);
  }
  state.SetComplexityN(state.range());
}
BENCHMARK(MoveThroughQueue)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN);

// Records one build with one action, whose messages of 60 characters each carry that action's key.
// The list is started before the action that names it.
void RecordLines(ICZLogArchive& archive, int64_t lines) {
  const String target = NewGUIDString(), action = NewGUIDString();
  archive.Receiver_StartBuild({.Time = Now()});
  archive.Receiver_StartActionList({target}, {}, u"Default", Now());
  archive.Receiver_StartAction({.Action = {action}, .ActionList = {target}});
  for (int64_t count = 0; count < lines; ++count) archive.Receiver_LogMessage({action}, String(60, u'x'), {}, {});
  archive.Receiver_EndBuild({.Time = Now()});
}

/// With line numbers, which cost the most.
void ExportHtml(benchmark::State& state) {
  using enum TCZLogExportOption;
  const String stem = Os::TPathUtils::GetTemporaryPath() + u"/" + NewGUIDString();
  const auto archive = New<TCZLogArchive>();
  archive->Open(stem + u".czl8");
  // The build has to be recorded before the job is made, since the job asks the archive for the ID
  // of its latest build.
  RecordLines(*archive, state.range());
  const TLogExport job{.Format = TExportFormat::efXML,
                       .BuildID = archive->GetLatestBuildHistoryItem()->BuildID,
                       .OutputFileName = Os::TGuardedPath::Own(Os::ProductFile(stem + u".xml")),
                       .Options = {eoIncludeXMLRoot, eoIncludeActionOutput, eoIncludeLineNumbers}};
  for (auto _ : state) {
    // Both steps are timed: ExportBuildLog runs first, as an argument, and Transform turns its
    // result into HTML. They share one set of options, so the line numbers are asked for in both.
    TCZLogTransformer::Transform(nullptr, Os::TGuardedPath::Own(Os::ProductFile(stem + u".html")), {}, {}, job.Options,
                                 TLogExportHtmlTheme::Dark, TLogExportHTMLStyle::Flat, TExportFormat::efHTML,
                                 *archive->ExportBuildLog(job));
  }
  archive->Close();
  for (const StringView extension : {u".czl8", u".xml", u".html"})
    Os::TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(stem + extension)));
  state.SetComplexityN(state.range());
}
BENCHMARK(ExportHtml)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace Norvik::Core
