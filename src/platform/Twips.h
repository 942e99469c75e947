// Form layout in twips, the unit the program's window layouts are measured
// in: 15 twips to a pixel at 96 dpi.
#pragma once

namespace brolvex {

inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest (half away from zero).
constexpr int Twips_To_Pixels(int twips) {
  return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                    : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int Pixels_To_Twips(int pixels) { return pixels * TwipsPerPixel; }

}  // namespace brolvex
