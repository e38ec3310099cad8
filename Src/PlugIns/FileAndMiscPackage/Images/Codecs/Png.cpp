/*
 * Converts between PNG files and RGBA pixels through the simplified interface of libpng, where one
 * png_image carries the request, the state and the size.
 */
#include <png.h>

#include "Platform/Os/SharedLibrary.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"

namespace Norvik::FilePackage {
namespace {

const Os::TSharedLibrary& Library() {
  static const Os::TSharedLibrary library(u"libpng16.so.16");
  return library;
}

// The destructor releases what a begun reading holds, also when a later step raises.
struct TPng : png_image {
  TPng() : png_image{.version = PNG_IMAGE_VERSION} {}
  ~TPng() { CZ_IMPORT(Library(), png_image_free)(this); }
};

}  // namespace

TImage DecodePng(TBytesView bytes) {
  const auto begin = CZ_IMPORT(Library(), png_image_begin_read_from_memory);
  TPng png;
  CheckImageStep(begin(&png, bytes.data(), bytes.size()), u"PNG");
  png.format = PNG_FORMAT_RGBA;
  // Samples of 16 bits without colour information count as sRGB, not as linear.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  TImage image(png.width, png.height);
  CheckImageStep(CZ_IMPORT(Library(), png_image_finish_read)(&png, nullptr, image.Pixels.data(), 0, nullptr), u"PNG");
  return image;
}

TBytes EncodePng(const TImage& image) {
  const auto write = CZ_IMPORT(Library(), png_image_write_to_memory);
  TPng png;
  png.width = image.Width;
  png.height = image.Height;
  png.format = PNG_FORMAT_RGBA;
  // An upper limit for the first allocation. Writing replaces it with the real size.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  TBytes bytes(size, '\0');
  CheckImageStep(write(&png, bytes.data(), &size, 0, image.Pixels.data(), 0, nullptr), u"PNG");
  bytes.resize(size);
  return bytes;
}

}  // namespace Norvik::FilePackage
