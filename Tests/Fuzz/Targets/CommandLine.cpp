// czcmd's command line: one argument a line. An argument file that it names is read as czcmd reads it.

#include "Fuzz.h"
#include "Hosts/Console/Arguments.h"
#include "Platform/Rtl/String.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> words = SplitAt(Fuzz::TextOf(data, size), u'\n');
  Fuzz::Parse([&] { Console::ParseArguments(words); });
  return 0;
}
