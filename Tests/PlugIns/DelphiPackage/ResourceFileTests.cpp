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

/// A resource file of the icon image 1, of `imageSize` bytes, and of the icon group MAINICON, which names that image
/// `count` times.
TBytes GroupNamingOneImage(size_t imageSize, uint16_t count) {
  const auto number = [](TBytes& bytes, uint32_t value, int size) {
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(value >> (8 * index) & 0xFF);
  };
  const auto entry = [&](uint16_t type, const TBytes& name, const TBytes& data) {
    TBytes header;
    for (const uint32_t word : {0xFFFFu, uint32_t{type}}) number(header, word, 2);
    header += name;
    header += TBytes((4 - header.size() % 4) % 4, '\0') + TBytes(16, '\0');
    TBytes bytes;
    number(bytes, static_cast<uint32_t>(data.size()), 4);
    number(bytes, static_cast<uint32_t>(8 + header.size()), 4);
    bytes += header + data;
    return bytes + TBytes((4 - bytes.size() % 4) % 4, '\0');
  };
  TBytes group;
  for (const uint32_t word : {0u, 1u, uint32_t{count}}) number(group, word, 2);
  for (uint16_t index = 0; index < count; ++index) {
    group += TBytes{16, 16, 0, 0};
    for (const auto& [value, size] : {std::pair{1u, 2}, {32u, 2}, {static_cast<uint32_t>(imageSize), 4}, {1u, 2}})
      number(group, value, size);
  }
  TBytes mainIcon;
  for (const char16_t unit : u"MAINICON") number(mainIcon, unit, 2);  // with its null
  const TBytes one{'\xFF', '\xFF', 1, 0};
  return entry(0, TBytes(4, '\0'), {}) + entry(3, one, TBytes(imageSize, 'i')) + entry(14, mainIcon, group);
}

TEST(CompiledResources, AGroupThatNamesMoreImagesThanTheFileHoldsIsRefused) {
  // One image twice fits in the file: the icon has two entries and the image twice.
  const std::optional<TBytes> icon = TResourceFile(GroupNamingOneImage(100, 2)).FindIcon(u"MAINICON");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->size(), 6 + 2 * 16 + 2 * 100);
  EXPECT_TRUE(IsIconFile(*icon));
  // Ten times is more than the whole file holds.
  EXPECT_THROW(TResourceFile(GroupNamingOneImage(100, 10)).FindIcon(u"MAINICON"), EResourceError);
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
