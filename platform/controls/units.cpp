#include "platform/controls/units.h"

#include <cmath>
#include <limits>

namespace controls {

int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    const double down = std::floor(value);
    const double diff = value - down;
    double result;
    if (diff > 0.5)
        result = down + 1;
    else if (diff < 0.5)
        result = down;
    else
        result = std::fmod(down, 2.0) == 0 ? down : down + 1;
    return static_cast<int32_t>(result);
}

double TwipsPerPixel(int dpi) { return static_cast<double>(kTwipsPerInch) / (dpi > 0 ? dpi : kDefaultDpi); }

int32_t PixelsFromTwips(double twips, int dpi) { return RoundHalfEven(twips / TwipsPerPixel(dpi)); }

double TwipsFromPixels(double pixels, int dpi) { return pixels * TwipsPerPixel(dpi); }

int32_t FontHeightFromPoints(double points, int dpi) { return RoundHalfEven(-(points * 20.0 / TwipsPerPixel(dpi))); }

int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int16_t ClampToInt16(int64_t value)
{
    if (value > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

} // namespace controls
