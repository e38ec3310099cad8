// The CI server's context file, as czcmd's --context reads it, and the trigger files that it gives.

#include "Core/TolvaneContext.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".xml");
  Fuzz::Parse([&] {
    const Ref<Core::TCZTolvaneContext> context = New<Core::TCZTolvaneContext>();
    if (!context->LoadFromFile(file)) return;
    const Ref<Core::TCZTriggerFiles> triggers = New<Core::TCZTriggerFiles>();
    Core::LoadFromTolvaneContext(*triggers, *context);
  });
  return 0;
}
