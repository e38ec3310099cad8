#pragma once

#include "Support/PlugInTest.h"

namespace Norvik::FilePackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

/// Defines the set "T" of every entry below "src", its folders and links too.
inline const String DefineTree =
    uR"(
fileset.define FileSetName=T
  fileset BaseDirectory=src
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=* Recurse=true
)";

class TPackageTest : public TPlugInTest {
 protected:
  TPackageTest() : TPlugInTest(u"CZFile.bpl") {}
};

}  // namespace Norvik::FilePackage
