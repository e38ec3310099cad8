// Replays files through a fuzz target, as libFuzzer would hand them over: each folder given, file by file, in sorted
// order. A folder that does not exist holds nothing. It fails when no file was read at all.
//
// Like libFuzzer it takes "-timeout=N", the seconds of processor time that one input may take, and "-rss_limit_mb=M",
// the memory that the process may reach. An input that passes either fails the replay, so that a reader which turned
// slow or greedy again is found. Under a sanitizer, whose shadow memory counts too, memory is not bounded, and under
// the thread sanitizer time is not either.
//
// A file whose name ends in ".grows" is a pattern of inputs, which shows that a reader stays linear. Its first line is
// "{{sizes A B}}"; in the rest, each part between "{{repeat}}" and "{{end}}" stands N times over, with "{{n}}" counting
// from 0 within it. The replay makes the input for N = A and for N = B, and fails when the larger takes more than
// 3 B / A times the processor time of the smaller, and 20 ms: a reader that stays linear grows by B / A, and a little
// more as its data outgrows the caches, one that grows with the square by its square. Each size runs five times and
// its quickest run counts, since a busy machine only adds time. Under the thread sanitizer both run once, for what they
// find, and their times are not compared.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Fuzz.h"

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

// The thread sanitizer slows every memory access many times over, which says nothing of how a reader grows.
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

/// Gives one input to the target. Answers the processor time that it took, or nothing when it passed a limit.
std::optional<double> Run(const std::vector<char>& bytes, const std::string& name, const TLimits& limits) {
  const TUsage before = Usage();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const TUsage after = Usage();
  const double seconds = after.Seconds - before.Seconds;
  if (limits.Timeout && seconds > static_cast<double>(*limits.Timeout)) {
    std::cout << name << " took " << seconds << " s, more than " << *limits.Timeout << std::endl;
    return std::nullopt;
  }
  if (limits.MemoryLimit && after.PeakMegaBytes > *limits.MemoryLimit) {
    std::cout << name << " brought the process to " << after.PeakMegaBytes << " MB, more than " << *limits.MemoryLimit
              << std::endl;
    return std::nullopt;
  }
  return seconds;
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

/// Runs a ".grows" pattern at its two sizes; false when either passed a limit or the larger grew more than linearly.
bool ReplayGrowth(const std::vector<char>& file, const std::string& name, const TLimits& limits) {
  const std::string_view text(file.data(), file.size());
  const size_t lineEnd = text.find('\n');
  long small = 0, large = 0;
  if (lineEnd == std::string_view::npos ||
      std::sscanf(std::string(text.substr(0, lineEnd)).c_str(), "{{sizes %ld %ld}}", &small, &large) != 2 ||
      small <= 0 || large <= small) {
    std::cout << name << " does not begin with a line \"{{sizes A B}}\" where 0 < A < B" << std::endl;
    return false;
  }
  const std::string_view pattern = text.substr(lineEnd + 1);
  const int runs = IsSlowed ? 1 : 5;
  std::vector<double> quickest;
  for (const long count : {small, large}) {
    const std::vector<char> input = Grown(pattern, count);
    const std::string label = name + " at " + std::to_string(count);
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
      const std::optional<double> seconds = Run(input, label, limits);
      if (!seconds) return false;
      best = std::min(best, *seconds);
    }
    quickest.push_back(best);
  }
  const double bound = 3.0 * static_cast<double>(large) / static_cast<double>(small) * quickest[0] + 0.02;
  std::cout << name << ": " << quickest[0] << " s at " << small << ", " << quickest[1] << " s at " << large
            << std::endl;
  if (IsSlowed || quickest[1] <= bound) return true;
  std::cout << name << " grows faster than its input: more than " << bound << " s at " << large << std::endl;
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
  std::vector<fs::path> folders;
  for (int index = 1; index < argumentCount; ++index) {
    if (const std::optional<long> seconds = Option(arguments[index], "timeout")) {
      if (!IsSlowed) limits.Timeout = seconds;
    } else if (const std::optional<long> megaBytes = Option(arguments[index], "rss_limit_mb")) {
      if (!IsSanitized) limits.MemoryLimit = megaBytes;
    } else if (fs::is_directory(arguments[index])) {
      folders.emplace_back(arguments[index]);
    }
  }
  int replayed = 0;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const fs::path& file : files) {
      std::ifstream stream(file, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), {}};
      std::cout << file.filename().string() << std::endl;  // so that the last name before a crash is the culprit
      ++replayed;
      const bool passed = file.extension() == ".grows" ? ReplayGrowth(bytes, file.string(), limits)
                                                       : Run(bytes, file.string(), limits).has_value();
      if (!passed) return 1;
    }
  }
  std::cout << replayed << " inputs replayed" << std::endl;
  return replayed > 0 ? 0 : 1;
}
