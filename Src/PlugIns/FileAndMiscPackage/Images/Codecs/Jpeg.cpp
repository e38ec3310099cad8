/*
 * Decodes, encodes and turns JPEG images through TurboJPEG, and handles EXIF segments by itself,
 * byte by byte. A TCodec serves one call: it owns the handle and the output buffer, and turns a
 * failure into an exception. The EXIF segment travels with the image, as decoding stores it in
 * TImage and encoding puts it back. TExifReader finds the offset of the orientation, which one
 * function reads and another overwrites.
 */
#include <turbojpeg.h>

#include "Platform/Os/SharedLibrary.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"

namespace Norvik::FilePackage {
namespace {

constexpr int Quality = 90;
constexpr TBytesView StartOfImage = "\xFF\xD8";

const Os::TSharedLibrary& Library() {
  static const Os::TSharedLibrary library(u"libturbojpeg.so.0");
  return library;
}

/// A handle that can do everything, with the buffer that the library fills for it.
struct TCodec {
  TCodec() = default;
  // A copy would free the same handle and buffer a second time.
  TCodec(const TCodec&) = delete;
  ~TCodec() {
    CZ_IMPORT(Library(), tjFree)(Output);
    CZ_IMPORT(Library(), tjDestroy)(Handle);
  }

  void Check(int result) const {
    if (result != 0) throw EImageError(FromUtf8(CZ_IMPORT(Library(), tjGetErrorStr2)(Handle)));
  }
  TBytes Result() const { return TBytes(Output, Output + OutputSize); }

  const tjhandle Handle{CZ_IMPORT(Library(), tjInitTransform)()};
  // Null makes the library allocate the buffer itself. It stays null when decoding.
  unsigned char* Output{nullptr};
  unsigned long OutputSize{0};
};

const unsigned char* DataOf(TBytesView bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

/// The numbers of an EXIF segment, at offsets from its TIFF header. What lies outside reads as 0.
class TExifReader {
 public:
  // Two bytes of marker, two of length, then "Exif" and two zeros.
  static constexpr size_t HeaderSize = 10;

  explicit TExifReader(TBytesView exif) : FTiff(exif.substr(std::min(HeaderSize, exif.size()))) {}

  bool IsBigEndian() const { return FTiff.starts_with("MM"); }
  // The bytes 01 12 in big-endian order and 12 01 in little-endian order both give 0x112. A number
  // that is only partly inside counts as 0 too.
  size_t Number(size_t offset, size_t size) const {
    size_t value = 0;
    for (size_t i = 0; i < size && offset + size <= FTiff.size(); ++i)
      value = value << 8 | DataOf(FTiff)[offset + (IsBigEndian() ? i : size - 1 - i)];
    return value;
  }
  std::optional<size_t> FindOrientation() const {
    constexpr size_t OrientationTag = 0x112, EntrySize = 12;
    // The header holds the offset of the first directory at 4. A directory is a count of two
    // bytes, then entries of 12 bytes each: tag, type, count, and the value at 8. An entry that
    // does not fit ends the search, however large the count claims to be.
    const size_t directory = Number(4, 4);
    for (size_t i = 0, entry = directory + 2; i < Number(directory, 2) && entry + EntrySize <= FTiff.size();
         ++i, entry += EntrySize) {
      if (Number(entry, 2) == OrientationTag) return entry + 8;
    }
    return {};
  }

 private:
  TBytesView FTiff;
};

}  // namespace

TImage DecodeJpeg(TBytesView bytes) {
  const TCodec codec;
  int width = 0, height = 0, sampling = 0, colours = 0;
  codec.Check(CZ_IMPORT(Library(), tjDecompressHeader3)(codec.Handle, DataOf(bytes), bytes.size(), &width, &height,
                                                        &sampling, &colours));
  // The header had to be read first, since the library writes into a buffer of exactly this size.
  TImage image(width, height);
  codec.Check(CZ_IMPORT(Library(), tjDecompress2)(codec.Handle, DataOf(bytes), bytes.size(), image.Pixels[0].data(),
                                                  width, 0, height, TJPF_RGBA, 0));
  image.Exif = FindExif(bytes);
  return image;
}

TBytes EncodeJpeg(const TImage& image) {
  TCodec codec;
  // JPEG has no opacity, hence the flattened copy. The temporary lives until the call returns, so
  // its pixels must not be kept in a pointer beyond it.
  codec.Check(CZ_IMPORT(Library(), tjCompress2)(codec.Handle, image.Flattened().Pixels[0].data(), image.Width, 0,
                                                image.Height, TJPF_RGBX, &codec.Output, &codec.OutputSize, TJSAMP_420,
                                                Quality, 0));
  // The segment goes right behind the two bytes of the start marker. An empty one changes nothing.
  return codec.Result().insert(StartOfImage.size(), image.Exif);
}

TBytes TransformJpeg(TBytesView jpeg, TJpegTransform transform) {
  // In the order of TJpegTransform, whose value is the index here.
  constexpr std::array Operations{TJXOP_NONE,       TJXOP_HFLIP, TJXOP_VFLIP,  TJXOP_TRANSPOSE,
                                  TJXOP_TRANSVERSE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
  TCodec codec;
  // Without options the markers are copied, and incomplete blocks at the edges are neither trimmed
  // nor a reason to fail.
  tjtransform request{.op = Operations.at(static_cast<size_t>(transform))};
  codec.Check(CZ_IMPORT(Library(), tjTransform)(codec.Handle, DataOf(jpeg), jpeg.size(), 1, &codec.Output,
                                                &codec.OutputSize, &request, 0));
  return codec.Result();
}

TBytesView FindExif(TBytesView jpeg) {
  if (!jpeg.starts_with(StartOfImage)) throw EImageError(u"The file is not a JPEG image");
  jpeg.remove_prefix(StartOfImage.size());
  while (jpeg.size() >= TExifReader::HeaderSize && jpeg[0] == '\xFF' && jpeg[1] != '\xDA') {
    // The length counts its own two bytes but not the marker: 00 10 makes a segment of 18 bytes.
    // It is therefore at least 2 long, and the loop always advances. A length beyond the end is
    // cut off by substr.
    const TBytesView segment = jpeg.substr(0, 2 + (DataOf(jpeg)[2] << 8 | DataOf(jpeg)[3]));
    if (jpeg[1] == '\xE1' && jpeg.substr(4).starts_with("Exif")) return segment;
    jpeg.remove_prefix(segment.size());
  }
  return {};
}

int ExifOrientation(TBytesView exif) {
  const TExifReader reader(exif);
  const std::optional<size_t> offset = reader.FindOrientation();
  const size_t orientation = offset ? reader.Number(*offset, 2) : 0;
  // Larger values have no meaning as an orientation and count as none.
  return orientation <= 8 ? static_cast<int>(orientation) : 0;
}

TBytes WithUprightOrientation(TBytesView exif) {
  TBytes upright(exif);
  const TExifReader reader(exif);
  // The offset found in the original fits the copy. The length 2 is explicit because one of the
  // bytes is a zero, which would end a C string.
  if (const std::optional<size_t> offset = reader.FindOrientation())
    upright.replace(TExifReader::HeaderSize + *offset, 2, reader.IsBigEndian() ? "\0\1" : "\1\0", 2);
  return upright;
}

}  // namespace Norvik::FilePackage
