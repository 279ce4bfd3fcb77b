/*
 * Drives the toast notice window end to end with a manual tick source, so fade steps and the
 * three-second auto-close happen only when a test advances the clock. Each fixture sends settings
 * to a registry root of its own and clears the saved position before and after each test, so a
 * dragged position never carries over. Tests show notices through modTrans, then check fade ramps,
 * placement, dragging, notices taking turns and refused unloads against the real layered alpha,
 * window rectangle, focus and registry values. TearDown sets the level to 0 before unloading,
 * because a visible toast refuses its first unload and starts a slow fade instead.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/forms.h"
#include "platform/controls/ticks.h"
#include "ui/appsettings.h"
#include "ui/frmpopmsg.h"
#include "ui/modtrans.h"
#include "ui/toastart.h"

namespace {

using ui::frmPopMsg;

// Each test program keeps the remembered position under a key of its own.
const std::wstring kSettingsRoot = L"Software\\TorvaneXTests\\AppSettings" + std::to_wstring(GetCurrentProcessId());
// SetUp and TearDown both delete this key, so a toast opens at the default place unless the test
// itself saves a position.
const std::wstring kPositionKey = kSettingsRoot + L"\\Slatework";

// Reads back the alpha the window really has; if the window is not layered or is gone, the
// expectation fails and 0 is returned.
BYTE Alpha(HWND window)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    EXPECT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
    return alpha;
}

// A stand-in main window with a text box that has the focus, as when the user types.
struct TypingWindow {
    HWND window = nullptr;
    HWND edit = nullptr;
    TypingWindow()
    {
        window = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, window, nullptr, nullptr, nullptr);
        // Brings the main window forward and puts the focus in the edit box, so a test can check
        // that showing a toast takes neither.
        SetForegroundWindow(window);
        SetActiveWindow(window);
        SetFocus(edit);
    }
    // Destroying the parent also destroys the edit box, which is its child.
    ~TypingWindow() { DestroyWindow(window); }
};

class Toast : public ::testing::Test {
protected:
    // Replaces real time for the whole fixture, so the timers fire only inside ticks.advance and
    // every alpha ramp is exact.
    controls::ManualTickSource ticks;
    // Declared after ticks because it refers to it; members are built in order of declaration.
    controls::ScopedTickSource useTicks{ticks};
    ui::ScopedAppSettingsRoot useRoot{kSettingsRoot};
    // The form is one shared instance, so whatever a test leaves loaded must be unloaded in
    // TearDown.
    frmPopMsg& form = frmPopMsg::instance();

    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kPositionKey.c_str()); }
    void TearDown() override
    {
        // Waiting notices are dropped first, so the unload below cannot bring the next queued
        // notice onto the screen.
        ui::modTrans::DropWaitingNotices();
        if (form.loaded()) {
            // At level 0 the unload goes through at once; at any other level the request is
            // refused and a slow fade starts instead.
            form.Slatework_PopupMessage1().TransparencyLevel(0);
            form.Unload();
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kPositionKey.c_str());
    }
    ui::Slatework_PopupMessage& body() { return form.Slatework_PopupMessage1(); }
    // One 10 ms fade tick.
    void fadeTick() { ticks.advance(10); }
    // Ticks until the window is gone; returns how many ticks that took and the alphas read
    // after each tick the window survived.
    int ticksUntilGone(std::vector<int>* alphas)
    {
        // The handle is saved before the loop because the form has unloaded by the time the loop
        // ends; IsWindow on the saved handle detects the destruction.
        const HWND window = form.hWnd();
        // Capped at 1000 ticks (10 s); -1 means the window never closed, which fails every count
        // the tests expect.
        for (int n = 1; n <= 1000; ++n) {
            fadeTick();
            if (!IsWindow(window))
                return n;
            alphas->push_back(Alpha(window));
        }
        return -1;
    }
    // Ramp(255, -8, 3) gives 255, 247, 239.
    static std::vector<int> Ramp(int from, int step, int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(from + i * step);
        return values;
    }
};

TEST_F(Toast, FirstNoticeOpensInvisibleAtTheDefaultPlaceFadesInAndLeavesTheFocusAlone)
{
    TypingWindow main;
    ASSERT_EQ(GetFocus(), main.edit);
    ui::modTrans::ShowPopMsg(L"Welcome back.");
    ASSERT_TRUE(form.loaded());
    const HWND window = form.hWnd();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Alpha(window), 0);
    RECT box;
    GetWindowRect(window, &box);
    // At 15 twips a pixel, 1000 twips is 66.7 pixels, rounded to 67.
    EXPECT_EQ(box.left, 67); // 1000 twips
    EXPECT_EQ(box.top, 67);
    // 74 rows are the top, middle and bottom art strips stacked: 8 + 63 + 3.
    EXPECT_EQ(box.right - box.left, 329);
    EXPECT_EQ(box.bottom - box.top, 74);
    EXPECT_EQ(GetFocus(), main.edit);
    EXPECT_EQ(GetActiveWindow(), main.window);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW); // not in the taskbar

    std::vector<int> alphas;
    for (int i = 0; i < 9; ++i) {
        fadeTick();
        alphas.push_back(Alpha(window));
    }
    // The fade-in applies 0 to 216 in steps of 36 and then stops with the level set to 255, so the
    // alpha stays at 216 while TransparencyLevel reports 255.
    EXPECT_EQ(alphas, (std::vector<int>{0, 36, 72, 108, 144, 180, 216, 216, 216}));
    EXPECT_EQ(body().TransparencyLevel(), 255);
    EXPECT_EQ(body().TransparencyDirection(), 0);
    EXPECT_EQ(body().Caption(), L"Welcome back.");
}

TEST_F(Toast, ClosesItselfThreeSecondsLaterWithThirtyOneFadeOutTicks)
{
    ui::modTrans::ShowPopMsg(L"Map installed successfully!");
    // At 2990 ms the auto-close has not fired yet; the toast is still fully shown.
    ticks.advance(2990);
    EXPECT_EQ(body().TransparencyDirection(), 0);
    EXPECT_EQ(Alpha(form.hWnd()), 216);
    ticks.advance(10); // the body's tick at 3000 ms comes first, then the auto-close
    EXPECT_EQ(body().TransparencyDirection(), -8);

    std::vector<int> alphas;
    EXPECT_EQ(ticksUntilGone(&alphas), 31);
    EXPECT_EQ(alphas, Ramp(255, -8, 30)); // the 31st tick applies 15, then 0, and unloads
    EXPECT_FALSE(form.loaded());
    EXPECT_TRUE(core::LoadedForms().empty());

    // The next notice loads a fresh window with a fresh auto-close.
    ui::modTrans::ShowPopMsg(L"Welcome back.");
    EXPECT_TRUE(form.hidePending());
    EXPECT_EQ(Alpha(form.hWnd()), 0);
}

TEST_F(Toast, UnloadRequestOfAVisibleToastIsRefusedOnceThenFadesSlowly)
{
    ui::modTrans::ShowPopMsg(L"Joining: Lab server");
    ticks.advance(100);
    const HWND window = form.hWnd();
    core::UnloadAllForms2(); // what closing the program does
    ASSERT_TRUE(IsWindow(window));
    // The refused unload starts a fade with a step of -2 rather than the -8 used by the auto-close
    // and the close box.
    EXPECT_EQ(body().TransparencyDirection(), -2);
    EXPECT_EQ(core::LoadedForms().size(), 1u);

    std::vector<int> alphas;
    // From 255 down to 3 in steps of 2 is 127 applied levels; 126 are read while the window
    // survives and the 127th tick unloads it.
    EXPECT_EQ(ticksUntilGone(&alphas), 127);
    EXPECT_EQ(alphas, Ramp(255, -2, 126));
    EXPECT_TRUE(core::LoadedForms().empty());
}

TEST_F(Toast, CloseBoxStartsTheFadeOutOnlyWhileTheToastShows)
{
    ui::modTrans::ShowPopMsg(L"Hello");
    form.Slatework_Button1_Click(); // level still 0: nothing happens
    // 36 is still the fade-in step, so the click changed nothing.
    EXPECT_EQ(body().TransparencyDirection(), 36);
    ticks.advance(100);
    // After 100 ms the fade-in is over and the level is nonzero, so this click starts the -8
    // fade-out.
    form.Slatework_Button1_Click();
    EXPECT_EQ(body().TransparencyDirection(), -8);
}

TEST_F(Toast, SecondNoticeReplacesTheTextAndGetsTheFullThreeSeconds)
{
    ui::modTrans::ShowPopMsg(L"Alpha is online.");
    ticks.advance(2000);
    ui::modTrans::ShowPopMsg(L"Map installed successfully!");
    EXPECT_EQ(body().Caption(), L"Map installed successfully!");
    ticks.advance(2990);
    EXPECT_EQ(body().TransparencyDirection(), 0); // not gone 3 s after the first notice
    ticks.advance(10);
    EXPECT_EQ(body().TransparencyDirection(), -8);

    // A notice during the fade-out brings the toast back and it still closes by itself.
    ticks.advance(100);
    ASSERT_TRUE(form.loaded());
    // The new notice lifts the toast back to full level; the toast then still closes by itself
    // after another three seconds.
    ui::modTrans::ShowPopMsg(L"Welcome back.");
    ticks.advance(100);
    EXPECT_EQ(body().TransparencyLevel(), 255);
    ticks.advance(3000);
    std::vector<int> alphas;
    EXPECT_GT(ticksUntilGone(&alphas), 0);
    EXPECT_FALSE(form.loaded());
}

// What the toast shows, 10 ms at a time, until `milliseconds` have passed: each text with
// the time it was seen, a text seen again after the toast had gone counting anew.
struct Seen {
    std::wstring text;
    // Summed in 10 ms samples while the toast is loaded with a nonzero alpha.
    unsigned milliseconds;
    bool operator==(const Seen&) const = default;
};
// gtest calls this to print Seen values in failure messages; each wide character is copied into a
// char, which keeps these plain captions readable.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << std::string(seen.text.begin(), seen.text.end()) << " for " << seen.milliseconds << " ms";
}

// A start raises several notices at once: each shows whole, for its full time, in turn.
TEST_F(Toast, NoticesInTurnEachShowForTheirFullTimeInTheOrderTheyCame)
{
    std::vector<Seen> seen;
    bool wasShown = false;
    const auto watch = [&](unsigned milliseconds) {
        for (unsigned t = 0; t < milliseconds; t += 10) {
            ticks.advance(10);
            // A freshly loaded toast at alpha 0 does not count as shown, so the sampled time
            // starts with the first visible tick.
            const bool shown = form.loaded() && Alpha(form.hWnd()) > 0;
            // A new entry starts when the toast appears after being hidden or when its caption
            // changes while it shows.
            if (shown && (!wasShown || seen.back().text != body().Caption()))
                seen.push_back({body().Caption(), 0});
            if (shown)
                seen.back().milliseconds += 10;
            wasShown = shown;
        }
    };
    // In turn mode later notices wait instead of replacing the text that is showing.
    ui::modTrans::TakeTurns(true);
    ui::modTrans::ShowPopMsg(L"favorites.ini could not be read and is left unchanged.");
    ui::modTrans::ShowPopMsg(L"The halo:// protocol has been associated with Torvane X.");
    watch(1000);
    ui::modTrans::ShowPopMsg(L"Attempting to download map BLOODGULCH");
    // The second and third notices wait while the first shows.
    EXPECT_EQ(ui::modTrans::WaitingNotices(), 2u);
    ui::modTrans::TakeTurns(false); // the start is over; what waits still shows in turn
    watch(6000);
    ui::modTrans::ShowPopMsg(L"Welcome back."); // while the last one shows: it waits too
    watch(8000);
    const std::vector<std::wstring> order = {L"favorites.ini could not be read and is left unchanged.",
                                             L"The halo:// protocol has been associated with Torvane X.",
                                             L"Attempting to download map BLOODGULCH", L"Welcome back."};
    ASSERT_EQ(seen.size(), order.size()) << testing::PrintToString(seen);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(seen[i].text, order[i]);
        // Faded in, three seconds after its own load, then 31 ticks of fading out.
        EXPECT_GE(seen[i].milliseconds, 3000u) << testing::PrintToString(seen[i]);
    }
    // Each notice takes at least 3 s plus its fade-out, so 15 s of watching is enough for all four
    // to have gone.
    EXPECT_FALSE(form.loaded());

    // Once every waiting notice has gone, a new one replaces the shown one again.
    ui::modTrans::ShowPopMsg(L"Alpha is online.");
    ticks.advance(100);
    ui::modTrans::ShowPopMsg(L"Bravo is online.");
    EXPECT_EQ(body().Caption(), L"Bravo is online.");
    // With nothing queued, the second notice replaces the first at once and does not wait.
    EXPECT_EQ(ui::modTrans::WaitingNotices(), 0u);
}

// A notice in turn closed by its close box gives way at once; closing the program forgets
// the ones still waiting.
TEST_F(Toast, TheCloseBoxBringsTheNextNoticeAndDroppedNoticesNeverShow)
{
    ui::modTrans::TakeTurns(true);
    ui::modTrans::ShowPopMsg(L"first");
    ui::modTrans::ShowPopMsg(L"second");
    ui::modTrans::ShowPopMsg(L"third");
    ticks.advance(100);
    form.Slatework_Button1_Click();
    std::vector<int> alphas;
    // The close box uses the same -8 fade, so closing takes 31 ticks as with the auto-close.
    EXPECT_EQ(ticksUntilGone(&alphas), 31);
    // The tick after the unload loads the next waiting notice.
    ticks.advance(10);
    ASSERT_TRUE(form.loaded());
    EXPECT_EQ(body().Caption(), L"second");

    // Dropping the third notice means nothing loads after the second closes; the extra second at
    // the end checks that.
    ui::modTrans::DropWaitingNotices();
    ticks.advance(3000);
    EXPECT_GT(ticksUntilGone(&alphas), 0);
    ticks.advance(1000);
    EXPECT_FALSE(form.loaded());
}

TEST_F(Toast, DragStoresThePositionBeforeEachStepAndTheNextToastOpensThere)
{
    // Either mouse button drags the toast, so the same steps run once for each.
    for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, kPositionKey.c_str());
        ui::modTrans::ShowPopMsg(L"Drag me");
        const HWND bodyWindow = body().hWnd();
        const WPARAM held = down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        SendMessageW(bodyWindow, down, held, MAKELPARAM(60, 30)); // on the caption
        // A move of 100, 50 from the grabbed point moves the window by the same: 67 + 100 = 167
        // and 67 + 50 = 117.
        SendMessageW(bodyWindow, WM_MOUSEMOVE, held, MAKELPARAM(160, 80));
        RECT box;
        GetWindowRect(form.hWnd(), &box);
        EXPECT_EQ(box.left, 167);
        EXPECT_EQ(box.top, 117);
        // The setting holds the position from before the step: 67 pixels times 15 = 1005 twips.
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Left", L""), L"1005");
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Top", L""), L"1005");
        // The window moved under the pointer, so the same client point is a step of 10, 20.
        SendMessageW(bodyWindow, WM_MOUSEMOVE, held, MAKELPARAM(70, 50));
        GetWindowRect(form.hWnd(), &box);
        // 167 + 10 = 177 and 117 + 20 = 137.
        EXPECT_EQ(box.left, 177);
        EXPECT_EQ(box.top, 137);
        // Again the position before this step: 167 times 15 = 2505 and 117 times 15 = 1755.
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Left", L""), L"2505");
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Top", L""), L"1755");
        // down + 1 is the matching button-up message, WM_LBUTTONUP or WM_RBUTTONUP.
        SendMessageW(bodyWindow, down + 1, 0, MAKELPARAM(70, 50));
        SendMessageW(bodyWindow, WM_MOUSEMOVE, 0, MAKELPARAM(200, 60)); // released: no drag
        GetWindowRect(form.hWnd(), &box);
        EXPECT_EQ(box.left, 177);

        // Level 0 lets the unload go through instead of being refused.
        body().TransparencyLevel(0);
        ASSERT_TRUE(form.Unload());
        ui::modTrans::ShowPopMsg(L"Next");
        GetWindowRect(form.hWnd(), &box);
        EXPECT_EQ(box.left, 167); // 2505 twips
        EXPECT_EQ(box.top, 117);
        body().TransparencyLevel(0);
        form.Unload();
    }
}

TEST_F(Toast, BottomStripStartsNoDragAndAPositionOffEveryScreenComesBack)
{
    ui::SaveSetting(L"Slatework", L"Position", L"Left", L"300000"); // a monitor that was removed
    ui::SaveSetting(L"Slatework", L"Position", L"Top", L"-90000");
    ui::modTrans::ShowPopMsg(L"Where am I?");
    RECT box;
    GetWindowRect(form.hWnd(), &box);
    // The saved position lies off every monitor, so the toast is moved back onto the screen with
    // the least move: its right edge meets the right of the virtual screen and its top meets the
    // top.
    EXPECT_NE(MonitorFromRect(&box, MONITOR_DEFAULTTONULL), nullptr);
    const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.top, GetSystemMetrics(SM_YVIRTUALSCREEN));

    const RECT before = box;
    // Row 72 lies in the 3-row bottom strip, which starts at row 71 of the 74-row body, so
    // pressing there starts no drag.
    SendMessageW(body().hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 72));
    SendMessageW(body().hWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(body().hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    GetWindowRect(form.hWnd(), &box);
    EXPECT_EQ(box.left, before.left);
    EXPECT_EQ(box.top, before.top);
}

TEST_F(Toast, BodyDispatchesNothingWhileItIsDestroyed)
{
    ui::modTrans::ShowPopMsg(L"Bye");
    ticks.advance(100);
    form.Slatework_Button1_Click();
    // A message-only window whose queued WM_APP shows whether anything pumped this thread's
    // messages during the fade and unload.
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    PostMessageW(probe, WM_APP, 0, 0);
    std::vector<int> alphas;
    EXPECT_EQ(ticksUntilGone(&alphas), 31);
    MSG message;
    // Still queued, so nothing in the fade and unload dispatched the thread's messages.
    EXPECT_TRUE(PeekMessageW(&message, probe, WM_APP, WM_APP, PM_REMOVE)); // still queued
    DestroyWindow(probe);
}

TEST_F(Toast, BodyMakeVisibleFadesTheHiddenToastInWithoutTakingTheFocus)
{
    TypingWindow main;
    ui::modTrans::ShowPopMsg(L"Hello");
    ticks.advance(100); // the notice's own fade-in is over
    const HWND window = form.hWnd();
    // Hidden behind the form's back, so MakeVisible has to show the window again.
    ShowWindow(window, SW_HIDE);

    body().MakeVisible();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Alpha(window), 0);
    EXPECT_EQ(body().TransparencyLevel(), 0);
    // MakeVisible starts from level 0 with a step of 4, slower than the notice's own 36.
    EXPECT_EQ(body().TransparencyDirection(), 4);
    EXPECT_EQ(GetFocus(), main.edit);
    std::vector<int> alphas;
    for (int i = 0; i < 64; ++i) {
        fadeTick();
        alphas.push_back(Alpha(window));
    }
    std::vector<int> expected = Ramp(0, 4, 63); // the first tick applies 0 again; 248 is the last
    expected.push_back(248);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(body().TransparencyLevel(), 255);
    EXPECT_EQ(body().TransparencyDirection(), 0);
}

TEST_F(Toast, BodyMakeInVisibleFadesTheToastOutAndUnloadsIt)
{
    ui::modTrans::ShowPopMsg(L"Hello");
    ticks.advance(100);
    const HWND window = form.hWnd();
    // An alpha set from outside, to show that MakeInVisible does not start from it.
    SetLayeredWindowAttributes(window, 0, 100, LWA_ALPHA);

    body().MakeInVisible();
    EXPECT_EQ(Alpha(window), 255); // at once
    EXPECT_EQ(body().TransparencyDirection(), -4);
    std::vector<int> alphas;
    EXPECT_EQ(ticksUntilGone(&alphas), 63); // applies 255 down to 7, then 0, and unloads
    EXPECT_EQ(alphas, Ramp(255, -4, 62));
    EXPECT_FALSE(form.loaded());
}

TEST_F(Toast, BodyPovecajGivesTheMiddleStripTheNewHeight)
{
    ui::modTrans::ShowPopMsg(L"Hello");
    struct {
        float twips;
        int height, middle, downTop, caption;
    } cases[] = {
        {1110, 74, 63, 71, 41},  // the design size
        {1500, 100, 89, 97, 67}, // taller: only the middle strip and the text box grow
        {900, 60, 49, 57, 27},
    };
    for (const auto& c : cases) {
        // Povecaj takes a height in twips; at 15 twips a pixel 1110 gives 74 rows: top 8, middle
        // 63, bottom 3, with the caption from row 26 to row 67, 7 rows above the bottom.
        body().Povecaj(c.twips);
        RECT client{};
        GetClientRect(body().hWnd(), &client);
        EXPECT_EQ(client.bottom, c.height) << c.twips;
        EXPECT_EQ(client.right, 329) << c.twips;
        const RECT top = body().partRect(ui::Slatework_PopupMessage::Part::Top);
        const RECT middle = body().partRect(ui::Slatework_PopupMessage::Part::Middle);
        const RECT down = body().partRect(ui::Slatework_PopupMessage::Part::Down);
        const RECT caption = body().partRect(ui::Slatework_PopupMessage::Part::Caption);
        EXPECT_EQ(top.bottom - top.top, 8) << c.twips;
        EXPECT_EQ(middle.top, 8) << c.twips;
        EXPECT_EQ(middle.bottom - middle.top, c.middle) << c.twips;
        EXPECT_EQ(down.top, c.downTop) << c.twips;
        EXPECT_EQ(down.bottom, c.height) << c.twips;
        EXPECT_EQ(caption.top, 26) << c.twips;
        EXPECT_EQ(caption.bottom - caption.top, c.caption) << c.twips;
    }
}

TEST(SetTransparency, ChecksTheLevelAndSetsTheLayeredAlpha)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (int level : {-1, 256}) {
        // An out-of-range level returns 1 and leaves the window without the layered style.
        EXPECT_EQ(ui::modTrans::SetTransparency(window, static_cast<std::int16_t>(level)), 1);
        EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    }
    for (int level : {128, 0, 255}) {
        // A valid level, including 0 and 255, returns 0 and makes the window layered with exactly
        // that alpha.
        EXPECT_EQ(ui::modTrans::SetTransparency(window, static_cast<std::int16_t>(level)), 0);
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_EQ(Alpha(window), level);
    }
    DestroyWindow(window);
    // A destroyed window returns 2.
    EXPECT_EQ(ui::modTrans::SetTransparency(window, 10), 2);
}

} // namespace

namespace {

TEST(AppSettings, TextValuesUnderApplicationAndSection)
{
    const std::wstring root = L"Software\\TorvaneXTests\\AppSettingsRoundTrip" + std::to_wstring(GetCurrentProcessId());
    {
        ui::ScopedAppSettingsRoot use(root);
        // With nothing stored, the given default comes back.
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Top", L"none"), L"none");
        ui::SaveSetting(L"Slatework", L"Position", L"Top", L"1005");
        EXPECT_EQ(ui::GetSetting(L"Slatework", L"Position", L"Top", L"none"), L"1005");
    }
    HKEY key;
    // The value is kept under root\application\section, here root\Slatework\Position.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (root + L"\\Slatework\\Position").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The scoped root was only in force inside the block, so the key is removed by its full path.
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

} // namespace
