/*
 * Tests the main window's window-free helpers. They cover the twip layout arranged from a client
 * size, splitting a server text into address and port, the command table, the outcome of trapping
 * an error number, and tab names mapped to commands. Each test runs a table of cases through one
 * function and compares against fixed values.
 */
#include "app/address.h"
#include "app/commands.h"
#include "app/layout.h"
#include "app/views.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace app;

// PicBG starts at (3900, 960), and 1410 of the height goes to the bands above and below. For
// 15000x10200 it is 11100 wide and 8790 high, with its bottom at 9750. That leaves the status
// strip the last 450 twips, which the checks on the strip confirm.
TEST(ArrangeMainLayout, FollowsTheWindowSize)
{
    const MainLayout design = DesignLayout();
    struct Case {
        int width, height;
    } cases[] = {{kMinClientWidth, kMinClientHeight}, {15000, 10200}, {24000, 15000}, {30000, 16000}};
    for (const Case& c : cases) {
        const MainLayout l = ArrangeMainLayout(c.width, c.height);
        // The width is streamed so a failure names the size being tried.
        EXPECT_EQ(l.PicBG, (TwipRect{3900, 960, c.width - 3900, c.height - 1410})) << c.width;
        // The views share the reference panel's place.
        EXPECT_EQ(l.picSettings, l.PicBG);
        EXPECT_EQ(l.PicChat, l.PicBG);
        EXPECT_EQ(l.picFaves, l.PicBG);
        EXPECT_EQ(l.PicAbout, (TwipRect{l.PicBG.left, l.PicBG.top, c.width, l.PicBG.height}));
        // The tools panel runs the full client width from the left edge, on the reference panel's
        // top and height.
        EXPECT_EQ(l.picTools, (TwipRect{0, l.PicBG.top, c.width, l.PicBG.height}));
        // The servers panel follows the reference panel but keeps its width.
        EXPECT_EQ(l.PicServers, (TwipRect{l.PicBG.left, l.PicBG.top, design.PicServers.width, l.PicBG.height}));
        // The side column: the summary and the favourite editor keep their places and sizes;
        // the help panel stands on the summary's place with the reference panel's size.
        EXPECT_EQ(l.picScore, design.picScore);
        EXPECT_EQ(l.picFaves2, design.picFaves2);
        EXPECT_EQ(l.picFaves2.left, l.picScore.left);
        EXPECT_EQ(l.picFaves2.top, l.picScore.top);
        // The help panel takes the summary's top-left corner with the reference panel's size.
        EXPECT_EQ(l.picRef, (TwipRect{l.picScore.left, l.picScore.top, l.PicBG.width, l.PicBG.height}));
        EXPECT_LE(l.picScore.right(), l.PicBG.left);
        // The detail lists keep their sizes and lie on ListView5's place.
        EXPECT_EQ(l.ListView5, design.ListView5);
        EXPECT_EQ(l.ListView1, design.ListView1);
        EXPECT_EQ(l.ListView2, l.ListView1);
        EXPECT_EQ(l.ListView4, l.ListView1);
        // The grid fills the servers panel under its toolbar; the status strip is last.
        EXPECT_EQ(l.grdServers, (TwipRect{0, kServersToolbarHeight, l.PicServers.width,
                                          l.PicServers.height - kServersToolbarHeight}));
        EXPECT_EQ(l.statusStrip.bottom(), c.height);
        EXPECT_EQ(l.PicBG.bottom(), l.statusStrip.top);
    }
}

// A layout passed in is the starting point. ListView1, 2 and 4 take ListView5's position and
// ListView1's size, so ListView5 at (4500, 1500) and ListView1 of 6000x4000 give {4500, 1500,
// 6000, 4000} for all three. The old rectangles of ListView2 and 4 are dropped.
TEST(ArrangeMainLayout, StackedListsTakeListViewFivesPlaceAndListViewOnesSize)
{
    MainLayout before = DesignLayout();
    before.ListView5 = {4500, 1500, 7000, 3000};
    before.ListView1 = {0, 0, 6000, 4000};
    before.ListView2 = before.ListView4 = {10, 10, 10, 10};
    const MainLayout l = ArrangeMainLayout(20000, 12000, before);
    EXPECT_EQ(l.ListView5, before.ListView5);
    for (const TwipRect& r : {l.ListView1, l.ListView2, l.ListView4})
        EXPECT_EQ(r, (TwipRect{4500, 1500, 6000, 4000}));
}

// The views' area lies between the top band and the fixed bottom height. `inside` checks all four
// edges. The grid is checked in its panel's own coordinates from (0, 0), since it lies within the
// servers panel.
TEST(ArrangeMainLayout, EveryListAndPanelIsWholeFromTheSmallestWindowOn)
{
    for (const auto& [width, height] : {std::pair{kMinClientWidth, kMinClientHeight}, std::pair{24000, 15000}}) {
        const MainLayout l = ArrangeMainLayout(width, height);
        const TwipRect views{0, kTopBand, width, height - kFixedHeight};
        const auto inside = [&](const TwipRect& r, const TwipRect& area) {
            return r.left >= area.left && r.top >= area.top && r.right() <= area.right() && r.bottom() <= area.bottom();
        };
        for (const TwipRect& r : {l.PicBG, l.picScore, l.picFaves2, l.PicServers, l.ListView1, l.ListView2,
                                  l.ListView4, l.ListView5})
            EXPECT_TRUE(inside(r, views)) << width << ": " << r.left << "," << r.top << " " << r.width << "x" << r.height;
        for (const TwipRect& r : {l.ListView1, l.ListView5})
            EXPECT_TRUE(inside(r, l.PicBG)) << width;
        EXPECT_TRUE(inside(l.grdServers, {0, 0, l.PicServers.width, l.PicServers.height})) << width;
    }
}

// Sizes below the fixed insets, down to zero and negative, must clamp every width and height at 0;
// unclamped, a 3000-wide client would give PicBG 3000 - 3900 = -900.
TEST(ArrangeMainLayout, TinyWindowsGiveNoNegativeSizes)
{
    const int sizes[][2] = {{0, 0}, {3000, 1000}, {3900, 1410}, {4000, 1500}, {-50, -50}};
    for (const auto& s : sizes) {
        const MainLayout l = ArrangeMainLayout(s[0], s[1]);
        for (const TwipRect& r : {l.PicBG, l.picSettings, l.PicAbout, l.PicChat, l.picRef, l.picTools, l.PicServers,
                                  l.picFaves, l.picFaves2, l.picScore, l.ListView1, l.ListView2, l.ListView4,
                                  l.ListView5, l.grdServers, l.statusStrip}) {
            EXPECT_GE(r.width, 0) << s[0] << "x" << s[1];
            EXPECT_GE(r.height, 0) << s[0] << "x" << s[1];
        }
    }
}

// The text splits on ':' into address and port, and anything after a second ':' is ignored. Either
// part may be empty. A text with no ':' at all, the empty text included, gives no result.
TEST(SplitServerText, AddressAndPortAtTheFirstTwoParts)
{
    struct Case {
        const wchar_t* text;
        std::optional<ServerText> expected;
    } cases[] = {
        {L"10.0.0.2:2302", ServerText{L"10.0.0.2", L"2302"}},
        {L"10.0.0.2:2302:extra", ServerText{L"10.0.0.2", L"2302"}},
        {L"10.0.0.2:", ServerText{L"10.0.0.2", L""}},
        {L":2302", ServerText{L"", L"2302"}},
        {L"::", ServerText{L"", L""}},
        {L"10.0.0.2", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitServerText(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

// Indexes run from 0 to 42 with 38 absent, which makes 43 - 1 = 42 distinct values. Captions are
// compared exactly, trailing and doubled spaces included, as is whether each command starts
// disabled.
TEST(CommandTable, CaptionsAndIndexes)
{
    std::set<int> indexes;
    for (const CommandInfo& c : CommandTable())
        indexes.insert(c.index);
    EXPECT_EQ(indexes.size(), 42u);
    EXPECT_EQ(indexes.count(38), 0u);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 42);

    struct Case {
        CommandIndex index;
        const wchar_t* caption;
        bool disabled;
    } cases[] = {
        {32, L"Get  Halo CE Server List", false},
        {24, L"Add                  ", false},
        {17, L"Rcon  ", true},
        {19, L"Export Game Summary ", false},
        {33, L"Add ", false},
        {8, L"", false},
        {22, L"", true},
        {40, L"", true},
        {41, L"Download", true},
        {11, L"clear", false},
        {42, L"Add Players to your Buddy List", false},
    };
    for (const Case& c : cases) {
        const auto info = FindCommand(c.index);
        ASSERT_TRUE(info) << c.index;
        EXPECT_STREQ(info->caption, c.caption) << c.index;
        EXPECT_EQ(info->startsDisabled, c.disabled) << c.index;
    }
    // Command 24's caption is "Add" followed by exactly 18 spaces.
    EXPECT_EQ(std::wstring(FindCommand(24)->caption), L"Add" + std::wstring(18, L' '));
}

// 997 resumes with no toast, and 0 and 1 neither resume nor toast. Other numbers toast "Error # n"
// followed by the description. 10054 instead gives a fixed connection-reset text and sets
// connectionReset.
TEST(TrapError, ToastResumeAndReset)
{
    struct Case {
        long number;
        bool resume;
        const wchar_t* toast; // nullptr: none
        bool reset;
    } cases[] = {
        {997, true, nullptr, false},
        {1, false, nullptr, false},
        {0, false, nullptr, false},
        {2, false, L"Error # 2 Broken", false},
        {75, false, L"Error # 75 Broken", false},
        {10054, false, L"The connection with the server was reset by remote host.", true},
    };
    for (const Case& c : cases) {
        const TrapOutcome o = TrapError(c.number, L"Broken");
        EXPECT_EQ(o.resume, c.resume) << c.number;
        EXPECT_EQ(o.connectionReset, c.reset) << c.number;
        if (c.toast) {
            EXPECT_EQ(o.toast, std::wstring(c.toast)) << c.number;
        } else {
            EXPECT_FALSE(o.toast) << c.number;
        }
    }
}

// Only the exact names map elsewhere: "Current Game" to 1, "Misc." to 3 and "Vehicles" to 4. Any
// other text, including "players" in lower case, "Misc. Info" and the empty string, maps to 2, as
// "Players" does.
TEST(ShowTab, NamesToCommands)
{
    struct Case {
        const wchar_t* name;
        CommandIndex command;
    } cases[] = {
        {L"Current Game", 1}, {L"Players", 2}, {L"Vehicles", 4}, {L"Misc.", 3},
        {L"Misc. Info", 2},   {L"players", 2}, {L"", 2},         {L"Settings", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowTabCommand(c.name), c.command) << testing::PrintToString(std::wstring(c.name));
}
