// What a Help & Manual build printed: the warnings and figures that its action reads, an entry a line.

#include "Fuzz.h"
#include "PlugIns/HelpAndManualPackage/Builds/OutputBanners.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] { HelpAndManualPackage::ReadOutputFigures(TStringList::FromText(Fuzz::TextOf(data, size))); });
  return 0;
}
