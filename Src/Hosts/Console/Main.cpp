#include <cstdio>
#include <string_view>

#include "Platform/Rtl/Version.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("Corzelle %s\n", Norvik::ToUtf8(Norvik::ProductVersion()).c_str());
    return 0;
  }
  std::fputs("Usage: czcmd --version\n", stderr);
  return 2;
}
