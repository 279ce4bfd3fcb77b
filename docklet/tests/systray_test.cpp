// The tray object linked into the test: the shell's notification call and the taskbar
// look-up behind their seams, the one-second timer driven by hand, a real host window.
#include "docklet/module.h"
#include "docklet/systray.h"
#include "platform/controls/ticks.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace docklet;

namespace {

// A copy of the NOTIFYICONDATAW fields the tests check, taken at the moment of the call because
// the library's own record may change afterwards; the tip is copied out of szTip.
struct ShellCall {
    DWORD message;
    DWORD size;
    HWND window;
    UINT id;
    UINT flags;
    UINT callback;
    HICON icon;
    std::wstring tip;
};

// The seam takes plain function pointers with no context, so the record is global; SetUp clears it
// before each test.
std::vector<ShellCall> g_calls;
// Returned by FakeTaskbar; tests change it to stand for a taskbar that was re-created or is
// absent.
HWND g_taskbar = nullptr;
// Events, menus and host messages in the order they happen.
std::vector<std::string> g_log;

// Records every call and always reports success, so the library carries on as if the shell had
// accepted each request.
BOOL RecordNotify(DWORD message, NOTIFYICONDATAW* data)
{
    g_calls.push_back({message, data->cbSize, data->hWnd, data->uID, data->uFlags, data->uCallbackMessage,
                       data->hIcon, data->szTip});
    return TRUE;
}
HWND FakeTaskbar() { return g_taskbar; }

// Makes handle values out of plain numbers; they are never real windows, only compared, and
// put_Form refuses one of them.
HWND FakeTaskbarHandle(uintptr_t n) { return reinterpret_cast<HWND>(n); }

constexpr UINT_PTR kEndMenuTimer = 77;

// The log line for a mouse move the host itself received, with the raw lParam: MAKELPARAM(512, 0)
// gives "host move 512".
std::string HostMove(long long position)
{
    std::string line = "host move ";
    line += std::to_string(position);
    return line;
}

// Logs what reaches the host's own procedure, so a test can tell whether a message got through the
// tray's subclass unchanged.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_INITMENUPOPUP:
        // Logged as "menu" at the moment the popup opens, which fixes its place among the events
        // in g_log.
        g_log.push_back("menu");
        // Close the menu from inside its loop, as a click elsewhere would.
        SetTimer(window, kEndMenuTimer, 10, nullptr);
        break;
    case WM_TIMER:
        // Only the test's own timer is handled here; any other timer goes to the default
        // procedure.
        if (w == kEndMenuTimer) {
            KillTimer(window, kEndMenuTimer);
            EndMenu();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        g_log.push_back(HostMove(static_cast<long long>(l)));
        // The move is consumed here, so nothing but the log line results from it.
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND MakeHost()
{
    // The class is registered once per process through the static's initialiser; later calls reuse
    // it.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DockletTestHost";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    HWND window = CreateWindowExW(0, L"DockletTestHost", L"Host", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Shown without activation, so IsWindowVisible and IsIconic checks mean something and focus is
    // not taken from the test runner.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

// The native sink: each event appends its name, with the button number when one is passed, to the
// shared g_log, so events interleave with menus and host moves in the order they happen.
class RecordingSink : public TrayEventSink {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_TrayEventSink)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
    HRESULT STDMETHODCALLTYPE MouseDown(short* button) override { return log("MouseDown", button); }
    HRESULT STDMETHODCALLTYPE MouseUp(short* button) override { return log("MouseUp", button); }
    HRESULT STDMETHODCALLTYPE MouseMove() override { return log("MouseMove"); }
    HRESULT STDMETHODCALLTYPE Click(short* button) override { return log("Click", button); }
    HRESULT STDMETHODCALLTYPE DblClick(short* button) override { return log("DblClick", button); }
    HRESULT STDMETHODCALLTYPE Minimize() override { return log("Minimize"); }
    HRESULT STDMETHODCALLTYPE Restore() override { return log("Restore"); }
    HRESULT STDMETHODCALLTYPE Refreshed() override { return log("Refreshed"); }

    // Expected to be 0 after the tray's last release, showing the tray let go of the sink.
    long refs = 0;

private:
    // For example, MouseUp with a button of 2 logs "MouseUp 2"; events without a button log the
    // bare name.
    HRESULT log(const char* name, const short* button = nullptr)
    {
        g_log.push_back(button ? std::string(name) + " " + std::to_string(*button) : std::string(name));
        return S_OK;
    }
};

using Log = std::vector<std::string>;

class Tray : public testing::Test {
protected:
    // The fakes are installed before the tray is created, so its first taskbar lookup and every
    // notify call go to them; the host's original procedure is kept to check later that each
    // subclass is removed.
    void SetUp() override
    {
        g_calls.clear();
        g_log.clear();
        g_taskbar = FakeTaskbarHandle(0x1000);
        // The seam in place before this test is kept and put back in TearDown.
        previousShell_ = SetTrayShell({RecordNotify, FakeTaskbar});
        host = MakeHost();
        hostProc = GetWindowLongPtrW(host, GWLP_WNDPROC);
        tray = Create();
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, L"Restore");
    }
    // The tray is released before the host is destroyed, so it takes its subclass off a live
    // window; the shell seam is restored last.
    void TearDown() override
    {
        if (tray)
            tray->Release();
        DestroyWindow(host);
        DestroyMenu(menu);
        SetTrayShell(previousShell_);
    }
    // Each new object gets the recording sink. EXPECT is used instead of ASSERT because ASSERT
    // cannot return from a function that returns a value.
    _SysTray* Create()
    {
        _SysTray* created = nullptr;
        EXPECT_EQ(CreateSysTray(IID__SysTray, reinterpret_cast<void**>(&created)), S_OK);
        if (created)
            created->SetEventSink(&sink);
        return created;
    }
    // tray is cleared so TearDown does not release it a second time.
    void release()
    {
        tray->Release();
        tray = nullptr;
    }
    // The host with the main window's settings, the icon shown.
    void showOn(HWND window)
    {
        ASSERT_EQ(tray->put_Form(window), S_OK);
        ASSERT_EQ(tray->put_PopupMenu(menu), S_OK);
        ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    }
    // A notification as the shell sends it: to the window and with the message of the last
    // icon added.
    void notify(UINT mouseMessage)
    {
        ASSERT_FALSE(added().empty());
        const ShellCall icon = added().back();
        SendMessageW(icon.window, icon.callback, icon.id, mouseMessage);
    }
    static std::vector<ShellCall> added() { return callsOf(NIM_ADD); }
    static std::vector<ShellCall> callsOf(DWORD message)
    {
        std::vector<ShellCall> found;
        for (const ShellCall& call : g_calls)
            if (call.message == message)
                found.push_back(call);
        return found;
    }
    // Stays -1 if the getter writes nothing; the same holds for visible() below.
    long popupStyle()
    {
        long value = -1;
        tray->get_PopupStyle(&value);
        return value;
    }
    BOOL visible()
    {
        BOOL value = -1;
        tray->get_Visible(&value);
        return value;
    }

    // A manual tick source installed for the fixture's lifetime by scopedTicks, which is declared
    // after it so it is built after it; the tray is created in SetUp with it in place, so its
    // one-second timer only advances when a test calls advance.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource scopedTicks{ticks};
    RecordingSink sink;
    HWND host = nullptr;
    LONG_PTR hostProc = 0;
    HMENU menu = nullptr;
    _SysTray* tray = nullptr;

private:
    TrayShell previousShell_;
};

TEST_F(Tray, StartsOnItsOwnHiddenWindowWithTheDefaultIconAndMenu)
{
    HWND form = nullptr;
    ASSERT_EQ(tray->get_Form(&form), S_OK);
    ASSERT_TRUE(IsWindow(form));
    EXPECT_FALSE(IsWindowVisible(form));
    wchar_t text[64] = {};
    GetWindowTextW(form, text, 64);
    EXPECT_STREQ(text, L"About");

    // The interface pointer is the implementation object, so a static_cast reaches internalForm.
    auto* object = static_cast<SysTray*>(tray);
    const frmInternal& internal = object->internalForm();
    GetWindowTextW(internal.Label1(), text, 64);
    EXPECT_STREQ(text, L"Torvane");
    GetWindowTextW(internal.cmdOk(), text, 64);
    EXPECT_STREQ(text, L"&OK");

    HICON icon = nullptr;
    HMENU popup = nullptr;
    long value = -1;
    BOOL flag = -1;
    BSTR tip = nullptr;
    EXPECT_EQ(tray->get_Icon(&icon), S_OK);
    EXPECT_EQ(icon, internal.icon());
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(tray->get_PopupMenu(&popup), S_OK);
    EXPECT_EQ(popup, internal.mPopup());
    // mPopup is the menu "Popup" of the hidden window's menu bar.
    wchar_t caption[32] = {};
    GetMenuStringW(internal.menuBar(), 0, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"Popup");
    EXPECT_EQ(GetSubMenu(internal.menuBar(), 0), internal.mPopup());
    EXPECT_EQ(popupStyle(), stOnRightUp);
    tray->get_RestoreFromTrayOn(&value);
    EXPECT_EQ(value, stOnLeftDblClick);
    tray->get_TrayFormStyle(&value);
    EXPECT_EQ(value, stNormal);
    ASSERT_EQ(tray->get_TrayTip(&tip), S_OK);
    EXPECT_EQ(SysStringLen(tip), 0u);
    SysFreeString(tip);
    EXPECT_FALSE(visible());
    tray->get_Persistent(&flag);
    EXPECT_TRUE(flag);
    // The one-second timer already runs after creation, before any icon has been shown.
    EXPECT_EQ(ticks.runningCount(), 1);

    // The About box: shown modeless, hidden by OK.
    ASSERT_EQ(tray->ShowAbout(), S_OK);
    EXPECT_TRUE(IsWindowVisible(form));
    SendMessageW(internal.cmdOk(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowVisible(form));
    // Enter and Escape sent to the OK button each hide the box, as a click does.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        tray->ShowAbout();
        SendMessageW(internal.cmdOk(), WM_KEYDOWN, key, 0);
        EXPECT_FALSE(IsWindowVisible(form)) << key;
    }
    // Closing it only hides it: the window lives as long as its object.
    tray->ShowAbout();
    SendMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_TRUE(IsWindow(form));
    // Creating the object and using its About box made no call to the shell at all.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Tray, IconRecordsAreWideWithAPrivateMessageAndFollowIconAndTip)
{
    // 100 characters, 60 a's then 40 b's, so a cut at 63 keeps all 60 a's and 3 b's.
    const std::wstring hundred = std::wstring(60, L'a') + std::wstring(40, L'b');
    ASSERT_EQ(tray->put_TrayTip(L"Torvane X"), S_OK);
    showOn(host);
    ASSERT_EQ(g_calls.size(), 1u);
    const ShellCall add = g_calls[0];
    EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.size, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(add.window, host);
    EXPECT_EQ(add.id, 1u);
    EXPECT_EQ(add.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_NE(add.callback, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_GE(add.callback, 0xC000u); // a registered message, apart from every window's own
    EXPECT_EQ(add.tip, L"Torvane X");
    EXPECT_TRUE(visible());

    HICON other = LoadIconW(nullptr, IDI_WARNING);
    ASSERT_EQ(tray->put_Icon(other), S_OK);
    ASSERT_EQ(tray->put_TrayTip(hundred.c_str()), S_OK);
    ASSERT_EQ(tray->put_Visible(FALSE), S_OK);
    // While shown, each property change makes its own call carrying only its flag: the icon, then
    // the tip, then the delete for Visible(FALSE).
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[1].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(g_calls[1].flags, static_cast<UINT>(NIF_ICON));
    EXPECT_EQ(g_calls[1].icon, other);
    EXPECT_EQ(g_calls[2].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(g_calls[2].flags, static_cast<UINT>(NIF_TIP));
    EXPECT_EQ(g_calls[2].tip, hundred.substr(0, 63));
    EXPECT_EQ(g_calls[3].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(g_calls[3].window, host);
    EXPECT_EQ(g_calls[3].id, 1u);
    EXPECT_FALSE(visible());

    // The tip set while hidden goes with the next add, cut the same way.
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    // The add after hiding carries both the icon and the cut tip set in the meantime.
    EXPECT_EQ(added().back().tip, hundred.substr(0, 63));
    EXPECT_EQ(added().back().icon, other);
}

TEST_F(Tray, MinimisingToTheIconAndADoubleClickBringsTheWindowBackAsItWas)
{
    // Maximised first, so the test can check that restoring returns the window maximised, not
    // merely normal.
    ShowWindow(host, SW_MAXIMIZE);
    ASSERT_EQ(tray->put_Form(host), S_OK);
    // Together these styles hide the window when it is minimised and hide the icon whenever the
    // window is not minimised, so Visible(TRUE) while the window shows adds nothing.
    ASSERT_EQ(tray->put_TrayFormStyle(stHideFormWhenMin | stHideTrayWhenNotMin), S_OK);
    ASSERT_EQ(tray->put_RestoreFromTrayOn(stOnLeftDblClick | stOnRightDblClick), S_OK);
    // The icon stays away while the window shows.
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    EXPECT_FALSE(visible());
    EXPECT_TRUE(g_calls.empty());

    // Both double clicks restore because RestoreFromTrayOn holds both bits.
    for (UINT doubleClick : {static_cast<UINT>(WM_LBUTTONDBLCLK), static_cast<UINT>(WM_RBUTTONDBLCLK)}) {
        g_log.clear();
        g_calls.clear();
        // A plain ShowWindow minimise is caught through the subclass: the window is hidden, the
        // icon added once and Minimize raised once.
        ShowWindow(host, SW_MINIMIZE); // the window's own minimise
        EXPECT_FALSE(IsWindowVisible(host));
        EXPECT_TRUE(visible());
        ASSERT_EQ(added().size(), 1u);
        EXPECT_EQ(g_log, (Log{"Minimize"}));

        g_log.clear();
        notify(doubleClick);
        EXPECT_TRUE(IsWindowVisible(host));
        EXPECT_FALSE(IsIconic(host));
        EXPECT_TRUE(IsZoomed(host));
        EXPECT_FALSE(visible());
        EXPECT_EQ(callsOf(NIM_DELETE).size(), 1u);
        const std::string button = doubleClick == WM_LBUTTONDBLCLK ? "1" : "2";
        // Restore is raised before DblClick, and the button is 1 for the left double click and 2
        // for the right.
        EXPECT_EQ(g_log, (Log{"Restore", "DblClick " + button}));
    }

    // Through the method: one Minimize, the window hidden, the icon shown.
    g_log.clear();
    ASSERT_EQ(tray->FormMinimize(), S_OK);
    EXPECT_TRUE(IsIconic(host));
    EXPECT_FALSE(IsWindowVisible(host));
    EXPECT_TRUE(visible());
    EXPECT_EQ(g_log, (Log{"Minimize"}));
    ASSERT_EQ(tray->FormRestore(), S_OK);
    EXPECT_TRUE(IsZoomed(host));
    EXPECT_FALSE(visible());

    // Without the hide-the-icon style the icon comes back with Visible and stays.
    ASSERT_EQ(tray->put_TrayFormStyle(stNormal), S_OK);
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    EXPECT_TRUE(visible());
    ShowWindow(host, SW_RESTORE);
    EXPECT_TRUE(visible());
}

TEST_F(Tray, MouseNotificationsRaiseTheirEventsAndShowTheMenuInTheTablesOrder)
{
    showOn(host);
    struct Case {
        long popupStyle;
        UINT mouse;
        Log expected;
    };
    // Each case sets PopupStyle and sends one notification; the expected log gives the order of
    // events and "menu". Buttons log as 1 left, 2 right, 4 middle. With stOnLeftDblClick, "menu"
    // comes before "DblClick 1", yet with stOnRightDblClick after "DblClick 2"; a WM_KEYDOWN
    // raises nothing.
    const Case cases[] = {
        {stOnRightUp, WM_RBUTTONDOWN, {"MouseDown 2"}},
        {stOnRightUp, WM_RBUTTONUP, {"MouseUp 2", "Click 2", "menu"}},
        {stOnLeftDblClick, WM_LBUTTONDBLCLK, {"menu", "DblClick 1"}},
        {stOnRightDblClick, WM_RBUTTONDBLCLK, {"DblClick 2", "menu"}},
        {stOnMiddleDown, WM_MBUTTONDOWN, {"MouseDown 4", "menu"}},
        {stOnAllClickEvents, WM_MBUTTONUP, {"MouseUp 4", "Click 4", "menu"}},
        {stOnAllClickEvents, WM_MOUSEMOVE, {"MouseMove"}},
        {stOnAllClickEvents, WM_LBUTTONDOWN, {"MouseDown 1", "menu"}},
        {stNone, WM_LBUTTONUP, {"MouseUp 1", "Click 1"}},
        {stOnAllClickEvents, WM_KEYDOWN, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tray->put_PopupStyle(c.popupStyle), S_OK);
        g_log.clear();
        notify(c.mouse);
        EXPECT_EQ(g_log, c.expected) << "mouse message " << c.mouse;
    }

    // With no menu set the popup style clears at the next notification and nothing opens.
    ASSERT_EQ(tray->put_PopupStyle(stOnRightUp), S_OK);
    // The popup style is set first and the menu cleared after, so the clearing must happen at
    // notification time, not when the menu is set.
    ASSERT_EQ(tray->put_PopupMenu(nullptr), S_OK);
    g_log.clear();
    notify(WM_RBUTTONUP);
    EXPECT_EQ(g_log, (Log{"MouseUp 2", "Click 2"}));
    EXPECT_EQ(popupStyle(), stNone);
}

TEST_F(Tray, TheHostsOwnMouseMovesAreNeverReadAsNotifications)
{
    showOn(host);
    ASSERT_EQ(tray->put_RestoreFromTrayOn(stOnAllClickEvents), S_OK);
    // For x from 512 to 521 the lParam equals x; every one must reach the host's own procedure as
    // a plain move and raise no event.
    for (LPARAM x = 512; x <= 521; ++x)
        SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0));
    Log expected;
    for (int x = 512; x <= 521; ++x)
        expected.push_back(HostMove(x));
    EXPECT_EQ(g_log, expected);
    // Still stOnRightUp, so no host move was taken for a click with no menu.
    EXPECT_EQ(popupStyle(), stOnRightUp);
    // Nor does the notification message reach the host for an icon it does not know.
    g_log.clear();
    // Id 2 is not the icon's id 1; the empty log shows no event was raised and no menu opened.
    SendMessageW(host, added().back().callback, 2, WM_LBUTTONUP);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Tray, APersistentIconComesBackOnceWhenTheTaskbarIsRecreated)
{
    showOn(host);
    g_calls.clear();
    // Each 1000 ticks the timer looks up the taskbar; the handle is unchanged, so nothing is sent.
    ticks.advance(1000); // the same taskbar
    EXPECT_TRUE(g_calls.empty());

    g_taskbar = FakeTaskbarHandle(0x2000);
    ticks.advance(1000);
    // A new taskbar handle gives a delete followed by an add for the host, and one Refreshed.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(g_calls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(g_calls[1].window, host);
    EXPECT_EQ(g_log, (Log{"Refreshed"}));
    // Three more checks against the same taskbar send nothing and raise nothing.
    ticks.advance(3000);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_log.size(), 1u);

    // A taskbar that was gone for a moment and is back counts as re-created.
    g_taskbar = nullptr;
    // While no taskbar is found, nothing is sent and no event is raised; the handle returning on
    // the next check counts as a new taskbar, even though it has the same value as before.
    ticks.advance(1000);
    EXPECT_EQ(g_log.size(), 1u);
    g_taskbar = FakeTaskbarHandle(0x2000);
    ticks.advance(1000);
    EXPECT_EQ(g_log, (Log{"Refreshed", "Refreshed"}));
    // The log and the calls are trimmed back to one Refreshed and two calls, so the counts below
    // compare against the earlier state.
    g_log = {"Refreshed"};
    g_calls.resize(2);

    ASSERT_EQ(tray->put_Persistent(FALSE), S_OK);
    BOOL persistent = TRUE;
    tray->get_Persistent(&persistent);
    EXPECT_FALSE(persistent);
    g_taskbar = FakeTaskbarHandle(0x3000);
    // Not persistent: five checks against a new taskbar send nothing and raise nothing.
    ticks.advance(5000);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_log.size(), 1u);

    // A hidden icon is not put back; the new taskbar is remembered all the same.
    ASSERT_EQ(tray->put_Persistent(TRUE), S_OK);
    ASSERT_EQ(tray->put_Visible(FALSE), S_OK);
    g_taskbar = FakeTaskbarHandle(0x4000);
    ticks.advance(1000);
    // While hidden, the change to 0x4000 was recorded; Visible(TRUE) adds the icon itself, and the
    // next check sees the same 0x4000 and sends nothing.
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    g_calls.clear();
    ticks.advance(1000);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(Tray, TheLastReleaseRemovesTheIconAndPutsTheWindowBackAsItWas)
{
    // The minimise style is set too, so the test can check after release that minimising no longer
    // hides the window.
    ASSERT_EQ(tray->put_TrayFormStyle(stHideFormWhenMin), S_OK);
    showOn(host);
    ASSERT_NE(GetWindowLongPtrW(host, GWLP_WNDPROC), 0);
    // A non-final Release must leave the icon and the subclass in place.
    tray->AddRef(); // a second reference keeps everything
    tray->Release();
    EXPECT_TRUE(callsOf(NIM_DELETE).empty());

    // Copied before the release, so its message can still be sent to the host afterwards.
    const ShellCall icon = added().back();
    release();
    ASSERT_EQ(callsOf(NIM_DELETE).size(), 1u);
    EXPECT_EQ(callsOf(NIM_DELETE)[0].window, host);
    // The host's original procedure is back and the sink is released.
    EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), hostProc);
    EXPECT_EQ(sink.refs, 0);

    // No subclass is left: notifications and minimising do nothing of the tray's.
    g_log.clear();
    SendMessageW(host, icon.callback, icon.id, WM_RBUTTONUP);
    ShowWindow(host, SW_MINIMIZE);
    // Minimising now leaves the window visible, and the tray's message raises no events.
    EXPECT_TRUE(IsWindowVisible(host));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Tray, EachObjectKeepsItsOwnSubclassesAndTakesOffOnlyThose)
{
    HWND second = MakeHost();
    const LONG_PTR secondProc = GetWindowLongPtrW(second, GWLP_WNDPROC);
    _SysTray* other = Create();
    ASSERT_NE(other, nullptr);
    showOn(host);
    // Both objects subclass the same host, one over the other, each with its own icon.
    ASSERT_EQ(other->put_Form(host), S_OK);
    ASSERT_EQ(other->put_Visible(TRUE), S_OK);
    ASSERT_EQ(added().size(), 2u);

    // The first object moves to another window while its icon shows; the icon stays with
    // the window it was added for until it is removed.
    ASSERT_EQ(tray->put_Form(second), S_OK);
    release();
    ASSERT_EQ(callsOf(NIM_DELETE).size(), 1u);
    // The delete names the window the icon was added for, not the object's current Form; the
    // second window's procedure is its own again after the release.
    EXPECT_EQ(callsOf(NIM_DELETE)[0].window, host);
    EXPECT_EQ(GetWindowLongPtrW(second, GWLP_WNDPROC), secondProc);

    // The second object still serves its icon on the first window.
    g_log.clear();
    // The last added icon belongs to the second object; it still works after the first object's
    // subclass was taken off beneath or above it.
    notify(WM_LBUTTONUP);
    EXPECT_EQ(g_log, (Log{"MouseUp 1", "Click 1"}));
    other->Release();
    // Once both objects are gone, the host has its original procedure again.
    EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), hostProc);
    DestroyWindow(second);
}

TEST_F(Tray, TheHostChangesOnlyToAnotherWindowOfThisThread)
{
    HWND internal = nullptr;
    tray->get_Form(&internal);
    ASSERT_EQ(tray->put_Form(host), S_OK);
    ASSERT_EQ(tray->put_PopupMenu(menu), S_OK);
    // Setting the same window again keeps the menu, whereas a real change of host forgets it.
    ASSERT_EQ(tray->put_Form(host), S_OK); // the same window: nothing changes
    HMENU kept = nullptr;
    tray->get_PopupMenu(&kept);
    EXPECT_EQ(kept, menu);

    // A handle that is no window and the desktop window, which belongs to no window of this
    // thread, are both refused and Form stays on the host.
    EXPECT_EQ(tray->put_Form(FakeTaskbarHandle(0x1234)), E_INVALIDARG);
    EXPECT_EQ(tray->put_Form(GetDesktopWindow()), E_INVALIDARG);
    HWND form = nullptr;
    tray->get_Form(&form);
    EXPECT_EQ(form, host);

    // Null returns the object to its internal window, takes its subclass off the host and forgets
    // the menu.
    ASSERT_EQ(tray->put_Form(nullptr), S_OK);
    tray->get_Form(&form);
    EXPECT_EQ(form, internal);
    tray->get_PopupMenu(&kept);
    EXPECT_EQ(kept, nullptr); // a new host forgets the menu
    EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), hostProc);

    // A host window that goes away leaves the object on its own window, icon removed.
    HWND doomed = MakeHost();
    showOn(doomed);
    // Destroying the host deletes the icon once, and Form falls back to the internal window.
    DestroyWindow(doomed);
    EXPECT_FALSE(visible());
    EXPECT_EQ(callsOf(NIM_DELETE).size(), 1u);
    tray->get_Form(&form);
    EXPECT_EQ(form, internal);

    // Showing the icon without a picture is an error.
    ASSERT_EQ(tray->put_Icon(nullptr), S_OK);
    // put_Icon(nullptr) itself is accepted; the refusal comes from put_Visible(TRUE) with
    // E_HANDLE, and the icon stays hidden.
    EXPECT_EQ(tray->put_Visible(TRUE), E_HANDLE);
    EXPECT_FALSE(visible());
}

} // namespace
