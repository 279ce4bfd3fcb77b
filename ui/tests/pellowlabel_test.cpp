// The caption label: its layout in a host window, its stored properties and what it draws.
#include "ui/pellowlabel.h"
#include "ui/pellowlogic.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using ui::PellowLabel;
using ui::PellowRect;

// At 15 twips per pixel, the widths follow the control's pixel width w: the strip and line are w −
// 2, the label w − 4, and the frame w − 5 by h − 21. For example, 2250 × 3570 twips is 150 × 238
// pixels, giving 148, 146, 145 and 217. At a height of 315 twips or less, the design values stay,
// so the label is 137. At 3 pixels wide, the label's 3 − 4 becomes 0. At 15 × 330 twips (1 × 22
// pixels), the strip is 0 and the frame height is 22 − 21 = 1.
TEST(PellowLayout, WidthsFollowTheControlAboveThreeHundredFifteenTwips)
{
    struct Case {
        int width, height; // twips
        int strip, label, frameWidth, frameHeight;
    } cases[] = {
        {2250, 3570, 148, 146, 145, 217},
        {3000, 1500, 198, 196, 195, 79},
        {2250, 315, 148, 137, 145, 217}, // not laid out: the design values stay
        {2250, 300, 148, 137, 145, 217},
        {45, 3570, 1, 0, 0, 217},  // 3 pixels wide: no negative widths
        {15, 330, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The trace shows width and height in one number, e.g. 22503570 for 2250 × 3570.
        SCOPED_TRACE(c.width * 10000 + c.height);
        ui::PellowLayout layout;
        ui::LayOutPellowLabel(layout, c.width, c.height);
        EXPECT_EQ(layout.strip.width, c.strip);
        EXPECT_EQ(layout.line.width, c.strip);
        EXPECT_EQ(layout.lblmain.width, c.label);
        EXPECT_EQ(layout.frame.width, c.frameWidth);
        EXPECT_EQ(layout.frame.height, c.frameHeight);
        // Positions never move.
        EXPECT_EQ(layout.strip.left, 1);
        EXPECT_EQ(layout.frame.top, 19);
        EXPECT_EQ(layout.logo, (PellowRect{8, 24, 44, 14}));
    }
}

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                                 nullptr);
    }
    void TearDown() override { DestroyWindow(window); }
    HWND window = nullptr;
};

TEST_F(Host, StoredPropertiesLoadWithDefaultsAndDefaultsAreNotWritten)
{
    // Only BackColor is stored, so the caption and ForeColor come from their defaults.
    controls::PropertyBag stored;
    stored.write(L"BackColor", controls::Colour{0x400000});
    PellowLabel label;
    ASSERT_TRUE(label.create(window, 0, 0, 150, 238, stored));
    EXPECT_EQ(label.Caption(), L"Torvane");
    EXPECT_EQ(label.ForeColor(), 0x800000u);
    EXPECT_EQ(label.BackColor(), 0x400000u);

    controls::PropertyBag saved;
    // Only values that differ from the defaults are written. After BackColor is set to 0x800000 it
    // is no longer written, because 0x800000 is its default, and a label loaded from that bag
    // still reads 0x800000.
    label.writeProperties(saved);
    EXPECT_EQ(saved.readColour(L"BackColor", 0), 0x400000u);
    EXPECT_FALSE(saved.has(L"ForeColor"));
    EXPECT_FALSE(saved.has(L"Caption"));

    label.BackColor(0x800000);
    label.ForeColor(0xFFFFFF);
    label.Caption(L"Favorites");
    saved.clear();
    label.writeProperties(saved);
    EXPECT_FALSE(saved.has(L"BackColor"));
    PellowLabel again;
    ASSERT_TRUE(again.create(window, 0, 0, 150, 238, saved));
    EXPECT_EQ(again.BackColor(), 0x800000u);
    EXPECT_EQ(again.ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(again.Caption(), L"Favorites");
}

class Changes : public controls::PropertyChangeSink {
public:
    std::vector<std::wstring> keys;
    void propertyChanged(const std::wstring& key) override { keys.push_back(key); }
};

TEST_F(Host, LabelColorIsTheCaptionColourUnderAnotherName)
{
    PellowLabel label;
    Changes changes;
    // LabelColor and ForeColor share one value, but each setter reports the change under its own
    // key.
    label.changes = &changes;
    ASSERT_TRUE(label.create(window, 0, 0, 150, 238, {}));
    label.LabelColor(0xFFFFFF);
    EXPECT_EQ(label.ForeColor(), 0xFFFFFFu);
    label.ForeColor(0x123456);
    EXPECT_EQ(label.LabelColor(), 0x123456u);
    EXPECT_EQ(changes.keys, (std::vector<std::wstring>{L"LabelColor", L"ForeColor"}));
}

TEST_F(Host, DrawsStripFrameLogoAndBackgroundAtTheirPlaces)
{
    controls::PropertyBag stored;
    stored.write(L"BackColor", controls::Colour{0x400000});
    PellowLabel label;
    // 150 × 238 pixels is 2250 × 3570 twips at 15 twips per pixel, the first layout case above.
    ASSERT_TRUE(label.create(window, 0, 0, 150, 238, stored)); // 2250 x 3570 twips
    EXPECT_EQ(label.layout().strip.width, 148);
    EXPECT_EQ(label.layout().frame.width, 145);
    EXPECT_EQ(label.layout().frame.height, 217);
    RedrawWindow(label.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(label.hWnd());
    // The stored BackColor 0x400000 is blue 0x40, which GetPixel reports as RGB(0, 0, 64).
    EXPECT_EQ(GetPixel(dc, 140, 8), RGB(123, 162, 231));        // the strip
    EXPECT_EQ(GetPixel(dc, 100, 16), RGB(123, 162, 231));       // the line under it
    EXPECT_EQ(GetPixel(dc, 100, 235), RGB(123, 162, 231));      // the frame's bottom edge
    EXPECT_EQ(GetPixel(dc, 100, 120), RGB(0, 0, 64));           // the background
    EXPECT_EQ(GetPixel(dc, 149, 237), RGB(0, 0, 64));
    // The logo's first pixel is drawn at the logo rectangle's corner (8, 24).
    EXPECT_EQ(GetPixel(dc, 8, 24), ui::PellowLogoPixel(0, 0));  // the logo
    ReleaseDC(label.hWnd(), dc);

    // A control 3 pixels wide draws, without negative widths.
    PellowLabel thin;
    // At 3 pixels wide, the strip is 1 and the frame is 0, and the redraw must still complete.
    ASSERT_TRUE(thin.create(window, 200, 0, 3, 238, {}));
    EXPECT_EQ(thin.layout().strip.width, 1);
    EXPECT_EQ(thin.layout().frame.width, 0);
    RedrawWindow(thin.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

} // namespace
