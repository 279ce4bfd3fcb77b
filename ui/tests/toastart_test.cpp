#include "ui/toastart.h"

#include <gtest/gtest.h>

namespace {

TEST(ToastArt, StripsFitTheBodyLayout)
{
    const ui::Pixels top = ui::ToastTopStrip(), middle = ui::ToastMiddleStrip(), bottom = ui::ToastBottomStrip();
    EXPECT_EQ(top.width, 329);
    EXPECT_EQ(top.height, 8);
    EXPECT_EQ(middle.width, 329);
    EXPECT_EQ(middle.height, 63);
    EXPECT_EQ(bottom.width, 329);
    EXPECT_EQ(bottom.height, 3);
    // Outlined all round, so the toast stands out from any background.
    for (const ui::Pixels* strip : {&top, &middle, &bottom}) {
        EXPECT_EQ(strip->at(0, strip->height - 1), ui::kToastBorder);
        EXPECT_EQ(strip->at(328, 0), ui::kToastBorder);
    }
    EXPECT_EQ(top.at(100, 0), ui::kToastBorder);
    EXPECT_EQ(bottom.at(100, 2), ui::kToastBorder);
    // The text box (from 48 pixels in) lies on a light, plain background.
    for (int x = 48; x < 265; x += 24)
        EXPECT_GT(middle.at(x, 30) & 0xFF, 0xE0u) << x;
}

TEST(ToastArt, CloseBoxHasFourFramesWithABlackMask)
{
    const ui::Pixels skin = ui::CloseBoxSkin();
    ASSERT_EQ(skin.width, 18);
    ASSERT_EQ(skin.height, 72);
    for (int y = 54; y < 72; ++y)
        for (int x = 0; x < 18; ++x)
            ASSERT_EQ(skin.at(x, y), 0u) << x << "," << y;
    EXPECT_EQ(skin.at(1, 1), ui::kCloseFace);
    EXPECT_EQ(skin.at(0, 18), ui::kCloseFrameBorder);
    EXPECT_EQ(skin.at(1, 19), ui::kCloseHoverFace);
    EXPECT_EQ(skin.at(17, 53), ui::kCloseFrameBorder);
    EXPECT_EQ(skin.at(1, 37), ui::kClosePressedFace);
    // The cross runs through the middle of each visible frame.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(skin.at(9, frame * 18 + 9), ui::kCloseCross) << frame;
}

} // namespace
