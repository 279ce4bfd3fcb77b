// The skinned scroller on the row model: thumb size and place, arrow steps and their
// repetition on the tick driver, track presses, thumb drags, a thumb taller than its track,
// and the layout of the list surface beside the scroller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pinboard/rowmodel.h"
#include "pinboard/tests/fixedmeasurer.h"
#include "platform/controls/ticks.h"

using namespace pinboard;
using pinboard_test::FixedMeasurer;
using pinboard_test::RecordedEvents;

namespace {

constexpr int kLeft = 1, kRight = 2;

// The browser's skin: 13-pixel columns, arrows 17 high, thumb at least 41 high.
ScrollSkin BrowserSkin()
{
    ScrollSkin skin;
    skin.track = {13, 40, 26, 0, 26, 0};
    skin.thumbBody = {13, 40, 65, 0, 78, 0};
    skin.thumbTop = {13, 21, 39, 0, 52, 0};
    skin.thumbBottom = {13, 20, 39, 21, 52, 21};
    skin.up = {13, 17, 0, 0, 13, 0};
    skin.down = {13, 17, 0, 17, 13, 17};
    return skin;
}

struct ScrollerFixture : ::testing::Test {
    FixedMeasurer measurer;
    RecordedEvents events;
    controls::ManualTickSource ticks;
    RowModel model{measurer, events};

    ScrollerFixture() { model.UseTicks(ticks); }

    // Skins the list as the browser does, in a control of the given size.
    void Skin(double width, double height, bool alwaysShow = true)
    {
        model.SetControlSize(width, height);
        if (alwaysShow)
            model.AlwaysShowScroller(true);
        model.GUI(BrowserSkin());
        model.SetScroller(13, true, true, true, 13, 17, 13, 17, 41);
    }
    void Fill(int count, const std::wstring& title = L"Server")
    {
        for (int n = 1; n <= count; ++n)
            model.AddItem(L"CTF", L"", L"10.0.0." + std::to_wstring(n) + L":2302", title);
    }
    const Scroller& s() const { return model.scroller; }
    double P() const { return s().PicDrsnik.top; }
    double H() const { return s().PicDrsnik.height; }
    double K() const { return s().PicPoljeDrsnika.height; }
    double T() const { return model.picFaves.top; }
    double V() const { return model.VisibleHeight(); }
    double C() const { return model.picFaves.height; }

    // Client coordinates of a point of a scroller part.
    double PanelX() const { return s().picScroll.left + 5; }
    double UpY() const { return s().PicGor.top + 5; }
    double DownY() const { return s().PicDol.top + 5; }
    double TrackY(double y) const { return s().picScroll.top + s().PicPoljeDrsnika.top + y; }

    void PressArrow(ScrollPart arrow)
    {
        model.ScrollerPress(arrow, kLeft, PanelX(), arrow == ScrollPart::Up ? UpY() : DownY());
    }
    void PressTrack(double y) { model.ScrollerPress(ScrollPart::Track, kLeft, PanelX(), TrackY(y)); }
    // Grabs the thumb `grab` pixels below its top and moves the pointer to track position y.
    void DragThumb(double grab, std::vector<double> trackYs)
    {
        model.ScrollerPress(ScrollPart::Thumb, kLeft, PanelX(), TrackY(P() + grab));
        for (double y : trackYs)
            model.ScrollerMove(ScrollPart::Thumb, kLeft, PanelX(), TrackY(y));
        model.ScrollerRelease(ScrollPart::Thumb, kLeft);
    }
    void ExpectOnTrack(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_GE(P(), 0);
        EXPECT_LE(P(), std::max(0.0, K() - H()));
        EXPECT_LE(T(), 0);
        EXPECT_GE(T(), std::min(0.0, V() - C()));
    }
};

TEST_F(ScrollerFixture, BrowserSkinSizesTheThumbByTheVisibleShareAndStepsDown)
{
    Skin(200, 200);
    Fill(20);
    ASSERT_EQ(C(), 321);
    EXPECT_EQ(K(), 166);
    EXPECT_EQ(s().PicPoljeDrsnika.top, 17);
    EXPECT_EQ(s().PicDol.top, 183);
    EXPECT_TRUE(s().PicDrsnik.visible);
    EXPECT_EQ(H(), 103); // 200 x 166 / 321 = 103.43
    EXPECT_EQ(s().capBottomTop, 103 - 20);
    EXPECT_EQ(P(), 0);

    PressArrow(ScrollPart::Down); // a step of 5 thumb pixels (5.21)
    model.ScrollerRelease(ScrollPart::Down, kLeft);
    EXPECT_EQ(P(), 5);
    EXPECT_NEAR(T(), -121.0 * 5 / 63, 1e-9); // about -9.6
    PressArrow(ScrollPart::Up);
    model.ScrollerRelease(ScrollPart::Up, kLeft);
    EXPECT_EQ(P(), 0);
    EXPECT_EQ(T(), 0);

    // Scrolling by selection moves the thumb with the list.
    model.SelectIndex(20);
    EXPECT_EQ(T(), V() - C());
    EXPECT_EQ(P(), K() - H());
}

TEST_F(ScrollerFixture, ThumbHeightFollowsTheModeAndTheMinimum)
{
    struct Case {
        const char* name;
        bool proportional;
        int rows;
        bool visible;
        double height;
    };
    const Case cases[] = {
        {"proportional, list fits", true, 5, false, 0},
        {"proportional, long list takes the minimum", true, 200, true, 41},
        {"fixed, long list", false, 20, true, 41},
        {"fixed, list fits", false, 5, false, 0},
        {"proportional, empty list shows the minimum", true, 0, true, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.Clear();
        Skin(200, 200);
        model.SetScroller(13, true, true, c.proportional, 13, 17, 13, 17, 41);
        Fill(c.rows);
        EXPECT_EQ(s().PicDrsnik.visible, c.visible);
        if (c.visible) {
            EXPECT_EQ(H(), c.height);
        }
    }
}

TEST_F(ScrollerFixture, HeldArrowStepsAtThePressAfter200msAndThenEvery50ms)
{
    Skin(200, 200);
    Fill(40);
    const double step = P(); // 0
    PressArrow(ScrollPart::Down);
    const double s1 = P() - step;
    ASSERT_GT(s1, 0);
    EXPECT_TRUE(s().dolPressed);
    ticks.advance(199);
    EXPECT_EQ(P(), s1);
    ticks.advance(1);
    EXPECT_EQ(P(), 2 * s1);
    EXPECT_EQ(model.ScrollTimerInterval(), 50u);
    ticks.advance(49);
    EXPECT_EQ(P(), 2 * s1);
    ticks.advance(1);
    EXPECT_EQ(P(), 3 * s1);
    ticks.advance(100);
    EXPECT_EQ(P(), 5 * s1);

    // Off the arrow the repetition pauses; back on it, it goes on.
    model.ScrollerMove(ScrollPart::Down, kLeft, PanelX(), DownY() + 40);
    EXPECT_FALSE(s().dolPressed);
    ticks.advance(500);
    EXPECT_EQ(P(), 5 * s1);
    model.ScrollerMove(ScrollPart::Down, kLeft, PanelX(), DownY());
    EXPECT_TRUE(s().dolPressed);
    ticks.advance(50);
    EXPECT_EQ(P(), 6 * s1);
    model.ScrollerRelease(ScrollPart::Down, kLeft);
    EXPECT_FALSE(s().dolPressed);
    ticks.advance(1000);
    EXPECT_EQ(P(), 6 * s1);

    // A press released within 200 ms steps once.
    PressArrow(ScrollPart::Up);
    ticks.advance(150);
    model.ScrollerRelease(ScrollPart::Up, kLeft);
    ticks.advance(1000);
    EXPECT_EQ(P(), 5 * s1);
    // Only the left button works the arrows.
    model.ScrollerPress(ScrollPart::Up, kRight, PanelX(), UpY());
    EXPECT_EQ(P(), 5 * s1);
    EXPECT_FALSE(model.ScrollTimerEnabled());
}

TEST_F(ScrollerFixture, ArrowsAtTheEndsAndOnAListThatFitsChangeNothing)
{
    Skin(200, 200);
    Fill(20);
    PressArrow(ScrollPart::Up);
    model.ScrollerRelease(ScrollPart::Up, kLeft);
    EXPECT_EQ(P(), 0);
    EXPECT_EQ(T(), 0);
    PressArrow(ScrollPart::Down);
    ticks.advance(5000);
    model.ScrollerRelease(ScrollPart::Down, kLeft);
    EXPECT_EQ(P(), K() - H());
    EXPECT_EQ(T(), V() - C());

    model.Clear();
    Fill(3);
    PressArrow(ScrollPart::Down);
    ticks.advance(1000);
    model.ScrollerRelease(ScrollPart::Down, kLeft);
    EXPECT_EQ(T(), 0);
}

TEST_F(ScrollerFixture, TrackPressStepsTowardsThePointUntilTheThumbIsCentredOnIt)
{
    Skin(200, 200);
    Fill(40); // C = 641, H = 52 (200 x 166 / 641 = 51.8)
    ASSERT_EQ(H(), 52);

    // Upper half of the thumb: nothing moves and the first tick stops the timer.
    PressTrack(P() + 10);
    EXPECT_EQ(model.ScrollTimerTag(), L"MDOL");
    EXPECT_TRUE(s().drsnikPressed);
    ticks.tick();
    EXPECT_EQ(P(), 0);
    EXPECT_FALSE(model.ScrollTimerEnabled());
    model.ScrollerRelease(ScrollPart::Track, kLeft);
    EXPECT_FALSE(s().drsnikPressed);
    EXPECT_EQ(model.ScrollTimerTag(), L"");

    // Lower half: down until the middle sits on the point.
    PressTrack(P() + 40);
    for (int i = 0; i < 100 && model.ScrollTimerEnabled(); ++i)
        ticks.tick();
    EXPECT_EQ(P() + H() / 2, 40);
    model.ScrollerRelease(ScrollPart::Track, kLeft);

    // Below the thumb: steps down, the last one lands the thumb's middle on the point.
    PressTrack(100);
    for (int i = 0; i < 100 && model.ScrollTimerEnabled(); ++i)
        ticks.tick();
    EXPECT_EQ(P() + H() / 2, 100);
    EXPECT_NEAR(T(), (V() - C()) * P() / (K() - H()), 1e-9);
    model.ScrollerRelease(ScrollPart::Track, kLeft);

    // Above it: steps up to the point.
    PressTrack(30);
    EXPECT_EQ(model.ScrollTimerTag(), L"MGOR");
    for (int i = 0; i < 100 && model.ScrollTimerEnabled(); ++i)
        ticks.tick();
    EXPECT_EQ(P() + H() / 2, 30);
    model.ScrollerRelease(ScrollPart::Track, kLeft);

    // A point nearer the end than half a thumb: the thumb stops at the track's end.
    PressTrack(K() - 3);
    for (int i = 0; i < 100 && model.ScrollTimerEnabled(); ++i)
        ticks.tick();
    EXPECT_EQ(P(), K() - H());
    EXPECT_EQ(T(), V() - C());
    model.ScrollerRelease(ScrollPart::Track, kLeft);
    PressTrack(2);
    for (int i = 0; i < 100 && model.ScrollTimerEnabled(); ++i)
        ticks.tick();
    EXPECT_EQ(P(), 0);
    EXPECT_EQ(T(), 0);
}

TEST_F(ScrollerFixture, DraggedThumbKeepsItsGripAndPinsAtTheTrackEnds)
{
    Skin(200, 200);
    Fill(20);
    const double room = K() - H(); // 63
    struct Case {
        const char* name;
        std::vector<double> moves; // track positions of the pointer, grabbed 10 below the thumb's top
        double p;
    };
    const Case cases[] = {
        {"a little down", {30}, 20},
        {"down, then back up", {50, 25}, 15},
        {"past the bottom", {30, 500}, room},
        {"past the top", {30, -300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.ScrollRowIntoView(1);
        ASSERT_EQ(P(), 0);
        DragThumb(10, c.moves);
        EXPECT_EQ(P(), c.p);
        if (c.p == room) {
            EXPECT_EQ(T(), V() - C());
        } else {
            EXPECT_NEAR(T(), (V() - C()) * c.p / room, 1e-9);
        }
        EXPECT_FALSE(s().drsnikPressed);
    }
}

// A thumb held at its 41-pixel minimum in a control 60 high has a 26-pixel track: no room.
TEST_F(ScrollerFixture, ThumbTallerThanItsTrackNeverLeavesItNorPushesTheListDown)
{
    Skin(200, 60);
    Fill(20);
    ASSERT_EQ(K(), 26);
    ASSERT_EQ(H(), 41);
    ExpectOnTrack("after filling");

    PressArrow(ScrollPart::Down);
    ticks.advance(1000);
    model.ScrollerRelease(ScrollPart::Down, kLeft);
    EXPECT_EQ(T(), 0) << "the scroller's presses leave the list where it is";
    ExpectOnTrack("down arrow");
    PressTrack(K() - 1);
    ticks.advance(1000);
    model.ScrollerRelease(ScrollPart::Track, kLeft);
    ExpectOnTrack("track press");
    DragThumb(5, {20, 400, -400});
    ExpectOnTrack("thumb drag");
    EXPECT_EQ(T(), 0);

    // The keys still scroll it; the thumb stays on the track.
    model.SelectIndex(20);
    EXPECT_EQ(T(), V() - C());
    ExpectOnTrack("selection at the end");
    PressArrow(ScrollPart::Up);
    model.ScrollerRelease(ScrollPart::Up, kLeft);
    PressTrack(1);
    ticks.advance(1000);
    model.ScrollerRelease(ScrollPart::Track, kLeft);
    DragThumb(1, {-50});
    EXPECT_EQ(T(), V() - C());
    ExpectOnTrack("presses at the end");
    model.LegaDrsnika();
    ExpectOnTrack("recomputed");
}

TEST_F(ScrollerFixture, ArrowsThatAreNotShownLeaveTheTrackThePanel)
{
    Skin(200, 200);
    model.SetScroller(13, false, true, true, 13, 17, 13, 17, 41);
    EXPECT_FALSE(s().PicGor.visible);
    EXPECT_EQ(s().PicPoljeDrsnika.top, 0);
    EXPECT_EQ(K(), 183);
    model.SetScroller(13, true, false, true, 13, 17, 13, 17, 41);
    EXPECT_FALSE(s().PicDol.visible);
    EXPECT_EQ(s().PicPoljeDrsnika.top, 17);
    EXPECT_EQ(K(), 183);
    model.SetScroller(13, false, false, true, 0, 0, 0, 0, 41);
    EXPECT_EQ(K(), 200);
    // The empty list's thumb stands at the top, over the track.
    EXPECT_EQ(model.ScrollerPartAt(PanelX(), 3), ScrollPart::Thumb);
    EXPECT_EQ(model.ScrollerPartAt(PanelX(), 150), ScrollPart::Track);
    EXPECT_EQ(model.ScrollerPartAt(PanelX() - 10, 150), ScrollPart::None);
}

// --- Layout beside the scroller ---

void ExpectRows(const RowModel& model, double surfaceWidth, double hostLeft, bool dots)
{
    EXPECT_EQ(model.picFaves.width, surfaceWidth);
    for (int i = 1; i <= model.ListCount(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Row& row = model.row(i);
        EXPECT_EQ(row.lblBorder.left, hostLeft);
        EXPECT_EQ(row.shpSelBorder.left, hostLeft - 1);
        EXPECT_EQ(row.lblSpot.left, hostLeft - row.lblSpot.width);
        EXPECT_EQ(row.lblSpot.visible, dots);
        EXPECT_EQ(row.shpSelected.width, surfaceWidth);
        EXPECT_EQ(row.lblIzbor.width, surfaceWidth);
        EXPECT_EQ(row.line1.x2, hostLeft - 1);
        EXPECT_EQ(row.line2.x1, hostLeft - 1);
        EXPECT_EQ(row.line2.x2, surfaceWidth - 1);
        EXPECT_EQ(row.lineUp1.x1, surfaceWidth - 1);
    }
}

TEST_F(ScrollerFixture, OverflowingRowShowsTheScrollerAndNarrowsEveryRow)
{
    Skin(213, 100, false);
    // A 13-character title (78 pixels) starting at 20 fits before a host column at 104,
    // not before one at 91.
    Fill(6, L"Thirteen char");
    EXPECT_FALSE(s().picScroll.visible);
    ExpectRows(model, 213, 104, false);

    model.AddItem(L"", L"", L"h:1", L"Thirteen char"); // 113 pixels in a control 100 high
    EXPECT_TRUE(s().picScroll.visible);
    EXPECT_EQ(s().picScroll.left, 200);
    EXPECT_EQ(s().picScroll.height, 100);
    ExpectRows(model, 200, 91, true); // with the default host column of 110
    EXPECT_EQ(model.shpSelBorderB.width, 200);

    model.Remove(7);
    EXPECT_FALSE(s().picScroll.visible);
    ExpectRows(model, 213, 104, false);

    model.AlwaysShowScroller(true);
    EXPECT_TRUE(s().picScroll.visible);
    ExpectRows(model, 200, 91, true);
    model.Clear();
    EXPECT_TRUE(s().picScroll.visible);
    EXPECT_EQ(s().picScroll.left, 200);
    EXPECT_EQ(model.picFaves.width, 200);
}

TEST_F(ScrollerFixture, ResizeLaysTheSurfaceAndScrollerOut)
{
    Skin(250, 100, false);
    Fill(10); // 161 pixels
    EXPECT_TRUE(s().picScroll.visible);
    EXPECT_EQ(s().picScroll.left, 250 - 13);
    EXPECT_EQ(s().picScroll.height, 100);
    EXPECT_EQ(model.picFaves.width, 250 - 13);

    struct Case {
        const char* name;
        double width, height;
        double top; // the list's Top afterwards, scrolled to the end first
        bool scroller;
    };
    const Case cases[] = {
        {"wider", 300, 100, 100 - 161, true},
        {"taller, still too short", 300, 140, 140 - 161, true},
        {"taller than the list", 300, 200, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetControlSize(c.width, 100);
        model.ScrollRowIntoView(10);
        ASSERT_EQ(T(), 100 - 161);
        model.SetControlSize(c.width, c.height);
        EXPECT_EQ(T(), c.top);
        EXPECT_EQ(s().picScroll.visible, c.scroller);
        EXPECT_EQ(model.picFaves.width, c.scroller ? c.width - 13 : c.width);
        if (c.scroller) {
            EXPECT_EQ(s().picScroll.left, c.width - 13);
            EXPECT_EQ(s().picScroll.height, c.height);
        }
        ExpectRows(model, model.picFaves.width, model.picFaves.width - 109, false);
    }
    // An empty list: no surface, and no scroller unless forced.
    model.Clear();
    model.SetControlSize(300, 100);
    EXPECT_FALSE(model.picFaves.visible);
    EXPECT_FALSE(s().picScroll.visible);
}

} // namespace
