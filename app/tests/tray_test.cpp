// The main window's tray wiring: the tray controls, the tray menu and the tray object's
// events, with the tray library linked in, the shell behind its seams and the timers
// driven by hand.
#include "app/frmMain.h"
#include "app/services.h"
#include "app/theme.h"
#include "app/tray.h"
#include "core/registry.h"
#include "docklet/module.h"
#include "docklet/systray.h"
#include "platform/controls/ticks.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;
using docklet::_SysTray;

namespace {

// Runs once while the program starts, before any test, so every theme read and write goes to a
// colours key of its own, named with this process's id, instead of the program's key.
const bool kOwnColorsKey = [] {
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

// One call the window's tray object made to the shell's notify-icon function, with the fields the
// tests check.
struct ShellCall {
    DWORD message;
    HWND window;
    UINT id;
    UINT callback;
    HICON icon;
    std::wstring tip;
};
// Every recorded shell call since SetUp cleared the list; callsOf filters it by message.
std::vector<ShellCall> g_calls;
// What the fake taskbar lookup returns; a test that swaps in another non-null value makes the
// taskbar look as if it had been created anew.
HWND g_taskbar = nullptr;

// Takes the place of the shell's notify call: copies the fields, the tip included, at the moment
// of the call and reports success, so no real icon appears.
BOOL RecordNotify(DWORD message, NOTIFYICONDATAW* data)
{
    g_calls.push_back({message, data->hWnd, data->uID, data->uCallbackMessage, data->hIcon, data->szTip});
    return TRUE;
}
HWND FakeTaskbar() { return g_taskbar; }

std::vector<std::wstring> g_writes;   // what the window set on its tray object, in order
std::vector<std::wstring> g_menuItems; // the items of the last menu opened on the window
int g_trayObjects = 0;                 // tray objects alive

// The library's object, with every setting the window makes written down first.
class RecordingTray final : public _SysTray {
public:
    // Wraps a real library object and forwards to it; the count of references starts at 1, the
    // reference the maker in SetUp hands to the window.
    RecordingTray()
    {
        docklet::CreateSysTray(docklet::IID__SysTray, reinterpret_cast<void**>(&inner_));
        ++g_trayObjects;
    }
    // Hands out only this wrapper, for IUnknown and _SysTray, so no caller can reach the inner
    // object and set it without the setting being recorded.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, docklet::IID__SysTray)) {
            *object = static_cast<_SysTray*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    // At zero it releases the inner object, lowers the count of live objects and deletes itself;
    // `left` is read first because members are gone after `delete this`.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const long left = --refs_;
        if (left == 0) {
            inner_->Release();
            --g_trayObjects;
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE get_Persistent(BOOL* v) override { return inner_->get_Persistent(v); }
    // Each setter runs the inner setter first, as the argument of log, then appends "Name value"
    // to g_writes and returns the inner result; getters forward without recording.
    HRESULT STDMETHODCALLTYPE put_Persistent(BOOL v) override { return log(L"Persistent", v, inner_->put_Persistent(v)); }
    HRESULT STDMETHODCALLTYPE get_RestoreFromTrayOn(long* v) override { return inner_->get_RestoreFromTrayOn(v); }
    HRESULT STDMETHODCALLTYPE put_RestoreFromTrayOn(long v) override
    {
        return log(L"RestoreFromTrayOn", v, inner_->put_RestoreFromTrayOn(v));
    }
    HRESULT STDMETHODCALLTYPE get_TrayFormStyle(long* v) override { return inner_->get_TrayFormStyle(v); }
    HRESULT STDMETHODCALLTYPE put_TrayFormStyle(long v) override
    {
        return log(L"TrayFormStyle", v, inner_->put_TrayFormStyle(v));
    }
    HRESULT STDMETHODCALLTYPE get_PopupStyle(long* v) override { return inner_->get_PopupStyle(v); }
    HRESULT STDMETHODCALLTYPE put_PopupStyle(long v) override { return log(L"PopupStyle", v, inner_->put_PopupStyle(v)); }
    HRESULT STDMETHODCALLTYPE get_Icon(HICON* v) override { return inner_->get_Icon(v); }
    // Handles are logged as 1 when set and 0 when cleared, so an expected record such as
    // "PopupMenu 1" never depends on a handle's value.
    HRESULT STDMETHODCALLTYPE put_Icon(HICON v) override { return log(L"Icon", v != nullptr, inner_->put_Icon(v)); }
    HRESULT STDMETHODCALLTYPE get_Visible(BOOL* v) override { return inner_->get_Visible(v); }
    HRESULT STDMETHODCALLTYPE put_Visible(BOOL v) override { return log(L"Visible", v, inner_->put_Visible(v)); }
    HRESULT STDMETHODCALLTYPE get_Form(HWND* v) override { return inner_->get_Form(v); }
    HRESULT STDMETHODCALLTYPE put_Form(HWND v) override
    {
        g_writes.push_back(v ? L"Form" : L"Form none");
        return inner_->put_Form(v);
    }
    HRESULT STDMETHODCALLTYPE get_PopupMenu(HMENU* v) override { return inner_->get_PopupMenu(v); }
    HRESULT STDMETHODCALLTYPE put_PopupMenu(HMENU v) override { return log(L"PopupMenu", v != nullptr, inner_->put_PopupMenu(v)); }
    HRESULT STDMETHODCALLTYPE get_TrayTip(BSTR* v) override { return inner_->get_TrayTip(v); }
    HRESULT STDMETHODCALLTYPE put_TrayTip(const wchar_t* v) override
    {
        g_writes.push_back(std::wstring(L"TrayTip ") + v);
        return inner_->put_TrayTip(v);
    }
    HRESULT STDMETHODCALLTYPE ShowAbout() override { return inner_->ShowAbout(); }
    HRESULT STDMETHODCALLTYPE FormMinimize() override { return inner_->FormMinimize(); }
    HRESULT STDMETHODCALLTYPE FormRestore() override { return inner_->FormRestore(); }
    HRESULT STDMETHODCALLTYPE SetEventSink(docklet::TrayEventSink* sink) override { return inner_->SetEventSink(sink); }

    // The hidden form the library object owns, reached through the concrete docklet::SysTray
    // class, for the About test to watch.
    HWND aboutBox() const { return static_cast<docklet::SysTray*>(inner_)->internalForm().hwnd(); }

private:
    // Takes a long long so that BOOL, long and a handle turned into bool all print as plain
    // numbers, for example "Visible 1".
    HRESULT log(const wchar_t* name, long long value, HRESULT result)
    {
        g_writes.push_back(std::wstring(name) + L" " + std::to_wstring(value));
        return result;
    }
    long refs_ = 1;
    _SysTray* inner_ = nullptr;
};

// The object the maker created last; it owns no reference, the window holds it.
RecordingTray* g_lastTray = nullptr;

// Fires once, because it kills its own timer, and ends the open menu, so the modal menu loop
// returns and the test goes on.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

// Subclass on the main window: just before a popup menu opens it copies each item's text, by
// position and at most 63 characters, into g_menuItems, then starts a 10 ms thread timer that
// closes the menu again.
LRESULT CALLBACK WatchMenus(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (message == WM_INITMENUPOPUP) {
        g_menuItems.clear();
        const auto menu = reinterpret_cast<HMENU>(w);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            g_menuItems.push_back(text);
        }
        // With no window and id 0 the system picks a new timer id, which CloseMenu receives and
        // kills.
        SetTimer(nullptr, 0, 10, CloseMenu);
    }
    // Every message is passed on, so the window's own handling stays the same.
    return DefSubclassProc(window, message, w, l);
}

class TrayWindow : public testing::Test {
protected:
    // The order matters: the records are cleared and the shell, the tray maker and the toast
    // handler are swapped in before Load, so everything the window does while it loads is
    // recorded; after Load exactly one tray object must be alive.
    void SetUp() override
    {
        g_calls.clear();
        g_writes.clear();
        g_menuItems.clear();
        g_taskbar = reinterpret_cast<HWND>(0x1000);
        // Kept so TearDown can put the previous shell back.
        previousShell_ = docklet::SetTrayShell({RecordNotify, FakeTaskbar});
        SetTrayMaker([] {
            g_lastTray = new RecordingTray();
            return static_cast<_SysTray*>(g_lastTray);
        });
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        // A player with the game: the start-up asks for nothing.
        core::RegSetValue(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir, REG_SZ, L"C:\\Games\\Halo");
        // A folder is stored under InitDir just before this, so the start-up has nothing to ask.
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        SetWindowSubclass(form.hwnd(), WatchMenus, 1, 0);
        wiring = form.feature<TrayWiring>();
        ASSERT_NE(wiring, nullptr);
        ASSERT_NE(wiring->cTray(), nullptr);
        ASSERT_EQ(g_trayObjects, 1);
    }
    // The window is destroyed first, and only if it still exists (the Exit test already closes
    // it), so the shell calls made while it closes still reach the recorder before the real shell
    // is restored.
    void TearDown() override
    {
        if (form.hwnd())
            DestroyWindow(form.hwnd());
        SetShowPopMsgHandler(nullptr);
        SetTrayMaker(nullptr);
        docklet::SetTrayShell(previousShell_);
    }

    // A click on a check box as the user makes it: the box changes, the window hears of it.
    static void click(HWND box) { SendMessageW(box, BM_CLICK, 0, 0); }
    static bool ticked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Asks the tray object itself, not the shell record, whether the icon is visible.
    bool iconShown()
    {
        BOOL visible = FALSE;
        wiring->cTray()->get_Visible(&visible);
        return visible != FALSE;
    }
    static std::vector<ShellCall> callsOf(DWORD message)
    {
        std::vector<ShellCall> found;
        for (const ShellCall& call : g_calls)
            if (call.message == message)
                found.push_back(call);
        return found;
    }
    // A notification of the icon as the shell sends it.
    static void notify(UINT mouseMessage)
    {
        const std::vector<ShellCall> added = callsOf(NIM_ADD);
        ASSERT_FALSE(added.empty());
        SendMessageW(added.back().window, added.back().callback, added.back().id, mouseMessage);
    }
    // The log lines of lstTray in order, each read into a buffer of 128 characters.
    std::vector<std::wstring> trayLines() const
    {
        std::vector<std::wstring> lines;
        const LRESULT count = SendMessageW(form.lstTray, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            SendMessageW(form.lstTray, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }

    // Members are built in order: the manual tick source, then its installation, then the form, so
    // the form's timers run on ticks the test advances by hand; destruction runs the other way.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource useTicks{ticks};
    frmMain form;
    TrayWiring* wiring = nullptr;
    std::vector<std::wstring> toasts;

private:
    docklet::TrayShell previousShell_;
};

using Lines = std::vector<std::wstring>;

TEST_F(TrayWindow, ShowInTraySetsTheObjectUpInOrderAndTheIconOpensTheTrayMenu)
{
    // The record stays empty through Load: the object is first set up by a click on the box.
    EXPECT_TRUE(g_writes.empty()); // nothing is set up before the first click
    // The tip is set before the click, because the click's set-up sends the tip.
    frmMain::SetText(form.txtTip, L"Torvane X is here");
    click(form.chkTray);
    // The six settings in the order the window makes them; the icon is visible last.
    EXPECT_EQ(g_writes, (Lines{L"Form", L"PopupMenu 1", L"PopupStyle 2", L"RestoreFromTrayOn 192",
                               L"TrayTip Torvane X is here", L"Visible 1"}));
    ASSERT_EQ(callsOf(NIM_ADD).size(), 1u);
    EXPECT_EQ(callsOf(NIM_ADD)[0].window, form.hwnd());
    EXPECT_EQ(callsOf(NIM_ADD)[0].tip, L"Torvane X is here");
    EXPECT_TRUE(iconShown());

    // The right button's release opens the tray menu, whose three items WatchMenus copied, and
    // logs one line.
    notify(WM_RBUTTONUP);
    EXPECT_EQ(g_menuItems, (Lines{L"Restore", L"About Torvane X", L"Exit"}));
    EXPECT_EQ(trayLines(), (Lines{L"Right Click"}));

    // Every click repeats the set-up; clearing the box removes the icon.
    g_writes.clear();
    click(form.chkTray);
    EXPECT_EQ(g_writes.back(), L"Visible 0");
    // Clearing the box sends the same six settings, with Visible 0 last.
    EXPECT_EQ(g_writes.size(), 6u);
    EXPECT_FALSE(iconShown());
    EXPECT_EQ(callsOf(NIM_DELETE).size(), 1u);
}

TEST_F(TrayWindow, MinimiseToTrayHidesTheWindowAndADoubleClickBringsItBack)
{
    click(form.chkTray);
    click(form.chkMin);
    // With minimise-to-tray ticked the icon is hidden as long as the window is visible.
    EXPECT_EQ(g_writes.back(), L"TrayFormStyle 3");
    EXPECT_FALSE(iconShown()); // shown only while the window is not

    // Minimising hides the window and shows the icon; a left double-click on the icon restores the
    // window and hides the icon again.
    ShowWindow(form.hwnd(), SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(iconShown());
    notify(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(form.hwnd()));
    EXPECT_FALSE(IsIconic(form.hwnd()));
    EXPECT_FALSE(iconShown());
    EXPECT_EQ(trayLines(), (Lines{L"Left Double-Click"}));

    // The menu's Restore does the same.
    ShowWindow(form.hwnd(), SW_MINIMIZE);
    EXPECT_TRUE(iconShown());
    // The Restore command is sent straight to the window, the way a choice in the tray menu
    // arrives.
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(frmMain::kMnuRestore, 0), 0);
    EXPECT_TRUE(IsWindowVisible(form.hwnd()));
    EXPECT_FALSE(IsIconic(form.hwnd()));
    EXPECT_FALSE(iconShown());

    // Clearing "Minimize to tray" while "Show In tray?" is ticked shows the icon again.
    g_writes.clear();
    click(form.chkMin);
    // Exactly two settings: the style, then the icon shown again.
    EXPECT_EQ(g_writes, (Lines{L"TrayFormStyle 0", L"Visible 1"}));
    EXPECT_TRUE(iconShown());
}

TEST_F(TrayWindow, MouseEventsOnTheIconAreLoggedByButton)
{
    click(form.chkTray);
    struct Case {
        UINT mouse;
        Lines lines;
    };
    // One log line for each button event; a mouse move logs nothing.
    const Case cases[] = {
        {WM_LBUTTONDOWN, {L"Left Mouse Down"}},
        {WM_LBUTTONUP, {L"Left Click"}},
        {WM_MBUTTONDOWN, {L"Middle Mouse Down"}},
        {WM_MBUTTONUP, {L"Middle Click"}},
        {WM_MBUTTONDBLCLK, {L"Middle Double-Click"}},
        {WM_RBUTTONDOWN, {L"Right Mouse Down"}},
        {WM_MOUSEMOVE, {}},
    };
    for (const Case& c : cases) {
        // The log is emptied before each notification, so each expectation sees only that
        // notification's lines.
        SendMessageW(form.lstTray, LB_RESETCONTENT, 0, 0);
        notify(c.mouse);
        // The message number is printed with a failure, to show which case failed.
        EXPECT_EQ(trayLines(), c.lines) << c.mouse;
    }

    // A click in the log selects its last line.
    notify(WM_LBUTTONDOWN);
    notify(WM_LBUTTONUP);
    SendMessageW(form.lstTray, LB_SETCURSEL, 0, 0);
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(form.lstTray));
    EXPECT_EQ(SendMessageW(form.lstTray, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(TrayWindow, PersistentIconNamesWhatItDoesInItsHint)
{
    wchar_t text[256] = {};
    TTHITTESTINFOW hit{};
    hit.hwnd = form.chkPersistent;
    // A point inside the box, in the box's own coordinates; the tooltip text is copied into
    // `text`.
    hit.pt = {4, 4};
    hit.ti.cbSize = sizeof(hit.ti);
    hit.ti.lpszText = text;
    // Nonzero when a tool of the hint window covers the point.
    ASSERT_TRUE(SendMessageW(wiring->hintWindow(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(std::wstring(text), L"Icon will be restored if explorer crashes");
    // The other tray boxes have none.
    hit.hwnd = form.chkTray;
    EXPECT_FALSE(SendMessageW(wiring->hintWindow(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
}

TEST_F(TrayWindow, AfterATaskbarRestartTheIconIsBackTheBoxTickedAndTheToastSaysSo)
{
    click(form.chkTray);
    click(form.chkPersistent); // ticked: the object keeps checking
    EXPECT_EQ(g_writes.back(), L"Persistent 1");
    // The box was cleared by hand while the icon showed: the restart ticks it again.
    SendMessageW(form.chkTray, BM_SETCHECK, BST_UNCHECKED, 0);
    g_calls.clear();
    g_writes.clear();
    // A new taskbar handle and one second of ticks let the object's periodic check see the change:
    // it deletes and adds the icon again, ticks the box, runs the box's click handling and raises
    // one toast.
    g_taskbar = reinterpret_cast<HWND>(0x2000);
    ticks.advance(1000);
    EXPECT_EQ(callsOf(NIM_DELETE).size(), 1u);
    EXPECT_EQ(callsOf(NIM_ADD).size(), 1u);
    EXPECT_TRUE(ticked(form.chkTray));
    EXPECT_EQ(g_writes.back(), L"Visible 1"); // the box's click handling ran
    EXPECT_EQ(toasts, (Lines{kExplorerRestarted}));
    // Three more seconds with the same taskbar raise no second toast.
    ticks.advance(3000);
    EXPECT_EQ(toasts.size(), 1u);

    // With Persistent cleared, another taskbar change raises no toast.
    click(form.chkPersistent); // cleared: nothing more
    g_taskbar = reinterpret_cast<HWND>(0x3000);
    ticks.advance(3000);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(TrayWindow, TheIconPictureTheAboutBoxAndExitTakingTheIconAway)
{
    click(form.chkTray);
    const HICON before = callsOf(NIM_ADD).back().icon;
    const HICON windowIcon = LoadIconW(nullptr, IDI_WARNING);
    // The window class's icon is swapped just for the scroll and put back right after it, so the
    // icon sent to the shell can be told apart from the one the icon was added with.
    const LONG_PTR classIcon = SetClassLongPtrW(form.hwnd(), GCLP_HICON, reinterpret_cast<LONG_PTR>(windowIcon));
    // One step right on the icon scroll bar sends one NIM_MODIFY carrying the window's current
    // icon and moves the bar to 1.
    SendMessageW(form.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(form.hsIcons));
    SetClassLongPtrW(form.hwnd(), GCLP_HICON, classIcon);
    ASSERT_EQ(callsOf(NIM_MODIFY).size(), 1u);
    EXPECT_EQ(callsOf(NIM_MODIFY)[0].icon, windowIcon);
    EXPECT_NE(before, windowIcon);
    EXPECT_EQ(GetScrollPos(form.hsIcons, SB_CTL), 1);

    HWND about = g_lastTray->aboutBox();
    // The about box stays hidden until the About command.
    EXPECT_FALSE(IsWindowVisible(about));
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(frmMain::kMnuAbout, 0), 0);
    EXPECT_TRUE(IsWindowVisible(about));

    // Exit in the tray menu closes the window, which lets the object go, and the icon with it.
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(frmMain::kMnuExit, 0), 0);
    EXPECT_FALSE(IsWindow(form.hwnd()));
    EXPECT_EQ(g_trayObjects, 0);
    EXPECT_EQ(callsOf(NIM_DELETE).size(), 1u);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(wiring->cTray(), nullptr);
}

TEST(TrayButtonName, NamesTheThreeButtonsAndNothingElse)
{
    EXPECT_EQ(ButtonName(1), L"Left");
    EXPECT_EQ(ButtonName(2), L"Right");
    EXPECT_EQ(ButtonName(4), L"Middle");
    for (short other : std::initializer_list<short>{0, 3, 8, -1})
        EXPECT_EQ(ButtonName(other), L"") << other;
}

} // namespace
