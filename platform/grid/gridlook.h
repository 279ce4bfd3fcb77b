// The server grid's look that is not data: its background picture and the grouping area's
// hint. No window-system header here.
#pragma once

#include <cstdint>

namespace grid {

// The background picture, 678 x 285 pixels (0x00BBGGRR), shown in the area below the last
// row: dark grey with a faint ring, made in code so tests know its pixels.
inline constexpr int kBackgroundPictureWidth = 678;
inline constexpr int kBackgroundPictureHeight = 285;
uint32_t BackgroundPicturePixel(int x, int y);

// The grouping area above the column headers.
inline constexpr wchar_t kGroupingHint[] = L"Drag columns here for advanced filtering:";
inline constexpr int kGroupingAreaHeight = 24; // pixels

} // namespace grid
