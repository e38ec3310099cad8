#pragma once

// Shades of a colour: each of its red, green and blue parts moved by a share of the way to black or to white.

#include "Platform/Ui/Control.h"

namespace Norvik::SubversionPackage {

/// Each part less its `percent` share, rounded; a share outside 0 to 100 is taken as the nearest of the two.
Ui::TColor Darker(Ui::TColor color, int percent);
/// Each part plus `percent` of what it lacks of 255, rounded.
Ui::TColor Lighter(Ui::TColor color, int percent);

inline Ui::TColor SlightlyDark(Ui::TColor color) { return Darker(color, 25); }
inline Ui::TColor Dark(Ui::TColor color) { return Darker(color, 50); }
inline Ui::TColor VeryDark(Ui::TColor color) { return Darker(color, 75); }
inline Ui::TColor SlightlyLight(Ui::TColor color) { return Lighter(color, 25); }
inline Ui::TColor Light(Ui::TColor color) { return Lighter(color, 50); }
inline Ui::TColor VeryLight(Ui::TColor color) { return Lighter(color, 75); }

}  // namespace Norvik::SubversionPackage
