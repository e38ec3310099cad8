// Replays files through a fuzz target, as libFuzzer would hand them over: each folder given, file by file, in sorted
// order. A folder that does not exist holds nothing. It fails when no file was read at all.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "Fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) __attribute__((weak));

int main(int argumentCount, char** arguments) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argumentCount, &arguments);
  int replayed = 0;
  for (int index = 1; index < argumentCount; ++index) {
    if (!fs::is_directory(arguments[index])) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(arguments[index])) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const fs::path& file : files) {
      std::ifstream stream(file, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), {}};
      std::cout << file.filename().string() << std::endl;  // so that the last name before a crash is the culprit
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::cout << replayed << " inputs replayed" << std::endl;
  return replayed > 0 ? 0 : 1;
}
