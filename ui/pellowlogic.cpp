/*
 * Pure arithmetic for the caption label, with no window involved: fitting the layout to the
 * control's size, and the logo's colour at each pixel, both used by the control's paint.
 */
#include "ui/pellowlogic.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
int Pixels(int twips) { return static_cast<int>(std::nearbyint(twips / 15.0)); }
} // namespace

void LayOutPellowLabel(PellowLayout& layout, int widthTwips, int heightTwips)
{
    if (heightTwips <= 315)
        return;
    const int strip = std::max(0, Pixels(widthTwips) - 2);
    layout.strip.width = strip;
    layout.line.width = strip;
    layout.lblmain.width = std::max(0, strip - 2);
    layout.frame.width = std::max(0, strip - 3);
    layout.frame.height = std::max(0, Pixels(heightTwips) - 21);
}

uint32_t PellowLogoPixel(int x, int y)
{
    x = std::clamp(x, 0, kPellowLogoWidth - 1);
    y = std::clamp(y, 0, kPellowLogoHeight - 1);
    // Three light chevrons pointing right on a blue band that darkens downwards.
    const int middle = kPellowLogoHeight / 2;
    const int reach = std::abs(y - middle);
    for (int start : {6, 17, 28}) {
        const int tip = start + 7 - reach;
        if (x >= tip - 2 && x <= tip)
            return 0xFFF2E6; // light blue-white
    }
    // shade runs from 0 on the top row to 37 on row 13, and that much is taken off each channel.
    const int shade = 40 * y / kPellowLogoHeight;
    return static_cast<uint32_t>(123 - shade) | static_cast<uint32_t>(162 - shade) << 8 | static_cast<uint32_t>(231 - shade) << 16;
}

} // namespace ui
