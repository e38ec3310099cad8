/*
 * Reads a TIFF image as RGBA and writes one as a single strip with LZW compression, through
 * libtiff and callbacks that work on a TMemoryFile. Both ways start at Open, and the file given to
 * it must outlive the handle, since closing a written image still writes. Errors show only in
 * return values, as the handlers of the library are switched off.
 */
#include <tiffio.h>

#include <cstdio>
#include <memory>

#include "Platform/Os/SharedLibrary.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/MemoryFile.h"

namespace Norvik::FilePackage {
namespace {

const Os::TSharedLibrary& Library() {
  // The handlers apply to the whole library, so they are set once, while it is being loaded.
  // Without them it prints no messages.
  static const Os::TSharedLibrary library = [] {
    Os::TSharedLibrary loaded(u"libtiff.so.6");
    CZ_IMPORT(loaded, TIFFSetErrorHandler)(nullptr);
    CZ_IMPORT(loaded, TIFFSetWarningHandler)(nullptr);
    return loaded;
  }();
  return library;
}

std::unique_ptr<TIFF, void (*)(TIFF*)> Open(TMemoryFile& file, const char* mode) {
  const auto read = [](void* self, void* data, tmsize_t size) -> tmsize_t {
    return TMemoryFile::Of(self).Read(data, size);
  };
  const auto write = [](void* self, void* data, tmsize_t size) -> tmsize_t {
    return TMemoryFile::Of(self).Write(data, size);
  };
  const auto seek = [](void* self, toff_t offset, int origin) -> toff_t {
    TMemoryFile& memory = TMemoryFile::Of(self);
    // A negative offset arrives as a huge unsigned number, and the sum wraps round to the right
    // place: -4 from 10 gives 6.
    return memory.Position = offset + (origin == SEEK_SET   ? 0
                                       : origin == SEEK_CUR ? memory.Position
                                                            : memory.Bytes.size());
  };
  const auto size = [](void* self) -> toff_t { return TMemoryFile::Of(self).Bytes.size(); };
  // Closing does nothing, because the caller owns the memory. Without functions for mapping, the
  // library uses read.
  TIFF* tiff = CZ_IMPORT(Library(), TIFFClientOpen)(
      "image", mode, &file, read, write, seek, [](void*) { return 0; }, size, nullptr, nullptr);
  CheckImageStep(tiff, u"TIFF");
  return {tiff, CZ_IMPORT(Library(), TIFFClose)};
}

}  // namespace

TImage DecodeTiff(TBytesView bytes) {
  TMemoryFile file{TBytes(bytes)};
  const auto tiff = Open(file, "r");
  // A missing tag leaves 0, which the constructor of TImage refuses.
  uint32_t width = 0, height = 0;
  CZ_IMPORT(Library(), TIFFGetField)(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  CZ_IMPORT(Library(), TIFFGetField)(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  TImage image(width, height);
  std::vector<uint32_t> raster(image.Pixels.size());
  // The rows are requested from the top, as TImage keeps them. The final 1 makes the library stop
  // at the first error.
  CheckImageStep(
      CZ_IMPORT(Library(), TIFFReadRGBAImageOriented)(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1),
      u"TIFF");
  // The library multiplies the colours by the opacity.
  std::ranges::transform(raster, image.Pixels.begin(), [](uint32_t packed) {
    const uint32_t alpha = TIFFGetA(packed);
    const auto plain = [&](uint32_t level) {
      // A level of 64 at an opacity of 128 becomes 64 * 255 / 128 = 127. The limit catches levels
      // above the opacity, and an opacity of 0 must not be a divisor.
      return static_cast<uint8_t>(alpha ? std::min(level * 255 / alpha, 255u) : 0);
    };
    return TPixel{plain(TIFFGetR(packed)), plain(TIFFGetG(packed)), plain(TIFFGetB(packed)),
                  static_cast<uint8_t>(alpha)};
  });
  return image;
}

TBytes EncodeTiff(const TImage& image) {
  TMemoryFile file;
  auto tiff = Open(file, "w");
  const auto set = CZ_IMPORT(Library(), TIFFSetField);
  // As many rows per strip as the image has make it one strip, which a single call can write.
  const std::pair<uint32_t, int> fields[] = {
      {TIFFTAG_IMAGEWIDTH, image.Width},      {TIFFTAG_IMAGELENGTH, image.Height},
      {TIFFTAG_ROWSPERSTRIP, image.Height},   {TIFFTAG_BITSPERSAMPLE, 8},
      {TIFFTAG_SAMPLESPERPIXEL, 4},           {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
      {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB}, {TIFFTAG_COMPRESSION, COMPRESSION_LZW}};
  for (const auto& [tag, value] : fields) set(tiff.get(), tag, value);
  // Says that the fourth sample is opacity and that the colours are not multiplied by it.
  const uint16_t extraSample = EXTRASAMPLE_UNASSALPHA;
  set(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, &extraSample);
  // The library takes a pointer to data that it may change, so it gets a copy.
  std::vector<TPixel> strip = image.Pixels;
  CheckImageStep(
      CZ_IMPORT(Library(), TIFFWriteEncodedStrip)(tiff.get(), 0, strip.data(), strip.size() * sizeof(TPixel)) >= 0,
      u"TIFF");
  // Closing writes the directory, so the bytes must not be taken before.
  tiff.reset();
  return std::move(file.Bytes);
}

}  // namespace Norvik::FilePackage
