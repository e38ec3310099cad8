// Compiled resource files as llvm-rc writes them.

#include "PlugIns/DelphiPackage/Projects/ResourceFile.h"
#include "Support/Sandbox.h"
#include "Support/Test.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Testing;

/// Compiles `script` with llvm-rc into "app.res", beside an icon of two sizes and a manifest.
TResourceFile Compiled(const std::string& script) {
  WriteTestFile(u"app.manifest", "<?xml version=\"1.0\"?>\n<assembly>caf\xc3\xa9</assembly>\n");
  WriteTestFile(u"app.rc", script);
  const TShellResult result = Shell(
      "convert -size 32x32 xc:navy -define icon:auto-resize=32,16 main.ico && "
      "llvm-rc -no-preprocess -fo app.res app.rc");
  EXPECT_EQ(result.Status, 0) << result.Output;
  return TResourceFile::Load(TestPath(u"app.res"));
}

TEST(ResourceFile, GivesTheIconGroupAsTheIconFileAndTheManifestAsText) {
  const TResourceFile file = Compiled("MAINICON ICON \"main.ico\"\n1 24 \"app.manifest\"\n");
  EXPECT_EQ(file.IconFile(u"mainicon"), ReadTestFile(u"main.ico"));
  EXPECT_EQ(file.Manifest(), u"<?xml version=\"1.0\"?>\n<assembly>café</assembly>\n");
  EXPECT_EQ(file.IconFile(u"OTHER"), std::nullopt);
}

TEST(ResourceFile, ASingleIconOfTheNameServesWhenThereIsNoGroup) {
  // The image of the icon file, without its directory, as a bare icon resource.
  Shell("convert -size 16x16 xc:red single.ico && tail -c +23 single.ico > image.bin");
  const TResourceFile file = Compiled("MAINICON 3 \"image.bin\"\n");
  EXPECT_EQ(file.Manifest(), std::nullopt);
  EXPECT_EQ(file.IconFile(u"MAINICON"), ReadTestFile(u"single.ico"));
}

TEST(ResourceFile, RefusesWhatIsNoResourceFileOrIsCutShort) {
  Compiled("MAINICON ICON \"main.ico\"\n");
  const std::string bytes = ReadTestFile(u"app.res");
  for (const std::string& damaged :
       {std::string("MZ\x90\0", 4), bytes.substr(0, 20), bytes.substr(0, 40), bytes.substr(0, bytes.size() - 3)}) {
    EXPECT_THROW(TResourceFile::Parse(damaged), EResourceFileError) << damaged.size();
  }
  EXPECT_THROW(TResourceFile::Load(TestPath(u"none.res")), Exception);
}

}  // namespace
}  // namespace Norvik::DelphiPackage
