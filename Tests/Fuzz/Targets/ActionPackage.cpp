// Custom action packages: the XML of a ".czap" file, and the same bytes as the enciphered ".czapx".

#include "Core/CustomActions/PackageFile.h"
#include "Core/Init.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    Core::TCZUserActionPackageDef package;
    Core::LoadFromBytes(package, Fuzz::BytesOf(data, size), u"");
  });
  Fuzz::Parse([&] { Core::DecipherPackage(Fuzz::BytesOf(data, size)); });
  return 0;
}
