#pragma once

#include "Core/Options/OptionsService.h"
#include "Support/PlugInTest.h"
#include "Support/StandIn.h"

namespace Norvik::HelpAndManualPackage {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

inline Ref<TCZOptionsObject> Options() {
  return OptionsService().GetOptionsObject(u"Help Compilers", u"Help and Manual");
}

/// A property by its name, since the classes are the plug-in's.
inline Variant Get(TPersistent& object, StringView name) {
  return object.ClassType().GetProperty(name).GetValue(object);
}
inline void Set(TPersistent& object, StringView name, const Variant& value) {
  object.ClassType().GetProperty(name).SetValue(object, value);
}

/// Makes a stand-in HelpMan.exe the compiler of every version. It runs `more` after it has written its arguments to
/// "args".
inline void UseStandIn(const std::string& more = {}) {
  const String path = WriteStandIn(u"HelpMan.exe", more);
  const Ref<TCZOptionsObject> options = Options();
  for (const TPropertyInfo* row : options->ClassType().Properties()) row->SetValue(*options, Variant(path));
}

constexpr StringView PackageFile = u"CZHelpAndManual3.bpl";

/// The project "Manual.hmxz", and the stand-in as the compiler.
inline void PrepareProject() {
  WriteTestFile(u"Manual.hmxz");
  UseStandIn();
}

/// Builds projects.
class THMTest : public TPlugInTest {
 protected:
  THMTest() : TPlugInTest(PackageFile) {}
  void SetUp() override {
    TPlugInTest::SetUp();
    PrepareProject();
  }
};

}  // namespace Norvik::HelpAndManualPackage
