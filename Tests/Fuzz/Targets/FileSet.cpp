// A file set's list of patterns, one a line, as a user writes it, searched below a folder of the process's own. Each
// line that can name a file there names one first, so that a list of names finds a folder of as many files; the
// second half of the lines is then excluded, as a list of exclusions would be.

#include <filesystem>

#include "Core/Init.h"
#include "Core/ProjectObjects/FileSets/FileSearch.h"
#include "Fuzz.h"
#include "Platform/Files/Path.h"

using namespace Norvik;

namespace {

/// The most files that one input makes, so that the fuzzer spends its time on the search.
constexpr size_t MaxFiles = 20000;

Ref<Core::ICZFileSetPattern> Pattern(StringView item, Core::TPatternRole role) {
  const auto pattern = New<Core::TCZFileSetPattern>();
  pattern->Item = item;
  pattern->Prepare(nullptr, role);
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String base = Fuzz::InputFolder() + u"/base";
  std::filesystem::remove_all(ToUtf8(base));
  std::filesystem::create_directory(ToUtf8(base));
  Fuzz::Parse([&] {
    const std::vector<String> lines = SplitLines(Fuzz::TextOf(data, size));
    Core::TFileSearch search{.BaseDirectory = base, .IsStopRequested = [] { return false; }};
    size_t files = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
      const String& line = lines[index];
      const bool namesFile = !line.empty() && line != u"." && line != u".." && !Os::HasWildcards(line) &&
                             line.find_first_of(StringView(u"/\\\0", 3)) == String::npos && line.size() < 200;
      if (namesFile && files++ < MaxFiles)
        Os::TFile(Os::TGuardedPath::Own(Os::ProductFile(base + u"/" + line)), Os::TWriteMode::Create);
      search.Includes.push_back(Pattern(line, Core::TPatternRole::Include));
      if (2 * index >= lines.size()) search.Excludes.push_back(Pattern(line, Core::TPatternRole::Exclude));
    }
    search.Run();
  });
  return 0;
}
