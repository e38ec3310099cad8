// Spell checking 10 MB of English text, 1.2 million words, through czcmd should take under 2 s. Each distinct word goes
// to libhunspell once; "hunspell -l" takes about 17 s for such a text.

#include <benchmark/benchmark.h>

#include <random>

#include "Platform/Files/File.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::Os {
namespace {

constexpr StringView Dictionary = u"/usr/share/hunspell/en_US.dic";

/// Words of the dictionary, drawn as often as in prose: a few very often, most rarely; every 500th is misspelt.
std::string EnglishText(size_t bytes, int64_t& wordCount) {
  std::vector<std::string> words;
  const TBytes dictionary = ReadFileBytes(Dictionary, ReadBounds::TextFile);
  for (size_t start = dictionary.find('\n') + 1; start < dictionary.size();) {
    const size_t end = std::min(dictionary.find('\n', start), dictionary.size());
    words.push_back(dictionary.substr(start, std::min(dictionary.find('/', start), end) - start));
    start = end + 1;
  }
  std::mt19937 random(7);
  std::geometric_distribution<size_t> rank(0.0005);
  std::string text;
  for (wordCount = 0; text.size() < bytes; ++wordCount) {
    text += words[rank(random) % words.size()];
    if (wordCount % 500 == 0) text += "q";
    text += wordCount % 12 == 11 ? ".\n" : " ";
  }
  return text;
}

void SpellCheckTenMegabytes(benchmark::State& state) {
  int64_t wordCount = 0;
  const String scratch = TFileInfo::GetTemporaryFileName(u"spelling");
  const String text = scratch + u".txt", project = scratch + u".czp8";
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(text)), EnglishText(10'000'000, wordCount));
  ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(project)),
              "project\nbegin\ntargets\nbegin\ntarget\nbegin\nname = Default\nrootaction\nbegin\n"
              "action.spelling.check\nbegin\nsourcefile = \"" +
                  ToUtf8(text) + "\"\ndictionaries = \"" + ToUtf8(Dictionary) +
                  "\"\nfailifunknownwordsfound = false\nend\nend\nend\nend\nend\n");
  for (auto _ : state) {
    TChildProcess czcmd(
        {.Program = TPathUtils::GetAppPath() + u"czcmd", .Arguments = {u"--log=temp", u"--quiet", project}});
    if (czcmd.WaitFor() != 0) state.SkipWithError("The build failed.");
  }
  state.counters["words"] = static_cast<double>(wordCount);
  for (const String& file : {scratch, text, project}) TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(file)));
}
BENCHMARK(SpellCheckTenMegabytes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Os
