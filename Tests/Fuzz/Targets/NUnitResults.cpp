// NUnit result files, read as the unit-test actions read them: by their root, and as each version's file.

#include "Core/Utils/NUnitResults.h"

#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".xml");
  Fuzz::Parse([&] {
    for (const Core::TNUnitVersion version : {Core::TNUnitVersion::Version26, Core::TNUnitVersion::Version30})
      Core::GetResultsTotal(Core::TNUnitUtils::LoadNUnitResultsFile(version, file, {}), u"run").AsXmlString();
    Core::TNUnitUtils::LoadNUnitResultsFile(file);
  });
  return 0;
}
