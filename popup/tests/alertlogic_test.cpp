// The alert's slots, placement and slides, apart from any window.
#include "popup/alertlogic.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace popup;

TEST(AlertSlots, HandedOutInTurnAndGivenBackOnlyByTheLatest)
{
    int slot = 0;
    int got[5];
    for (int& g : got)
        g = NextAlertSlot(slot);
    EXPECT_EQ(std::vector<int>(got, got + 5), (std::vector<int>{1, 2, 3, 4, 1}));

    struct Case {
        int handedOut;
        int closing;
        int next;
    } cases[] = {
        {3, 3, 1}, // the latest closes: the count starts again
        {3, 1, 4}, // an older one closes: nothing changes
        {4, 4, 1},
        {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        int count = c.handedOut;
        ReleaseAlertSlot(count, c.closing);
        EXPECT_EQ(NextAlertSlot(count), c.next);
    }
}

TEST(AlertSlots, DurationsTheTimerTakes)
{
    EXPECT_TRUE(AlertDurationAccepted(0));
    EXPECT_TRUE(AlertDurationAccepted(65535));
    EXPECT_FALSE(AlertDurationAccepted(65536));
    EXPECT_FALSE(AlertDurationAccepted(70000));
    EXPECT_FALSE(AlertDurationAccepted(-1));
    EXPECT_EQ(MissingResourceText(104), L"Resource with identifier '104' not found");
}

// Slides a rectangle all the way with `step` and returns the last one and the count.
template <class Step>
std::pair<AlertRect, int> SlideAll(AlertRect r, Step step)
{
    int steps = 0;
    while (auto next = step(r)) {
        r = *next;
        ++steps;
    }
    return {r, steps};
}

TEST(AlertPlacement, SlotsStackFromTheBottomRightAndSlidesKeepTheBottomEdge)
{
    const int frame = 90; // a dialog frame of 3 pixels each side
    struct Case {
        int slot;
        int left;
        int firstTop;
    } cases[] = {
        // 800 x 553 pixels of full-screen client area.
        {1, 12000 - 2145 - 200, 8295 + 200},
        {2, 12000 - 2145 - 200, 8295 - 1785 + 200},
        {4, 12000 - 2145 - 200, 8295 - 3 * 1785 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const AlertRect first = FirstAlertRect(800, 553, frame, frame, c.slot);
        EXPECT_EQ(first.left, c.left);
        EXPECT_EQ(first.width, 2145);
        EXPECT_EQ(first.top, c.firstTop);
        EXPECT_EQ(first.height, 90);

        const auto [in, inSteps] = SlideAll(first, [&](const AlertRect& r) { return SlideInStep(r, FullAlertHeight(frame)); });
        EXPECT_EQ(inSteps, 170); // 90 to 1785 in steps of 10, the last one 5
        EXPECT_EQ(in.height, 1785);
        EXPECT_EQ(in.bottom(), 15 * 553 + 290 - 1785 * (c.slot - 1));

        const auto [out, outSteps] = SlideAll(in, [](const AlertRect& r) { return SlideOutStep(r); });
        EXPECT_EQ(outSteps, 333); // 1785 down to 120 in steps of 5
        EXPECT_EQ(out.height, 120);
        EXPECT_EQ(out.bottom(), in.bottom());
    }
}

TEST(AlertPictures, CloseImageLightsUpUnderTheMouseAndTheBodyIsDark)
{
    EXPECT_NE(CloseImagePixel(false, 2, 6), CloseImagePixel(true, 2, 6));
    EXPECT_EQ(CloseImagePixel(false, 4, 3), 0xFFFFFFu); // the cross
    EXPECT_EQ(CloseImagePixel(true, 4, 3), 0xFFFFFFu);
    // The light message text stays readable on the body.
    for (int y : {10, 60, 120})
        for (int x : {10, 80, 140}) {
            const uint32_t c = AlertBodyPixel(x, y);
            EXPECT_LT((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF), 3u * 128);
        }
}

} // namespace
