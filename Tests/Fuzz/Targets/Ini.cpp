// Ini files: read the text, then every section and its values; and as the actions edit a file where it lies, ask for
// every key of the first section by name, as loading variables does, and erase every copy of that section. Then, for
// the keys of the first section: list its entries as the iterator does, read them one by one from a file that is only
// read as a property set does, write them all in one group as saving variables does, and add each that a section
// lacks as loading variables does when it creates them.

#include "Fuzz.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/IniLines.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    TMemoryStream stream{TBytes(Fuzz::BytesOf(data, size))};
    const Os::TMemIniFile ini(stream);
    const TStringList sections = ini.ReadSections();
    for (int index = 0; index < sections.Count(); ++index) ini.ReadSectionValues(sections[index]);
  });
  Fuzz::Parse([&] {
    Os::TIniFile ini(Os::TGuardedPath::Own(Os::ProductFile(Fuzz::WriteInput(data, size, u".ini"))));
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
  Fuzz::Parse([&] {
    const String path = Fuzz::WriteInput(data, size, u".ini");
    const Os::TIniReader reader(path);
    const TStringList sections = reader->ReadSections();
    if (sections.IsEmpty()) return;
    Os::SectionEntries(DecodeText(Fuzz::BytesOf(data, size)).Text, sections[0]);
    const TStringList keys = reader->ReadSection(sections[0]);
    for (int index = 0; index < keys.Count(); ++index) reader->ReadString(sections[0], keys[index]);
    Os::TIniFile ini(Os::TGuardedPath::Own(Os::ProductFile(path)));
    ini.GroupChanges([&] {
      for (int index = 0; index < keys.Count(); ++index) ini.WriteString(u"Saved", keys[index], u"saved");
      for (int index = 0; index < keys.Count(); ++index) {
        if (!ini.ValueExists(u"Loaded", keys[index])) ini.WriteString(u"Loaded", keys[index], u"created");
      }
    });
  });
  return 0;
}
