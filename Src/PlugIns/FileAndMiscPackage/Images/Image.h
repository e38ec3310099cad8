#pragma once

#include <array>
#include <vector>

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::FilePackage {

CZ_EXCEPTION(EImageError, Exception);

CZ_ENUM(TResampleFilter, rfNone, rfTriangle, rfHermite, rfBell, rfBSpline, rfLanczos3, rfMitchell, rfNearest, rfLinear,
        rfFastLinear, rfBilinear, rfBicubic, rfProjectBW, rfProjectWB);
/// The turns are clockwise. `jptExifAuto` by itself changes nothing.
CZ_ENUM(TJpegTransform, jptExifAuto, jptHorizFlip, jptVertFlip, jptTranspose, jptTransverse, jptRotate90, jptRotate180,
        jptRotate270);

/// Red, green, blue and opacity.
using TPixel = std::array<uint8_t, 4>;
inline constexpr size_t Alpha = 3;

/// Pixels in memory, row by row from the top.
struct TImage {
  /// Transparent. Raises for a size that is empty or absurdly large.
  TImage(int64_t width, int64_t height);

  int Width, Height;
  std::vector<TPixel> Pixels;
  /// The EXIF segment of the JPEG file that it came from, if any.
  TBytes Exif;

  TPixel& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  const TPixel& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  bool IsOpaque() const;
  /// On a white background, for formats without transparency.
  TImage Flattened() const;

  void Transform(TJpegTransform transform);
  /// Counter-clockwise. Quarter turns are exact; any other enlarges the image and leaves its corners transparent.
  void Rotate(int64_t degrees);
  void Resample(int64_t width, int64_t height, TResampleFilter filter);

 private:
  void TakePixels(TImage&& other);
};

}  // namespace Norvik::FilePackage
