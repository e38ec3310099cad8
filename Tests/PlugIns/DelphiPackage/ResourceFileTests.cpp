// Compiled resource files as llvm-rc writes them, beyond an icon group and a manifest.

#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"
#include "Support/Sandbox.h"
#include "Support/Test.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Testing;

/// Compiles `script` with llvm-rc into "app.res".
TBytes Compiled(const std::string& script) {
  WriteTestFile(u"app.rc", script);
  const TShellResult result = Shell("llvm-rc -no-preprocess -fo app.res app.rc");
  EXPECT_EQ(result.Status, 0) << result.Output;
  return ReadTestFile(u"app.res");
}

TEST(CompiledResources, ASingleIconOfTheNameServesWhenThereIsNoGroup) {
  // The image of the icon file, without its directory, as a bare icon resource.
  Shell("convert -size 16x16 xc:red single.ico && tail -c +23 single.ico > image.bin");
  const TResourceFile file(Compiled("MAINICON 3 \"image.bin\"\n"));
  EXPECT_EQ(file.FindManifest(), std::nullopt);
  EXPECT_EQ(file.FindIcon(u"MAINICON"), ReadTestFile(u"single.ico"));
}

TEST(CompiledResources, AFileCutShortAnywhereIsRefused) {
  Shell("convert -size 32x32 xc:navy -define icon:auto-resize=32,16 main.ico");
  const TBytes bytes = Compiled("MAINICON ICON \"main.ico\"\n");
  for (const size_t size : {size_t{20}, size_t{40}, bytes.size() - 3})
    EXPECT_THROW(TResourceFile(bytes.substr(0, size)), EResourceError) << size;
  EXPECT_THROW(TResourceFile::Load(TestPath(u"none.res")), Exception);
}

}  // namespace
}  // namespace Norvik::DelphiPackage
