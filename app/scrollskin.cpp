#include "app/scrollskin.h"

#include <cstdlib>

namespace app {

namespace {

// Greys of the dark lists (the main window's list is black with dark grey host boxes).
constexpr uint32_t Grey(uint32_t level) { return level | level << 8 | level << 16; }
constexpr uint32_t kTrackEdge = Grey(0x10);
constexpr uint32_t kTrack = Grey(0x1C);
constexpr uint32_t kGroove = Grey(0x2C);
constexpr uint32_t kArrowBack = Grey(0x30);
constexpr uint32_t kArrowBackPressed = Grey(0x58);
constexpr uint32_t kArrowEdge = Grey(0x60);
constexpr uint32_t kGlyph = Grey(0xC0);
constexpr uint32_t kGlyphPressed = Grey(0xFF);
constexpr uint32_t kThumbEdge = Grey(0x78);
constexpr uint32_t kThumb = Grey(0x4C);
constexpr uint32_t kThumbPressed = Grey(0x74);
constexpr uint32_t kThumbEdgePressed = Grey(0xA8);
constexpr uint32_t kGrip = Grey(0x98);

constexpr int kColumn = 13;
constexpr int kArrowHeight = 17;
constexpr int kTopCapHeight = 21;

// An arrow 13 x 17: a framed box with a triangle pointing up or down.
uint32_t ArrowPixel(int x, int y, bool down, bool pressed)
{
    if (x == 0 || x == kColumn - 1 || y == 0 || y == kArrowHeight - 1)
        return kArrowEdge;
    // Triangle 7 wide at its base, 4 high, centred.
    const int row = down ? 10 - y : y - 6; // 0 at the tip
    if (row >= 0 && row <= 3 && std::abs(x - 6) <= row)
        return pressed ? kGlyphPressed : kGlyph;
    return pressed ? kArrowBackPressed : kArrowBack;
}

// One row of the thumb (the same on every row of the body, so the tiles join).
uint32_t ThumbColumn(int x, bool pressed)
{
    if (x == 0 || x == kColumn - 1)
        return kTrack; // the track shows beside the thumb
    if (x == 1 || x == kColumn - 2)
        return pressed ? kThumbEdgePressed : kThumbEdge;
    return pressed ? kThumbPressed : kThumb;
}

// The thumb's caps: rounded ends, with three grip lines on the top cap's lower part.
uint32_t CapPixel(int x, int y, bool pressed)
{
    const bool top = y < kTopCapHeight;
    const int fromEnd = top ? y : kScrollSkinHeight - 1 - y; // 0 at the thumb's end
    if (fromEnd == 0)
        return (x <= 2 || x >= kColumn - 3) ? kTrack : (pressed ? kThumbEdgePressed : kThumbEdge);
    if (fromEnd == 1 && (x <= 1 || x >= kColumn - 2))
        return x == 1 || x == kColumn - 2 ? (pressed ? kThumbEdgePressed : kThumbEdge) : kTrack;
    if (top && (y == 14 || y == 16 || y == 18) && x >= 4 && x <= kColumn - 5)
        return kGrip;
    return ThumbColumn(x, pressed);
}

uint32_t TrackPixel(int x)
{
    if (x == 0 || x == kColumn - 1)
        return kTrackEdge;
    return x == 6 ? kGroove : kTrack;
}

} // namespace

uint32_t ScrollSkinPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= kScrollSkinWidth || y >= kScrollSkinHeight)
        return 0;
    const int column = x / kColumn, cx = x % kColumn;
    switch (column) {
    case 0:
    case 1:
        if (y >= 2 * kArrowHeight)
            return kTrackEdge; // unused corner of the sheet
        return ArrowPixel(cx, y % kArrowHeight, y >= kArrowHeight, column == 1);
    case 2:
        return TrackPixel(cx);
    case 3:
    case 4:
        return CapPixel(cx, y, column == 4);
    default:
        return ThumbColumn(cx, column == 6);
    }
}

} // namespace app
