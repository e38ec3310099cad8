/*
 * Reads the first picture of a GIF and writes a GIF with one picture, through giflib and callbacks
 * that work on a TMemoryFile. Decoding lets the library read the whole file, then copies the first
 * frame onto a canvas that starts out transparent. Encoding first reduces the image to a palette,
 * then writes the screen, the transparency block, the frame and its pixels in the order that the
 * format demands.
 */
#include <gif_lib.h>

#include <map>
#include <memory>

#include "Platform/Os/SharedLibrary.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/MemoryFile.h"

namespace Norvik::FilePackage {
namespace {

// The last of the 256 palette entries, which leaves 0 to 254 for colours.
constexpr int TransparentIndex = 255;

const Os::TSharedLibrary& Library() {
  static const Os::TSharedLibrary library(u"libgif.so.7");
  return library;
}

/// Up to 255 colours are kept exactly. Of more, close ones are merged into their mean.
struct TPalettedImage {
  explicit TPalettedImage(const TImage& image) {
    // The step runs through 1, 2, 3, 4, 6, 8, 11 and so on until the colours fit. It must end,
    // because from 256 on all colours share one cell.
    for (int step = 1; !TryMerging(image, step);) step += step / 4 + 1;
  }

  bool TryMerging(const TImage& image, int step) {
    std::map<std::array<int, 3>, GifByteType> cells;
    std::array<std::array<size_t, 4>, TransparentIndex> sums{};
    // A failed attempt leaves its indexes behind.
    Indexes.clear();
    for (const TPixel& pixel : image.Pixels) {
      GifByteType index = TransparentIndex;
      // GIF knows no partial opacity: 127 becomes transparent, 128 opaque.
      if (pixel[Alpha] >= 128) {
        // A new cell gets the number of cells before it as its index, a known one keeps its own.
        // At step 4, reds of 101 and 103 both fall into 25.
        index = cells
                    .try_emplace({pixel[0] / step, pixel[1] / step, pixel[2] / step},
                                 static_cast<GifByteType>(cells.size()))
                    .first->second;
        // The 256th cell would get the transparent index, so the attempt is given up before sums
        // is exceeded.
        if (index == TransparentIndex) return false;
        auto& [red, green, blue, count] = sums[index];
        red += pixel[0], green += pixel[1], blue += pixel[2], ++count;
        // A running mean, final once the last pixel of the cell is in.
        Colours[index] = {GifByteType(red / count), GifByteType(green / count), GifByteType(blue / count)};
      }
      Indexes.push_back(index);
    }
    return true;
  }

  std::array<GifColorType, 256> Colours{};
  std::vector<GifByteType> Indexes;
};

}  // namespace

TImage DecodeGif(TBytesView bytes) {
  // Declared before gif, so that it is still there when the library closes.
  TMemoryFile file{TBytes(bytes)};
  const auto read = [](GifFileType* gif, GifByteType* data, int size) {
    return static_cast<int>(TMemoryFile::Of(gif->UserData).Read(data, size));
  };
  const auto close = [](GifFileType* gif) { CZ_IMPORT(Library(), DGifCloseFile)(gif, nullptr); };
  const std::unique_ptr<GifFileType, decltype(close)> gif(CZ_IMPORT(Library(), DGifOpen)(&file, read, nullptr));
  CheckImageStep(gif && CZ_IMPORT(Library(), DGifSlurp)(gif.get()) == GIF_OK && gif->ImageCount > 0, u"GIF");

  const GifImageDesc& frame = gif->SavedImages[0].ImageDesc;
  const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  CheckImageStep(palette, u"GIF");
  // This value stays when the frame has no control block.
  GraphicsControlBlock control{.TransparentColor = NO_TRANSPARENT_COLOR};
  CZ_IMPORT(Library(), DGifSavedExtensionToGCB)(gif.get(), 0, &control);
  // A frame may stick out of the screen: at 4 and 8 wide, it widens a screen of 10 to 12.
  TImage image(std::max(gif->SWidth, frame.Left + frame.Width), std::max(gif->SHeight, frame.Top + frame.Height));
  for (int i = 0; i < frame.Width * frame.Height; ++i) {
    const int index = gif->SavedImages[0].RasterBits[i];
    if (index == control.TransparentColor || index >= palette->ColorCount) continue;
    const GifColorType& colour = palette->Colors[index];
    image.At(frame.Left + i % frame.Width, frame.Top + i / frame.Width) = {colour.Red, colour.Green, colour.Blue, 255};
  }
  return image;
}

TBytes EncodeGif(const TImage& image) {
  CheckImageStep(std::max(image.Width, image.Height) <= UINT16_MAX, u"GIF");
  TPalettedImage paletted(image);
  const ColorMapObject palette{.ColorCount = 256, .BitsPerPixel = 8, .Colors = paletted.Colours.data()};
  // The lowest bit of the first byte switches the transparent index on; the zeros are the delay.
  const GifByteType control[] = {!image.IsOpaque(), 0, 0, TransparentIndex};

  TMemoryFile file;
  const auto write = [](GifFileType* gif, const GifByteType* data, int size) {
    return static_cast<int>(TMemoryFile::Of(gif->UserData).Write(data, size));
  };
  GifFileType* gif = CZ_IMPORT(Library(), EGifOpen)(&file, write, nullptr);
  CheckImageStep(gif, u"GIF");
  CZ_IMPORT(Library(), EGifSetGifVersion)(gif, true);
  const bool isWritten = CZ_IMPORT(Library(), EGifPutScreenDesc)(gif, image.Width, image.Height, 8, 0, &palette) &&
                         CZ_IMPORT(Library(), EGifPutExtension)(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) &&
                         CZ_IMPORT(Library(), EGifPutImageDesc)(gif, 0, 0, image.Width, image.Height, false, nullptr) &&
                         CZ_IMPORT(Library(), EGifPutLine)(gif, paletted.Indexes.data(), image.Width * image.Height);
  // Closing comes first, since it also frees gif, which nothing else owns, and only then may a
  // failed step raise.
  CheckImageStep(CZ_IMPORT(Library(), EGifCloseFile)(gif, nullptr) && isWritten, u"GIF");
  return std::move(file.Bytes);
}

}  // namespace Norvik::FilePackage
