// Replays files through a fuzz target, as libFuzzer would hand them over: each folder given, file by file, in sorted
// order. A folder that does not exist holds nothing. It fails when no file was read at all.
//
// Like libFuzzer it takes "-timeout=N", the seconds of processor time that one input may take, and "-rss_limit_mb=M",
// the memory that the process may reach. An input that passes either fails the replay, so that a reader which turned
// slow or greedy again is found. Under a sanitizer, whose shadow memory counts too, memory is not bounded, and under
// the thread sanitizer time is not either.
//
// A file whose name ends in ".grows" is a pattern of inputs, which shows that a reader stays linear. Its first line is
// "{{sizes A B}}", or "{{sizes A B within R}}" for a pattern whose larger count may be at most R times the smaller,
// and it may end with "waiting for" and what must change before the pattern holds, such as "{{sizes A B within R
// waiting for the climb below a deep folder}}", whose counts are shown and do not fail; in the rest, each part between
// "{{repeat}}" and "{{end}}" stands N times over, with "{{n}}" counting from 0 within it. The replay makes the input
// for N = A and for N = B and runs each once, under the limits above. Then valgrind's callgrind counts the instructions
// that the target executes for each, from its entry to its return, as it runs this program again with "-grown=N FILE",
// which hands over just that input; and the replay fails when the larger count is more than 2 B / A times the smaller.
// A reader that stays linear grows by B / A, or a little less as its fixed costs weigh less, and one that grows with
// the square by its square. Unlike a time, a count does not depend on how busy the machine is: it is the same in every
// run, but for the little that a random file name or a hash seeded from the clock (libxml2 seeds its own) changes, less
// than one in a hundred. Valgrind cannot run a program built with a sanitizer: there the two inputs only run, for what
// the sanitizers find. Where valgrind is missing, a pattern fails.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Fuzz.h"
#include "Platform/Os/Spawn.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) __attribute__((weak));

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool IsSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool IsSanitized = true;
#else
constexpr bool IsSanitized = false;
#endif
#else
constexpr bool IsSanitized = false;
#endif

// The thread sanitizer slows every memory access many times over: the time of an input says nothing of its reader.
#if defined(__SANITIZE_THREAD__)
constexpr bool IsSlowed = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool IsSlowed = true;
#else
constexpr bool IsSlowed = false;
#endif
#else
constexpr bool IsSlowed = false;
#endif

struct TUsage {
  double Seconds;
  long PeakMegaBytes;
};

TUsage Usage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024};
}

struct TLimits {
  std::optional<long> Timeout;
  std::optional<long> MemoryLimit;
};

/// Gives one input to the target; false when it passed a limit.
bool Run(const std::vector<char>& bytes, const std::string& name, const TLimits& limits) {
  const TUsage before = Usage();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const TUsage after = Usage();
  const double seconds = after.Seconds - before.Seconds;
  if (limits.Timeout && seconds > static_cast<double>(*limits.Timeout)) {
    std::cout << name << " took " << seconds << " s, more than " << *limits.Timeout << std::endl;
    return false;
  }
  if (limits.MemoryLimit && after.PeakMegaBytes > *limits.MemoryLimit) {
    std::cout << name << " brought the process to " << after.PeakMegaBytes << " MB, more than " << *limits.MemoryLimit
              << std::endl;
    return false;
  }
  return true;
}

std::vector<char> Contents(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

/// A ".grows" file: its two sizes, how many times the larger count may be the smaller, what it waits for, if anything,
/// and the pattern that follows them.
struct TPattern {
  long Small;
  long Large;
  double Bound;
  std::string Waiting;
  std::string_view Text;
};

std::optional<TPattern> PatternOf(const std::vector<char>& file) {
  const std::string_view text(file.data(), file.size());
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  TPattern pattern{0, 0, 0, {}, text.substr(lineEnd + 1)};
  std::string_view sizes = text.substr(0, lineEnd);
  if (!sizes.ends_with("}}")) return std::nullopt;
  sizes.remove_suffix(2);
  constexpr std::string_view waiting = " waiting for ";
  if (const size_t at = sizes.find(waiting); at != std::string_view::npos) {
    pattern.Waiting = sizes.substr(at + waiting.size());
    sizes = sizes.substr(0, at);
  }
  const std::string numbers(sizes);
  int read = 0;
  if (std::sscanf(numbers.c_str(), "{{sizes %ld %ld%n", &pattern.Small, &pattern.Large, &read) != 2)
    return std::nullopt;
  if (pattern.Small <= 0 || pattern.Large <= pattern.Small) return std::nullopt;
  pattern.Bound = 2.0 * static_cast<double>(pattern.Large) / static_cast<double>(pattern.Small);
  const std::string_view rest = std::string_view(numbers).substr(static_cast<size_t>(read));
  if (!rest.empty()) {
    double bound = 0;
    int used = 0;
    if (std::sscanf(std::string(rest).c_str(), " within %lf%n", &bound, &used) != 1 ||
        static_cast<size_t>(used) != rest.size() || bound <= 0)
      return std::nullopt;
    pattern.Bound = bound;
  }
  return pattern;
}

/// The input that a ".grows" pattern gives for `count` repeats.
std::vector<char> Grown(std::string_view pattern, long count) {
  constexpr std::string_view repeat = "{{repeat}}", end = "{{end}}", counter = "{{n}}";
  std::string input;
  while (!pattern.empty()) {
    const size_t start = std::min(pattern.find(repeat), pattern.size());
    input += pattern.substr(0, start);
    pattern.remove_prefix(start);
    if (pattern.empty()) break;
    pattern.remove_prefix(repeat.size());
    const size_t stop = pattern.find(end);
    if (stop == std::string_view::npos) throw std::invalid_argument("{{repeat}} without {{end}}");
    const std::string_view part = pattern.substr(0, stop);
    pattern.remove_prefix(stop + end.size());
    for (long n = 0; n < count; ++n) {
      for (std::string_view rest = part; !rest.empty();) {
        const size_t at = std::min(rest.find(counter), rest.size());
        input += rest.substr(0, at);
        rest.remove_prefix(at);
        if (rest.empty()) break;
        input += std::to_string(n);
        rest.remove_prefix(counter.size());
      }
    }
  }
  return {input.begin(), input.end()};
}

/// The processor time that one count may take, far above what a reader that stays linear needs for a pattern's sizes:
/// one that grew with the square again would be counted for hours.
constexpr rlim_t CountSeconds = 120;

/// The instructions that the target executes for the input of the pattern `file` at `count` repeats, as callgrind
/// counts them from the target's entry to its return while it runs this program with "-grown=count file"; nothing,
/// said why, when they could not be counted.
std::optional<uint64_t> Instructions(const std::filesystem::path& file, long count) {
  using namespace Norvik;
  Os::TSpawnOptions options;
  options.Program = u"valgrind";
  if (!Os::FindProgram(options.Program, options.Environment)) {
    std::cout << "valgrind, which counts the instructions that show how a reader grows, is not installed (./test "
                 "installs the packages under [test] of Packages.txt)"
              << std::endl;
    return std::nullopt;
  }
  const String counts = Fuzz::InputFolder() + u"/callgrind.out";
  std::filesystem::remove(ToUtf8(counts));  // so that a count which wrote nothing is not read as the one before
  options.Arguments = {u"--tool=callgrind",
                       u"--quiet",
                       u"--collect-atstart=no",
                       u"--toggle-collect=LLVMFuzzerTestOneInput",
                       u"--callgrind-out-file=" + counts,
                       FromUtf8(std::filesystem::read_symlink("/proc/self/exe").string()),
                       u"-grown=" + FromUtf8(std::to_string(count)),
                       FromUtf8(file.string())};
  options.Output = STDOUT_FILENO;
  options.Error = STDERR_FILENO;
  const std::optional<int> code = Os::TChildProcess(options).WaitFor();
  // "totals:" follows the counts of each function, as callgrind's total of what it collected.
  std::ifstream stream(ToUtf8(counts));
  std::optional<uint64_t> total;
  for (std::string line; std::getline(stream, line);) {
    if (line.starts_with("totals: ")) total = std::stoull(line.substr(8));
  }
  if (code != 0 || !total || *total == 0) {
    std::cout << file.string() << " at " << count << " was not counted: valgrind ended with " << code.value_or(-1)
              << (total && *total > 0 ? "" : " and counted nothing") << std::endl;
    if (code > 128)
      std::cout << "A count that takes more than " << CountSeconds << " s of processor time is stopped." << std::endl;
    return std::nullopt;
  }
  return total;
}

/// Runs a ".grows" pattern at its two sizes; false when either passed a limit or the larger grew more than linearly.
bool ReplayGrowth(const std::filesystem::path& file, const std::vector<char>& bytes, const TLimits& limits) {
  const std::string name = file.string();
  const std::optional<TPattern> pattern = PatternOf(bytes);
  if (!pattern) {
    std::cout << name << " does not begin with a line \"{{sizes A B}}\" where 0 < A < B, with \"within R\" and "
              << "\"waiting for ...\" after B if any" << std::endl;
    return false;
  }
  for (const long count : {pattern->Small, pattern->Large}) {
    if (!Run(Grown(pattern->Text, count), name + " at " + std::to_string(count), limits)) return false;
  }
  if (IsSanitized) return true;
  const std::optional<uint64_t> small = Instructions(file, pattern->Small);
  const std::optional<uint64_t> large = small ? Instructions(file, pattern->Large) : std::nullopt;
  if (!large) return false;
  std::cout << name << ": " << *small << " instructions at " << pattern->Small << ", " << *large << " at "
            << pattern->Large << std::endl;
  const double bound = pattern->Bound * static_cast<double>(*small);
  std::cout << name << ": " << static_cast<double>(*large) / static_cast<double>(*small) << " times, at most "
            << pattern->Bound << std::endl;
  if (static_cast<double>(*large) <= bound) return true;
  std::cout << name << " grows faster than its input: more than " << static_cast<uint64_t>(bound) << " instructions at "
            << pattern->Large << std::endl;
  if (!pattern->Waiting.empty()) {
    std::cout << name << " waits for " << pattern->Waiting << ", so it does not fail yet" << std::endl;
    return true;
  }
  return false;
}

/// The number after "-<name>=", if `argument` is that option.
std::optional<long> Option(std::string_view argument, std::string_view name) {
  const std::string prefix = "-" + std::string(name) + "=";
  if (!argument.starts_with(prefix)) return std::nullopt;
  return std::stol(std::string(argument.substr(prefix.size())));
}

}  // namespace

int main(int argumentCount, char** arguments) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argumentCount, &arguments);
  TLimits limits;
  std::optional<long> grown;
  std::vector<fs::path> folders, patterns;
  for (int index = 1; index < argumentCount; ++index) {
    if (const std::optional<long> seconds = Option(arguments[index], "timeout")) {
      if (!IsSlowed) limits.Timeout = seconds;
    } else if (const std::optional<long> megaBytes = Option(arguments[index], "rss_limit_mb")) {
      if (!IsSanitized) limits.MemoryLimit = megaBytes;
    } else if (const std::optional<long> count = Option(arguments[index], "grown")) {
      grown = count;
    } else if (fs::is_directory(arguments[index])) {
      folders.emplace_back(arguments[index]);
    } else if (fs::is_regular_file(arguments[index])) {
      patterns.emplace_back(arguments[index]);
    }
  }
  if (grown) {
    // The input that callgrind counts, alone.
    if (patterns.size() != 1) {
      std::cout << "-grown=N takes one \".grows\" file" << std::endl;
      return 2;
    }
    const std::vector<char> file = Contents(patterns[0]);
    const std::optional<TPattern> pattern = PatternOf(file);
    if (!pattern) return 2;
    const std::vector<char> input = Grown(pattern->Text, *grown);
    const rlimit cap{CountSeconds, CountSeconds};
    setrlimit(RLIMIT_CPU, &cap);
    Norvik::Fuzz::InputFolder();  // before the count, since its random name takes a few instructions more or less
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    return 0;
  }
  int replayed = 0;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const fs::path& file : files) {
      const std::vector<char> bytes = Contents(file);
      std::cout << file.filename().string() << std::endl;  // so that the last name before a crash is the culprit
      ++replayed;
      const bool passed =
          file.extension() == ".grows" ? ReplayGrowth(file, bytes, limits) : Run(bytes, file.string(), limits);
      if (!passed) return 1;
    }
  }
  std::cout << replayed << " inputs replayed" << std::endl;
  return replayed > 0 ? 0 : 1;
}
