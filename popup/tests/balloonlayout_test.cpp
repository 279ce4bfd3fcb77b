/*
 * Checks the balloon's layout arithmetic without any window. LayoutBalloon turns BalloonOptions
 * and the title and message label sizes, in twips, into the place and visibility of the close
 * image, icon, title, buttons and input boxes, plus an auto-close time and a failure flag.
 * BalloonRegionRects, BalloonBorderLines and BalloonCornerRects give the window's shape and border
 * in pixels. PlaceBalloon puts the tail's tip at a point inside a screen or work area, and
 * InputAnswer and BalloonTitle build the texts sent back to the host. Each test feeds fixed sizes
 * and compares against values worked out by hand.
 */
#include "popup/balloonlayout.h"
#include "popup/popupnames.h"

#include <gtest/gtest.h>

namespace popup {
namespace {

// Label sizes of a short title and a one-line message (twips).
constexpr int kTitleW = 1200, kTitleH = 195, kMsgW = 1500, kMsgH = 195;

TEST(BalloonLayout, DefaultBalloonIsTheMinimumWidthWithCloseImageAndNoButtons)
{
    // Default options with a 1500-twip message: the width stays at the 3000-twip minimum, and the
    // height is 720 above the message plus 180 below, 1095 in all.
    const BalloonLayout l = LayoutBalloon({}, kTitleW, kTitleH, kMsgW, kMsgH);
    EXPECT_EQ(l.width, 3000);
    EXPECT_EQ(l.height, 720 + kMsgH + 180);
    EXPECT_TRUE(l.close.visible);
    // The close image's left is 2594 here, the width less 406, the same offset the other width
    // tests use.
    EXPECT_EQ(l.close.left, 3000 - 405 - 1);
    EXPECT_EQ(l.close.top, 360);
    // With no icon the title starts at 120 twips instead of 480.
    EXPECT_FALSE(l.icon.visible);
    EXPECT_EQ(l.title.left, 120);
    EXPECT_FALSE(l.ok.visible || l.yes.visible || l.no.visible || l.input.visible || l.input2.visible);
    // By default no timer starts and the layout does not count as failed.
    EXPECT_EQ(l.autoCloseMs, 0);
    EXPECT_FALSE(l.failed);
}

TEST(BalloonLayout, IconsAndTitlePlaces)
{
    // Icon 16 gives picture 1, 48 gives 3 and 64 gives 4; picture 3 sits at 360 twips and the
    // others at 420, and 32, -16 and 65 give no picture and leave the title at 120.
    struct Case {
        int icon;
        int picture;
        int iconTop;
        int titleLeft;
    } cases[] = {
        {0, 0, 420, 120},  {16, 1, 420, 480}, {48, 3, 360, 480},
        {64, 4, 420, 480}, {32, 0, 420, 120}, // unknown: no icon, the balloon still laid out
        {-16, 0, 420, 120}, {65, 0, 420, 120},
    };
    for (const Case& c : cases) {
        BalloonOptions o;
        o.icon = c.icon;
        // button1 is on so that the OK button's visibility shows the layout went on after the icon
        // step.
        o.button1 = true;
        const BalloonLayout l = LayoutBalloon(o, kTitleW, kTitleH, kMsgW, kMsgH);
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(l.iconPicture, c.picture);
        EXPECT_EQ(l.icon.visible, c.picture != 0);
        EXPECT_EQ(l.title.left, c.titleLeft);
        if (c.picture) {
            EXPECT_EQ(l.icon.top, c.iconTop);
        }
        EXPECT_TRUE(l.ok.visible); // the set-up went on past the icon
        EXPECT_FALSE(l.failed);
    }
}

TEST(BalloonLayout, WideTextsWidenTheWindow)
{
    const BalloonLayout byMessage = LayoutBalloon({}, kTitleW, kTitleH, 5000, 600);
    EXPECT_EQ(byMessage.width, 360 + 5000 + 240);
    EXPECT_EQ(byMessage.height, 720 + 600 + 180);
    BalloonOptions withIcon;
    withIcon.icon = vbInformation;
    // With an icon the title starts at 480, so a 4800-twip title gives 480 + 4800 + 240 = 5520,
    // and the close image follows the wider right edge.
    const BalloonLayout byTitle = LayoutBalloon(withIcon, 4800, kTitleH, kMsgW, kMsgH);
    EXPECT_EQ(byTitle.width, 480 + 4800 + 240);
    EXPECT_EQ(byTitle.close.left, byTitle.width - 406);
}

TEST(BalloonLayout, ButtonsVisibilityAndSpread)
{
    // Button1 alone shows OK; button2 shows Yes and No; button3, or button1 with button2, shows
    // all three.
    struct Case {
        bool b1, b2, b3;
        bool ok, yes, no;
    } cases[] = {
        {false, false, false, false, false, false},
        {true, false, false, true, false, false},
        {false, true, false, false, true, true},
        {false, false, true, true, true, true},
        {true, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        BalloonOptions o;
        o.button1 = c.b1;
        o.button2 = c.b2;
        o.button3 = c.b3;
        const BalloonLayout l = LayoutBalloon(o, kTitleW, kTitleH, kMsgW, kMsgH);
        EXPECT_EQ(l.ok.visible, c.ok);
        EXPECT_EQ(l.yes.visible, c.yes);
        EXPECT_EQ(l.no.visible, c.no);
        // The button row adds 600 twips to the 1095 base whenever any button is on.
        const int base = 720 + kMsgH + 180;
        EXPECT_EQ(l.height, base + ((c.b1 || c.b2 || c.b3) ? 600 : 0));
        // Places are set even for hidden buttons: 427 being half the 855-twip button width rounded
        // down, OK is centred at 1073, Yes and No at the quarter and three-quarter marks, 323 and
        // 1823, all 570 above the bottom.
        EXPECT_EQ(l.ok.top, l.height - 570);
        EXPECT_EQ(l.ok.left, 3000 / 2 - 427);
        EXPECT_EQ(l.yes.left, 3000 / 4 - 427);
        EXPECT_EQ(l.no.left, (3000 / 4) * 3 - 427);
    }
}

TEST(BalloonLayout, AutoCloseIsThirtyTwoBitAndFailuresStillClose)
{
    // Milliseconds are the seconds times 1000 held in 32 bits, so 32767 gives 32,767,000; a
    // negative time or the lowercase "balloon" falls back to kFallbackAutoCloseSeconds, forces the
    // close image and sets failed, while "Input" shows no close image and starts no timer whatever
    // showClose and the seconds say.
    struct Case {
        std::wstring style;
        bool showClose;
        int seconds;
        int ms;
        bool close;
        bool failed;
    } cases[] = {
        {L"Balloon", true, 0, 0, true, false},
        {L"Balloon", false, 3, 3000, false, false},
        {L"Balloon", true, 32, 32000, true, false},
        {L"Balloon", true, 33, 33000, true, false},
        {L"Balloon", false, 32767, 32767000, false, false},
        {L"Balloon", false, -1, kFallbackAutoCloseSeconds * 1000, true, true},
        {L"balloon", false, 0, kFallbackAutoCloseSeconds * 1000, true, true}, // style matched exactly
        {L"Input", true, 5, 0, false, false}, // Input: no close image, no auto-close
    };
    for (const Case& c : cases) {
        BalloonOptions o;
        o.style = c.style;
        o.showClose = c.showClose;
        o.autoCloseTime = c.seconds;
        const BalloonLayout l = LayoutBalloon(o, kTitleW, kTitleH, kMsgW, kMsgH);
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(l.autoCloseMs, c.ms);
        EXPECT_EQ(l.close.visible, c.close);
        EXPECT_EQ(l.failed, c.failed);
    }
}

TEST(BalloonLayout, InputStyleBoxesAndButtons)
{
    BalloonOptions one;
    one.style = kStyleInput;
    // Input style with one box: the width grows by one button width, 3000 + 855 = 3855, and the No
    // button is captioned Cancel.
    const BalloonLayout l1 = LayoutBalloon(one, kTitleW, kTitleH, kMsgW, kMsgH);
    EXPECT_EQ(l1.width, 3000 + 855);
    EXPECT_EQ(l1.noCaption, L"Cancel");
    EXPECT_TRUE(l1.input.visible);
    EXPECT_FALSE(l1.input2.visible);
    // The box spans the width less 430, 3425 twips, and starts 100 below the message at 720 + 195
    // + 100 = 1015; the window ends 450 below that, at 1465.
    EXPECT_EQ(l1.input.width, 3855 - 430);
    EXPECT_EQ(l1.input.top, 720 + kMsgH + 100);
    EXPECT_EQ(l1.height, l1.input.top + 450);
    EXPECT_TRUE(l1.ok.visible && l1.no.visible && !l1.yes.visible);
    // OK and Cancel stand one above the other at the right, OK at 2805 (the width less 1050) with
    // top 480 and Cancel at top 840; Yes stays hidden.
    EXPECT_EQ(l1.ok.left, 3855 - 1050);
    EXPECT_EQ(l1.ok.top, 480);
    EXPECT_EQ(l1.no.top, 840);

    // A second box goes 430 below the first, at 1445, and the window grows by 400 to 1865.
    one.intBoxes = 2;
    const BalloonLayout l2 = LayoutBalloon(one, kTitleW, kTitleH, kMsgW, kMsgH);
    EXPECT_TRUE(l2.input2.visible);
    EXPECT_EQ(l2.input2.top, l2.input.top + 430);
    EXPECT_EQ(l2.height, l1.height + 400);

    // So 3 boxes differ from 2: the second box's top is 1440 instead of 1445 and the height stays
    // at the one-box 1465.
    one.intBoxes = 3; // second box at its first place, window not enlarged
    const BalloonLayout l3 = LayoutBalloon(one, kTitleW, kTitleH, kMsgW, kMsgH);
    EXPECT_TRUE(l3.input2.visible);
    EXPECT_EQ(l3.input2.top, 1440);
    EXPECT_EQ(l3.height, l1.height);
}

// The region is the union of the rectangles, so a point is inside when any of them contains it.
bool InRegion(const std::vector<PixelRect>& rects, PixelPoint p)
{
    for (const PixelRect& r : rects)
        if (r.contains(p))
            return true;
    return false;
}

TEST(BalloonRegion, TailInsideCutCornersOutside)
{
    // Three sizes, so every point written relative to w and h is checked against more than one
    // shape.
    for (const auto& [w, h] : {std::pair{200, 61}, std::pair{257, 90}, std::pair{400, 200}}) {
        const auto rects = BalloonRegionRects(w, h);
        SCOPED_TRACE(w);
        // The tail rises from the tip at (16, 0) and spans x 16 to 34 by row 18; the body's top
        // corners are cut at x 0 and x w - 1 for rows 19 to 23, the bottom corners only at the
        // very last pixel, and x = w or y = h lies outside.
        struct Case {
            PixelPoint p;
            bool inside;
        } cases[] = {
            {{16, 0}, true},       // the tail's tip
            {{16, 18}, true},      {{34, 18}, true}, {{35, 18}, false}, {{15, 5}, false}, {{0, 0}, false},
            {{w / 2, h / 2}, true}, // body
            {{0, 19}, false},      {{0, 23}, false}, {{0, 24}, true},   // top-left corner cut
            {{w - 1, 19}, false},  {{w - 1, 23}, false}, {{w - 1, 24}, true}, // top-right
            {{0, h - 1}, false},   {{0, h - 6}, true},  {{3, h - 2}, true},   // bottom-left
            {{w - 1, h - 1}, false}, {{w - 1, h - 6}, true}, {{w - 6, h - 1}, true}, // bottom-right
            {{w, h / 2}, false},   {{w / 2, h}, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(InRegion(rects, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

// The four lines run along the region's edges, and with the corner pictures they close the
// border: every pixel of the region next to one outside it is on a line or under a corner.
TEST(BalloonRegion, FourLinesAndTheCornerPicturesBorderTheWholeRegion)
{
    for (const auto& [w, h] : {std::pair{200, 61}, std::pair{257, 90}, std::pair{400, 200}}) {
        SCOPED_TRACE(w);
        const auto rects = BalloonRegionRects(w, h);
        // Lines and corners are asked for with the size in twips, kTwipsPerPixel times the pixel
        // size, yet come back in pixels to match the region.
        const auto lines = BalloonBorderLines(w * kTwipsPerPixel, h * kTwipsPerPixel);
        ASSERT_EQ(lines.size(), 4u);
        // The top line runs at row 19 from x 36, the bottom at h - 1, the left at x 0 and the
        // right at x w - 1; the first corner picture ends at x 37 and the last starts at w - 9.
        EXPECT_EQ(lines[0].from.y, 19); // top, from x 36
        EXPECT_EQ(lines[0].from.x, 36);
        EXPECT_EQ(lines[1].from.y, h - 1);
        EXPECT_EQ(lines[2].from.x, 0);
        EXPECT_EQ(lines[3].from.x, w - 1);
        const auto corners = BalloonCornerRects(w * kTwipsPerPixel, h * kTwipsPerPixel);
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_EQ(corners[0].right, 37);
        EXPECT_EQ(corners[3].left, w - 9);
        // Lines are half-open: a horizontal one covers from.x up to but not including to.x, a
        // vertical one the same in y.
        const auto onLine = [&](PixelPoint p) {
            for (const PixelLine& l : lines) {
                const bool across = l.from.y == l.to.y && p.y == l.from.y && p.x >= l.from.x && p.x < l.to.x;
                const bool down = l.from.x == l.to.x && p.x == l.from.x && p.y >= l.from.y && p.y < l.to.y;
                if (across || down)
                    return true;
            }
            return false;
        };
        const auto underCorner = [&](PixelPoint p) {
            for (const PixelRect& c : corners)
                if (c.contains(p))
                    return true;
            return false;
        };
        // Every region pixel with a neighbour outside on any of its four sides must be on a line
        // or under a corner picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const PixelPoint p{x, y};
                if (!InRegion(rects, p))
                    continue;
                const bool edge = !InRegion(rects, {x - 1, y}) || !InRegion(rects, {x + 1, y})
                                  || !InRegion(rects, {x, y - 1}) || !InRegion(rects, {x, y + 1});
                if (edge) {
                    EXPECT_TRUE(onLine(p) || underCorner(p)) << x << "," << y;
                }
            }
        // Every pixel of a line is an edge pixel of the region.
        for (const PixelLine& l : lines)
            for (PixelPoint p = l.from; p.x < l.to.x || p.y < l.to.y;
                 l.from.y == l.to.y ? ++p.x : ++p.y) {
                // Each line is walked one pixel at a time, along x when horizontal and along y
                // when vertical; every pixel must be in the region and have at least one neighbour
                // outside.
                EXPECT_TRUE(InRegion(rects, p)) << p.x << "," << p.y;
                EXPECT_FALSE(InRegion(rects, {p.x - 1, p.y}) && InRegion(rects, {p.x + 1, p.y})
                             && InRegion(rects, {p.x, p.y - 1}) && InRegion(rects, {p.x, p.y + 1}))
                    << p.x << "," << p.y;
            }
    }
}

TEST(BalloonPlacement, TailAtPointPushedBackFromEdgesKeptOnWorkArea)
{
    const PixelRect screen{0, 0, 1280, 1024};
    const PixelRect wide{0, 0, 3840, 2160};
    const PixelRect work{0, 30, 1280, 984}; // a taskbar above and below
    const int w = 3000, h = 1500;              // 200 x 100 pixels
    // The window's left lands 16 pixels left of the tip, so (500, 400) gives 484; near the right
    // edge it moves back to 1280 - 200 - 4 = 1076, near the bottom to 1024 - 100 - 28 = 896 (1500
    // + 420 twips being 128 pixels), and it is held inside the area's left and top, so (5, 5) in
    // the work area gives (0, 30).
    struct Case {
        PixelPoint tip;
        PixelRect area;
        PixelPoint expected;
    } cases[] = {
        {{500, 400}, screen, {484, 400}},
        {{1200, 400}, screen, {1280 - 200 - 4, 400}},    // right edge: width + 50 twips back
        {{500, 1000}, screen, {484, 1024 - 100 - 28}},   // bottom edge: height + 420 twips back
        {{3700, 2100}, wide, {3840 - 200 - 4, 2160 - 100 - 28}}, // both edges
        {{3000, 1200}, wide, {2984, 1200}},              // beyond 2,200 pixels
        {{3000, 2190}, wide, {2984, 2160 - 100 - 28}},
        {{5, 5}, work, {0, 30}},                         // kept inside the left and top edges
        {{500, 960}, work, {484, 984 - 100 - 28}},
        {{-500, 10}, PixelRect{-1280, 0, 0, 1024}, {-516, 10}}, // a monitor left of the main one
    };
    for (const Case& c : cases) {
        const PixelPoint at = PlaceBalloon(c.tip, w, h, c.area);
        EXPECT_EQ(at.x, c.expected.x) << c.tip.x << "," << c.tip.y;
        EXPECT_EQ(at.y, c.expected.y) << c.tip.x << "," << c.tip.y;
    }
}

// InputAnswer joins the texts with a comma; with the second box hidden (third argument false) an
// empty second text still gives "A,", while an empty first text, or an empty shown second one,
// gives no answer; BalloonTitle adds five spaces and puts "Popup" in place of an empty title.
TEST(BalloonAnswers, InputAnswerAndTitle)
{
    EXPECT_EQ(InputAnswer(L"A", L"B", true), L"A,B");
    EXPECT_EQ(InputAnswer(L"A", L"", false), L"A,");
    EXPECT_EQ(InputAnswer(L"", L"B", true), std::nullopt);
    EXPECT_EQ(InputAnswer(L"A", L"", true), std::nullopt);
    EXPECT_EQ(BalloonTitle(L""), L"Popup     ");
    EXPECT_EQ(BalloonTitle(L"Torvane X"), L"Torvane X     ");
}

} // namespace
} // namespace popup
