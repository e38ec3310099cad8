/*
 * Checks the reader of compiled resource files against files that llvm-rc builds during the test,
 * then checks that malformed bytes are refused.
 */
#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"
#include "Support/Test.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Testing;

TEST(ResourceFile, GivesBackTheIconAndTheManifestThatLlvmRcCompiled) {
  const TShellResult compiled = Shell(
      "convert -size 48x48 xc:navy -define icon:auto-resize=48,32,16 app.ico && convert -size 16x16 xc:red one.ico && "
      "printf '<assembly/>' > app.manifest && "
      "printf 'MAINICON ICON \"app.ico\"\\nOTHER ICON \"one.ico\"\\n1 24 \"app.manifest\"\\n' > app.rc && "
      "llvm-rc /fo app.res app.rc && printf 'NOMANIFEST ICON \"one.ico\"\\n' > bare.rc && llvm-rc /fo bare.res "
      "bare.rc");
  // Stops the test here if a tool failed, as the checks below need the files that it should have
  // made.
  ASSERT_EQ(compiled.Status, 0) << compiled.Output;
  const TResourceFile resources = TResourceFile::Load(TestPath(u"app.res"));
  // The name is found whatever its case, and the result must equal the whole .ico with its three
  // sizes, so the separately stored images have to be joined again under a rebuilt header.
  EXPECT_EQ(resources.FindIcon(u"mainicon"), ReadTestFile(u"app.ico"));
  EXPECT_EQ(resources.FindIcon(u"OTHER"), ReadTestFile(u"one.ico"));
  EXPECT_TRUE(IsIconFile(*resources.FindIcon(u"MAINICON")));
  EXPECT_EQ(resources.FindManifest(), "<assembly/>");
  EXPECT_EQ(resources.FindIcon(u"MISSING"), std::nullopt);
  EXPECT_EQ(TResourceFile::Load(TestPath(u"bare.res")).FindManifest(), std::nullopt);
}

// The refusal comes from the constructor, so no object is left that could be asked for icons.
TEST(ResourceFile, RefusesWhatIsNoResourceFile) {
  // A text, a header shorter than any, and an entry longer than the file.
  for (const TBytes& bytes : {TBytes("not a resource file at all"), TBytes(8, '\0'),
                              TBytes("\x10\0\0\0\x20\0\0\0\xFF\xFF\x18\0\xFF\xFF\x01\0", 16)})
    EXPECT_THROW(TResourceFile{bytes}, EResourceError);
  EXPECT_FALSE(IsIconFile("\0\0\1\0\1\0"));
  EXPECT_FALSE(IsIconFile("GIF89a"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
