#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"

namespace Norvik::CDBurner2 {
namespace {

using Registration = TDiscTest;

/// Writes the project file of an outline, p.czp8.
void Written(StringView outline) {
  const TTestRun run(outline);
  const String file = TestPath(u"p.czp8");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*run.Project(), file);
}

TEST_F(Registration, ANewImageTakesTheMachinesSizeLimitAndAlwaysStoresIt) {
  SetMachineOptions("[CDBurning]\nDefaultMaxImageSize=700\n");
  Written(u"iso.create\ndisc.burn");
  EXPECT_EQ(Sh("iconv -f UTF-16 -t UTF-8 p.czp8 | grep -c 'maximagesize = 700'"), "2\n");
  SetMachineOptions("");
  Written(u"iso.create");
  EXPECT_EQ(Sh("iconv -f UTF-16 -t UTF-8 p.czp8 | grep -c 'maximagesize = 640'"), "1\n");
}

}  // namespace
}  // namespace Norvik::CDBurner2
