// The caption label's inner layout and its logo, apart from any window. Inner parts are
// measured in pixels; the control's own size comes in twips (15 per pixel).
// No window-system header here.
#pragma once

#include <cstdint>

namespace ui {

struct PellowRect {
    int left, top, width, height;
    friend bool operator==(const PellowRect&, const PellowRect&) = default;
};

// lblmain, Shpmain(0) (title strip), Shpmain(1) (body frame), Shpmain(2) (line under the
// title) and Picture1 (the logo), at their design places.
struct PellowLayout {
    PellowRect lblmain{8, 0, 137, 13};
    PellowRect strip{1, 1, 148, 15};
    PellowRect frame{3, 19, 145, 217};
    PellowRect line{1, 16, 148, 1};
    PellowRect logo{8, 24, 44, 14};
};

// Fits the widths (and the frame's height) to a control of widthTwips x heightTwips. At a
// height of 315 twips or less nothing changes; widths never go below 0.
void LayOutPellowLabel(PellowLayout& layout, int widthTwips, int heightTwips);

inline constexpr int kPellowLogoWidth = 44;
inline constexpr int kPellowLogoHeight = 14;
// The logo's pixels (0x00BBGGRR).
uint32_t PellowLogoPixel(int x, int y);

} // namespace ui
