// The object XML format of ".nvxml" files: every object that the document holds, of the classes that the core knows.

#include "Core/Init.h"
#include "Core/Serialization/NVXMLReader.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    Core::TNVXMLReader reader;
    reader.LoadFromXMLString(Fuzz::TextOf(data, size));
    for (int count = 0; count < 100 && reader.ReadObject(); ++count) {
    }
  });
  return 0;
}
