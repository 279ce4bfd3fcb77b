// The main window under a real window system: layout, dispatcher, views, grid, boxes.
#include "app/frmMain.h"
#include "app/theme.h"
#include "app/layout.h"
#include "app/services.h"
#include "app/views.h"
#include "base/apperror.h"
#include "core/registry.h"
#include "imagebutton/rblogic.h"
#include "platform/controls/ticks.h"
#include "ui/frmpopmsg.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace app;

namespace {

// The window's colour theme lives under a key of this program's own.
const bool kOwnColorsKey = [] {
    // This runs during static initialisation, before any test builds a window, so the theme reads
    // and writes a key of its own. Adding the process id keeps separate test processes from
    // sharing colours.
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

} // namespace

namespace {

// Each test gets a loaded, shown main window whose timers run on a manual tick source. Every popup
// text is collected in toasts instead of being shown.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Each popup is captured so tests can check its exact text and the number raised.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        // A player with the game: the start-up opens the servers view and enables Launch.
        core::RegSetValue(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir, REG_SZ, L"C:\\Games\\Halo");
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        // Popups raised during start-up are dropped, so each test counts only its own.
        toasts.clear();
    }
    void TearDown() override { SetShowPopMsgHandler(nullptr); }

    // clickIt runs a command by index, even when its button is disabled or hidden.
    void press(CommandIndex index) { form.clickIt(index); }
    bool shown(HWND control) { return frmMain::IsShown(control); }

    void setClientSize(int width, int height)
    {
        // Grows the wanted client size by the frame of an overlapped window with no menu.
        // GetClientRect afterwards returns exactly width by height.
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        SetWindowPos(form.hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A control's place in its parent's client area, in twips.
    TwipRect placeOf(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        // Maps both corners from screen coordinates to the parent's client coordinates; the RECT
        // is passed as two POINTs.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        // At 96 pixels per inch one pixel is 15 twips, so for example 10 pixels give 150 twips.
        return {controls::WholeTwipsFromPixels(r.left, 96), controls::WholeTwipsFromPixels(r.top, 96), controls::WholeTwipsFromPixels(r.right - r.left, 96),
                controls::WholeTwipsFromPixels(r.bottom - r.top, 96)};
    }

    void fillGrid(int rows)
    {
        form.grdServers.setAppendMode(true);
        for (int r = 1; r <= rows; ++r) {
            form.grdServers.setCellText(r, 1, L"Server " + std::to_wstring(r));
            form.grdServers.setCellText(r, 3, L"10.0.0." + std::to_wstring(r));
            form.grdServers.setCellText(r, 4, std::to_wstring(2300 + r));
        }
        form.grdServers.flushCount();
    }

    // A press as the user makes it: left button down and up over the button.
    static void click(imagebutton::rbButtons_H& button)
    {
        // Both messages go straight to the button's window at (4,4), near its top-left corner, so
        // no real mouse input is needed.
        SendMessageW(button.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(button.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }

    // The tick source is declared before the form, so the form's timers are made while the manual
    // source is in use. Members are destroyed in reverse order, so the form is destroyed before
    // that scope ends.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource useTicks{ticks};
    frmMain form;
    std::vector<std::wstring> toasts;
};

// Twips measured back from pixels are off by less than one pixel (15 twips).
void ExpectNear(const TwipRect& actual, const TwipRect& expected, const char* what)
{
    // 15 twips is one pixel at 96 dpi, so rounding by a pixel in either direction still passes.
    EXPECT_NEAR(actual.left, expected.left, 15) << what;
    EXPECT_NEAR(actual.top, expected.top, 15) << what;
    EXPECT_NEAR(actual.width, expected.width, 15) << what;
    EXPECT_NEAR(actual.height, expected.height, 15) << what;
}

} // namespace

TEST_F(MainWindow, LaysOutAfterEveryResize)
{
    // Two different sizes check that the layout follows each resize, not only the starting size.
    for (const auto& [w, h] : {std::pair{900, 620}, std::pair{1180, 760}}) {
        setClientSize(w, h);
        RECT client;
        GetClientRect(form.hwnd(), &client);
        // The run stops if the window did not get the exact client width, because every expected
        // place below is computed from w and h.
        ASSERT_EQ(client.right, w);
        // The expected places come from the same layout function the window uses, given the client
        // size in twips.
        const MainLayout l = ArrangeMainLayout(controls::WholeTwipsFromPixels(w, 96), controls::WholeTwipsFromPixels(h, 96));
        ExpectNear(placeOf(form.PicBG.hwnd), l.PicBG, "PicBG");
        // PicBG fills the client area minus the fixed side column in width and minus the fixed
        // height.
        EXPECT_NEAR(placeOf(form.PicBG.hwnd).width, controls::WholeTwipsFromPixels(w, 96) - kSideColumnWidth, 15);
        EXPECT_NEAR(placeOf(form.PicBG.hwnd).height, controls::WholeTwipsFromPixels(h, 96) - kFixedHeight, 15);
        ExpectNear(placeOf(form.picSettings.hwnd), l.picSettings, "picSettings");
        ExpectNear(placeOf(form.picTools.hwnd), l.picTools, "picTools");
        ExpectNear(placeOf(form.PicServers.hwnd), l.PicServers, "PicServers");
        // The grid is its grouping area with the list below it.
        const TwipRect band = placeOf(form.grdServers.groupingArea());
        const TwipRect list = placeOf(form.grdServers.hwnd());
        // The grid is two windows, a grouping band and the list below it. Together they span the
        // layout's single grdServers rectangle.
        ExpectNear({band.left, band.top, list.width, list.bottom() - band.top}, l.grdServers, "grdServers");
        EXPECT_NEAR(list.top, band.bottom(), 15);
        ExpectNear(placeOf(form.picRef.hwnd), l.picRef, "picRef");
        ExpectNear(placeOf(form.picFaves2.hwnd), l.picFaves2, "picFaves2");
        // ListView5 and the summary keep their design places.
        ExpectNear(placeOf(form.ListView5), DesignLayout().ListView5, "ListView5");
        ExpectNear(placeOf(form.picScore.hwnd), DesignLayout().picScore, "picScore");
        ExpectNear(placeOf(form.ListView1), l.ListView1, "ListView1");
        // The stacked lists match ListView1 exactly.
        EXPECT_EQ(placeOf(form.ListView2), placeOf(form.ListView1));
        EXPECT_EQ(placeOf(form.ListView4), placeOf(form.ListView1));
    }
}

TEST_F(MainWindow, InTheSmallestWindowEveryPanelListAndControlIsWhole)
{
    // The window is set to the smallest client size the layout allows, converted from twips to
    // pixels.
    setClientSize(controls::PixelsFromTwips(kMinClientWidth, 96), controls::PixelsFromTwips(kMinClientHeight, 96));
    RECT client;
    GetClientRect(form.hwnd(), &client);
    // Converts the client rectangle to screen coordinates so it can be compared with GetWindowRect
    // results.
    MapWindowPoints(form.hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The views' band: under the address bar, above the status strip.
    const RECT views{client.left, client.top + controls::PixelsFromTwips(kTopBand, 96), client.right,
                     client.bottom - controls::PixelsFromTwips(kStatusStripHeight, 96)};
    const auto within = [](const RECT& r, const RECT& area) {
        return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
    };
    const auto screenRect = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    };
    for (HWND list : {form.ListView1, form.ListView2, form.ListView4, form.ListView5})
        EXPECT_TRUE(within(screenRect(list), views)) << GetDlgCtrlID(list);
    for (const Panel* panel : {&form.picScore, &form.picSettings, &form.picTools, &form.picFaves, &form.picFaves2,
                               &form.picRef, &form.PicServers, &form.PicBG, &form.PicAbout}) {
        wchar_t name[32] = L"";
        // The panel's window text is used only to name the panel in failure messages.
        GetWindowTextW(panel->hwnd, name, 32);
        const RECT place = screenRect(panel->hwnd);
        RECT shown{};
        // Only the part of the panel inside the views band counts. A child that pokes past the
        // band therefore fails, even when it lies inside its panel.
        IntersectRect(&shown, &views, &place);
        for (HWND child = GetWindow(panel->hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Hidden children are skipped; only what the user can see must be whole.
            if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
                continue;
            const RECT r = screenRect(child);
            EXPECT_TRUE(within(r, shown)) << testing::PrintToString(std::wstring(name)) << " child at " << r.left - client.left
                                          << "," << r.top - client.top << " to " << r.right - client.left << ","
                                          << r.bottom - client.top;
        }
    }
    // The grid with its scroll bar lies inside its panel.
    EXPECT_TRUE(within(screenRect(form.grdServers.hwnd()), screenRect(form.PicServers.hwnd)));
    EXPECT_TRUE(within(screenRect(form.PicServers.hwnd), views));
}

TEST_F(MainWindow, MinimumTrackSizeAndTinySizes)
{
    MINMAXINFO info{};
    // The message goes straight to the window, which fills ptMinTrackSize. The expected value is
    // the minimum client size with the same frame added as in setClientSize.
    SendMessageW(form.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT frame{0, 0, controls::PixelsFromTwips(kMinClientWidth, 96), controls::PixelsFromTwips(kMinClientHeight, 96)};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(info.ptMinTrackSize.x, frame.right - frame.left);
    EXPECT_EQ(info.ptMinTrackSize.y, frame.bottom - frame.top);

    // Made smaller from code than the user could drag it, nothing gets a negative size.
    form.ArrangeMainForm();
    // 120 by 60 pixels is below the minimum track size. A resize from code is not held to that
    // minimum, so this checks that no panel ends up with a negative width or height.
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    form.ArrangeMainForm();
    for (HWND panel : {form.PicBG.hwnd, form.PicServers.hwnd, form.ListView1, form.grdServers.hwnd()}) {
        const TwipRect r = placeOf(panel);
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
}

TEST_F(MainWindow, MinimisedKeepsTheLayout)
{
    setClientSize(1000, 700);
    const TwipRect before = placeOf(form.PicBG.hwnd);
    // Minimising must not redo the layout for the minimised window, and restoring must give back
    // the same places.
    ShowWindow(form.hwnd(), SW_MINIMIZE);
    EXPECT_EQ(placeOf(form.PicBG.hwnd), before);
    ShowWindow(form.hwnd(), SW_RESTORE);
    EXPECT_EQ(placeOf(form.PicBG.hwnd), before);
}

TEST_F(MainWindow, NoActionIndexesOnlyHideTheHintButton)
{
    // The views, lists, grid and heading whose visibility must not change when a no-action index
    // is pressed.
    const std::vector<HWND> watched = {form.PicBG.hwnd,   form.picScore.hwnd, form.picSettings.hwnd,
                                       form.PicAbout.hwnd, form.ListView2,     form.grdServers.hwnd(),
                                       form.lblText2[0]};
    // The buttons without an action, and numbers that name no button.
    for (CommandIndex index : {cmd::ChatSave, cmd::Rcon, cmd::FaveQuery, cmd::AboutPicture, cmd::ToolsPicture,
                               cmd::ChatPicture, cmd::ChatAdd, cmd::ChatClear, cmd::HelpPicture, CommandIndex{38},
                               CommandIndex{43}, CommandIndex{-5}}) {
        // Pressing Players first makes the hint button visible, so the press below can be seen to
        // hide it.
        press(cmd::PlayersTab); // the players view shows button 42
        ASSERT_TRUE(Visible(form.cmdMenu[cmd::BuddyHint]));
        std::vector<bool> before;
        for (HWND w : watched)
            before.push_back(shown(w));
        // The caption is saved so the check after the press shows the command left it unchanged.
        const std::wstring caption = form.Caption();
        press(index);
        // Hiding the hint button is the only visible effect allowed; views, caption and popups
        // must stay as they were.
        EXPECT_FALSE(Visible(form.cmdMenu[cmd::BuddyHint])) << index;
        for (size_t i = 0; i < watched.size(); ++i)
            EXPECT_EQ(shown(watched[i]), before[i]) << index;
        EXPECT_EQ(form.Caption(), caption);
        EXPECT_TRUE(toasts.empty()) << index;
    }
}

TEST_F(MainWindow, ButtonFortyTwoShowsTheHint)
{
    press(cmd::PlayersTab);
    press(cmd::BuddyHint);
    EXPECT_FALSE(Visible(form.cmdMenu[cmd::BuddyHint]));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], L"Right click player names to add them to your\r\nto your buddy list. Torvane X can then "
                         L"find them online.");
}

TEST_F(MainWindow, SwitchOffRuleRunsOffFirstOnlyWhileTheTimerRuns)
{
    std::vector<std::wstring> order;
    // AutoRefreshOff's steps are replaced by one that records itself and stops the timer, so the
    // test sees each time a press runs the switch-off first.
    form.setCommandSteps(cmd::AutoRefreshOff, {[&] {
                             order.push_back(L"31");
                             form.tmrRefresh.setEnabled(false);
                         }});
    struct Case {
        CommandIndex index;
        bool timerOn;
        bool expectOff;
    } cases[] = {{cmd::SettingsTab, true, true},     {cmd::ServersTab, true, true},
                 {cmd::ToolsTab, true, true},        {cmd::FavesTab, true, true},
                 {cmd::SettingsTab, false, false},   {cmd::PlayersTab, true, false},
                 {cmd::CurrentGameTab, true, false}, {cmd::About, true, false},
                 {cmd::MiscTab, true, false},        {cmd::VehiclesTab, true, false},
                 {cmd::BuddyHint, true, false},      {cmd::ChatSave, true, false},
                 {CommandIndex{43}, true, false}};
    for (const Case& c : cases) {
        order.clear();
        // The cases show that Settings, Servers, Tools and Faves switch auto-refresh off only
        // while its timer runs. Every other view or button leaves it alone.
        form.tmrRefresh.setEnabled(c.timerOn);
        press(c.index);
        EXPECT_EQ(order.size(), c.expectOff ? 1u : 0u) << c.index;
        // The timer ends up enabled only when it started on and no switch-off ran.
        EXPECT_EQ(form.tmrRefresh.Enabled(), c.timerOn && !c.expectOff) << c.index;
    }
    form.tmrRefresh.setEnabled(false);
    // The view still opens after the switch-off.
    form.tmrRefresh.setEnabled(true);
    // With the timer on again, this shows that the Settings view still opens after the switch-off
    // step has run.
    press(cmd::SettingsTab);
    EXPECT_TRUE(shown(form.picSettings.hwnd));
}

TEST_F(MainWindow, ErrorTrapByNumber)
{
    bool ranOn = false;
    // Error 997 skips only the step that threw: the next step still runs, and no popup appears.
    form.setCommandSteps(cmd::Query, {[] { throw base::AppError(997, L"Overlapped I/O operation is in progress."); },
                              [&] { ranOn = true; }});
    press(cmd::Query);
    EXPECT_TRUE(ranOn) << "997 skips only the failing step";
    EXPECT_TRUE(toasts.empty());

    ranOn = false;
    // Error 75 stops the remaining steps and shows one popup of the form "Error # n message".
    form.setCommandSteps(cmd::Query, {[] { throw base::AppError(75, L"Path/file access error"); }, [&] { ranOn = true; }});
    press(cmd::Query);
    EXPECT_FALSE(ranOn);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], L"Error # 75 Path/file access error");

    toasts.clear();
    // A base::Error for an index out of range shows as error 9 with its standard text, not with
    // the thrown message.
    form.setCommandSteps(cmd::Query, {[] { throw base::Error(base::Fault::IndexOutOfRange, L"grid row 7 is outside 1..5"); }});
    press(cmd::Query);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], L"Error # 9 Subscript out of range") << "a layer's failure shows as its run-time error";

    toasts.clear();
    // Error 1 stops the remaining steps without any popup.
    form.setCommandSteps(cmd::Query, {[] { throw base::AppError(1, L"quiet"); }, [&] { ranOn = true; }});
    press(cmd::Query);
    EXPECT_FALSE(ranOn);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(MainWindow, ConnectionResetReleasesButtonsAndResetsTheDetails)
{
    // Both buttons are pressed and the details filled in beforehand, so the reset below can be
    // seen to undo them.
    form.cmdMenu[cmd::AutoJoinOn].Value(true);
    form.cmdMenu[cmd::BuddiesToggle].Value(true);
    frmMain::SetText(form.lblText[6], L"bloodgulch");
    frmMain::SetText(form.txtPing, L"45");
    bool ranOn = false;
    // A connection reset stops the remaining steps and shows a fixed message. It also releases
    // AutoJoinOn and BuddiesToggle, sets lblText[6] to "[...]", empties the ping box and restores
    // the caption's version prefix.
    form.setCommandSteps(cmd::Launch, {[] { throw base::AppError(base::kErrConnectionReset, L"Connection reset"); },
                              [&] { ranOn = true; }});
    press(cmd::Launch);
    EXPECT_FALSE(ranOn);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back(), L"The connection with the server was reset by remote host.");
    EXPECT_FALSE(form.cmdMenu[cmd::AutoJoinOn].Value());
    EXPECT_FALSE(form.cmdMenu[cmd::BuddiesToggle].Value());
    EXPECT_EQ(frmMain::Text(form.lblText[6]), L"[...]");
    EXPECT_EQ(frmMain::Text(form.txtPing), L"");
    EXPECT_EQ(form.Caption().rfind(L"Pellow's Torvane X - Version ", 0), 0u);
}

TEST_F(MainWindow, ViewsByIndex)
{
    // Every panel and list a view switches: each view shows exactly its own and hides the rest.
    const std::map<std::string, HWND> parts = {
        {"PicBG", form.PicBG.hwnd},         {"picScore", form.picScore.hwnd}, {"picSettings", form.picSettings.hwnd},
        {"picRef", form.picRef.hwnd},       {"PicAbout", form.PicAbout.hwnd}, {"picTools", form.picTools.hwnd},
        {"picFaves", form.picFaves.hwnd},   {"picFaves2", form.picFaves2.hwnd}, {"PicChat", form.PicChat.hwnd},
        {"ListView1", form.ListView1},      {"ListView2", form.ListView2},    {"ListView3", form.ListView3},
        {"ListView4", form.ListView4},      {"ListView5", form.ListView5},
    };
    // shown names the parts each view leaves visible, heading is the expected text of lblText2[0]
    // (null when that heading is hidden), and grid says whether the server grid stays visible.
    struct Case {
        CommandIndex index;
        std::set<std::string> shown;
        const wchar_t* heading; // nullptr: the heading is hidden
        bool grid;
    } cases[] = {
        {cmd::CurrentGameTab, {"PicBG", "picScore", "ListView4", "ListView3"}, L"Current Game", true},
        {cmd::PlayersTab, {"PicBG", "picScore", "ListView2", "ListView3"}, L"Players", false},
        {cmd::MiscTab, {"PicBG", "picScore", "ListView1", "ListView3"}, L"Misc. Server Information", false},
        {cmd::VehiclesTab, {"PicBG", "picScore", "ListView5", "ListView3"}, L"Vehicles", false},
        {cmd::SettingsTab, {"PicBG", "picSettings", "picRef"}, nullptr, false},
        {cmd::FavesTab, {"PicBG", "picFaves", "picFaves2", "picRef", "PicAbout"}, nullptr, false},
        {cmd::ToolsTab, {"PicBG", "picTools", "picRef"}, nullptr, false},
        {cmd::ServersTab, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the Servers view, so a part left over from the previous case
        // cannot make it pass.
        press(cmd::ServersTab); // the grid shown before each view
        press(c.index);
        for (const auto& [name, window] : parts)
            EXPECT_EQ(shown(window), c.shown.count(name) == 1) << c.index << " " << name;
        EXPECT_EQ(shown(form.lblText2[0]), c.heading != nullptr) << c.index;
        if (c.heading) {
            EXPECT_EQ(frmMain::Text(form.lblText2[0]), c.heading) << c.index;
        }
        // The current-game view leaves the grid shown beneath its background.
        EXPECT_EQ(shown(form.grdServers.hwnd()), c.grid) << c.index;
        // PicServers stays shown in every view.
        EXPECT_TRUE(shown(form.PicServers.hwnd)) << c.index;
        EXPECT_EQ(Visible(form.cmdMenu[cmd::BuddyHint]), c.index == cmd::PlayersTab) << c.index;
        // Only the Tools view shows lblText2[9]. IsWindowVisible also needs all its parents
        // visible.
        EXPECT_EQ(IsWindowVisible(form.lblText2[9]) != FALSE, c.index == cmd::ToolsTab) << c.index;
        // The pressed view's tab is down afterwards, and the Servers tab is down only for the
        // Servers view.
        EXPECT_TRUE(form.cmdMenu[c.index].Value()) << "the tab of the view is down";
        EXPECT_EQ(form.cmdMenu[cmd::ServersTab].Value(), c.index == cmd::ServersTab);
    }
    press(cmd::SettingsTab);
    // Settings empties the heading's text as well as hiding it; Misc puts its own text back.
    EXPECT_EQ(frmMain::Text(form.lblText2[0]), L"") << "the settings view empties the heading";
    press(cmd::MiscTab);
    EXPECT_EQ(frmMain::Text(form.lblText2[0]), L"Misc. Server Information");
    for (CommandIndex index : {cmd::ServersTab, cmd::FavesTab}) {
        // Servers and Faves reset the game type box to "Undefined", whatever it held before.
        frmMain::SetText(form.cmbGameType, L"CTF");
        press(index);
        EXPECT_EQ(frmMain::Text(form.cmbGameType), L"Undefined") << index;
    }
}

TEST_F(MainWindow, AboutPanelRules)
{
    // Pressing About twice leaves it shown with ListView4, Faves keeps it beneath the favourites,
    // and Players hides it.
    press(cmd::About);
    press(cmd::About);
    EXPECT_TRUE(shown(form.PicAbout.hwnd)) << "About twice leaves it shown";
    EXPECT_TRUE(shown(form.ListView4));
    press(cmd::FavesTab);
    EXPECT_TRUE(shown(form.PicAbout.hwnd)) << "Faves leaves it beneath the favourites";
    press(cmd::PlayersTab);
    EXPECT_FALSE(shown(form.PicAbout.hwnd));
}

TEST_F(MainWindow, BuddiesButtonTogglesTheWindowThenShowsServers)
{
    int toggles = 0;
    const core::Subscription buddies = form.events().buddiesToggle.listen([&] { ++toggles; });
    press(cmd::SettingsTab);
    // The buddies button raises buddiesToggle once and then switches to the Servers view, so the
    // grid shows and PicBG hides.
    press(cmd::BuddiesToggle);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(shown(form.grdServers.hwnd()));
    EXPECT_FALSE(shown(form.PicBG.hwnd));
}

TEST_F(MainWindow, ShowTabByName)
{
    struct Case {
        std::wstring name;
        HWND list;
    } cases[] = {{L"Current Game", form.ListView4}, {L"Players", form.ListView2}, {L"Vehicles", form.ListView5},
                 {L"Misc.", form.ListView1},        {L"Misc. Info", form.ListView2}, {L"players", form.ListView2},
                 {L"", form.ListView2}};
    for (Case& c : cases) {
        press(cmd::ServersTab);
        form.showTab(c.name);
        EXPECT_TRUE(shown(c.list)) << testing::PrintToString(c.name);
        EXPECT_TRUE(shown(form.picScore.hwnd));
    }
}

TEST_F(MainWindow, UserClickOnATabRunsTheDispatcher)
{
    // A real click goes through the button's own window handling to the dispatcher, with the same
    // effect as press.
    click(form.cmdMenu[cmd::PlayersTab]);
    EXPECT_TRUE(shown(form.ListView2));
    EXPECT_TRUE(Visible(form.cmdMenu[cmd::BuddyHint]));
    // A click on a selected option button raises nothing; on the other one it does.
    int offs = 0;
    form.setCommandSteps(cmd::AutoRefreshOff, {[&] { ++offs; }});
    // A click on the option button that is already down raises nothing.
    form.cmdMenu[cmd::AutoRefreshOff].Value(true);
    click(form.cmdMenu[cmd::AutoRefreshOff]);
    EXPECT_EQ(offs, 0);
    // Pressing AutoRefreshOn releases AutoRefreshOff. A click on Off then raises its command once
    // and releases On.
    form.cmdMenu[cmd::AutoRefreshOn].Value(true);
    EXPECT_FALSE(form.cmdMenu[cmd::AutoRefreshOff].Value());
    click(form.cmdMenu[cmd::AutoRefreshOff]);
    EXPECT_EQ(offs, 1);
    EXPECT_FALSE(form.cmdMenu[cmd::AutoRefreshOn].Value());
}

TEST_F(MainWindow, CommandButtonsAreImageButtonsWithTheTableCaptions)
{
    for (int i = 0; i < kCommandButtonCount; ++i) {
        // Every button must be registered under its own window handle, so FromWindow maps the
        // handle back to the same object.
        imagebutton::rbButtons_H& button = form.cmdMenu[static_cast<size_t>(i)];
        ASSERT_EQ(imagebutton::rbButtons_H::FromWindow(button.hWnd()), &button) << i;
        const auto info = FindCommand(static_cast<CommandIndex>(i));
        // An index with no table entry must have an empty caption.
        const std::wstring caption = info ? info->caption : L"";
        EXPECT_EQ(button.Caption(), caption) << i;
        // Tools find the buttons by their window text.
        EXPECT_EQ(frmMain::Text(button.hWnd()), imagebutton::CaptionWindowText(caption)) << i;
        // Only the four auto-join and auto-refresh buttons are option buttons, which are Mode 2.
        const bool option = i == cmd::AutoJoinOff || i == cmd::AutoJoinOn || i == cmd::AutoRefreshOn || i == cmd::AutoRefreshOff;
        EXPECT_EQ(button.Mode() == 2, option) << i;
        // "Launch Tool" follows the plug-ins folder, which the load looks for (links_tests).
        if (info && i != cmd::LaunchTool) {
            EXPECT_EQ(button.Enabled(), !info->startsDisabled) << i;
        }
    }
    // Captions keep their spacing exactly as in the table.
    EXPECT_EQ(form.cmdMenu[cmd::ListRefresh].Caption(), L"Get  Halo CE Server List");
    EXPECT_EQ(form.cmdMenu[cmd::FaveAdd].Caption(), L"Add                  ");
    // The window system gives a disabled button no clicks; clickIt still runs its command.
    ASSERT_FALSE(IsWindowEnabled(form.cmdMenu[cmd::Rcon].hWnd()));
    int runs = 0;
    form.setCommandSteps(cmd::Rcon, {[&] { ++runs; }});
    // clickIt runs a command even though the window system gives its disabled button no clicks.
    form.clickIt(cmd::Rcon);
    EXPECT_EQ(runs, 1);
    // A hidden button's command runs through clickIt too.
    press(cmd::ServersTab);
    // The Servers view hides the hint button, yet pressing it still raises its popup.
    ASSERT_FALSE(Visible(form.cmdMenu[cmd::BuddyHint]));
    press(cmd::BuddyHint);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(MainWindow, TheTwoOptionGroupsReleaseOnlyTheirOwnPartner)
{
    form.cmdMenu[cmd::AutoJoinOn].Value(true);
    form.cmdMenu[cmd::AutoRefreshOn].Value(true);
    // The auto-join pair and the auto-refresh pair release only their own partner when one is
    // clicked.
    click(form.cmdMenu[cmd::AutoJoinOff]);
    EXPECT_TRUE(form.cmdMenu[cmd::AutoJoinOff].Value());
    EXPECT_FALSE(form.cmdMenu[cmd::AutoJoinOn].Value());
    EXPECT_TRUE(form.cmdMenu[cmd::AutoRefreshOn].Value()) << "the refresh pair is not touched";
    click(form.cmdMenu[cmd::AutoRefreshOff]);
    EXPECT_FALSE(form.cmdMenu[cmd::AutoRefreshOn].Value());
    EXPECT_TRUE(form.cmdMenu[cmd::AutoJoinOff].Value());
}

TEST_F(MainWindow, UserClickOnTheShownTabKeepsItDown)
{
    click(form.cmdMenu[cmd::SettingsTab]);
    ASSERT_TRUE(form.cmdMenu[cmd::SettingsTab].Value());
    // Clicking the tab of the view already shown keeps the tab down and the view open. Clicking
    // another tab releases it.
    click(form.cmdMenu[cmd::SettingsTab]); // a check button would toggle up; the view keeps its tab down
    EXPECT_TRUE(form.cmdMenu[cmd::SettingsTab].Value());
    EXPECT_TRUE(shown(form.picSettings.hwnd));
    click(form.cmdMenu[cmd::ServersTab]);
    EXPECT_FALSE(form.cmdMenu[cmd::SettingsTab].Value());
    EXPECT_TRUE(form.cmdMenu[cmd::ServersTab].Value());
}

TEST_F(MainWindow, TimersTickThroughTheTickSource)
{
    // At start, ping and refresh are disabled, and tmrRunning is enabled but has interval 0, so
    // none of them runs on the source.
    EXPECT_EQ(ticks.runningCount(), 0) << "ping and refresh off, the game watch without interval";
    EXPECT_EQ(form.tmrPing.Interval(), 11000);
    EXPECT_EQ(form.tmrRefresh.Interval(), 5000);
    EXPECT_TRUE(form.tmrRunning.Enabled());
    EXPECT_EQ(form.tmrRunning.Interval(), 0);
    form.tmrRefresh.setEnabled(true);
    form.tmrRunning.setInterval(1000);
    // Enabling refresh and giving tmrRunning an interval make two timers run; undoing both brings
    // the count back to 0.
    EXPECT_EQ(ticks.runningCount(), 2);
    form.tmrRefresh.setEnabled(false);
    form.tmrRunning.setInterval(0);
    EXPECT_EQ(ticks.runningCount(), 0);
}

TEST(FormTimer, TicksPerIntervalWhileEnabledAndMayStopItself)
{
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    FormTimer timer;
    int count = 0;
    // attach takes the handler, the interval and whether the timer starts enabled; here it starts
    // off.
    timer.attach([&] {
        if (++count == 3)
            timer.setEnabled(false);
    }, 1000, false);
    ticks.advance(5000);
    EXPECT_EQ(count, 0) << "off";
    timer.setEnabled(true);
    // 2500 ms at a 1000 ms interval gives ticks at 1000 and 2000, so the count is 2.
    ticks.advance(2500);
    EXPECT_EQ(count, 2);
    // An interval of 0 stops ticks but keeps Enabled true.
    timer.setInterval(0);
    ticks.advance(5000);
    EXPECT_EQ(count, 2) << "an interval of 0 never ticks";
    EXPECT_TRUE(timer.Enabled());
    timer.setInterval(500);
    // At 500 ms the next tick makes the count 3, and the handler disables the timer there, so the
    // rest of the 5000 ms adds nothing.
    ticks.advance(5000);
    EXPECT_EQ(count, 3) << "the handler switched it off";
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(ticks.runningCount(), 0);
}

TEST_F(MainWindow, GridShowsItsEightColumnHeadings)
{
    // What the list's header shows: each heading's text and picture (-1: none).
    const struct {
        const wchar_t* text;
        int picture;
    } headings[] = {{L"Server Name ", -1}, {L"", 4}, {L"IP", -1},        {L"Port", -1},
                    {L"Map", -1},          {L"", 3}, {L"Game Type", -1}, {L"", 1}};
    const HWND header = ListView_GetHeader(form.grdServers.hwnd());
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(Header_GetItemCount(header), 8);
    ASSERT_NE(Header_GetImageList(header), nullptr);
    for (int i = 0; i < 8; ++i) {
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_IMAGE | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = 64;
        ASSERT_TRUE(Header_GetItem(header, i, &item)) << i;
        EXPECT_STREQ(text, headings[i].text) << i;
        const bool pictured = (item.fmt & HDF_IMAGE) != 0;
        // A heading counts as pictured only when HDF_IMAGE is set; -1 in the table stands for no
        // picture.
        EXPECT_EQ(pictured ? item.iImage : -1, headings[i].picture) << i;
    }
    // After the load the grid has left append mode.
    EXPECT_FALSE(form.grdServers.appendMode());
}

TEST_F(MainWindow, SelectedRowBecomesTheCurrentServer)
{
    fillGrid(5);
    // With row 2 hidden, list items 0 to 3 are rows 1, 3, 4 and 5. Selecting item 1 therefore
    // gives row 3, and the row's IP and port are copied into the boxes.
    form.grdServers.setRowVisible(2, false); // hidden rows keep their numbers
    ListView_SetItemState(form.grdServers.hwnd(), 1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(form.grdServers.selectedRow(), 3);
    EXPECT_EQ(frmMain::Text(form.txtIP), L"10.0.0.3");
    EXPECT_EQ(frmMain::Text(form.txtPort), L"2303");
    // Item 3 is row 5, so the address box shows 10.0.0.5.
    ListView_SetItemState(form.grdServers.hwnd(), 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(frmMain::Text(form.txtIP), L"10.0.0.5");

    // The count on focus.
    form.grdServers_UpdateCount();
    // The count is 5: it includes the hidden row.
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 5");
}

TEST_F(MainWindow, AddressAndPortTypedIntoTheAddressBox)
{
    frmMain::SetText(form.txtPort, L"1");
    // Text of the form host:port typed into the address box is split, and the port goes into the
    // port box.
    frmMain::SetText(form.txtIP, L"10.0.0.2:2302");
    EXPECT_EQ(frmMain::Text(form.txtIP), L"10.0.0.2");
    EXPECT_EQ(frmMain::Text(form.txtPort), L"2302");
    // Anything after a second colon is dropped.
    frmMain::SetText(form.txtIP, L"127.0.0.1:2305:junk");
    EXPECT_EQ(frmMain::Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(frmMain::Text(form.txtPort), L"2305");
    // An address without a port leaves the port box as it was.
    frmMain::SetText(form.txtIP, L"192.0.2.7");
    EXPECT_EQ(frmMain::Text(form.txtPort), L"2305");
}

TEST_F(MainWindow, ResetsOfTheDetailPanes)
{
    // The status line keeps the red or blue of the last reply through both resets.
    for (const COLORREF statusBack : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
        const wchar_t* item = L"x";
        LVITEMW lv{};
        lv.mask = LVIF_TEXT;
        lv.pszText = const_cast<wchar_t*>(item);
        for (HWND list : {form.ListView1, form.ListView2, form.ListView3, form.ListView4, form.ListView5})
            ListView_InsertItem(list, &lv);
        for (size_t i : {4, 6, 7, 8, 9, 10})
            frmMain::SetText(form.lblText[i], L"value");
        frmMain::SetText(form.lblData, L"Alpha");
        frmMain::SetText(form.lblLeader, L"Red leads");
        SetControlColors(form.lblText[4], RGB(247, 247, 247), statusBack);
        frmMain::SetText(form.txtPing, L"180 ms");
        SetControlColors(form.txtPing, RGB(255, 0, 0), RGB(255, 255, 255));

        // ResetListViews empties all five lists and sets lblData to fixed text. It leaves the
        // summary labels, leader and ping alone and sets the caption to the version prefix without
        // "X".
        form.ResetListViews();
        for (HWND list : {form.ListView1, form.ListView2, form.ListView3, form.ListView4, form.ListView5})
            EXPECT_EQ(ListView_GetItemCount(list), 0);
        EXPECT_EQ(frmMain::Text(form.lblData), L"Torvane X");
        EXPECT_EQ(frmMain::Text(form.lblText[6]), L"value") << "the summary stays until the next reply";
        EXPECT_EQ(frmMain::Text(form.lblLeader), L"Red leads");
        EXPECT_EQ(frmMain::Text(form.txtPing), L"180 ms");
        EXPECT_EQ(ControlBackColor(form.lblText[4]), std::optional<COLORREF>(statusBack));
        EXPECT_EQ(form.Caption().rfind(L"Pellow's Torvane - Version ", 0), 0u);

        // ResetServerInfo sets the summary labels to "[...]", empties the leader and ping text and
        // sets the ping text to green. It puts the "X" back in the caption prefix.
        form.ResetServerInfo();
        for (size_t i : {4, 6, 7, 8, 9, 10})
            EXPECT_EQ(frmMain::Text(form.lblText[i]), L"[...]");
        EXPECT_EQ(frmMain::Text(form.lblLeader), L"");
        EXPECT_EQ(frmMain::Text(form.txtPing), L"");
        EXPECT_EQ(ControlForeColor(form.txtPing), std::optional<COLORREF>(RGB(0, 255, 0)));
        EXPECT_EQ(ControlBackColor(form.lblText[4]), std::optional<COLORREF>(statusBack));
        EXPECT_EQ(form.Caption().rfind(L"Pellow's Torvane X - Version ", 0), 0u);
    }
}

TEST_F(MainWindow, ANoticeOnScreenStaysOverTheWindowWhenTheWindowComesToTheTop)
{
    // A null handler brings back the real notice window instead of the test's capture.
    SetShowPopMsgHandler(nullptr); // the real toast
    ShowPopMsg(L"favorites.ini could not be read and is left unchanged.");
    ui::frmPopMsg& notice = ui::frmPopMsg::instance();
    ASSERT_TRUE(notice.loaded());
    // Walks upward in z-order from the main window; the notice must be found above it.
    const auto over = [&] {
        for (HWND w = GetWindow(form.hwnd(), GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
            if (w == notice.hWnd())
                return true;
        return false;
    };
    EXPECT_TRUE(over());
    // As an activation that comes later brings the window up.
    SetWindowPos(form.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(over());
    SetForegroundWindow(form.hwnd());
    EXPECT_TRUE(over());
    notice.Slatework_PopupMessage1().TransparencyLevel(0);
    // The notice is a single shared window, so it is unloaded here to keep it out of later tests.
    notice.Unload();
}

TEST_F(MainWindow, CloseUnloadsTheWindow)
{
    // WM_CLOSE unloads the form, and it no longer appears among the loaded forms.
    SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.Loaded());
    for (core::Form* f : core::LoadedForms())
        EXPECT_NE(f, &form);
}
