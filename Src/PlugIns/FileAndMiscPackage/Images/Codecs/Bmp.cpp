/*
 * Reads and writes BMP images. DecodeBmp takes the header fields at their fixed offsets, turns
 * each pixel into one packed number, through the palette at 8 bits or fewer, and splits that
 * number into channels with masks. EncodeBmp writes a single form: 24 bits, uncompressed, bottom
 * row first. Reading goes through NumberAt, which checks the range before it touches a byte.
 */
#include <bit>
#include <cstdlib>

#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"

namespace Norvik::FilePackage {
namespace {

constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40, Uncompressed = 0, BitFields = 3;

// Reads a little-endian number by starting at its last byte: 36 00 becomes 0x0036, which is 54.
uint32_t NumberAt(TBytesView bytes, size_t offset, size_t size = 4) {
  CheckImageStep(offset + size <= bytes.size(), u"BMP");
  uint32_t value = 0;
  while (size-- > 0) value = value << 8 | static_cast<uint8_t>(bytes[offset + size]);
  return value;
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 120 bits, and (120 + 31) / 32
// * 4 gives 16 bytes.
size_t RowSize(size_t width, size_t bits) { return (width * bits + 31) / 32 * 4; }

/// The bits of a pixel that hold each channel.
using TMasks = std::array<uint32_t, 4>;

// Dividing by the mask scales a channel to 0..255 without a shift: 0x200 under the mask 0x3E0
// gives 512 * 255 / 992 = 131. The product needs 64 bits for a mask in the top byte. A channel
// without a mask keeps its default, so a missing alpha mask means opaque.
TPixel Unpack(uint32_t packed, const TMasks& masks) {
  TPixel pixel{0, 0, 0, 255};
  for (size_t c = 0; c < pixel.size(); ++c) {
    if (masks[c]) pixel[c] = static_cast<uint8_t>(uint64_t{packed & masks[c]} * 255 / masks[c]);
  }
  return pixel;
}

}  // namespace

TImage DecodeBmp(TBytesView bytes) {
  const size_t start = NumberAt(bytes, 10), headerSize = NumberAt(bytes, 14), bits = NumberAt(bytes, 28, 2);
  const int64_t width = static_cast<int32_t>(NumberAt(bytes, 18)), height = static_cast<int32_t>(NumberAt(bytes, 22));
  const uint32_t compression = NumberAt(bytes, 30);
  CheckImageStep(headerSize >= InfoHeaderSize && (compression == Uncompressed || compression == BitFields) &&
                     (bits == 24 || (bits <= 32 && std::has_single_bit(bits))),
                 u"BMP");
  TMasks masks = bits == 16 ? TMasks{0x7C00, 0x3E0, 0x1F} : TMasks{0xFF0000, 0xFF00, 0xFF};
  // The masks start at 54, right after 14 + 40 bytes of headers. The alpha mask at 66 ends at 70,
  // which a header reaches only from 56 bytes on.
  if (compression == BitFields)
    masks = {NumberAt(bytes, 54), NumberAt(bytes, 58), NumberAt(bytes, 62), headerSize >= 56 ? NumberAt(bytes, 66) : 0};

  TImage image(width, std::abs(height));
  for (int y = 0; y < image.Height; ++y) {
    // A negative height means that the top row is stored first. Otherwise rows run upwards, so
    // with 3 rows y = 0 reads stored row 2.
    const size_t row = start + RowSize(width, bits) * (height < 0 ? y : image.Height - 1 - y);
    for (int x = 0; x < image.Width; ++x) {
      uint32_t packed = NumberAt(bytes, row + x * bits / 8, (bits + 7) / 8);
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 falls in byte 1 with a
        // shift of 8 - 4 - 12 % 8 = 0, the low half.
        const size_t index = packed >> (8 - bits - x * bits % 8) & ((1u << bits) - 1);
        packed = NumberAt(bytes, FileHeaderSize + headerSize + 4 * index);
      }
      image.At(x, y) = Unpack(packed, masks);
    }
  }
  return image;
}

TBytes EncodeBmp(const TImage& image) {
  constexpr size_t Start = FileHeaderSize + InfoHeaderSize, OnePlaneOf24Bits = 24 << 16 | 1, PixelsPerMetre = 3780;
  const size_t width = image.Width, height = image.Height, rowSize = RowSize(width, 24), size = rowSize * height;
  TBytes bytes = "BM";
  // The 13 fields of 4 bytes and the 2 letters make up the 54 bytes of Start. Planes and bits per
  // pixel are 16-bit fields, packed into one number here.
  for (const size_t field :
       std::initializer_list<size_t>{Start + size, 0, Start, InfoHeaderSize, width, height, OnePlaneOf24Bits,
                                     Uncompressed, size, PixelsPerMetre, PixelsPerMetre, 0, 0}) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(field >> shift);
  }
  const TImage flat = image.Flattened();
  for (int y = image.Height; y-- > 0;) {
    // Walking the pixel backwards from its second last channel skips alpha and gives blue, green,
    // red, the order in the file.
    for (int x = 0; x < image.Width; ++x) bytes.append(flat.At(x, y).rbegin() + 1, flat.At(x, y).rend());
    bytes.append(rowSize - 3 * width, '\0');
  }
  return bytes;
}

}  // namespace Norvik::FilePackage
