/*
 * Reads just enough of an image file to give scripts an object with its type, width and height;
 * the pixels are not decoded. LoadPicture loads the bytes, recognises the format by its first
 * bytes and picks the size out of the header through THeader. TPicture converts that size from
 * pixels, and a file that cannot be read, is cut short or is of another format raises
 * InvalidPicture.
 */
#include <cmath>

#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

class TPicture final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TPicture)

 public:
  enum class TType : int16_t { Bitmap = 1, Icon = 3 };

  TPicture(TType type, int32_t width, int32_t height)
      : FType(static_cast<int16_t>(type)), FWidth(Length(width)), FHeight(Length(height)) {}

  StringView TypeName() const override { return u"Picture"; }

 private:
  /// In hundredths of a millimetre, at 96 dots an inch.
  static int32_t Length(int32_t pixels) {
    // 96 pixels become 2540. The sign is dropped because a bitmap stored from the top down has a
    // negative height.
    const double length = std::round(std::abs(pixels * 2540.0 / 96));
    if (length == 0 || length > INT32_MAX) Raise(TError::InvalidPicture);
    return static_cast<int32_t>(length);
  }

  int16_t FType;
  int32_t FWidth, FHeight;
};

void TPicture::DescribeMembers(TDispatchBuilder<TPicture>& self) {
  self.Property(u"Type", &TPicture::FType);
  self.Property(u"Width", &TPicture::FWidth);
  self.Property(u"Height", &TPicture::FHeight);
}

// Every read goes through Byte, which checks the offset, so a truncated file raises an error. Word
// and Long take the low byte first: 0x10 0x02 is 528.
struct THeader {
  int32_t Byte(size_t offset) const {
    if (offset >= Bytes.size()) Raise(TError::InvalidPicture);
    return static_cast<uint8_t>(Bytes[offset]);
  }
  int32_t Word(size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  int32_t Long(size_t offset) const { return Word(offset) | Word(offset + 2) << 16; }
  int32_t BigEndianWord(size_t offset) const { return Byte(offset) << 8 | Byte(offset + 1); }

  TBytes Bytes;
};

/// The size stands in the first segment that starts a frame.
Variant ReadJpeg(const THeader& header) {
  // Starts behind the two-byte signature and goes from segment to segment.
  for (size_t at = 2; header.Byte(at) == 0xFF;) {
    const int32_t marker = header.Byte(at + 1);
    // Markers C0 to CF start a frame, except for these three.
    if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return New<TPicture>(TPicture::TType::Bitmap, header.BigEndianWord(at + 7), header.BigEndianWord(at + 5));
    }
    // A second 0xFF is padding, so the search moves one byte. Otherwise it skips the marker and
    // the segment, whose stored length includes its own two bytes.
    at += marker == 0xFF ? 1 : 2 + header.BigEndianWord(at + 2);
  }
  Raise(TError::InvalidPicture);
}

}  // namespace

Variant LoadPicture(StringView fileName) {
  using enum TPicture::TType;
  using namespace std::string_view_literals;
  THeader header;
  try {
    header.Bytes = Os::ReadFileBytes(fileName, Os::ReadBounds::Image);
  } catch (const Exception&) {
    Raise(TError::InvalidPicture, fileName);
  }
  if (header.Bytes.starts_with("BM")) {
    // A header of 12 bytes holds its sizes in 16 bits, the later ones in 32.
    const bool isOldForm = header.Long(14) == 12;
    return isOldForm ? New<TPicture>(Bitmap, header.Word(18), header.Word(20))
                     : New<TPicture>(Bitmap, header.Long(18), header.Long(22));
  }
  if (header.Bytes.starts_with("GIF8")) return New<TPicture>(Bitmap, header.Word(6), header.Word(8));
  if (header.Bytes.starts_with("\xFF\xD8")) return ReadJpeg(header);
  if (!header.Bytes.starts_with("\0\0\1\0"sv)) Raise(TError::InvalidPicture, fileName);
  // An icon stores each side in one byte, where 0 stands for 256.
  const auto side = [&](size_t offset) { return header.Byte(offset) == 0 ? 256 : header.Byte(offset); };
  return New<TPicture>(Icon, side(6), side(7));
}

}  // namespace Norvik::VBScript
