// Replays files through a fuzz target, as libFuzzer would hand them over: each folder given, file by file, in sorted
// order. A folder that does not exist holds nothing. It fails when no file was read at all.
//
// Like libFuzzer it takes "-timeout=N", the seconds of processor time that one input may take, and "-rss_limit_mb=M",
// the memory that the process may reach. An input that passes either fails the replay, so that a reader which turned
// slow or greedy again is found. Under a sanitizer, whose shadow memory counts too, memory is not bounded, and under
// the thread sanitizer time is not either.

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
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
  std::optional<long> timeout, memoryLimit;
  std::vector<fs::path> folders;
  for (int index = 1; index < argumentCount; ++index) {
    if (const std::optional<long> seconds = Option(arguments[index], "timeout")) {
      if (!IsSlowed) timeout = seconds;
    } else if (const std::optional<long> megaBytes = Option(arguments[index], "rss_limit_mb")) {
      if (!IsSanitized) memoryLimit = megaBytes;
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
      const TUsage before = Usage();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      const TUsage after = Usage();
      ++replayed;
      if (timeout && after.Seconds - before.Seconds > static_cast<double>(*timeout)) {
        std::cout << file.string() << " took " << after.Seconds - before.Seconds << " s, more than " << *timeout
                  << std::endl;
        return 1;
      }
      if (memoryLimit && after.PeakMegaBytes > *memoryLimit) {
        std::cout << file.string() << " brought the process to " << after.PeakMegaBytes << " MB, more than "
                  << *memoryLimit << std::endl;
        return 1;
      }
    }
  }
  std::cout << replayed << " inputs replayed" << std::endl;
  return replayed > 0 ? 0 : 1;
}
