/*
 * Reads and writes JPEG 2000 through OpenJPEG, with stream callbacks that work on a TMemoryFile.
 * Own wraps each object of the library as soon as it is created, so an exception at any later step
 * destroys them all. Decoding brings planes of up to 31 bits down to 8 and arranges them as RGBA;
 * encoding writes a JP2 file with three or four planes. The memory file has to be declared before
 * its stream, which keeps a pointer to it.
 */
#include <openjpeg.h>

#include <memory>

#include "Platform/Os/SharedLibrary.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/MemoryFile.h"

namespace Norvik::FilePackage {
namespace {

constexpr StringView Name = u"JPEG 2000";

const Os::TSharedLibrary& Library() {
  static const Os::TSharedLibrary library(u"libopenjp2.so.7");
  return library;
}

template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*destroy)(T*)) {
  // Null raises here, so callers need not test what they get.
  CheckImageStep(object, Name);
  return {object, destroy};
}

/// An input, unless the file is empty.
auto OpenStream(TMemoryFile& file) {
  auto stream = Own(CZ_IMPORT(Library(), opj_stream_default_create)(!file.Bytes.empty()),
                    CZ_IMPORT(Library(), opj_stream_destroy));
  // No function to free the data is given, because the file belongs to the caller.
  CZ_IMPORT(Library(), opj_stream_set_user_data)(stream.get(), &file, nullptr);
  CZ_IMPORT(Library(), opj_stream_set_user_data_length)(stream.get(), file.Bytes.size());
  CZ_IMPORT(Library(), opj_stream_set_read_function)
  (stream.get(), [](void* data, size_t size, void* self) {
    const size_t count = TMemoryFile::Of(self).Read(data, size);
    // The library takes -1, converted to a size, for the end of the data, where Read reports 0.
    return count > 0 ? count : SIZE_MAX;
  });
  CZ_IMPORT(Library(), opj_stream_set_write_function)
  (stream.get(), [](void* data, size_t size, void* self) { return TMemoryFile::Of(self).Write(data, size); });
  CZ_IMPORT(Library(), opj_stream_set_skip_function)
  (stream.get(), [](OPJ_OFF_T count, void* self) {
    // This may lead beyond the end: Read then finds nothing, and Write fills the gap.
    TMemoryFile::Of(self).Position += count;
    return count;
  });
  CZ_IMPORT(Library(), opj_stream_set_seek_function)
  (stream.get(), [](OPJ_OFF_T position, void* self) {
    TMemoryFile::Of(self).Position = position;
    return OPJ_TRUE;
  });
  return stream;
}

// Scales a sample to 0 to 255. With 12 bits, 4095 gives 4095 * 255 / 4095 = 255. Signed samples
// are shifted up first, so that -128 of 8 bits becomes 0. The precision must lie between 1 and 31:
// at 0 the divisor would be 0.
uint8_t Level(const opj_image_comp_t& plane, size_t index) {
  const int64_t range = int64_t{1} << plane.prec;
  return static_cast<uint8_t>((plane.data[index] + (plane.sgnd ? range / 2 : 0)) * 255 / (range - 1));
}

}  // namespace

TImage DecodeJpeg2000(TBytesView bytes) {
  TMemoryFile file{TBytes(bytes)};
  const auto stream = OpenStream(file);
  // A bare codestream starts with a marker, whose first byte is FF, whereas a JP2 file starts with
  // the length of a box.
  const auto codec =
      Own(CZ_IMPORT(Library(), opj_create_decompress)(bytes.starts_with('\xFF') ? OPJ_CODEC_J2K : OPJ_CODEC_JP2),
          CZ_IMPORT(Library(), opj_destroy_codec));
  opj_dparameters_t parameters;
  CZ_IMPORT(Library(), opj_set_default_decoder_parameters)(&parameters);
  CZ_IMPORT(Library(), opj_setup_decoder)(codec.get(), &parameters);
  opj_image_t* header = nullptr;
  const bool hasHeader = CZ_IMPORT(Library(), opj_read_header)(stream.get(), codec.get(), &header);
  // Owned before hasHeader is looked at, so that an image from a failed reading would be destroyed
  // too.
  const auto source = Own(header, CZ_IMPORT(Library(), opj_image_destroy));
  // The colour spaces up to grey are unknown, unspecified, sRGB and grey itself. Those after it,
  // such as YCC and CMYK, would need a conversion.
  CheckImageStep(hasHeader && CZ_IMPORT(Library(), opj_decode)(codec.get(), stream.get(), source.get()) &&
                     source->numcomps > 0 && source->color_space <= OPJ_CLRSPC_GRAY,
                 Name);

  const opj_image_comp_t* planes = source->comps;
  TImage image(planes[0].w, planes[0].h);
  // One or two planes are grey, used for red, green and blue alike, with the second as opacity.
  // From three on, each channel has its own plane.
  const std::array<uint32_t, 4> planeOf =
      source->numcomps < 3 ? std::array{0u, 0u, 0u, 1u} : std::array{0u, 1u, 2u, 3u};
  for (size_t c = 0; c < planeOf.size(); ++c) {
    const opj_image_comp_t* plane = planeOf[c] < source->numcomps ? &planes[planeOf[c]] : nullptr;
    // All planes must be as large as the first, because one index serves for all of them.
    CheckImageStep(!plane || (plane->data && plane->prec > 0 && plane->prec < 32 && plane->w == planes[0].w &&
                              plane->h == planes[0].h),
                   Name);
    // Only the plane for opacity can be absent here, so 255 means opaque.
    for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i][c] = plane ? Level(*plane, i) : 255;
  }
  return image;
}

TBytes EncodeJpeg2000(const TImage& image) {
  const uint32_t width = image.Width, height = image.Height;
  std::vector planes(image.IsOpaque() ? 3 : 4,
                     opj_image_cmptparm_t{.dx = 1, .dy = 1, .w = width, .h = height, .prec = 8});
  const auto target = Own(CZ_IMPORT(Library(), opj_image_create)(planes.size(), planes.data(), OPJ_CLRSPC_SRGB),
                          CZ_IMPORT(Library(), opj_image_destroy));
  // Creating the image sizes its planes only; its own extent has to be set separately.
  target->x1 = width;
  target->y1 = height;
  for (size_t c = 0; c < planes.size(); ++c) {
    target->comps[c].alpha = c == Alpha;
    std::ranges::transform(image.Pixels, target->comps[c].data, [c](const TPixel& pixel) { return pixel[c]; });
  }

  opj_cparameters_t parameters;
  // The loop below drops resolution levels until the shorter side keeps a pixel at the lowest one.
  // With 6 levels and a side of 20, 20 >> 5 is 0 but 20 >> 4 is 1, so 5 remain.
  CZ_IMPORT(Library(), opj_set_default_encoder_parameters)(&parameters);
  while (std::min(width, height) >> (parameters.numresolution - 1) == 0) --parameters.numresolution;
  TMemoryFile file;
  const auto stream = OpenStream(file);
  const auto codec =
      Own(CZ_IMPORT(Library(), opj_create_compress)(OPJ_CODEC_JP2), CZ_IMPORT(Library(), opj_destroy_codec));
  // The last step goes back to fill in a length, so the bytes are complete only after it.
  CheckImageStep(CZ_IMPORT(Library(), opj_setup_encoder)(codec.get(), &parameters, target.get()) &&
                     CZ_IMPORT(Library(), opj_start_compress)(codec.get(), target.get(), stream.get()) &&
                     CZ_IMPORT(Library(), opj_encode)(codec.get(), stream.get()) &&
                     CZ_IMPORT(Library(), opj_end_compress)(codec.get(), stream.get()),
                 Name);
  return std::move(file.Bytes);
}

}  // namespace Norvik::FilePackage
