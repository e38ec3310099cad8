// The list of files that triggered a build, as czcmd's --triggers reads it.

#include "Core/Variables/Expressions/TriggerFiles.h"

#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".xml");
  Fuzz::Parse([&] {
    const Ref<Core::TCZTriggerFiles> triggers = New<Core::TCZTriggerFiles>();
    if (triggers->LoadFromFile(file)) triggers->ToString();
  });
  return 0;
}
