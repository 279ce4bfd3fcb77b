/*
 * Drives the skinned button through window messages and a manual tick source to check its looks,
 * events, stored properties, access keys, cursors and lifetime. The CloseBox fixture puts a button
 * skinned with the close-box bitmap on an active holder window. Hover and pressed looks change
 * only when a tick runs the button's poll, while mouse and click events come straight from the
 * messages sent. Point reads one pixel of the button, so each look is told apart by its face
 * colour.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/gdi.h"
#include "platform/controls/ticks.h"
#include "ui/bitmaps.h"
#include "ui/skinbutton.h"
#include "ui/toastart.h"

namespace {

COLORREF AsColorref(std::uint32_t c) { return static_cast<COLORREF>(c); } // both red in the low byte

// The close box on a plain window of its own, with that window active.
class CloseBox : public ::testing::Test {
protected:
    controls::ManualTickSource ticks;
    // Declared after ticks, so it is built after it and destroyed first; while it lives, each
    // ticks.tick() runs the button's poll once.
    controls::ScopedTickSource useTicks{ticks};
    HWND holder = nullptr;
    HBITMAP skin = nullptr;
    ui::Slatework_Button button;
    int clicks = 0, downs = 0, ups = 0;

    void SetUp() override
    {
        // Shown, made foreground and made active, because the button shows hover only while its
        // holder is the active window.
        holder = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        SetForegroundWindow(holder);
        SetActiveWindow(holder);
        // The skin bitmap belongs to the fixture and is deleted in TearDown after the holder
        // window, and the button inside it, are gone.
        skin = ui::CreateBitmapFromPixels(ui::CloseBoxSkin());
        controls::PropertyBag stored;
        stored.write(L"Caption", L"");
        stored.write(L"Align", std::int32_t{0});
        // Align 0 with no caption leaves only the skin; 18 by 18 is the size the first test checks
        // the client area against.
        ASSERT_TRUE(button.create(holder, 10, 10, 18, 18, stored, skin));
        button.events.Click = [this] { ++clicks; };
        button.events.MouseDown = [this](auto&, auto&, auto&, auto&) { ++downs; };
        button.events.MouseUp = [this](auto&, auto&, auto&, auto&) { ++ups; };
    }
    void TearDown() override
    {
        DestroyWindow(holder);
        DeleteObject(skin);
    }
    void pointerAt(int x, int y)
    {
        POINT p{x, y};
        // Moves the real cursor to the same client point, so the cursor and the coordinates sent
        // agree when the poll runs.
        ClientToScreen(button.hWnd(), &p);
        SetCursorPos(p.x, p.y);
    }
    void send(UINT message, WPARAM keys, int x, int y) { SendMessageW(button.hWnd(), message, keys, MAKELPARAM(x, y)); }
    void expectLook(int look, std::uint32_t face)
    {
        EXPECT_EQ(button.state(), look);
        // (2, 2) lies inside the face of each frame, so the face colour there names the look.
        EXPECT_EQ(button.Point(2, 2), AsColorref(face)) << "look " << look;
    }
};

TEST_F(CloseBox, ShowsTheFrameOfEachStateAndClicksOnRelease)
{
    RECT box;
    GetClientRect(button.hWnd(), &box);
    EXPECT_EQ(box.right, 18);
    EXPECT_EQ(box.bottom, 18);
    // Looks are 0 normal, 1 hover and 2 pressed, as the faces checked with them show.
    expectLook(0, ui::kCloseFace);

    pointerAt(9, 9);
    send(WM_MOUSEMOVE, 0, 9, 9);
    ticks.tick();
    expectLook(1, ui::kCloseHoverFace);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 9, 9);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button.state(), 1); // the pressed look comes with the next poll
    ticks.tick();
    expectLook(2, ui::kClosePressedFace);
    // Releasing over the button goes back to hover at once and raises MouseUp and Click.
    send(WM_LBUTTONUP, 0, 9, 9);
    expectLook(1, ui::kCloseHoverFace);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);

    pointerAt(40, 40); // off, no button held: normal look and the poll stops
    send(WM_MOUSEMOVE, 0, 40, 40);
    ticks.tick();
    expectLook(0, ui::kCloseFace);
    EXPECT_FALSE(button.polling());
}

TEST_F(CloseBox, PressDraggedOffAndReleasedOutsideRaisesNoClick)
{
    pointerAt(9, 9);
    send(WM_MOUSEMOVE, 0, 9, 9);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 9, 9);
    ticks.tick();
    expectLook(2, ui::kClosePressedFace);
    pointerAt(40, 9);
    // MK_LBUTTON in the move keeps the press held while the pointer is off the button.
    send(WM_MOUSEMOVE, MK_LBUTTON, 40, 9);
    ticks.tick();
    expectLook(1, ui::kCloseHoverFace); // held and off: hover, not normal
    send(WM_LBUTTONUP, 0, 40, 9);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    // Only the tick after the release brings back the normal look and ends the polling.
    ticks.tick();
    expectLook(0, ui::kCloseFace);
    EXPECT_FALSE(button.polling());
}

TEST_F(CloseBox, NoHoverWhileAnotherWindowIsActive)
{
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       nullptr, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    // Without real activation of the other window this test would show nothing.
    ASSERT_EQ(GetActiveWindow(), other);
    int moves = 0;
    button.events.MouseMove = [&](auto&, auto&, auto&, auto&) { ++moves; };
    pointerAt(9, 9);
    send(WM_MOUSEMOVE, 0, 9, 9);
    ticks.tick();
    // With another window active the move raises no MouseMove, shows no hover and starts no poll.
    EXPECT_EQ(moves, 0);
    expectLook(0, ui::kCloseFace);
    EXPECT_FALSE(button.polling());
    DestroyWindow(other);
}

TEST_F(CloseBox, WithoutASkinItDrawsAFlatFaceAndEdgesAndTheCaption)
{
    ui::Slatework_Button flat;
    controls::PropertyBag stored; // all defaults: "Command", Align 5
    ASSERT_TRUE(flat.create(holder, 40, 10, 50, 20, stored, nullptr));
    EXPECT_EQ(flat.Caption(), L"Command");
    // The face is a flat light grey.
    EXPECT_EQ(flat.Point(25, 2), RGB(0xCF, 0xCF, 0xCF));
    flat.DrawHover();
    // Hover draws a raised edge, highlight at the top and dark shadow at the bottom; pressed swaps
    // the two.
    EXPECT_EQ(flat.Point(5, 0), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(flat.Point(5, 19), GetSysColor(COLOR_3DDKSHADOW));
    flat.DrawPressed();
    EXPECT_EQ(flat.Point(5, 0), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(flat.Point(49, 5), GetSysColor(COLOR_3DHIGHLIGHT));
    // Without a skin the whole rectangle reacts.
    int flatClicks = 0;
    flat.events.Click = [&] { ++flatClicks; };
    SendMessageW(flat.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(flat.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(flatClicks, 1);
}

TEST_F(CloseBox, ADoubleClickClicksOnceThenRaisesDblClick)
{
    std::vector<std::string> events;
    button.events.Click = [&] { events.push_back("Click"); };
    button.events.DblClick = [&] { events.push_back("DblClick"); };
    button.events.MouseDown = [&](auto&, auto&, auto&, auto&) { events.push_back("MouseDown"); };
    button.events.MouseUp = [&](auto&, auto&, auto&, auto&) { events.push_back("MouseUp"); };
    pointerAt(9, 9);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 9, 9);
    send(WM_LBUTTONUP, 0, 9, 9);
    // The double-click message takes the place of the second press: it raises DblClick with no
    // second MouseDown or Click, and the release after it still raises MouseUp.
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, 9, 9);
    send(WM_LBUTTONUP, 0, 9, 9);
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));
    // The next single press clicks again.
    events.clear();
    send(WM_LBUTTONDOWN, MK_LBUTTON, 9, 9);
    send(WM_LBUTTONUP, 0, 9, 9);
    EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "MouseUp", "Click"}));
}

TEST_F(CloseBox, StoredPropertiesInTheirOrderWithTheHostsFontAsDefault)
{
    // A host with a font of its own: a button without a stored font takes it, and does not
    // store it back.
    const controls::FontDesc verdana{L"Verdana", 9.75, 700};
    const HFONT hostFont = controls::CreateFontFor(verdana);
    // The font set on the holder through WM_SETFONT is the one the button takes when no Font is
    // stored.
    SendMessageW(holder, WM_SETFONT, reinterpret_cast<WPARAM>(hostFont), FALSE);
    ui::Slatework_Button plain;
    ASSERT_TRUE(plain.create(holder, 40, 10, 50, 20, controls::PropertyBag{}, nullptr));
    EXPECT_EQ(plain.Font().name, L"Verdana");
    EXPECT_EQ(plain.Font().size, 9.75);
    EXPECT_TRUE(plain.Font().bold());
    EXPECT_EQ(plain.ForeColor(), 0u) << "black text";
    controls::PropertyBag written;
    plain.writeProperties(written);
    EXPECT_TRUE(written.empty()) << "all defaults: nothing stored";

    // Every key changed: written in their order; the skin and the pointer's icon by name.
    controls::PropertyBag stored;
    stored.write(L"Caption", L"&Close");
    stored.write(L"Align", std::int32_t{0});
    stored.write(L"Picture", L"CloseBoxSkin");
    stored.write(L"BackColor", controls::Colour{0x400000});
    stored.write(L"Font", controls::FontDesc{L"Tahoma", 8.25});
    stored.write(L"ForeColor", controls::Colour{0xFFFFFF});
    stored.write(L"MouseIcon", L"HandPointer");
    // 99 is the MousePointer value that makes the cursor come from MouseIcon.
    stored.write(L"MousePointer", std::int32_t{99});
    stored.write(L"Enabled", false);
    stored.write(L"AccessKey", L"c");
    ui::Slatework_Button skinned;
    ASSERT_TRUE(skinned.create(holder, 40, 40, 18, 18, stored, skin));
    EXPECT_EQ(skinned.MouseIconName(), L"HandPointer");
    EXPECT_EQ(skinned.MouseIcon(), nullptr); // the program has no cursor of that name
    written.clear();
    skinned.writeProperties(written);
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Caption", L"Align", L"Picture", L"BackColor", L"Font", L"ForeColor",
                                               L"MouseIcon", L"MousePointer", L"Enabled", L"AccessKey"}));
    // Writing back gives the stored bag exactly, including MouseIcon, whose cursor could not be
    // loaded.
    EXPECT_EQ(written, stored);
    SendMessageW(holder, WM_SETFONT, 0, FALSE);
    DeleteObject(hostFont);
}

TEST_F(CloseBox, TheAccessKeyClicksEvenOffTheMask)
{
    ui::Slatework_Button labelled;
    controls::PropertyBag stored;
    stored.write(L"Caption", L"&Close");
    ASSERT_TRUE(labelled.create(holder, 40, 10, 50, 20, stored, nullptr));
    // The letter after & becomes the access key, in upper case.
    EXPECT_EQ(labelled.AccessKey(), L"C");
    int labelledClicks = 0;
    labelled.events.Click = [&] { ++labelledClicks; };

    // Alt+C on the button, or routed by its holder, in either case.
    SendMessageW(labelled.hWnd(), WM_SYSCHAR, L'c', 0x20000000);
    // Returns whether one of the holder's buttons took the key and clicked; 'C' finds the key
    // taken from "&Close".
    EXPECT_TRUE(ui::Slatework_Button::RouteAccessKey(holder, L'C'));
    EXPECT_EQ(labelledClicks, 2);
    EXPECT_FALSE(ui::Slatework_Button::RouteAccessKey(holder, L'x'));

    // The skinned close box: a key of its own clicks though the pointer was never on the mask.
    button.AccessKey(L"q");
    // The key set as "q" is found by 'Q', so letter case does not matter.
    EXPECT_TRUE(ui::Slatework_Button::RouteAccessKey(holder, L'Q'));
    EXPECT_EQ(clicks, 1);

    // A disabled button takes no key.
    labelled.Enabled(false);
    EXPECT_FALSE(ui::Slatework_Button::RouteAccessKey(holder, L'c'));
    EXPECT_EQ(labelledClicks, 2);
}

TEST_F(CloseBox, MousePointerAndMouseIconChooseTheCursorOverTheButton)
{
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const auto cursorOver = [&] {
        // Clearing the cursor first means the check sees only what WM_SETCURSOR set.
        SetCursor(nullptr);
        // HTCLIENT in the low word asks for the client-area cursor.
        SendMessageW(button.hWnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(button.hWnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(cursorOver(), LoadCursorW(nullptr, IDC_ARROW)) << "0: the window class's own";
    button.MousePointer(2);
    EXPECT_EQ(cursorOver(), LoadCursorW(nullptr, IDC_CROSS));
    button.MousePointer(11);
    EXPECT_EQ(cursorOver(), LoadCursorW(nullptr, IDC_WAIT));
    button.MouseIcon(hand, L"Hand");
    EXPECT_EQ(cursorOver(), LoadCursorW(nullptr, IDC_WAIT)) << "the icon waits for MousePointer 99";
    button.MousePointer(99);
    EXPECT_EQ(cursorOver(), hand);
}

TEST_F(CloseBox, TheActiveWindowTestLetsQueuedMessagesRunOnce)
{
    // Static because a captureless lambda turned into a window procedure can reach only static
    // data.
    static int handled = 0;
    handled = 0;
    const HWND queue = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(queue, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP)
            ++handled;
        return DefWindowProcW(w, m, wp, lp);
    }));
    // From a mouse move while the holder is active, and from a poll tick while it is not.
    PostMessageW(queue, WM_APP, 0, 0);
    pointerAt(9, 9);
    send(WM_MOUSEMOVE, 0, 9, 9);
    // The message queued before the move ran exactly once while the move's active-window check
    // ran.
    EXPECT_EQ(handled, 1);
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       nullptr, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    PostMessageW(queue, WM_APP, 0, 0);
    PostMessageW(queue, WM_APP, 0, 0);
    ticks.tick();
    // Both queued messages run once during the tick's check; with the holder no longer active the
    // poll also stops.
    EXPECT_EQ(handled, 3);
    EXPECT_FALSE(button.polling());
    DestroyWindow(other);
    DestroyWindow(queue);
}

TEST(SkinnedButtonLifetime, AHolderClosedWhileMessagesRunEndsTheTestQuietly)
{
    controls::ManualTickSource ticks;
    controls::ScopedTickSource useTicks{ticks};
    const HWND holder = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, nullptr,
                                        nullptr, nullptr, nullptr);
    SetForegroundWindow(holder);
    SetActiveWindow(holder);
    auto button = std::make_unique<ui::Slatework_Button>();
    ASSERT_TRUE(button->create(holder, 10, 10, 40, 20, controls::PropertyBag{}, nullptr));
    int moves = 0;
    button->events.MouseMove = [&](auto&, auto&, auto&, auto&) { ++moves; };
    // A queued message whose handler drops the button, as closing the toast does.
    static std::unique_ptr<ui::Slatework_Button>* owner = nullptr;
    // A static pointer is how the captureless procedure reaches this test's unique_ptr.
    owner = &button;
    const HWND queue = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(queue, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP && owner)
            owner->reset();
        return DefWindowProcW(w, m, wp, lp);
    }));
    // Queued before the move, so it runs during the button's active-window check and destroys the
    // button inside its own handler.
    PostMessageW(queue, WM_APP, 0, 0);
    // The handle is saved first because button is reset while SendMessageW is still inside its
    // handler.
    const HWND window = button->hWnd();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(moves, 0) << "a button gone raises nothing more";
    // Cleared before the queue window goes, so nothing can reach this test's variable once the
    // test is over.
    owner = nullptr;
    DestroyWindow(queue);
    DestroyWindow(holder);
}

} // namespace
