// The information file beside a project, which every load reads: then the values of the property set "Version", one
// by one, as loading a set from it does.

#include "Core/Project/ProjectInfo.h"

#include "Core/Init.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    const String file = Fuzz::WriteInput(data, size, u".czpInf");
    Core::TCZProjectInfo info(file.substr(0, file.size() - 7) + u".czp8");
    info.Load(Core::TOlderSideFiles::Ignore);
    for (const String& name : info.PropertySetGetNames(u"Version")) info.PropertySetRetrieveValue(u"Version", name);
  });
  return 0;
}
