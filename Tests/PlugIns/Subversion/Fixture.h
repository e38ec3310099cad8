#pragma once

#include "Core/Options/OptionsService.h"
#include "Support/PlugInTest.h"

namespace Norvik::SubversionPackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// Loads the package, points its options at the installed svn, and makes the repository "repo" in the test's folder,
/// which the project reaches as %Repo%.
class TSubversionTest : public TPlugInTest {
 protected:
  TSubversionTest() : TPlugInTest(u"CZSubversion.bpl") {}

  void SetUp() override {
    TPlugInTest::SetUp();
    SetOption(u"SubversionLocation", u"/usr/bin");
    SetOption(u"SubversionDebugLogging", false);
    Sh("svnadmin create repo");
  }

  static Ref<ICZOptionsObject> Options() {
    return OptionsService().GetOptionsObject(u"Version Control Systems", u"Subversion (SVN)");
  }
  static void SetOption(StringView name, const Variant& value) {
    const Ref<ICZOptionsObject> options = Options();
    options->ClassType().GetProperty(name).SetValue(*options, value);
  }

  /// The outline with "var Repo = file://..." before it.
  static String WithRepo(StringView outline) { return u"var Repo = \"file://" + TestFolder() + u"/repo\"\n" + outline; }
  std::vector<String> Builds(StringView outline) { return Succeeds(WithRepo(outline)); }
  std::vector<String> Refuses(StringView outline) { return Fails(WithRepo(outline)); }
};

}  // namespace Norvik::SubversionPackage
