#include "Core/Utils/Bitmap.h"

#include "Platform/Rtl/BinaryText.h"

namespace Norvik::Core {
namespace {

constexpr size_t FileHeaderSize = 14;
/// The oldest kind of image header, which has this size, holds the width and height in 16 bits.
constexpr int32_t CoreHeaderSize = 12;

[[noreturn]] void RaiseInvalid() { throw EInvalidGraphic(u"Bitmap image is not valid"); }

int32_t ReadLittleEndian(TBytesView bytes, size_t offset, size_t size) {
  if (bytes.size() < offset + size) RaiseInvalid();
  uint32_t value = 0;
  while (size > 0) value = value << 8 | static_cast<uint8_t>(bytes[offset + --size]);
  return static_cast<int32_t>(value);
}

}  // namespace

TBitmap::TBitmap(TBytes bytes) : FBytes(std::move(bytes)) {
  if (IsEmpty()) return;
  const size_t fieldSize = ReadLittleEndian(FBytes, FileHeaderSize, 4) == CoreHeaderSize ? 2 : 4;
  FWidth = ReadLittleEndian(FBytes, FileHeaderSize + 4, fieldSize);
  FHeight = ReadLittleEndian(FBytes, FileHeaderSize + 4 + fieldSize, fieldSize);
  if (!FBytes.starts_with("BM") || FWidth < 0 || FHeight == INT32_MIN) RaiseInvalid();
  FHeight = std::abs(FHeight);  // negative when the rows run from the top
}

String TBitmapUtils::GetBitmapAsString(const TBitmap& bitmap) { return BytesToHex(bitmap.Bytes()); }

void TBitmapUtils::SetBitmapFromString(StringView text, TBitmap& bitmap) {
  text = TrimmedView(text);
  std::optional<TBytes> bytes = TryHexToBytes(text.substr(0, text.size() / 2 * 2));
  if (!bytes) RaiseInvalid();
  bitmap = TBitmap(std::move(*bytes));
}

}  // namespace Norvik::Core
