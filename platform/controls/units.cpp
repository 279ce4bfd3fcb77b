/*
 * Converts font point sizes to the negative pixel heights GDI expects, and saturates 64-bit values
 * into the 32- and 16-bit ranges.
 */
#include "platform/controls/units.h"

#include <cmath>
#include <limits>

namespace controls {

// points × 20 gives twips, and dividing by twips per pixel gives pixels; for example, 8.25 points
// at 96 DPI is 165 / 15 = 11, returned as -11.
int32_t FontHeightFromPoints(double points, int dpi) { return RoundHalfEven(-(points * 20.0 / TwipsPerPixel(dpi))); }

// Values outside the range saturate at the nearest limit instead of wrapping.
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
