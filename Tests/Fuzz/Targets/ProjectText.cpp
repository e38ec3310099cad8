// Projects in the text format, read as a file of that extension would be.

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
  static const Ref<Core::IProjectReader> reader = Core::TProjectReaderFactory::CreateReader(u"p.czp8");
  Fuzz::Parse([&] {
    TMemoryStream stream{TBytes(Fuzz::BytesOf(data, size))};
    reader->LoadFromStream(stream);
  });
  return 0;
}
