// Compiled resource files: read as the compiler pages read a project's, for its main icon and its manifest.

#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"

#include "Fuzz.h"

using namespace Norvik;
using namespace Norvik::DelphiPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    const TResourceFile file{TBytes(Fuzz::BytesOf(data, size))};
    file.FindIcon(u"MAINICON");
    file.FindManifest();
  });
  return 0;
}
