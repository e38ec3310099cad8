#pragma once

#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {

CZ_EXCEPTION(EInvalidGraphic, Exception);

/// An image as the bytes of a BMP file, or no image.
class TBitmap {
 public:
  TBitmap() = default;
  /// Raises `EInvalidGraphic` unless the bytes are empty or begin with a BMP header.
  explicit TBitmap(TBytes bytes);

  bool IsEmpty() const { return FBytes.empty(); }
  const TBytes& Bytes() const { return FBytes; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool operator==(const TBitmap&) const = default;

 private:
  TBytes FBytes;
  int FWidth{0};
  int FHeight{0};
};

/// The hexadecimal text in which action packages hold their icons.
struct TBitmapUtils {
  static String GetBitmapAsString(const TBitmap& bitmap);
  /// Raises `EInvalidGraphic`, and then leaves `bitmap` as it is.
  static void SetBitmapFromString(StringView text, TBitmap& bitmap);
};

}  // namespace Norvik::Core
