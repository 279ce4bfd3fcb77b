#include "app/address.h"
#include "app/commands.h"
#include "app/layout.h"
#include "app/views.h"

#include <gtest/gtest.h>

#include <set>

using namespace app;

TEST(ArrangeMainLayout, FollowsTheWindowSize)
{
    struct Case {
        int width, height;
    } cases[] = {{15000, 10200}, {12000, 8000}, {30000, 16000}};
    for (const Case& c : cases) {
        const MainLayout l = ArrangeMainLayout(c.width, c.height);
        EXPECT_EQ(l.PicBG, (TwipRect{3900, 960, c.width - 3900, c.height - 1410})) << c.width;
        // The views share the reference panel's place.
        EXPECT_EQ(l.picSettings, l.PicBG);
        EXPECT_EQ(l.PicChat, l.PicBG);
        EXPECT_EQ(l.picFaves, l.PicBG);
        EXPECT_EQ(l.PicAbout, (TwipRect{l.PicBG.left, l.PicBG.top, c.width, l.PicBG.height}));
        EXPECT_EQ(l.picTools, (TwipRect{0, l.PicBG.top, c.width, l.PicBG.height}));
        EXPECT_EQ(l.PicServers, (TwipRect{0, l.PicBG.top, c.width, l.PicBG.height}));
        // The side column holds the summary, the help text and the favourite editor.
        EXPECT_EQ(l.picRef.left, l.picScore.left);
        EXPECT_EQ(l.picRef.top, l.picScore.top);
        EXPECT_EQ(l.picRef.height, l.PicBG.height);
        EXPECT_EQ(l.picFaves2.left, l.picScore.left);
        EXPECT_EQ(l.picFaves2.top, l.picScore.top);
        EXPECT_LE(l.picScore.right(), l.PicBG.left);
        // The detail lists lie on ListView5's place with ListView1's size.
        EXPECT_EQ(l.ListView2, l.ListView1);
        EXPECT_EQ(l.ListView4, l.ListView1);
        EXPECT_EQ(l.ListView1.left, l.ListView5.left);
        EXPECT_EQ(l.ListView1.top, l.ListView5.top);
        EXPECT_LE(l.ListView5.right(), l.PicBG.right());
        EXPECT_LE(l.ListView5.bottom(), l.PicBG.bottom());
        // The grid fills the servers panel under its toolbar; the status strip is last.
        EXPECT_EQ(l.grdServers.width, c.width);
        EXPECT_EQ(l.grdServers.bottom(), l.PicServers.height);
        EXPECT_EQ(l.statusStrip.bottom(), c.height);
        EXPECT_EQ(l.PicBG.bottom(), l.statusStrip.top);
    }
}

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
    // The smallest window allowed keeps real room for the views.
    const MainLayout smallest = ArrangeMainLayout(kMinClientWidth, kMinClientHeight);
    EXPECT_GE(smallest.PicBG.width, 6000);
    EXPECT_GE(smallest.grdServers.height, 3000);
}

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
    EXPECT_EQ(std::wstring(FindCommand(24)->caption), L"Add" + std::wstring(18, L' '));
}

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
