/*
 * Google Test cases that drive rbButtons_H image buttons inside a real top-level container window
 * by sending them window messages directly and then checking Value, the event callbacks, state()
 * fields and the container's rb_ properties that hold option groups. Each test gets a fresh
 * container whose window procedure records every WM_KEYDOWN it receives into a global list. The
 * fixture also installs a probe so the button's "window under the cursor" lookup returns the
 * fixture's underCursor field. Buttons come from add(), are owned by the fixture's vector, and are
 * destroyed before the container in TearDown.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "imagebutton/rbbuttons.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/ticks.h"

using namespace imagebutton;

namespace {

// One key-down the container saw: the virtual key and the lParam carrying repeat count and scan
// code.
struct PostedKey {
    WPARAM key;
    LPARAM data;
};
// Global because ContainerProc is a plain window procedure with no fixture instance to reach;
// SetUp clears it so each test starts empty.
std::vector<PostedKey> g_containerKeys;

// Records key-downs, then hands every message to DefWindowProcW so creation, sizing and
// destruction behave as for any window.
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_KEYDOWN)
        g_containerKeys.push_back({w, l});
    return DefWindowProcW(window, message, w, l);
}

class ImageButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"rbTestContainer";
        // After the first test the class already exists, so this call fails and its result is
        // ignored; the earlier registration with the same procedure is used.
        RegisterClassW(&wc);
        // Created without WS_VISIBLE, so the container stays hidden unless a test shows it.
        container = CreateWindowW(L"rbTestContainer", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(container, nullptr);
        g_containerKeys.clear();
        // The lambda captures this, so a hover test can move the "cursor" on or off a button just
        // by assigning underCursor, without touching the real mouse.
        rbButtons_H::SetWindowUnderCursorProbe([this] { return underCursor; });
    }
    void TearDown() override
    {
        // Removed first because the installed lambda refers to this fixture.
        rbButtons_H::SetWindowUnderCursorProbe(nullptr);
        // Buttons go while the container still exists; the reverse order is covered by
        // ContainerDestroyedFirstLeavesNothingBehind.
        buttons.clear();
        DestroyWindow(container);
    }

    // Button n is placed in row n, 100 by 25 pixels, with control id 100+n; for example the third
    // button (n=2) gets RECT {10, 70, 110, 95} and id 102. The returned reference stays valid as
    // the vector grows because each button sits behind its own unique_ptr, but not after that
    // pointer is reset or the vector cleared.
    rbButtons_H& add(const std::wstring& caption, long mode = 0, int* clicks = nullptr)
    {
        controls::Ambient ambient;
        ambient.container = container;
        ambient.displayName = L"cmdMenu";
        const int n = static_cast<int>(buttons.size());
        RECT r{10, 10 + 30 * n, 110, 35 + 30 * n};
        auto b = rbButtons_H::CreateNew(ambient, r, 100 + n);
        EXPECT_NE(b, nullptr);
        b->Caption(caption);
        b->Mode(mode);
        // Only when a counter is given does Click increment it.
        if (clicks)
            b->events.Click = [clicks] { ++*clicks; };
        buttons.push_back(std::move(b));
        return *buttons.back();
    }

    // Press and release both at client (5,5), inside every button add() makes, so the release
    // counts as inside.
    static void Click(rbButtons_H& b)
    {
        SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    // lParam 1 is a repeat count of one; 0xC0000001 also sets bits 30 and 31, the previous-state
    // and transition bits every key-up carries.
    static void Key(rbButtons_H& b, int vk)
    {
        SendMessageW(b.hWnd(), WM_KEYDOWN, vk, 1);
        SendMessageW(b.hWnd(), WM_KEYUP, vk, 0xC0000001);
    }
    // The container property's handle value is the member count; a missing property reads as null,
    // i.e. 0.
    long groupCount() const { return static_cast<long>(reinterpret_cast<intptr_t>(GetPropW(container, L"rb_OptCount"))); }

    HWND container = nullptr;
    // What the installed probe reports as the window under the cursor; null until a test sets it.
    HWND underCursor = nullptr;
    std::vector<std::unique_ptr<rbButtons_H>> buttons;
};

} // namespace

// Modes used here: 0 command, 1 check box, 2 option button.
TEST_F(ImageButtonTest, ClickTableByMode)
{
    struct {
        long mode;
        bool before;
        bool after;
        int clicks;
    } cases[] = {
        {0, false, false, 1}, // command button
        {1, false, true, 1},  // check box toggles on
        {1, true, false, 1},  // and off
        {2, false, true, 1},  // option button turns on
        {2, true, true, 0},   // already on: nothing at all
    };
    // Each row gets a fresh button and clears it at the end, so no option group carries over to
    // the next row.
    for (const auto& c : cases) {
        int clicks = 0;
        rbButtons_H& b = add(L"Button", c.mode, &clicks);
        // Setting Value from code raises no Click, so clicks counts only the mouse click below.
        if (c.before)
            b.Value(true);
        Click(b);
        EXPECT_EQ(b.Value(), c.after) << "mode " << c.mode;
        EXPECT_EQ(clicks, c.clicks) << "mode " << c.mode << " before " << c.before;
        buttons.clear();
    }
}

TEST_F(ImageButtonTest, RightButtonAndReleaseOutsideRaiseNoClick)
{
    int clicks = 0;
    rbButtons_H& b = add(L"Button", 0, &clicks);
    // A right press and release inside the button, then a left press released at x=500, outside
    // the 100-pixel-wide button; none of these counts as a click.
    SendMessageW(b.hWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ(clicks, 0);
    // Enabled(false) disables the window itself, not just the drawing.
    b.Enabled(false);
    EXPECT_FALSE(IsWindowEnabled(b.hWnd()));
}

TEST_F(ImageButtonTest, ValueFromCodeClearsTheGroupWithoutClick)
{
    int clicks = 0;
    rbButtons_H& a = add(L"A", 2, &clicks);
    rbButtons_H& b = add(L"B", 2, &clicks);
    rbButtons_H& c = add(L"C", 2, &clicks);
    // Turning B on from code turns A off within the same group; neither call raises Click, so the
    // single click counted later comes from clicking C.
    a.Value(true);
    b.Value(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_FALSE(c.Value());
    Click(c);
    EXPECT_FALSE(b.Value());
    EXPECT_TRUE(c.Value());
    EXPECT_EQ(clicks, 1);

    // Value True on a command button does nothing.
    rbButtons_H& command = add(L"Cmd", 0, &clicks);
    command.Value(true);
    EXPECT_FALSE(command.Value());
}

TEST_F(ImageButtonTest, GroupMembershipFollowsModeAndLifetime)
{
    // Mode 2 joins the container's option group; setting Mode(2) again on a member does not raise
    // the count.
    rbButtons_H& a = add(L"A", 2);
    add(L"B", 2);
    rbButtons_H& c = add(L"C", 2);
    EXPECT_EQ(groupCount(), 3);
    a.Mode(2); // already a member: does not join twice
    EXPECT_EQ(groupCount(), 3);

    // Removing the second keeps entry 1, moves the third to entry 2.
    buttons[1].reset();
    EXPECT_EQ(groupCount(), 2);
    EXPECT_EQ(GetPropW(container, L"rb_Obj1"), &a);
    EXPECT_EQ(GetPropW(container, L"rb_Obj2"), &c);
    EXPECT_EQ(GetPropW(container, L"rb_Obj3"), nullptr);

    // Clicking another member after one was destroyed touches only live buttons.
    int clicks = 0;
    // Replaces the Click set up in add(), which had no counter for this button.
    c.events.Click = [&] { ++clicks; };
    a.Value(true);
    Click(c);
    EXPECT_TRUE(c.Value());
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(clicks, 1);

    // When the last member leaves mode 2 the count property is removed outright, and leaving
    // option mode also clears C's value.
    c.Mode(0);
    a.Mode(1);
    EXPECT_EQ(GetPropW(container, L"rb_OptCount"), nullptr);
    EXPECT_FALSE(c.Value());
}

TEST_F(ImageButtonTest, ContainerDestroyedFirstLeavesNothingBehind)
{
    rbButtons_H& a = add(L"A", 2);
    HWND window = a.hWnd();
    // A property of the test's own placed on the button window before the container, and with it
    // the button's window, is destroyed.
    SetPropW(window, L"probe", reinterpret_cast<HANDLE>(1));
    DestroyWindow(container);
    // A new container so TearDown still has a window to destroy.
    container = CreateWindowW(L"rbTestContainer", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    // The button has noticed its window is gone and reports a null handle.
    EXPECT_EQ(a.hWnd(), nullptr);
    buttons.clear(); // the objects go after their windows without touching them
}

TEST_F(ImageButtonTest, SpaceClicksAndKeyUpOrderFollowsMode)
{
    // Runs once as a command button and once as a check box; 32 in the expected strings is
    // VK_SPACE.
    for (long mode : {0L, 1L}) {
        std::vector<std::string> seen;
        rbButtons_H& b = add(L"Button", mode);
        // The callbacks capture seen by reference; the button is cleared at the end of each pass,
        // before seen goes out of scope.
        b.events.Click = [&] { seen.push_back("Click"); };
        b.events.KeyUp = [&](int key, int) { seen.push_back("KeyUp" + std::to_string(key)); };
        b.events.KeyDown = [&](int key, int) { seen.push_back("KeyDown" + std::to_string(key)); };
        SendMessageW(b.hWnd(), WM_KEYDOWN, VK_SPACE, 1);
        // Space down shows the pressed look; the click waits for the release, which comes before
        // KeyUp for a command button and after it for a check box.
        EXPECT_TRUE(b.state().pressedLook);
        SendMessageW(b.hWnd(), WM_KEYUP, VK_SPACE, 0xC0000001);
        EXPECT_FALSE(b.state().pressedLook);
        if (mode == 0)
            EXPECT_EQ(seen, (std::vector<std::string>{"KeyDown32", "Click", "KeyUp32"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"KeyDown32", "KeyUp32", "Click"}));
        buttons.clear();
    }
}

TEST_F(ImageButtonTest, AccessKeysDefaultAndCancel)
{
    int refresh = 0, chips = 0, check = 0, cancel = 0;
    // "&Refresh" gives the access key R; "Fish && Chips" is an escaped ampersand and gives none.
    add(L"&Refresh", 0, &refresh);
    add(L"Fish && Chips", 0, &chips);
    rbButtons_H& box = add(L"&Check", 1, &check);
    rbButtons_H& esc = add(L"Close", 0, &cancel);
    EXPECT_EQ(buttons[0]->AccessKey(), L'R');
    EXPECT_EQ(buttons[1]->AccessKey(), 0);

    // Matching ignores case ('r' finds R), and true means a button took the key; the literal '&'
    // is not a key.
    EXPECT_TRUE(rbButtons_H::RouteAccessKey(container, L'r'));
    EXPECT_EQ(refresh, 1);
    EXPECT_FALSE(rbButtons_H::RouteAccessKey(container, L'&'));
    EXPECT_EQ(chips, 0);
    EXPECT_TRUE(rbButtons_H::RouteAccessKey(container, L'C'));
    EXPECT_EQ(check, 1);
    EXPECT_TRUE(box.Value());

    // Enter on a check box that is the default button does nothing.
    box.Default(true);
    EXPECT_TRUE(rbButtons_H::RouteDefaultCancel(container, VK_RETURN));
    EXPECT_EQ(check, 1);
    esc.Cancel(true);
    EXPECT_TRUE(rbButtons_H::RouteDefaultCancel(container, VK_ESCAPE));
    EXPECT_EQ(cancel, 1);

    // Alt+R in a focused button reaches the container's button with that key.
    SendMessageW(esc.hWnd(), WM_SYSCHAR, L'r', 0x20000000);
    EXPECT_EQ(refresh, 2);

    // A disabled button does not take its key.
    buttons[0]->Enabled(false);
    EXPECT_FALSE(rbButtons_H::RouteAccessKey(container, L'R'));
}

TEST_F(ImageButtonTest, ArrowKeysGoToTheContainer)
{
    int keyEvents = 0;
    rbButtons_H& b = add(L"Button");
    b.events.KeyDown = [&](int, int) { ++keyEvents; };
    b.events.KeyUp = [&](int, int) { ++keyEvents; };
    // Each arrow gets a full key-down and key-up on the button.
    for (int vk : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP})
        Key(b, vk);
    MSG msg;
    // The button posts the keys to the container, so they reach ContainerProc only once the queue
    // is pumped here.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(keyEvents, 0);
    ASSERT_EQ(g_containerKeys.size(), 4u);
    // Scan codes the test expects for the four arrows, in the same order as keys.
    const LPARAM scans[] = {0x4D, 0x50, 0x4B, 0x48};
    const WPARAM keys[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_containerKeys[i].key, keys[i]);
        // Repeat count in the low word, scan code from bit 16; right arrow gives 1 + 65536*0x4D =
        // 0x004D0001.
        EXPECT_EQ(g_containerKeys[i].data, 1 + 65536 * scans[i]);
    }
}

TEST_F(ImageButtonTest, ArrowReleaseSelectsAnOptionButton)
{
    int clicks = 0;
    rbButtons_H& a = add(L"A", 2, &clicks);
    rbButtons_H& b = add(L"B", 2, &clicks);
    a.Value(true);
    // Releasing an arrow on B selects B, clears A, and raises one Click.
    SendMessageW(b.hWnd(), WM_KEYUP, VK_DOWN, 0xC0000001);
    EXPECT_TRUE(b.Value());
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ImageButtonTest, FocusTurnsOnAnOptionButtonOnlyInAnEmptyGroup)
{
    int clicks = 0;
    rbButtons_H& a = add(L"A", 2, &clicks);
    rbButtons_H& b = add(L"B", 2, &clicks);
    // Focus on an option button turns it on and clicks it only when no group member is on yet; B
    // then gets the focus look only.
    SendMessageW(a.hWnd(), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(a.Value());
    EXPECT_EQ(clicks, 1);
    SendMessageW(b.hWnd(), WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b.state().stateFlags & kFocusLook);
}

TEST_F(ImageButtonTest, HoverEndsOnTheNextTickAfterTheCursorLeaves)
{
    // Time moves only when the test calls advance; ScopedTickSource installs the manual source
    // until it goes out of scope.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    std::vector<bool> notices;
    rbButtons_H& b = add(L"Button");
    b.events.MouseOnButton = [&](bool on) { notices.push_back(on); };

    underCursor = b.hWnd();
    // Moving with the left button held over the button starts tracking with a single timer and
    // shows it pressed.
    SendMessageW(b.hWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(b.state().hoverTracking);
    EXPECT_TRUE(b.state().pressedLook);
    EXPECT_EQ(ticks.runningCount(), 1);
    SendMessageW(b.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 5)); // no second start
    // The figures fit a 50 ms period: ticks at 50 to 200 still see the button under the cursor; 49
    // more ms fires nothing, and the tick at 250 sees the container and ends the hover.
    ticks.advance(200);
    EXPECT_TRUE(b.state().hoverTracking);
    EXPECT_EQ(notices, (std::vector<bool>{true}));

    underCursor = container;
    ticks.advance(49);
    EXPECT_TRUE(b.state().hoverTracking);
    ticks.advance(1);
    EXPECT_FALSE(b.state().hoverTracking);
    EXPECT_FALSE(b.state().pressedLook);
    EXPECT_FALSE(b.state().stateFlags & kCursorOver);
    EXPECT_EQ(ticks.runningCount(), 0);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));

    // Destroying a hovered button stops its timer and drops its window properties.
    underCursor = b.hWnd();
    SendMessageW(b.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    HWND window = b.hWnd();
    // While hovering, the window carries rb_ClassID and rb_TimerID; clearing the vector destroys
    // the button and leaves no timer running.
    EXPECT_NE(GetPropW(window, L"rb_ClassID"), nullptr);
    EXPECT_EQ(GetPropW(window, L"rb_TimerID"), reinterpret_cast<HANDLE>(237));
    buttons.clear();
    EXPECT_EQ(ticks.runningCount(), 0);
}

TEST_F(ImageButtonTest, DoubleClickReplaysThePress)
{
    std::vector<std::string> seen;
    rbButtons_H& b = add(L"Button");
    b.events.Click = [&] { seen.push_back("Click"); };
    b.events.DoubleClick = [&](int button) { seen.push_back("Double" + std::to_string(button)); };
    b.events.MouseDown = [&](int button, int, int, int) { seen.push_back("Down" + std::to_string(button)); };
    Click(b);
    // A left double-click raises DoubleClick(1) and replays the press; the release that follows
    // adds nothing to seen.
    SendMessageW(b.hWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(b.state().pressedLook);
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"Down1", "Click", "Double1", "Down1"}));

    seen.clear();
    // Right press reports button 2 with no Click on release; its double-click gives Double2 and
    // then a replayed press reported as button 1, while the pressed look stays off.
    SendMessageW(b.hWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"Down2", "Double2", "Down1"}));
    EXPECT_FALSE(b.state().pressedLook);

    // The middle button as the right one: its own number to DoubleClick, then a press of 1.
    seen.clear();
    // Middle is button 4, the same pattern as the right button.
    SendMessageW(b.hWnd(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_MBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_MBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"Down4", "Double4", "Down1"}));
    EXPECT_FALSE(b.state().pressedLook);
}

TEST_F(ImageButtonTest, HdcIsTheWindowsOwnDeviceContext)
{
    rbButtons_H& b = add(L"Button");
    // Refresh makes the back buffer, so bufferDC below is set and can be told apart from the
    // window's DC.
    b.Refresh(); // the back buffer exists
    const HDC dc = b.hDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), b.hWnd());
    EXPECT_NE(dc, b.state().bufferDC);
    EXPECT_EQ(b.hDC(), dc); // the same context for the window's life, nothing to release
}

TEST_F(ImageButtonTest, OleDropsReachTheHostWhichAnswersTheEffect)
{
    // OLE must be initialised before drag-and-drop registration can work.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    rbButtons_H& b = add(L"Drop");
    IDropTarget* target = b.DropTarget();
    ASSERT_NE(target, nullptr);
    // DRAGDROP_E_ALREADYREGISTERED shows the button registered its own target on its window.
    EXPECT_EQ(RegisterDragDrop(b.hWnd(), target), DRAGDROP_E_ALREADYREGISTERED); // the window's own
    POINT origin{0, 0};
    ClientToScreen(b.hWnd(), &origin);
    // Client point (7,5) in screen coordinates; the host receives it back as 7,5.
    const POINTL at{origin.x + 7, origin.y + 5};
    const DWORD offered = DROPEFFECT_COPY | DROPEFFECT_MOVE;

    // A host that handles neither event takes nothing.
    DWORD effect = offered;
    // With neither OLEDragOver nor OLEDragDrop set, the effect comes back as DROPEFFECT_NONE.
    target->DragEnter(nullptr, MK_LBUTTON, at, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    target->DragLeave();

    std::vector<std::string> seen;
    const auto note = [&](const char* name, long e, int button, int shift, float x, float y) {
        seen.push_back(std::string(name) + " e" + std::to_string(e) + " b" + std::to_string(button) + " s" +
                       std::to_string(shift) + " " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    };
    // state is 0 on enter, 2 on over and 1 on leave, as the expected strings show.
    b.events.OLEDragOver = [&](IDataObject*, long& e, int& button, int& shift, float& x, float& y, int& state) {
        note(("Over" + std::to_string(state)).c_str(), e, button, shift, x, y);
        e = DROPEFFECT_COPY;
    };
    b.events.OLEDragDrop = [&](IDataObject*, long& e, int& button, int& shift, float& x, float& y) {
        note("Drop", e, button, shift, x, y);
        e = DROPEFFECT_LINK;
    };
    effect = offered;
    target->DragEnter(nullptr, MK_LBUTTON | MK_SHIFT, at, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    effect = offered;
    target->DragOver(MK_LBUTTON, at, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    effect = offered;
    target->Drop(nullptr, MK_CONTROL, at, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
    // effect still holds DROPEFFECT_LINK from Drop, hence e4 here.
    target->DragEnter(nullptr, MK_RBUTTON, at, &effect);
    target->DragLeave();
    // Worked trace: e3 is the offered COPY|MOVE; MK_LBUTTON gives b1 and MK_RBUTTON b2; MK_SHIFT
    // gives s1 and MK_CONTROL s2; Drop with only MK_CONTROL has b0. The leave keeps the last
    // button and point and reports e0.
    EXPECT_EQ(seen, (std::vector<std::string>{"Over0 e3 b1 s1 7,5", "Over2 e3 b1 s0 7,5", "Drop e3 b0 s2 7,5",
                                              "Over0 e4 b2 s0 7,5", "Over1 e0 b2 s0 7,5"}));
    // The button is destroyed while OLE is still initialised.
    buttons.clear();
    OleUninitialize();
}

TEST_F(ImageButtonTest, KeyPressTakesEveryCharacterEnterAndEscToo)
{
    std::vector<int> pressed;
    int clicks = 0;
    rbButtons_H& b = add(L"Button", 0, &clicks);
    b.events.KeyPress = [&](int ascii) { pressed.push_back(ascii); };
    // WM_CHAR with 'a', Enter (13), Esc (27) and space, each with a repeat count of one.
    for (WPARAM c : {WPARAM{'a'}, WPARAM{13}, WPARAM{27}, WPARAM{' '}})
        SendMessageW(b.hWnd(), WM_CHAR, c, 1);
    EXPECT_EQ(pressed, (std::vector<int>{'a', 13, 27, ' '}));
    EXPECT_EQ(clicks, 0); // characters alone click nothing
}

TEST_F(ImageButtonTest, TheHoverTickFindsItsButtonThroughTheWindowProperties)
{
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    std::vector<bool> notices;
    rbButtons_H& b = add(L"Button");
    rbButtons_H& other = add(L"Other");
    b.events.MouseOnButton = [&](bool on) { notices.push_back(on); };
    underCursor = b.hWnd();
    SendMessageW(b.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(b.state().hoverTracking);
    underCursor = container;

    // Properties that name another button, or none, are not followed.
    SetPropW(b.hWnd(), L"rb_ClassID", static_cast<HANDLE>(&other));
    RbTimerProc(b.hWnd(), WM_TIMER, kHoverTimerId, 0);
    EXPECT_TRUE(b.state().hoverTracking);
    RemovePropW(b.hWnd(), L"rb_ClassID");
    RbTimerProc(b.hWnd(), WM_TIMER, kHoverTimerId, 0);
    EXPECT_TRUE(b.state().hoverTracking);

    // With its own address back, the tick ends the hover.
    SetPropW(b.hWnd(), L"rb_ClassID", static_cast<HANDLE>(&b));
    RbTimerProc(b.hWnd(), WM_TIMER, kHoverTimerId, 0);
    EXPECT_FALSE(b.state().hoverTracking);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST_F(ImageButtonTest, CaptionWithDoublePipeTakesTwoLinesAndIsTheWindowText)
{
    rbButtons_H& one = add(L"Join");
    rbButtons_H& two = add(L"Join||Server");
    // Both windows get the same 100 by 60 size, so the only difference in layout is the line
    // break.
    for (auto* b : {&one, &two})
        SetWindowPos(b->hWnd(), nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
    const RECT r1 = one.state().captionRect, r2 = two.state().captionRect;
    const int h1 = r1.bottom - r1.top, h2 = r2.bottom - r2.top;
    EXPECT_GT(h1, 5);
    // "||" splits the caption into two lines, so its rectangle is twice as tall, while the window
    // text shows a space there.
    EXPECT_EQ(h2, 2 * h1);
    wchar_t text[64];
    GetWindowTextW(two.hWnd(), text, 64);
    EXPECT_STREQ(text, L"Join Server");
}

TEST_F(ImageButtonTest, OutOfRangeValuesAreIgnored)
{
    rbButtons_H& b = add(L"Button");
    // Each value is beyond what its property accepts, so the defaults stay: CaptionAlign 2 and the
    // rest 0.
    b.ButtonStyle(8);
    b.Mode(3);
    b.CaptionAlign(3);
    b.PictureAlign(6);
    b.CustomClick(9);
    b.ButtonShape(9);
    b.GradientMode(5);
    b.PictureSize(5);
    EXPECT_EQ(b.ButtonStyle(), 0);
    EXPECT_EQ(b.Mode(), 0);
    EXPECT_EQ(b.CaptionAlign(), 2);
    EXPECT_EQ(b.PictureAlign(), 0);
    EXPECT_EQ(b.CustomClick(), 0);
    EXPECT_EQ(b.ButtonShape(), 0);
    EXPECT_EQ(b.GradientMode(), 0);
    EXPECT_EQ(b.PictureSize(), 0);
}

TEST_F(ImageButtonTest, HoverColoursFollowTheLocks)
{
    rbButtons_H& b = add(L"Button");
    b.ForeColor(0x0000FF);
    // HoverForeColor follows ForeColor until set on its own; that sets lock value 2, after which
    // ForeColor no longer carries over.
    EXPECT_EQ(b.HoverForeColor(), 0x0000FFu);
    b.HoverForeColor(0x00FF00);
    EXPECT_EQ(b.HoverColorLocks(), 2);
    b.ForeColor(0xFF0000);
    EXPECT_EQ(b.HoverForeColor(), 0x00FF00u);
    // At run time this reset is ignored and the getter reports false.
    b.ResetDefaultColors(true); // run time: nothing happens
    EXPECT_EQ(b.ForeColor(), 0xFF0000u);
    EXPECT_FALSE(b.ResetDefaultColors());
}

TEST_F(ImageButtonTest, DesignTimeMessagesOnlyOutsideUserMode)
{
    // Records message boxes instead of showing them; the run-time button triggers none.
    controls::RecordedMessageBoxes boxes;
    rbButtons_H& run = add(L"Button");
    run.Value(true);
    run.CustomClick(1);
    EXPECT_TRUE(boxes.shown.empty());

    controls::Ambient design;
    design.container = container;
    design.userMode = false;
    // A design-time button from an ambient with userMode false shows one information box for Value
    // on a command button and one for CustomClick without a custom shape.
    auto b = rbButtons_H::CreateNew(design, RECT{0, 0, 80, 25});
    b->Value(true);
    b->CustomClick(1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, L"This property is not applicable for command button modes.");
    EXPECT_EQ(boxes.shown[1].text, L"This property has no effect unless the Button Shape is a custom shape.");
    EXPECT_EQ(boxes.shown[0].flags, static_cast<unsigned>(MB_ICONINFORMATION));
}

TEST_F(ImageButtonTest, StoredSettingsRoundTripThroughAButton)
{
    // Records each property key the button reports as changed.
    struct Sink : controls::PropertyChangeSink {
        std::vector<std::wstring> keys;
        void propertyChanged(const std::wstring& key) override { keys.push_back(key); }
    } sink;
    controls::Ambient ambient;
    ambient.container = container;
    ambient.displayName = L"rbButtons_H1";
    auto fresh = rbButtons_H::CreateNew(ambient, RECT{0, 0, 80, 25}, 0, &sink);
    // A new button takes the display name as its caption and reports six changes, in this order.
    EXPECT_EQ(fresh->Caption(), L"rbButtons_H1");
    EXPECT_EQ(sink.keys, (std::vector<std::wstring>{L"Caption", L"CapAlign", L"Focus", L"cFHover", L"cBHover", L"Font"}));
    EXPECT_EQ(fresh->PictureSize(), 0);

    controls::PropertyBag bag;
    bag.write(L"Caption", L"&Join||Server");
    bag.write(L"CapAlign", int32_t{0});
    bag.write(L"BackStyle", int32_t{3});
    bag.write(L"Mode", int32_t{2});
    bag.write(L"Value", true);
    bag.write(L"cBack", controls::Colour{0x400000});
    bag.write(L"cFore", controls::Colour{0xFFFFFF});
    // BackStyle is read into ButtonStyle, the ampersand gives access key J, cBack also sets the
    // hover back colour, and Mode 2 with Value true joins the group switched on.
    auto loaded = rbButtons_H::CreateFromSettings(ambient, RECT{0, 30, 80, 55}, bag);
    EXPECT_EQ(loaded->CaptionAlign(), 0);
    EXPECT_EQ(loaded->ButtonStyle(), 3);
    EXPECT_TRUE(loaded->Value());
    EXPECT_EQ(loaded->AccessKey(), L'J');
    EXPECT_EQ(loaded->HoverBackColor(), 0x400000u);
    EXPECT_EQ(groupCount(), 1);

    controls::PropertyBag saved;
    loaded->WriteProperties(saved);
    // These keys are left out of the saved settings.
    EXPECT_FALSE(saved.has(L"cBhover"));
    EXPECT_FALSE(saved.has(L"Focus"));
    auto again = rbButtons_H::CreateFromSettings(ambient, RECT{0, 60, 80, 85}, saved);
    controls::PropertyBag savedAgain;
    again->WriteProperties(savedAgain);
    // Loading what was saved and saving again gives the same bag.
    EXPECT_EQ(saved, savedAgain);
    EXPECT_EQ(groupCount(), 2);
    // The second button loaded on in the same group switched the first one off.
    EXPECT_FALSE(loaded->Value()); // the later member loaded on turned the first off
}

TEST_F(ImageButtonTest, NoGdiObjectsLeakOverManyButtons)
{
    // Shown without activation, so the buttons are visible and UpdateWindow has painting to do.
    ShowWindow(container, SW_SHOWNA);
    const long engineBefore = rbButtons_H::LiveGdiObjects();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Modes cycle 0, 1, 2 and only 1 and 2 are set on; at most 20 buttons live at once, the oldest
    // erased first. For example i=7 gives mode 1, caption "Caption||7" and a 67 by 27 window.
    for (int i = 0; i < 300; ++i) {
        rbButtons_H& b = add(L"Caption||" + std::to_wstring(i), i % 3);
        b.CaptionStyle(i % 3);
        b.Value(i % 3 != 0);
        SetWindowPos(b.hWnd(), nullptr, 0, 0, 60 + i % 50, 20 + i % 30, SWP_NOMOVE | SWP_NOZORDER);
        SendMessageW(b.hWnd(), WM_SETFOCUS, 0, 0);
        b.Font(controls::FontDesc{L"Tahoma", 9, 700});
        UpdateWindow(b.hWnd());
        b.Enabled(false);
        b.Refresh();
        if (buttons.size() > 20)
            buttons.erase(buttons.begin());
    }
    buttons.clear();
    // The engine's own count of live GDI objects must be back to where it started.
    EXPECT_EQ(rbButtons_H::LiveGdiObjects(), engineBefore);
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (gdiBefore != 0) { // the count is not kept under every system
        // A margin of five allows for objects the system itself creates in the process.
        EXPECT_LE(gdiAfter, gdiBefore + 5);
    }
}
