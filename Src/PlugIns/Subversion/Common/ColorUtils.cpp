#include "PlugIns/Subversion/Common/ColorUtils.h"

#include <algorithm>

namespace Norvik::SubversionPackage {
namespace {

/// Applies `shade` to the red, green and blue parts of 0xBBGGRR; what lies above them is dropped.
template <typename TShade>
Ui::TColor EachPart(Ui::TColor color, TShade shade) {
  Ui::TColor result = 0;
  for (const int shift : {0, 8, 16}) result |= static_cast<Ui::TColor>(shade((color >> shift) & 0xFF)) << shift;
  return result;
}

/// `part` × `percent` / 100, rounded half up.
uint32_t Share(uint32_t part, int percent) {
  return (part * static_cast<uint32_t>(std::clamp(percent, 0, 100)) + 50) / 100;
}

}  // namespace

Ui::TColor Darker(Ui::TColor color, int percent) {
  return EachPart(color, [percent](uint32_t part) { return part - Share(part, percent); });
}

Ui::TColor Lighter(Ui::TColor color, int percent) {
  return EachPart(color, [percent](uint32_t part) { return part + Share(255 - part, percent); });
}

}  // namespace Norvik::SubversionPackage
