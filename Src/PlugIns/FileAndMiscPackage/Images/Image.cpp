/*
 * Holds the pixel operations of TImage: flips and quarter turns that move pixels unchanged, turns
 * by any other angle, and resampling. Each of these builds a new image and passes it to
 * TakePixels, which replaces the pixels but keeps the EXIF segment. Because the constructor checks
 * the size, a target that is too large raises before the old image is touched. New colours are
 * mixed by TBlend, except where a filter picks an existing pixel.
 */
#include "PlugIns/FileAndMiscPackage/Images/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Rtl/Format.h"

namespace Norvik::FilePackage {
namespace {

// At 4 bytes each, this is 1 GiB. It also keeps the number of pixels within an int.
constexpr int64_t MaxPixels = int64_t{1} << 28;

/// A weighted mean of pixels, in which a transparent one lends no colour.
class TBlend {
 public:
  void Add(const TPixel& pixel, double weight) {
    // Opaque red and a fully transparent pixel, at 0.5 each, give pure red with an opacity of 128,
    // not a darkened red.
    const double coverage = weight * pixel[Alpha];
    for (size_t c = 0; c < Alpha; ++c) FSums[c] += coverage * pixel[c];
    FSums[Alpha] += coverage;
  }
  TPixel Result() const {
    // Nothing visible was added, or negative weights prevailed. The division below needs a
    // positive sum.
    if (FSums[Alpha] <= 0) return {};
    // Some kernels have negative weights, so a mean can leave the range.
    const auto level = [](double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); };
    return {level(FSums[0] / FSums[Alpha]), level(FSums[1] / FSums[Alpha]), level(FSums[2] / FSums[Alpha]),
            level(FSums[Alpha])};
  }

 private:
  std::array<double, 4> FSums{};
};

/// The family of Mitchell and Netravali.
double Cubic(double x, double b, double c) {
  // The first formula is for distances below 1, the second for those up to 2. With b and c at 0
  // the first is 2x^3 - 3x^2 + 1, which reaches 0 at 1, so rfHermite needs no more than that
  // radius.
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (12 * b + 6 * c - 18) * x * x + 6 - 2 * b) / 6;
  return (-(b + 6 * c) * x * x * x + (6 * b + 30 * c) * x * x - (12 * b + 48 * c) * x + 8 * b + 24 * c) / 6;
}

double Sinc(double x) { return x == 0 ? 1 : std::sin(x * std::numbers::pi) / (x * std::numbers::pi); }

/// `Weight` is asked for distances below `Radius`. Without one, the nearest pixel is taken.
struct TKernel {
  double Radius{0};
  double (*Weight)(double distance) = nullptr;
};

TKernel KernelOf(TResampleFilter filter) {
  using enum TResampleFilter;
  switch (filter) {
    case rfNone:
    case rfNearest: return {};
    case rfHermite: return {1, [](double x) { return Cubic(x, 0, 0); }};
    case rfBell: return {1.5, [](double x) { return x < 0.5 ? 0.75 - x * x : (x - 1.5) * (x - 1.5) / 2; }};
    case rfBSpline: return {2, [](double x) { return Cubic(x, 1, 0); }};
    case rfLanczos3: return {3, [](double x) { return Sinc(x) * Sinc(x / 3); }};
    case rfMitchell: return {2, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }};
    case rfBicubic: return {2, [](double x) { return Cubic(x, 0, 0.5); }};
    // Slightly more than half a pixel: a centre on the border of two pixels is 0.5 away from both,
    // and a radius of 0.5 would let neither in and leave no tap.
    case rfProjectBW:
    case rfProjectWB: return {0.501, [](double) { return 1.0; }};
    default: return {1, [](double x) { return 1 - x; }};
  }
}

/// The source columns of one target column, with weights that add up to 1.
using TTaps = std::vector<std::pair<int, double>>;

// Halving 4 columns puts the first centre at 1 with a stretch of 2. The linear kernel then gives
// columns 0, 1 and 2 the weights 0.75, 0.75 and 0.25, which become about 0.43, 0.43 and 0.14 when
// divided by their total.
TTaps TapsAround(double centre, double stretch, int columns, TKernel kernel) {
  if (!kernel.Weight) return {{static_cast<int>(centre), 1.0}};
  TTaps taps;
  double total = 0;
  // Shrinking widens the kernel, so that every source column counts: to a quarter, rfLanczos3
  // reaches 12 columns each way.
  const double reach = kernel.Radius * stretch;
  for (int x = std::max(0, static_cast<int>(centre - reach)); x < columns && x < centre + reach; ++x) {
    const double distance = std::abs(x + 0.5 - centre) / stretch;
    if (distance < kernel.Radius) total += taps.emplace_back(x, kernel.Weight(distance)).second;
  }
  // At the borders a part of the kernel is cut off, and the sum is not 1 elsewhere either.
  for (auto& tap : taps) tap.second /= total;
  return taps;
}

/// The projecting filters keep thin lines, by taking the darkest or the lightest pixel.
TPixel Combine(const TImage& source, int y, const TTaps& taps, TResampleFilter filter) {
  if (filter == TResampleFilter::rfProjectBW || filter == TResampleFilter::rfProjectWB) {
    // The sign turns the search for the lightest pixel into one for the smallest rank. Opacity
    // plays no part.
    const auto rank = [&](const auto& tap) {
      const TPixel& pixel = source.At(tap.first, y);
      return (pixel[0] + pixel[1] + pixel[2]) * (filter == TResampleFilter::rfProjectBW ? 1 : -1);
    };
    return source.At(std::ranges::min(taps, {}, rank).first, y);
  }
  TBlend blend;
  for (const auto& [x, weight] : taps) blend.Add(source.At(x, y), weight);
  return blend.Result();
}

/// Gives the rows a new length and turns them into columns, so that two passes resample both ways.
TImage ResampledAndTransposed(const TImage& source, int64_t length, TResampleFilter filter) {
  // The target is as wide as the source is high, so its height is the new length.
  TImage target(source.Height, length);
  const double scale = static_cast<double>(source.Width) / target.Height;
  for (int x = 0; x < target.Height; ++x) {
    // The taps are the same for every source row, hence computed once. Adding 0.5 aims at the
    // middle of a pixel. When enlarging, the stretch stays 1, as a narrower kernel could miss all
    // pixels.
    const TTaps taps = TapsAround((x + 0.5) * scale, std::max(scale, 1.0), source.Width, KernelOf(filter));
    for (int y = 0; y < source.Height; ++y) target.At(y, x) = Combine(source, y, taps, filter);
  }
  return target;
}

// Mixes the four pixels around a point. Neighbours outside the image are left out and the weights
// are not scaled up, so the edges fade: at x = -0.5 an opaque image gives an opacity of 128.
TPixel Interpolate(const TImage& source, double x, double y) {
  TBlend blend;
  const int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
  for (int row = std::max(top, 0); row < std::min(top + 2, source.Height); ++row) {
    for (int column = std::max(left, 0); column < std::min(left + 2, source.Width); ++column)
      blend.Add(source.At(column, row), (1 - std::abs(x - column)) * (1 - std::abs(y - row)));
  }
  return blend.Result();
}

}  // namespace

TImage::TImage(int64_t width, int64_t height) : Width(static_cast<int>(width)), Height(static_cast<int>(height)) {
  // Dividing avoids the overflow that width * height could have, and the height is known to be
  // positive by then.
  if (width < 1 || height < 1 || width > MaxPixels / height)
    throw EImageError(Format(u"An image cannot have %d x %d pixels", width, height));
  Pixels.resize(width * height);
}

bool TImage::IsOpaque() const {
  return std::ranges::all_of(Pixels, [](const TPixel& pixel) { return pixel[Alpha] == 255; });
}

TImage TImage::Flattened() const {
  TImage flat = *this;
  for (TPixel& pixel : flat.Pixels) {
    // Black with an opacity of 128 becomes 255 - 255 * 128 / 255 = 127.
    for (size_t c = 0; c < Alpha; ++c) pixel[c] = static_cast<uint8_t>(255 - (255 - pixel[c]) * pixel[Alpha] / 255);
    pixel[Alpha] = 255;
  }
  return flat;
}

void TImage::TakePixels(TImage&& other) {
  // Must come first, because the assignment replaces this image's segment as well.
  other.Exif = std::move(Exif);
  *this = std::move(other);
}

void TImage::Transform(TJpegTransform transform) {
  using enum TJpegTransform;
  const auto isAmong = [&](TSet<TJpegTransform> set) { return set.Contains(transform); };
  // These tell where to read in the source, before rows and columns are swapped. For jptRotate90,
  // the target's top left pixel comes from the bottom left.
  const bool mirrors = isAmong({jptHorizFlip, jptTransverse, jptRotate180, jptRotate270});
  const bool flips = isAmong({jptVertFlip, jptTransverse, jptRotate90, jptRotate180});
  const bool transposes = isAmong({jptTranspose, jptTransverse, jptRotate90, jptRotate270});
  TImage target = transposes ? TImage(Height, Width) : TImage(Width, Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x)
      (transposes ? target.At(y, x) : target.At(x, y)) = At(mirrors ? Width - 1 - x : x, flips ? Height - 1 - y : y);
  }
  TakePixels(std::move(target));
}

void TImage::Rotate(int64_t degrees) {
  using enum TJpegTransform;
  // Brings negative angles into the range from 0 to 359: -90 becomes 270.
  degrees = (degrees % 360 + 360) % 360;
  if (degrees % 90 == 0)
    return Transform(std::array{jptExifAuto, jptRotate270, jptRotate180, jptRotate90}[degrees / 90]);

  const double angle = static_cast<double>(degrees) * std::numbers::pi / 180, sine = std::sin(angle),
               cosine = std::cos(angle);
  // The box around the turned image: 100 x 100 pixels at 45 degrees need 141 x 141.
  TImage target(std::lround(std::abs(Width * cosine) + std::abs(Height * sine)),
                std::lround(std::abs(Width * sine) + std::abs(Height * cosine)));
  for (int y = 0; y < target.Height; ++y) {
    for (int x = 0; x < target.Width; ++x) {
      // Goes from each target pixel back to its place in the source, so no holes remain. Both are
      // measured from their centres, which for a width of 4 is 1.5.
      const double dx = x - (target.Width - 1) / 2.0, dy = y - (target.Height - 1) / 2.0;
      target.At(x, y) =
          Interpolate(*this, dx * cosine - dy * sine + (Width - 1) / 2.0, dx * sine + dy * cosine + (Height - 1) / 2.0);
    }
  }
  TakePixels(std::move(target));
}

void TImage::Resample(int64_t width, int64_t height, TResampleFilter filter) {
  // From 800 x 600 to 400 x 300, the first pass gives 600 x 400 and the second 400 x 300, the
  // right way round again.
  TakePixels(ResampledAndTransposed(ResampledAndTransposed(*this, width, filter), height, filter));
}

}  // namespace Norvik::FilePackage
