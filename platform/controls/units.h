// Twips and pixels, the rounding the conversions use, and 32-bit position arithmetic.
// No window-system header here; the screen's DPI comes from units_win.h. The conversions
// are the program's only ones (the main window, the balloons, the controls); they are
// defined here in the header so window-free code can use them without linking a library.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace controls {

constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultDpi = 96; // 15 twips per pixel

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values clamp to the 32-bit range; NaN gives 0.
inline int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff > 0.5)
        return static_cast<int32_t>(down + 1);
    if (diff < 0.5)
        return static_cast<int32_t>(down);
    return static_cast<int32_t>(std::fmod(down, 2.0) == 0 ? down : down + 1);
}

// Twips per pixel at a DPI (15 at 96, 12 at 120). A DPI of 0 or less counts as 96.
inline double TwipsPerPixel(int dpi) { return static_cast<double>(kTwipsPerInch) / (dpi > 0 ? dpi : kDefaultDpi); }
// Rounded half to even.
inline int32_t PixelsFromTwips(double twips, int dpi = kDefaultDpi) { return RoundHalfEven(twips / TwipsPerPixel(dpi)); }
inline double TwipsFromPixels(double pixels, int dpi = kDefaultDpi) { return pixels * TwipsPerPixel(dpi); }
// Whole twips, rounded half to even.
inline int32_t WholeTwipsFromPixels(double pixels, int dpi = kDefaultDpi)
{
    return RoundHalfEven(TwipsFromPixels(pixels, dpi));
}

// Logical font height (negative: character height) for a size in points, as a caption
// font is built: round(-(points * 20 / twips per pixel)).
int32_t FontHeightFromPoints(double points, int dpi = kDefaultDpi);

// Positions computed in 64 bits and brought back to a range instead of wrapping.
int32_t ClampToInt32(int64_t value);
int16_t ClampToInt16(int64_t value);
inline int32_t AddClamped(int64_t a, int64_t b) { return ClampToInt32(a + b); }
inline int32_t MulClamped(int64_t a, int64_t b) { return ClampToInt32(a * b); }

} // namespace controls
