// Projects in the older XML formats and the compressed container, which are read and upgraded. The first byte picks
// the extension, and with it the format.

#include "Core/Init.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fuzz.h"
#include "Platform/Rtl/Stream.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr StringView Names[] = {u"p.czp",  u"p.czp2", u"p.czp3", u"p.czp4", u"p.czp5", u"p.czp6",
                                  u"p.czp7", u"p.czz",  u"p.czz5", u"p.czz7", u"p.czz8"};
  if (size == 0) return 0;
  const StringView name = Names[data[0] % std::size(Names)];
  Fuzz::Parse([&] {
    TMemoryStream stream{TBytes(Fuzz::BytesOf(data + 1, size - 1))};
    Core::TProjectReaderFactory::CreateReader(name)->LoadFromStream(stream);
  });
  return 0;
}
