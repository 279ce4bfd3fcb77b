// The browser's skin sheet for the scroll bar of its two lists: 91 x 41 pixels in 13-pixel
// columns. Up arrow above down arrow at x 0 (normal) and 13 (pressed); the track at x 26;
// the thumb's top cap above its bottom cap at x 39 (normal) and 52 (pressed); the thumb's
// body at x 65 (normal) and 78 (pressed). Drawn here, pixel by pixel, so tests know it.
#pragma once

#include <cstdint>

namespace app {

inline constexpr int kScrollSkinWidth = 91;
inline constexpr int kScrollSkinHeight = 41;

// The sheet's colour at (x, y), red in the low byte; 0 outside the sheet.
uint32_t ScrollSkinPixel(int x, int y);

} // namespace app
