// The browser's scroll-bar skin sheet: every sprite where the lists' skin values look for
// it, the two looks told apart, and the strips that are tiled joining without a seam.
#include <gtest/gtest.h>

#include "app/scrollskin.h"

namespace {

using app::ScrollSkinPixel;

// A sprite's rectangle in the sheet.
struct Area {
    const char* name;
    int x, y, width, height;
};

bool SameArea(const Area& a, const Area& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (ScrollSkinPixel(a.x + x, a.y + y) != ScrollSkinPixel(b.x + x, b.y + y))
                return false;
    return true;
}

TEST(ScrollSkinSheet, PressedLooksDifferFromNormalOnes)
{
    const std::pair<Area, Area> looks[] = {
        {{"up arrow", 0, 0, 13, 17}, {"pressed up arrow", 13, 0, 13, 17}},
        {{"down arrow", 0, 17, 13, 17}, {"pressed down arrow", 13, 17, 13, 17}},
        {{"top cap", 39, 0, 13, 21}, {"pressed top cap", 52, 0, 13, 21}},
        {{"bottom cap", 39, 21, 13, 20}, {"pressed bottom cap", 52, 21, 13, 20}},
        {{"thumb body", 65, 0, 13, 40}, {"pressed thumb body", 78, 0, 13, 40}},
        {{"up arrow", 0, 0, 13, 17}, {"down arrow", 0, 17, 13, 17}},
    };
    for (const auto& [normal, pressed] : looks)
        EXPECT_FALSE(SameArea(normal, pressed)) << normal.name << " / " << pressed.name;
}

TEST(ScrollSkinSheet, TrackAndThumbBodyTileWithoutASeam)
{
    // The 40-pixel sprites are stacked down 1700-pixel strips: their first and last rows
    // are the same, as are the body's rows and the caps' middle rows (the thumb reads as one).
    for (int x : {26, 65, 78}) {
        for (int y = 0; y < 40; ++y)
            EXPECT_EQ(ScrollSkinPixel(x + 6, y), ScrollSkinPixel(x + 6, 0)) << x << "," << y;
    }
    for (int dx = 0; dx < 13; ++dx) {
        EXPECT_EQ(ScrollSkinPixel(39 + dx, 10), ScrollSkinPixel(65 + dx, 0)) << dx;
        EXPECT_EQ(ScrollSkinPixel(39 + dx, 30), ScrollSkinPixel(65 + dx, 0)) << dx;
        EXPECT_EQ(ScrollSkinPixel(52 + dx, 30), ScrollSkinPixel(78 + dx, 0)) << dx;
    }
}

TEST(ScrollSkinSheet, ArrowsPointTheirWayAndTheSheetEndsAt91By41)
{
    // The glyph's tip: one lit pixel in the middle column, above the base for the up arrow.
    const uint32_t back = ScrollSkinPixel(2, 8);
    EXPECT_NE(ScrollSkinPixel(6, 6), back);
    EXPECT_EQ(ScrollSkinPixel(5, 6), back);
    EXPECT_NE(ScrollSkinPixel(3, 9), back);
    EXPECT_NE(ScrollSkinPixel(6, 17 + 10), back);
    EXPECT_EQ(ScrollSkinPixel(5, 17 + 10), back);
    EXPECT_NE(ScrollSkinPixel(3, 17 + 7), back);
    EXPECT_EQ(ScrollSkinPixel(91, 0), 0u);
    EXPECT_EQ(ScrollSkinPixel(0, 41), 0u);
    EXPECT_EQ(app::kScrollSkinWidth, 91);
    EXPECT_EQ(app::kScrollSkinHeight, 41);
}

} // namespace
