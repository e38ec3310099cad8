// ".bpg" project groups: the projects that the group iterator loops over.

#include "PlugIns/DelphiPackage/ProjectGroups/ProjectGroup.h"

#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] { DelphiPackage::ParseGroupItems(Fuzz::TextOf(data, size), u"/group/"); });
  return 0;
}
