// The buddies window, the player list's rules and the key rules of the boxes on the real
// main window; buddy sightings and the player search against the lab's master and game
// servers on 127.0.0.1. buddies.ini lives in a scratch folder.
#include "app/buddies.h"
#include "app/frmMain.h"
#include "app/inputboxes.h"
#include "app/playerlist.h"
#include "app/playersearch.h"
#include "app/popupmenu.h"
#include "app/refresh.h"
#include "app/services.h"
#include "app/theme.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/units.h"
#include "app/tests/windowtest.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

using namespace app;

namespace {

// Runs during static initialisation, before any fixture loads a window. It gives the colour theme
// a registry key of its own, named after the process id, so each run of this test program reads
// and writes colours apart from other runs and from the key the program itself uses.
const bool kOwnColorsKey = [] {
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

std::string Buddies2(const char* first, const char* firstServer, const char* second, const char* secondServer)
{
    return std::string("[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=2\r\n[1]\r\nbuddyname=") + first +
           "\r\nlastserver=" + firstServer + "\r\n[2]\r\nbuddyname=" + second + "\r\nlastserver=" + secondServer +
           "\r\n";
}

class BuddiesOnTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The handlers go in before Load so that any toast or balloon raised by the start-up lands
        // in the vectors. Both vectors are emptied at the end of SetUp, so each test sees only its
        // own.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        SetShowPopupHandler(
            [this](const std::wstring& message, const std::wstring& title) { balloons.push_back(title + L": " + message); });
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        buddies = form.feature<Buddies>();
        ASSERT_NE(buddies, nullptr);
        // The start-up has already loaded its own buddies file by now. Only the loads after this
        // point, starting with UseBuddies below, read the scratch file.
        buddies->path = scratch.file(L"buddies.ini");
        UseBuddies(Buddies2("Alice", "", "Bob", "127.0.0.1:2302"));
        toasts.clear();
        balloons.clear();
    }
    // Both handlers capture `this`, so they are removed before the fixture goes away.
    void TearDown() override
    {
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    // The file is written in binary so that its "\r\n" reach the disk unchanged. The list is
    // emptied before the reload, so the rows shown are exactly the file's rows.
    void UseBuddies(const std::string& content)
    {
        std::ofstream(buddies->path.c_str(), std::ios::binary) << content;
        frmBuddies& window = buddies->window();
        window.myFaves1.Clear();
        window.LoadBuddies();
    }
    std::string File() const { return testsupport::ReadFileBytes(buddies->path); }
    frmBuddies& window() { return buddies->window(); }
    // Rows are counted from 1 and taken as 16 pixels tall. y = 16*(row-1)+8 is the middle of the
    // row, so row 2 is clicked at y = 24, and x = 30 lies inside the row.
    void clickRow(int row)
    {
        const LPARAM at = MAKELPARAM(30, 16 * (row - 1) + 8);
        SendMessageW(window().myFaves1.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window().myFaves1.hwnd(), WM_LBUTTONUP, 0, at);
    }
    void rightClickRow(int row)
    {
        const LPARAM at = MAKELPARAM(30, 16 * (row - 1) + 8);
        HWND list = window().myFaves1.hwnd(); // the menu's choice may unload the window
        SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        SendMessageW(list, WM_RBUTTONUP, 0, at);
    }
    // The buddy names of the window's rows, in their order, for comparing with a list of expected
    // names.
    std::vector<std::wstring> Titles()
    {
        std::vector<std::wstring> titles;
        for (const core::BuddyEntry& row : window().Rows())
            titles.push_back(row.name);
        return titles;
    }

    // Members are destroyed in reverse order, so the scratch folder outlives the form. The form's
    // close stores buddies.ini, as ADeleteKeyRemovalSurvivesClosingTheProgram shows, and needs the
    // folder to still exist.
    testsupport::ScratchFolder scratch;
    frmMain form;
    Buddies* buddies = nullptr;
    std::vector<std::wstring> toasts, balloons;
};

// Adding Carol appends entry [3] and raises the count to 3. Deleting row 1 renumbers what is left,
// so Bob becomes [1] and Carol [2]. changedSinceStored being false shows the delete was stored at
// once.
TEST_F(BuddiesOnTheMainWindow, AddThenDeleteLeavesTheFileNumberedFromOne)
{
    SetWindowTextW(window().txtBuddy, L"Carol");
    window().cmdMenu_Click(frmBuddies::kAdd);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Alice", L"Bob", L"Carol"}));
    std::string expected = Buddies2("Alice", "", "Bob", "127.0.0.1:2302");
    // 9 is the length of "Buddies=2", so the whole count line is swapped.
    expected.replace(expected.find("Buddies=2"), 9, "Buddies=3");
    EXPECT_EQ(File(), expected + "[3]\r\nbuddyname=Carol\r\nlastserver=\r\n");
    EXPECT_EQ(frmMain::Text(window().txtBuddy), L"");

    clickRow(1);
    window().cmdMenu_Click(frmBuddies::kDelete);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Bob", L"Carol"}));
    EXPECT_EQ(File(), Buddies2("Bob", "127.0.0.1:2302", "Carol", ""));
    EXPECT_FALSE(window().changedSinceStored());
}

// A count that is not a number makes the add fail. rfind(prefix, 0) == 0 checks that the balloon
// begins with the prefix. The leading ": " means the balloon's title is empty and the message
// carries the text. The file must stay byte for byte as written.
TEST_F(BuddiesOnTheMainWindow, AFileThatCannotTakeTheBuddyShowsTheProblemBalloon)
{
    std::ofstream(buddies->path.c_str(), std::ios::binary) << "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=many\r\n";
    SetWindowTextW(window().txtBuddy, L"Carol");
    window().cmdMenu_Click(frmBuddies::kAdd);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].rfind(L": Problem Adding Buddy: Error 13 - Description: ", 0), 0u) << balloons[0];
    EXPECT_EQ(File(), "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=many\r\n");
}

// The Delete key removes the row from the list only; the file keeps both buddies. Closing the main
// window unloads the buddies window and stores the list as the user left it, and a fresh window on
// the same path then shows that list.
TEST_F(BuddiesOnTheMainWindow, ADeleteKeyRemovalSurvivesClosingTheProgram)
{
    clickRow(1);
    // An lParam of 1 is a key-down with a repeat count of one.
    SendMessageW(window().myFaves1.hwnd(), WM_KEYDOWN, VK_DELETE, 1);
    ASSERT_EQ(Titles(), (std::vector<std::wstring>{L"Bob"}));
    EXPECT_EQ(File(), Buddies2("Alice", "", "Bob", "127.0.0.1:2302")) << "the list does not report its Delete key";

    SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(buddies->loaded());
    EXPECT_EQ(File(), "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=1\r\n[1]\r\nbuddyname=Bob\r\nlastserver=127.0.0.1:2302\r\n");

    // The next start lists what the user saw.
    frmBuddies reopened(BuddiesWindowHost{}, buddies->path);
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.Rows(), (std::vector<core::BuddyEntry>{{L"Bob", L"127.0.0.1:2302"}}));
}

// The chooser records each menu's captions and answers with `choice`, where 0 dismisses the menu.
// Alice has no server, so her menu has one item; Bob's has a second.
TEST_F(BuddiesOnTheMainWindow, TheMenuOffersTheServerOnlyForABuddySeenOnline)
{
    std::vector<std::vector<std::wstring>> menus;
    int choice = 0;
    ScopedMenuChooser chooser([&](HMENU menu, HWND, POINT) {
        std::vector<std::wstring> captions;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            captions.push_back(text);
        }
        menus.push_back(captions);
        return choice;
    });
    clickRow(1);
    rightClickRow(1);
    clickRow(2);
    rightClickRow(2);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], (std::vector<std::wstring>{L"Find Buddy Online"}));
    EXPECT_EQ(menus[1], (std::vector<std::wstring>{L"Find Buddy Online", L"Query This Server"}));
    EXPECT_TRUE(window().Loaded()) << "a dismissed menu changes nothing";

    // "Find Buddy Online" with no row selected closes the window and searches for nothing.
    bool refreshed = false;
    core::Subscription started = form.events().refreshStarted.listen([&] { refreshed = true; });
    // Selected(0) leaves no row selected. Answer 1 is the first item, because item identifiers
    // start at 1. The window must unload without any refresh starting.
    window().myFaves1.Selected(0);
    choice = 1;
    window().myFaves1_ShowMenu();
    EXPECT_FALSE(buddies->loaded());
    EXPECT_FALSE(refreshed);

    // An empty list shows no menu.
    UseBuddies("[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=0\r\n");
    menus.clear();
    // With no rows the menu handler returns before building a menu, so the chooser is never
    // called.
    window().myFaves1_ShowMenu();
    EXPECT_TRUE(menus.empty());
}

// Each click of the toggle flips the window's visibility. After it is hidden, the server grid must
// be visible again.
TEST_F(BuddiesOnTheMainWindow, TheBuddiesButtonShowsAndHidesTheWindow)
{
    EXPECT_FALSE(window().Visible());
    form.clickIt(cmd::BuddiesToggle);
    EXPECT_TRUE(window().Visible());
    form.clickIt(cmd::BuddiesToggle);
    EXPECT_FALSE(window().Visible());
    EXPECT_TRUE(IsWindowVisible(form.grdServers.hwnd())) << "then the servers view";
}

// ---------------------------------------------------------------- player list

class PlayerListRules : public BuddiesOnTheMainWindow {
protected:
    // Fills the players list straight from the test: the name goes in column 0 and the score in
    // column 1, with no server query. Any earlier rows are removed first.
    void AddPlayers(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> players)
    {
        ListView_DeleteAllItems(form.ListView2);
        int i = 0;
        for (const auto& [name, score] : players) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(name);
            ListView_InsertItem(form.ListView2, &item);
            ListView_SetItemText(form.ListView2, i, 1, const_cast<wchar_t*>(score));
            ++i;
        }
    }
    // The texts of one column, top to bottom, each read into a 64-character buffer.
    std::vector<std::wstring> Column(int column)
    {
        std::vector<std::wstring> cells;
        for (int i = 0; i < ListView_GetItemCount(form.ListView2); ++i) {
            wchar_t text[64] = {};
            ListView_GetItemText(form.ListView2, i, column, text, 64);
            cells.push_back(text);
        }
        return cells;
    }
    // A point 5 pixels in from the row's left edge, at its vertical middle, in the list's own
    // coordinates, as a mouse-up handler receives it.
    POINT RowPoint(int row)
    {
        RECT r{};
        ListView_GetItemRect(form.ListView2, row, &r, LVIR_BOUNDS);
        return {r.left + 5, (r.top + r.bottom) / 2};
    }
    PlayerList& list() { return *form.feature<PlayerList>(); }
};

TEST_F(PlayerListRules, ARightClickedPlayerBecomesTheLastBuddyWithTheCurrentServer)
{
    form.clickIt(cmd::PlayersTab);
    AddPlayers({{L"Chief", L"5"}, {L"Arbiter", L"3"}});
    ScopedMenuChooser chooser([](HMENU, HWND, POINT) { return 1; });
    frmMain::SetText(form.txtIP, L"10.0.0.2");
    frmMain::SetText(form.txtPort, L"2302");
    ListView_SetItemState(form.ListView2, 1, LVIS_SELECTED, LVIS_SELECTED);
    list().ListView2_MouseUp(2, RowPoint(0));
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Alice", L"Bob", L"Arbiter"}));
    EXPECT_TRUE(window().Visible());
    EXPECT_NE(File().find("[3]\r\nbuddyname=Arbiter\r\nlastserver=10.0.0.2:2302\r\n"), std::string::npos) << File();

    // No row selected: the row under the pointer, with an empty server box no server.
    ListView_SetItemState(form.ListView2, -1, 0, LVIS_SELECTED);
    // Only the port box is emptied, yet the stored server is empty, so an empty port alone is
    // enough to store no server.
    frmMain::SetText(form.txtPort, L"");
    list().ListView2_MouseUp(2, RowPoint(0));
    EXPECT_NE(File().find("[4]\r\nbuddyname=Chief\r\nlastserver=\r\n"), std::string::npos) << File();
    // ... and nothing without a row under the pointer.
    list().ListView2_MouseUp(2, POINT{5, 400});
    // The point (5, 400) lies below both rows, so nothing is added and the count stays at 4.
    EXPECT_NE(File().find("Buddies=4"), std::string::npos);
}

// The placeholder row "0 Players" gets a balloon instead of an entry. Buttons 1 and 4 show no
// menu, so exactly one menu is counted and the file keeps its two buddies.
TEST_F(PlayerListRules, ThePlaceholderRowAndTheOtherButtonsAddNobody)
{
    int menus = 0;
    // The comma expression counts the menu and then answers 1.
    ScopedMenuChooser chooser([&](HMENU, HWND, POINT) { return ++menus, 1; });
    AddPlayers({{L"0 Players", L""}});
    ListView_SetItemState(form.ListView2, 0, LVIS_SELECTED, LVIS_SELECTED);
    list().ListView2_MouseUp(2, RowPoint(0));
    EXPECT_EQ(balloons, (std::vector<std::wstring>{L"Could Not Add Buddy: Could not add \"0 Players\" players to your list."}));
    list().ListView2_MouseUp(1, RowPoint(0));
    list().ListView2_MouseUp(4, RowPoint(0));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(File(), Buddies2("Alice", "", "Bob", "127.0.0.1:2302"));

    // On an empty list any button shows the hint button.
    for (int button : {1, 2, 4}) {
        // On an empty list every button, the right one included, shows the hint button and no
        // menu, so the count stays at 1.
        ListView_DeleteAllItems(form.ListView2);
        Visible(form.cmdMenu[cmd::BuddyHint], false);
        list().ListView2_MouseUp(button, POINT{5, 5});
        EXPECT_TRUE(Visible(form.cmdMenu[cmd::BuddyHint])) << button;
    }
    EXPECT_EQ(menus, 1);
}

// Scores compare as numbers, so 9 < 10 < 100, where text order would be 10, 100, 9. The direction
// is one toggle shared by all columns. Two clicks leave it descending, so clicking column 0 sorts
// a, b, c ascending. The WM_NOTIFY click then flips it back to descending.
TEST_F(PlayerListRules, ScoresSortAsNumbersAndEachClickTurnsTheOrder)
{
    AddPlayers({{L"b", L"9"}, {L"a", L"100"}, {L"c", L"10"}});
    list().ListView2_ColumnClick(1);
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"9", L"10", L"100"}));
    list().ListView2_ColumnClick(1);
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"100", L"10", L"9"}));
    list().ListView2_ColumnClick(0); // another column flips too
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    // Through the header's notification.
    NMLISTVIEW click{};
    // A notification shaped as the list view sends it: its own handle, its control id and
    // LVN_COLUMNCLICK, for column 1.
    click.hdr = {form.ListView2, static_cast<UINT_PTR>(GetDlgCtrlID(form.ListView2)), LVN_COLUMNCLICK};
    click.iSubItem = 1;
    SendMessageW(form.hwnd(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"100", L"10", L"9"}));
}

// ---------------------------------------------------------------- boxes

TEST_F(PlayerListRules, TheBoxesKeyRulesOnTheWindow)
{
    // Sends each character as WM_CHAR, the way typing does, so the boxes' key filters run. SetText
    // would skip them.
    const auto type = [](HWND box, const std::wstring& keys) {
        for (wchar_t key : keys)
            SendMessageW(box, WM_CHAR, key, 1);
    };
    frmMain::SetText(form.txtIP2, L"");
    // The 'a' and the ':' are refused, one balloon each, which leaves "10.0.01".
    type(form.txtIP2, L"10.a0.0:1");
    EXPECT_EQ(frmMain::Text(form.txtIP2), L"10.0.01");
    EXPECT_EQ(balloons, (std::vector<std::wstring>(2, L"Invalid IP!: Only 0-9 and \".\" is allowed")));
    balloons.clear();
    frmMain::SetText(form.txtPort2, L"");
    // The '.' and the 'x' are refused, which leaves "2302" and two balloons.
    type(form.txtPort2, L"23.0x2");
    EXPECT_EQ(frmMain::Text(form.txtPort2), L"2302");
    EXPECT_EQ(balloons, (std::vector<std::wstring>(2, L"Invalid key!: Only 0-9 is allowed")));

    // A whole server put into the editor's address box splits; typing ":" into the quick
    // connect box splits and moves on to the port box.
    frmMain::SetText(form.txtIP2, L"10.0.0.9:2310:x");
    // Setting the text is enough to split it. The address is kept up to the first colon and the
    // port is the next part; ":x" after the second colon is dropped.
    EXPECT_EQ(frmMain::Text(form.txtIP2), L"10.0.0.9");
    EXPECT_EQ(frmMain::Text(form.txtPort2), L"2310");
    // The window needs the foreground and the box needs the focus, so that typing ':' can move the
    // focus on and GetFocus can show where it went. EM_SETSEL 0,0 puts the caret in the emptied
    // box.
    SetForegroundWindow(form.hwnd());
    SetFocus(form.txtIP);
    frmMain::SetText(form.txtIP, L"");
    frmMain::SetText(form.txtPort, L"");
    SendMessageW(form.txtIP, EM_SETSEL, 0, 0);
    type(form.txtIP, L"10.0.0.7:");
    EXPECT_EQ(frmMain::Text(form.txtIP), L"10.0.0.7");
    EXPECT_EQ(GetFocus(), form.txtPort);
    type(form.txtPort, L"2303");
    EXPECT_EQ(frmMain::Text(form.txtPort), L"2303");

    // Enter in the player-search box searches; with an empty box it does nothing.
    bool refreshed = false;
    // The subscription lives until the end of the test and records whether any refresh started. It
    // shows that Enter in an empty box starts none and that "bob\r" starts one.
    core::Subscription started = form.events().refreshStarted.listen([&] { refreshed = true; });
    frmMain::SetText(form.txtPlayer, L"");
    type(form.txtPlayer, L"\r");
    EXPECT_FALSE(refreshed);
    type(form.txtPlayer, L"bob\r");
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(frmMain::Text(form.txtPlayer), L"bob");
    frmPlayers& players = form.feature<PlayerSearch>()->window();
    EXPECT_TRUE(players.Visible());
    EXPECT_EQ(frmMain::Text(players.lblSearchfor), L"bob");
}

// A click on each panel must bring up both of its buttons and set the panel to 615 twips tall,
// converted to pixels at 96 dots per inch.
TEST_F(PlayerListRules, TheSwitchPanelsOpenOnAClick)
{
    const struct {
        Panel* panel;
        CommandIndex first, second;
    } panels[] = {{&form.picJoin, cmd::AutoJoinOn, cmd::AutoJoinOff},
                  {&form.picRefresh, cmd::AutoRefreshOn, cmd::AutoRefreshOff}};
    for (const auto& p : panels) {
        Visible(form.cmdMenu[p.first], false);
        Visible(form.cmdMenu[p.second], false);
        SendMessageW(p.panel->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(p.panel->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        RECT r;
        GetWindowRect(p.panel->hwnd, &r);
        EXPECT_EQ(r.bottom - r.top, controls::PixelsFromTwips(615, 96));
        EXPECT_TRUE(Visible(form.cmdMenu[p.first]));
        EXPECT_TRUE(Visible(form.cmdMenu[p.second]));
    }
}

// ---------------------------------------------------------------- against the lab

class BuddiesLab : public BuddiesOnTheMainWindow {
protected:
    // Starts the lab's game servers from the scenario text and reads their ports from list.txt.
    // The tests take index n as the n-th [server] of the scenario. Then it starts the master and
    // points the refresh at a scratch servers.ini and at the master on 127.0.0.1.
    void StartLab(const std::string& scenario)
    {
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        ports = testsupport::ListPorts(scratch.file(L"list.txt"));
        int masterPort = 0;
        ASSERT_TRUE(testsupport::StartLabMaster(scratch, master, masterPort, kWaitMs));
        ListRefresh& refresh = *form.feature<ListRefresh>();
        refresh.session.serversIniPath = scratch.file(L"servers.ini");
        // The address is a function, so the refresh asks for it each time and gets the lab
        // master's port captured here.
        refresh.session.master.masterAddress = [masterPort] {
            return core::MasterServerAddress{L"127.0.0.1", masterPort};
        };
    }
    // Clicks refresh and pumps messages until the grid holds at least `rows` rows. Then it pumps a
    // while longer, so work that follows the rows, such as buddy toasts and saves, can arrive.
    void Refresh(int rows)
    {
        form.clickIt(cmd::ListRefresh);
        ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() >= rows; })) << form.grdServers.rows();
        Pump(300);
    }
    // An index past the known ports gives "0". A lab that failed to list its ports then fails an
    // expectation instead of reading out of range.
    std::wstring Port(size_t server) const { return std::to_wstring(server < ports.size() ? ports[server] : 0); }

    std::unique_ptr<testsupport::LabProcess> servers, master;
    std::vector<int> ports;
};

// "ALICE" on Home matches the buddy Alice despite the case, but not Alice2. The toast uses the
// server's spelling. Only Alice's lastserver becomes Home's address. The file is polled because
// its save may come after the toast.
TEST_F(BuddiesLab, ARefreshThatFindsABuddyMovesHimToThatServer)
{
    UseBuddies(Buddies2("Alice", "", "Alice2", ""));
    clickRow(2); // the player highlights Alice2
    StartLab("[server]\nname = Quiet\nplayer = Nobody, 1, 50, 0\n"
             "[server]\nname = Home\nplayer = ALICE, 3, 50, 0\nplayer = Bob, 1, 50, 1\n");
    Refresh(2);
    const std::wstring home = L"127.0.0.1:" + Port(1);
    // The address is only digits, dots and a colon, so copying it character by character to narrow
    // text is exact.
    const std::string homeText(home.begin(), home.end());
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"ALICE is online.\r\nCheck your buddy list."}));
    EXPECT_EQ(window().Rows(), (std::vector<core::BuddyEntry>{{L"Alice", home}, {L"Alice2", L""}}));
    ASSERT_TRUE(PumpUntil([&] { return File().find("lastserver=" + homeText) != std::string::npos; })) << File();
    EXPECT_EQ(File(), Buddies2("Alice", homeText.c_str(), "Alice2", ""));

    // The highlight stayed where the player put it, and Delete removes that row.
    EXPECT_EQ(window().myFaves1.Selected(), 2);
    window().cmdMenu_Click(frmBuddies::kDelete);
    EXPECT_EQ(window().Rows(), (std::vector<core::BuddyEntry>{{L"Alice", home}}));
}

// Answer 2 is "Query This Server" in Bob's two-item menu. It unloads the buddies window, puts
// Bob's stored address into the quick connect boxes and switches to the players view. The server's
// name shows in lblData once it answers.
TEST_F(BuddiesLab, QueryThisServerQueriesTheBuddysServerAndShowsItsPlayers)
{
    StartLab("[server]\nname = Home\nmap = sidewinder\nplayer = Bob, 1, 50, 1\n");
    const std::string home = "127.0.0.1:" + std::string(Port(0).begin(), Port(0).end());
    UseBuddies(Buddies2("Alice", "", "Bob", home.c_str()));
    window().Show();
    ScopedMenuChooser chooser([](HMENU, HWND, POINT) { return 2; });
    clickRow(2);
    rightClickRow(2);
    EXPECT_FALSE(buddies->loaded());
    EXPECT_EQ(frmMain::Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(frmMain::Text(form.txtPort), Port(0));
    EXPECT_TRUE(IsWindowVisible(form.ListView2)) << "the players view";
    ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView2) > 0; }));
    EXPECT_EQ(frmMain::Text(form.lblData), L"Home");
}

// The search for "bob" ignores case and finds "xXBoBXx" on Alpha. A list row reads name, TAB,
// address. The title and status count the servers queried. Clicking the row queries that server.
TEST_F(BuddiesLab, ASearchListsThePlayerAndARowQueriesTheServerHeWasFoundOn)
{
    StartLab("[server]\nname = Alpha\nplayer = xXBoBXx, 3, 50, 0\nplayer = Carl, 1, 50, 1\n"
             "[server]\nname = Beta\nplayer = Mallory\\t10.9.9.9:2302, 3, 50, 0\n");
    frmMain::SetText(form.txtPlayer, L"bob");
    form.clickIt(cmd::PlayerSearch);
    frmPlayers& players = form.feature<PlayerSearch>()->window();
    EXPECT_TRUE(players.Visible());
    EXPECT_EQ(frmMain::Text(players.lblSearchfor), L"bob");
    ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() >= 2; }));
    Pump(300);
    ASSERT_EQ(SendMessageW(players.lstPlayers, LB_GETCOUNT, 0, 0), 1);
    wchar_t row[128] = {};
    SendMessageW(players.lstPlayers, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_EQ(std::wstring(row), L"xXBoBXx\t127.0.0.1:" + Port(0));
    EXPECT_EQ(frmMain::Text(players.hwnd()), L"  Torvane X - Player Found! ");
    EXPECT_EQ(frmMain::Text(players.lblStatus), L"2 servers queried.");

    SendMessageW(players.lstPlayers, LB_SETCURSEL, 0, 0);
    players.lstPlayers_Click();
    EXPECT_EQ(frmMain::Text(form.txtPort), Port(0));
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblData) == L"Alpha"; }));

    // A name holding a TAB and an address of its own: the server he was found on is asked.
    frmMain::SetText(form.txtPlayer, L"mallory");
    // Mallory's list row carries two TABs. The click must take the server the search found him on,
    // Port(1), and not the address written inside his name.
    form.clickIt(cmd::PlayerSearch);
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(players.lstPlayers, LB_GETCOUNT, 0, 0) == 1; }));
    SendMessageW(players.lstPlayers, LB_SETCURSEL, 0, 0);
    players.lstPlayers_Click();
    EXPECT_EQ(frmMain::Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(frmMain::Text(form.txtPort), Port(1));
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblData) == L"Beta"; }));
}

TEST_F(BuddiesLab, ShowPlayerSpeaksOfNoPlayersOnlyForAnEmptyList)
{
    // Message boxes are recorded into boxes.shown for the life of this object instead of being
    // shown.
    controls::RecordedMessageBoxes boxes;
    frmPlayers& players = form.feature<PlayerSearch>()->window();
    players.Clear();
    // With an empty list, Show Player gives a toast and then disables its own button.
    players.cmdMenu_Click(0);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"No players were found."}));
    EXPECT_FALSE(players.cmdMenu[0].Enabled());

    toasts.clear();
    players.AddPlayer(L"xXBoBXx\t127.0.0.1:2302");
    players.AddPlayer(L"Bobby\t127.0.0.1:2303");
    // With two players and none selected, a message box asks for a choice. No toast is shown and
    // the window stays loaded.
    players.cmdMenu_Click(0);
    EXPECT_TRUE(toasts.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"Select the server to join first. Multiple players were found!");
    EXPECT_EQ(boxes.shown[0].title, L"Torvane X");
    EXPECT_TRUE(players.Loaded());

    StartLab("[server]\nname = Gamma\n");
    // The boxes are given the lab server's address before Show Player runs, and the test waits for
    // that server's name, Gamma, to appear in lblData.
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, Port(0));
    SendMessageW(players.lstPlayers, LB_SETCURSEL, 1, 0);
    players.cmdMenu_Click(0);
    EXPECT_FALSE(players.Loaded()) << "Show Player queries and closes the window";
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblData) == L"Gamma"; }));
}

} // namespace
