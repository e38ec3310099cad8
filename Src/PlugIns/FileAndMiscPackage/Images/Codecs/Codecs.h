#pragma once

#include "PlugIns/FileAndMiscPackage/Images/Image.h"

namespace Norvik::FilePackage {

// The file formats. Each library is loaded at its first use, so a build without images does not pay for it. Whatever
// cannot be read or written raises `EImageError`.

/// In whatever format the bytes are. Of several pictures, the first.
TImage DecodeImage(TBytesView bytes);
/// In the format that an extension such as ".png" stands for.
TBytes EncodeImage(const TImage& image, StringView extension);

TImage DecodeBmp(TBytesView bytes);
TImage DecodeGif(TBytesView bytes);
TImage DecodeJpeg(TBytesView bytes);
TImage DecodeJpeg2000(TBytesView bytes);
TImage DecodePng(TBytesView bytes);
TImage DecodeTiff(TBytesView bytes);

TBytes EncodeBmp(const TImage& image);
TBytes EncodeGif(const TImage& image);
TBytes EncodeJpeg(const TImage& image);
TBytes EncodeJpeg2000(const TImage& image);
TBytes EncodePng(const TImage& image);
TBytes EncodeTiff(const TImage& image);

/// Without decoding it, and with all its markers.
TBytes TransformJpeg(TBytesView jpeg, TJpegTransform transform);
/// A whole segment, within `jpeg`; empty when there is none.
TBytesView FindExif(TBytesView jpeg);
/// From 1 to 8, or 0 when the segment gives none.
int ExifOrientation(TBytesView exif);
/// The segment with the orientation 1.
TBytes WithUprightOrientation(TBytesView exif);

/// Raises unless a step of reading or writing a format has succeeded.
inline void CheckImageStep(bool succeeded, StringView format) {
  if (!succeeded) throw EImageError(u"The " + format + u" image is damaged, or of a kind that is not supported");
}

}  // namespace Norvik::FilePackage
