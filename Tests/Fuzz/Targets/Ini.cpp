// Ini files: read the text, then every section and its values; and as the actions edit a file where it lies, ask for
// every key of the first section by name, as loading variables does, and erase every copy of that section.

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
  Fuzz::Parse([&] {
    Os::TIniFile ini(Os::TGuardedPath::Own(Fuzz::WriteInput(data, size, u".ini")));
    ini.GroupChanges([&] {
      const TStringList sections = ini.ReadSections();
      if (sections.IsEmpty()) return;
      const TStringList keys = ini.ReadSection(sections[0]);
      for (int index = 0; index < keys.Count(); ++index) {
        if (ini.ValueExists(sections[0], keys[index])) ini.ReadString(sections[0], keys[index]);
      }
      ini.EraseSection(sections[0]);
    });
  });
  return 0;
}
