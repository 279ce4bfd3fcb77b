// Twips and pixels, the rounding the conversions use, and 32-bit position arithmetic.
// No window-system header here; the screen's DPI comes from units_win.h.
#pragma once

#include <cstdint>

namespace controls {

constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultDpi = 96; // 15 twips per pixel

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values clamp to the 32-bit range; NaN gives 0.
int32_t RoundHalfEven(double value);

// Twips per pixel at a DPI (15 at 96, 12 at 120). A DPI of 0 or less counts as 96.
double TwipsPerPixel(int dpi);
int32_t PixelsFromTwips(double twips, int dpi = kDefaultDpi); // rounded half to even
double TwipsFromPixels(double pixels, int dpi = kDefaultDpi);

// Logical font height (negative: character height) for a size in points, as a caption
// font is built: round(-(points * 20 / twips per pixel)).
int32_t FontHeightFromPoints(double points, int dpi = kDefaultDpi);

// Positions computed in 64 bits and brought back to a range instead of wrapping.
int32_t ClampToInt32(int64_t value);
int16_t ClampToInt16(int64_t value);
inline int32_t AddClamped(int64_t a, int64_t b) { return ClampToInt32(a + b); }
inline int32_t MulClamped(int64_t a, int64_t b) { return ClampToInt32(a * b); }

} // namespace controls
