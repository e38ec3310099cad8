/*
 * Runs the burn actions, mostly against libburn's pseudo-drive, whose disc is the file disc.img in
 * the test folder. What was burned can therefore be read back as bytes or unpacked. An alias has
 * to be defined before the build that names it, and the failing cases pin the exact list of
 * errors.
 */
#include "Fixture.h"

namespace Norvik::CDBurner2 {
namespace {

using Burn = TDiscTest;
using testing::ElementsAre;

TEST_F(Burn, AnISOFileGoesToTheRecorderOfTheAlias) {
  DefineTestAlias();
  WriteTree();
  TTestRun run(u"iso.create ISOFile=out.iso\niso.burn CDBurner=Test ISOFile=out.iso BurnVerificationLevel=Full");
  Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Using burner [stdio:disc.img WARP DRIVE]"));
  EXPECT_THAT(run.Log(), Contains(u"STATUS : Writing Data"));
  EXPECT_THAT(run.Log(), Contains(u"Burn successful."));
  const std::string image = ReadTestFile(u"out.iso");
  // Only as many bytes as the image has are compared, since the disc file may be longer.
  EXPECT_EQ(ReadTestFile(u"disc.img").substr(0, image.size()), image);
}

TEST_F(Burn, ATestWriteLeavesTheDisc) {
  DefineTestAlias();
  WriteTestFile(u"a.txt", "a");
  // The disc starts with known content, so a write that did reach it would show, although the log
  // reports success either way.
  WriteTestFile(u"disc.img", std::string(4096, 'o'));
  TTestRun run(u"disc.burn CDBurner=Test TestWrite=true");
  Set(run.Action(), u"FileListStr", File(u"a.txt"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Test Write mode active.. not actually burning."));
  EXPECT_THAT(run.Log(), Contains(u"Burn successful."));
  EXPECT_EQ(ReadTestFile(u"disc.img"), std::string(4096, 'o'));
}

TEST_F(Burn, AnImportedSessionKeepsTheFilesOfTheLast) {
  DefineTestAlias();
  WriteTestFile(u"first/a.txt", "a");
  WriteTestFile(u"second/b.txt", "b");
  // The first round starts without a disc file and the second adds to what the first wrote, so
  // both files must be there at the end.
  for (const StringView folder : {u"first", u"second"}) {
    TTestRun run(u"disc.burn CDBurner=Test ImportSession=true VolumeLabel=Sessions");
    Set(run.Action(), u"FileListStr", Folder(folder, u"*.txt"));
    ASSERT_TRUE(run.Build()) << run;
  }
  EXPECT_EQ(Unpacked("disc.img"), "a.txt b.txt ");
  EXPECT_THAT(Sh("xorriso -indev disc.img -toc 2>&1"), HasSubstr("session"));
}

TEST_F(Burn, AUdfImageCannotAddToADiscAndWritesNothing) {
  DefineTestAlias();
  WriteTestFile(u"a.txt", "a");
  TTestRun run(u"disc.burn CDBurner=Test ImportSession=true UDFFS=true");
  Set(run.Action(), u"FileListStr", File(u"a.txt"));
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(u"A session cannot be imported into a UDF image."));
  EXPECT_FALSE(TestPathExists(u"disc.img"));
}

TEST_F(Burn, AnAliasThatIsNotDefinedFailsOnItsFormat) {
  WriteTestFile(u"a.iso", "iso");
  // The ISO file is missing in one outline and the file list in the other, yet the alias is the
  // sole error, so it is checked first.
  for (const StringView outline : {u"iso.burn CDBurner=Nowhere ISOFile=missing.iso", u"disc.burn CDBurner=Nowhere"}) {
    TTestRun run(outline);
    EXPECT_FALSE(run.Build());
    EXPECT_THAT(run.Errors(), ElementsAre(u"Error : invalid Burner Alias format - please redefine your alias"));
  }
}

TEST_F(Burn, ARecorderWhoseProductDiffersIsNotUsed) {
  // The address is that of the pseudo-drive and only the product name differs, so a matching
  // address is not enough. The alias itself is found although its case differs.
  DefineAlias(u"Other", u"stdio:disc.img OTHER DRIVE");
  WriteTestFile(u"a.iso", std::string(2048, 'i'));
  TTestRun run(u"iso.burn CDBurner=other ISOFile=a.iso");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(u"Unabled to match Burner Alias : [other] to a burner on this machine! Check "
                                        u"your configured burner aliases in the options."));
}

}  // namespace
}  // namespace Norvik::CDBurner2
