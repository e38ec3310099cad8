/*
 * Checks the image actions against independent tools: each test makes its input with ImageMagick,
 * runs an action and compares decoded pixels, sizes or tags with what the tools give. Encoded
 * files are not compared byte by byte, since two encoders may write the same picture differently.
 * Only the test of broken input compares raw bytes, because there the file must stay as it was.
 */
#include "Fixture.h"

namespace Norvik::FilePackage {
namespace {

class Images : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    // With at most 100 colours the PNG fits a GIF palette without loss. The picture is 70 by 46,
    // neither a multiple of 8, so the JPEG has partial blocks at its edges.
    Sh("convert rose: -colors 100 -depth 8 in.png && convert in.png in.jpg");
  }
  // `image` may carry options after the file name, as in "in.png -rotate 90". The sum covers raw
  // RGB bytes only, so neither metadata nor the dimensions count.
  static std::string PixelsOf(const std::string& image) { return Sh("convert " + image + " -depth 8 rgb:- | md5sum"); }
  static String Edit(StringView input, StringView output) {
    // The blank at the end lets callers append further properties directly.
    return u"image.edit OutputLocation=ToNewFilename InputFilename=" + input + u" OutputFilename=" + output + u" ";
  }
};

TEST_F(Images, LosslessTransformsAgreeWithJpegtran) {
  const std::pair<StringView, std::string> cases[] = {
      {u"jptHorizFlip", "-flip horizontal"}, {u"jptVertFlip", "-flip vertical"}, {u"jptTranspose", "-transpose"},
      {u"jptTransverse", "-transverse"},     {u"jptRotate90", "-rotate 90"},     {u"jptRotate180", "-rotate 180"},
      {u"jptRotate270", "-rotate 270"}};
  for (const auto& [transform, option] : cases) {
    Succeeds(u"jpeg.transform InputFilename=in.jpg OutputLocation=ToNewDir OutputDir=out Transform=" + transform);
    EXPECT_EQ(Sh("djpeg out/in.jpg | md5sum"), Sh("jpegtran " + option + " in.jpg | djpeg | md5sum")) << option;
  }
}

TEST_F(Images, StraighteningResetsTheOrientation) {
  // Orientation 6 asks viewers for a quarter turn, so the 70 by 46 picture must become 46 by 70
  // with the tag at 1; a tag left at 6 would turn it again. The edit has to come first, as the
  // transform then rewrites `in.jpg` itself.
  Sh("exiftool -q -n -Orientation=6 in.jpg");
  Succeeds(Edit(u"in.jpg", u"out.jpg") + u"RotateImage=AutoRotate\njpeg.transform InputFilename=in.jpg");
  for (const std::string file : {"in.jpg", "out.jpg"})
    EXPECT_EQ(Sh("exiftool -n -s3 -Orientation -ImageSize " + file), "1\n46 70\n");
}

TEST_F(Images, TurnsAndFlipsAreExact) {
  // ImageMagick's `-flop` mirrors left to right and `-flip` top to bottom. The last case gives no
  // percentage and must leave the pixels alone.
  const std::pair<StringView, std::string> cases[] = {{u"RotateImage=Rotate90", "-rotate 90"},
                                                      {u"RotateImage=FreeRotate CustomRotate=270", "-rotate 270"},
                                                      {u"MirrorImage=true", "-flop"},
                                                      {u"FlipImage=true", "-flip"},
                                                      {u"ResizeImage=PercentageResize", ""}};
  for (const auto& [properties, option] : cases) {
    Succeeds(Edit(u"in.png", u"out.png") + properties);
    EXPECT_EQ(PixelsOf("out.png"), PixelsOf("in.png " + option)) << option;
  }
}

TEST_F(Images, EveryFormatIsWrittenAndRead) {
  for (const std::string file : {"o.bmp", "o.gif", "o.tiff", "o.jp2"}) {
    Succeeds(Edit(u"in.png", FromUtf8(file)));
    EXPECT_EQ(PixelsOf(file), PixelsOf("in.png")) << file;
    // The same name now holds ImageMagick's uncompressed file, so reading is tested apart from the
    // action's own writer.
    Sh("convert in.png -compress none " + file);
    Succeeds(Edit(FromUtf8(file), u"back.png"));
    EXPECT_EQ(PixelsOf("back.png"), PixelsOf(file)) << file;
  }
  Succeeds(Edit(u"in.jpg", u"many.gif") + u"\n" + Edit(u"in.jpg", u"o") + u"OutputFormat=ofPDF");
  // `identify` prints the format once per frame, so a single "GIF" means one frame. The 1 is the
  // count of `pdfinfo` lines that match, here the page size.
  EXPECT_EQ(Sh("identify -format %m many.gif; pdfinfo o.pdf 2>&1 | grep -ci 'error\\|70 x 46 pts'"), "GIF1\n");
}

TEST_F(Images, ResizingKeepsTheProportions) {
  Sh("convert -size 800x400 xc:red big.png");
  Succeeds(Edit(u"big.png", u"out.png") + u"ResizeImage=PixelResize");
  // No size is given, and 800x400 shrinks by 0.8 on both sides to 640x320. `%k` counts colours:
  // more than 1 would betray a border or blended edges.
  EXPECT_EQ(Sh("identify -format '%wx%h %k' out.png"), "640x320 1");
}

TEST_F(Images, WhatIsNoImageFailsUnchanged) {
  // Most of these begin like a real image and then break off, so a check of the first bytes alone
  // would let them through. Input and output are the same file, which a failed edit must not have
  // truncated.
  for (const std::string bytes : {"text", "BMxx", "GIF89a", "\xFF\xD8junk", "\x89PNG", "II*", "\xFF\x4Fjunk"}) {
    WriteTestFile(u"bad.jpg", bytes);
    EXPECT_FALSE(Fails(Edit(u"bad.jpg", u"bad.jpg")).empty());
    EXPECT_FALSE(Fails(u"jpeg.transform InputFilename=bad.jpg Transform=jptRotate90").empty());
    EXPECT_EQ(ReadTestFile(u"bad.jpg"), bytes);
  }
}

}  // namespace
}  // namespace Norvik::FilePackage
