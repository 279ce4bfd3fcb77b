#include "platform/grid/gridlook.h"

#include <algorithm>
#include <cmath>

namespace grid {

uint32_t BackgroundPicturePixel(int x, int y)
{
    x = std::clamp(x, 0, kBackgroundPictureWidth - 1);
    y = std::clamp(y, 0, kBackgroundPictureHeight - 1);
    // A ring centred on the picture, a little lighter than the grey around it.
    const double dx = (x - kBackgroundPictureWidth / 2.0) / 1.6;
    const double dy = y - kBackgroundPictureHeight / 2.0;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const bool ring = distance > 100 && distance < 118;
    const int shade = ring ? 78 : 64 - static_cast<int>(8 * y / kBackgroundPictureHeight);
    return static_cast<uint32_t>(shade) | static_cast<uint32_t>(shade) << 8 | static_cast<uint32_t>(shade + (ring ? 10 : 0)) << 16;
}

} // namespace grid
