// The toast's artwork, drawn in code: the three strips of the body and the four-frame
// skin of its close box. Colours are colour numbers with red in the low byte.
#pragma once

#include <cstdint>
#include <vector>

namespace ui {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colors; // rows from the top

    std::uint32_t at(int x, int y) const { return colors[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr int kToastWidth = 329;
inline constexpr int kTopStripHeight = 8;
inline constexpr int kMiddleStripHeight = 63;
inline constexpr int kBottomStripHeight = 3;
inline constexpr int kCloseBoxSize = 18;

// Colours the tests and the drawing share.
inline constexpr std::uint32_t kToastBorder = 0x907C6A;     // the one-pixel outline
inline constexpr std::uint32_t kCloseFace = 0xF2EFEC;       // normal face, close to the body behind it
inline constexpr std::uint32_t kCloseHoverFace = 0xF8F6F4;
inline constexpr std::uint32_t kClosePressedFace = 0xD2C8BE;
inline constexpr std::uint32_t kCloseFrameBorder = 0x5A4A3C; // hover and pressed outline
inline constexpr std::uint32_t kCloseCross = 0x4A4440;

Pixels ToastTopStrip();    // 329 x 8
Pixels ToastMiddleStrip(); // 329 x 63
Pixels ToastBottomStrip(); // 329 x 3
// 18 x 72: normal, hover, pressed, and the all-black hit mask.
Pixels CloseBoxSkin();

} // namespace ui
