// Ini files: read the text, then every section and its values.

#include "Fuzz.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Stores/IniFile.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    TMemoryStream stream{TBytes(Fuzz::BytesOf(data, size))};
    const Os::TMemIniFile ini(stream);
    const TStringList sections = ini.ReadSections();
    for (int index = 0; index < sections.Count(); ++index) ini.ReadSectionValues(sections[index]);
  });
  return 0;
}
