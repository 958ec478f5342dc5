#pragma once
// Twips, the unit in which the windows were laid out and window positions are
// stored: 1/1440 inch, 15 to a logical pixel.

namespace stampel {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace stampel
