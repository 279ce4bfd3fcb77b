/*
 * Tests the numeric helpers: banker's rounding, twip/pixel conversion at several DPI values, GDI
 * font heights from points, and saturating 16- and 32-bit arithmetic.
 */
#include "platform/controls/units.h"

#include <gtest/gtest.h>

using namespace controls;

// Exact halves go to the even neighbour, and values beyond 32 bits saturate at INT32_MAX or
// INT32_MIN.
TEST(ControlsUnits, RoundHalfEven)
{
    struct {
        double in;
        int32_t out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2},
                 {2.5001, 3}, {-2.6, -3}, {7.0, 7}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// A pixel is 1440 / dpi twips, so 15 at 96 DPI and 12 at 120, with 0 treated as 96. 22.5 / 15 =
// 1.5 rounds to 2, and 37.5 / 15 = 2.5 rounds to 2. Font height is -(points × 20 / twips per
// pixel): 8.25 at 120 DPI gives -13.75, which becomes -14.
TEST(ControlsUnits, TwipsAndPixels)
{
    EXPECT_DOUBLE_EQ(TwipsPerPixel(96), 15.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixel(120), 12.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixel(0), 15.0);
    EXPECT_EQ(PixelsFromTwips(1500), 100);
    EXPECT_EQ(PixelsFromTwips(22.5), 2);  // 1.5 -> 2
    EXPECT_EQ(PixelsFromTwips(37.5), 2);  // 2.5 -> 2
    EXPECT_EQ(PixelsFromTwips(1200, 120), 100);
    EXPECT_DOUBLE_EQ(TwipsFromPixels(100), 1500.0);
    EXPECT_EQ(FontHeightFromPoints(8.25), -11);  // -11.0
    EXPECT_EQ(FontHeightFromPoints(9.75), -13);
    EXPECT_EQ(FontHeightFromPoints(8.25, 120), -14); // -13.75
}

// The main window's and the balloon's places: whole twips to whole pixels and back.
TEST(ControlsUnits, WholeTwipsAndPixelsOfTheWindows)
{
    struct Case {
        int twips, dpi, pixels;
    };
    // At 96 DPI, 7 / 15 ≈ 0.47 rounds to 0, 8 / 15 ≈ 0.53 rounds to 1, 100 / 15 ≈ 6.67 rounds to
    // 7, and negatives divide the same way (-240 becomes -16).
    const Case toPixels[] = {{1410, 96, 94}, {3900, 96, 260}, {7, 96, 0},   {8, 96, 1},     {1440, 120, 120},
                             {3000, 96, 200}, {100, 96, 7},   {-240, 96, -16}, {360, 96, 24}};
    for (const Case& c : toPixels)
        EXPECT_EQ(PixelsFromTwips(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    EXPECT_EQ(WholeTwipsFromPixels(94, 96), 1410);
    EXPECT_EQ(WholeTwipsFromPixels(120, 120), 1440);
    EXPECT_EQ(WholeTwipsFromPixels(-3, 0), -45) << "no DPI counts as 96";
}

TEST(ControlsUnits, ClampingArithmetic)
{
    EXPECT_EQ(ClampToInt16(40000), 32767);
    EXPECT_EQ(ClampToInt16(-40000), -32768);
    EXPECT_EQ(ClampToInt16(1234), 1234);
    EXPECT_EQ(AddClamped(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(MulClamped(100000, 100000), INT32_MAX);
    EXPECT_EQ(MulClamped(-100000, 100000), INT32_MIN);
    // The sum 60000 exceeds 16 bits but fits in 32, so it is not clamped.
    EXPECT_EQ(AddClamped(30000, 30000), 60000); // what overflowed in 16 bits
}
