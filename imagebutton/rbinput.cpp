// Input, modes, option groups and hover tracking; the window procedure.
#include <windowsx.h>

#include <string>

#include "imagebutton/rbbuttons.h"
#include "platform/controls/gdi.h"

namespace imagebutton {

namespace {

// Names the property that holds the member count of a container's option group; the count is
// stored directly in the handle value, not behind a pointer.
constexpr wchar_t kPropOptCount[] = L"rb_OptCount";

// Builds a member's property name from its 1-based index, e.g. n = 3 gives "rb_Obj3".
std::wstring ObjKey(long n) { return L"rb_Obj" + std::to_wstring(n); }

// Decodes the count from the handle value; a container that has no count property reads as 0
// members.
long ReadCount(HWND container)
{
    return static_cast<long>(reinterpret_cast<intptr_t>(GetPropW(container, kPropOptCount)));
}

// Returns the button stored under index n, or null when that index has no property.
rbButtons_H* ReadObj(HWND container, long n)
{
    return static_cast<rbButtons_H*>(GetPropW(container, ObjKey(n).c_str()));
}

// Packs the modifier keys as bit flags (Shift 1, Ctrl 2, Alt 4); a negative GetKeyState means the
// key is down, so Ctrl+Alt gives 6.
int ShiftState()
{
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// Supplies the scan code for the synthesized WM_KEYDOWN; any key other than right, down or left
// gets the up value, so only arrow keys should be passed.
int ScanCode(int key)
{
    switch (key) {
    case VK_RIGHT:
        return 0x4D;
    case VK_DOWN:
        return 0x50;
    case VK_LEFT:
        return 0x4B;
    default:
        return 0x48; // up
    }
}

// Shown by its own style (its container may be hidden) and enabled.
bool Available(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(window);
}

// Arrow keys are forwarded to the container on key down and are kept out of the KeyDown and KeyUp
// events.
bool IsArrow(int key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

} // namespace

// ---------------------------------------------------------------- option group

// The group of a container lives in the container's window properties: "rb_OptCount" and
// "rb_Obj1".."rb_ObjN" naming the member buttons. A button joins once, and leaves when its
// mode leaves 2 or its window goes, so the list only ever names live buttons.
void rbButtons_H::OptionToggle(int action, int* anyOn)
{
    // Without a live container there is nowhere to keep the group, so every action does nothing
    // and inGroup_ is left unchanged.
    HWND box = container();
    if (!box || !IsWindow(box))
        return;
    long n = ReadCount(box);
    // When this button is on, every other member that is on is switched off, so at most one member
    // stays on; the query action 2 skips this so asking never changes any value.
    if ((action == 1 || n > 0) && s_.value && action != 2) {
        for (long i = 1; i <= n; ++i) {
            rbButtons_H* other = ReadObj(box, i);
            if (other && other != this && other->s_.value)
                other->Value(false);
        }
    }
    // Joining twice adds nothing: finding this button already listed only sets inGroup_, so the
    // list never holds duplicates.
    if (action == 1) {
        for (long i = 1; i <= n; ++i) {
            if (ReadObj(box, i) == this) {
                inGroup_ = true;
                return;
            }
        }
        // Appends at index n+1 and raises the count, e.g. count 2 becomes 3 and "rb_Obj3" names
        // this button.
        SetPropW(box, kPropOptCount, reinterpret_cast<HANDLE>(static_cast<intptr_t>(n + 1)));
        SetPropW(box, ObjKey(n + 1).c_str(), static_cast<HANDLE>(this));
        inGroup_ = true;
    } else if (action == -1) {
        bool found = false;
        // Each entry after this button moves down one index, e.g. removing index 2 of 4 copies 3
        // to 2 and 4 to 3, which leaves the last slot duplicated until it is removed below.
        for (long i = 1; i <= n; ++i) {
            if (found)
                SetPropW(box, ObjKey(i - 1).c_str(), GetPropW(box, ObjKey(i).c_str()));
            else if (ReadObj(box, i) == this)
                found = true;
        }
        inGroup_ = false;
        // A button that is not listed only has inGroup_ cleared; the count stays as it was.
        if (!found)
            return;
        RemovePropW(box, ObjKey(n).c_str());
        // The count property is dropped when the last member leaves, so ReadCount returns 0 again.
        if (n == 1)
            RemovePropW(box, kPropOptCount);
        else
            SetPropW(box, kPropOptCount, reinterpret_cast<HANDLE>(static_cast<intptr_t>(n - 1)));
    } else if (action == 2 && anyOn) {
        *anyOn = 0;
        // Sets -1 as soon as any member, this one included, is on; otherwise anyOn stays 0.
        for (long i = 1; i <= n; ++i) {
            rbButtons_H* other = ReadObj(box, i);
            if (other && other->s_.value) {
                *anyOn = -1;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- hover

void rbButtons_H::TimerCheckMouse(UINT_PTR timerId)
{
    // While the cursor is still over this window the tick does nothing; hover ends on the first
    // tick after the cursor has left.
    if (windowUnderCursor() == window_)
        return;
    // The ticker is stopped here only for the hover timer id; stopHover below stops and releases
    // it in every case.
    if (hoverTicker_ && timerId == kHoverTimerId)
        hoverTicker_->stop(); // KillTimer(window_, timerId)
    stopHover();
    // Clearing the cursor-over flag and the pressed look before the redraw draws the resting face;
    // MouseOnButton(false) pairs with the true sent when hover began.
    s_.stateFlags &= static_cast<uint16_t>(~kCursorOver);
    s_.delayDrawing = false;
    if (events.MouseOnButton)
        events.MouseOnButton(false);
    s_.pressedLook = false;
    RedrawButton();
}

void rbButtons_H::stopHover()
{
    if (hoverTicker_)
        hoverTicker_->stop();
    // Releasing the ticker and clearing hoverTracking lets the next mouse move over the window
    // start a fresh timer.
    hoverTicker_.reset();
    s_.hoverTracking = false;
}

// ---------------------------------------------------------------- mouse

void rbButtons_H::onMouseMove(int button, int shift, int x, int y)
{
    // Hover starts once per entry: hoverTracking stays true until TimerCheckMouse sees the cursor
    // leave, so later moves only raise MouseMove.
    if (!s_.hoverTracking && windowUnderCursor() == window_) {
        s_.stateFlags |= kCursorOver;
        if (events.MouseOnButton)
            events.MouseOnButton(true);
        if (window_) {
            // RbTimerProc uses these two properties to find the button from the window handle on
            // each tick.
            SetPropW(window_, kPropClassId, static_cast<HANDLE>(this));
            SetPropW(window_, kPropTimerId, reinterpret_cast<HANDLE>(kHoverTimerId));
            // Timer 237 of the button's window; each tick goes through RbTimerProc, which
            // finds this button again by the two properties above.
            HWND window = window_;
            hoverTicker_ = controls::Ticks().create(
                [window] { RbTimerProc(window, WM_TIMER, kHoverTimerId, GetTickCount()); }, {window_, kHoverTimerId});
            hoverTicker_->start(kHoverPeriodMs);
            s_.hoverTracking = true;
            s_.delayDrawing = false;
            // Entering with the left button held, such as dragging back onto the button, shows the
            // pressed look again.
            if (button == 1)
                s_.pressedLook = true;
            RedrawButton();
        }
    }
    if (events.MouseMove)
        events.MouseMove(button, shift, x, y);
}

void rbButtons_H::onMouseDown(int button, int shift, int x, int y)
{
    // Recorded so that onClick can tell a left-button release from the others.
    s_.lastButton = button;
    if (button == 1) {
        s_.stateFlags |= kPressed;
        s_.pressedLook = true;
        s_.delayDrawing = false;
        RedrawButton();
        // Capture keeps WM_LBUTTONUP coming to this window even when the button is released
        // outside it, so kPressed is always cleared.
        SetCapture(window_);
    }
    if (events.MouseDown)
        events.MouseDown(button, shift, x, y);
}

void rbButtons_H::onMouseUp(int button, int shift, int x, int y)
{
    s_.pressedLook = false;
    if (button == 1) {
        if (GetCapture() == window_)
            ReleaseCapture();
        s_.stateFlags &= static_cast<uint16_t>(~kPressed);
        s_.delayDrawing = false;
        if (s_.mode == 0)
            RedrawButton();
    }
    if (events.MouseUp)
        events.MouseUp(button, shift, x, y);
    // Set after the MouseUp event, so a -1 left by onDoubleClick is replaced; WM_LBUTTONUP reads
    // the -1 before it calls this.
    s_.lastButton = button;
}

void rbButtons_H::onClick()
{
    // Only left-button clicks count; right and middle releases and the -1 marker after a double
    // click are ignored.
    if (s_.lastButton != 1)
        return;
    // Mode 0 only raises Click, mode 1 flips the value, and any other mode turns on but never off,
    // so clicking an option that is already on raises no Click.
    if (s_.mode == 0) {
        if (events.Click)
            events.Click();
    } else if (s_.mode == 1) {
        Value(!s_.value);
        if (events.Click)
            events.Click();
    } else if (!s_.value) {
        Value(true);
        if (events.Click)
            events.Click();
    }
}

void rbButtons_H::onDoubleClick(int button)
{
    (void)button;
    // The caller passes no coordinates, so the position comes from the cursor, converted to client
    // space.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window_, &p);
    if (events.DoubleClick)
        events.DoubleClick(s_.lastButton);
    // A left double click replays a mouse down so the second press looks pressed, and -1 tells the
    // next WM_LBUTTONUP to raise no Click; other buttons only forward a MouseDown event.
    if (s_.lastButton == 1) {
        onMouseDown(1, 0, p.x, p.y);
        s_.lastButton = -1;
    } else if (events.MouseDown) {
        events.MouseDown(1, 0, p.x, p.y);
    }
}

// ---------------------------------------------------------------- keys

void rbButtons_H::onKeyDown(int keyCode, int shift)
{
    // Posts the arrow to the container with repeat count 1 and the scan code in bits 16 to 23 of
    // lParam, e.g. right gives 1 + 0x4D0000; keyCode 0 then blocks the KeyDown event.
    if (IsArrow(keyCode)) {
        if (HWND box = container())
            PostMessageW(box, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 1 + 65536 * ScanCode(keyCode));
        keyCode = 0;
    } else if (keyCode == VK_SPACE) {
        // Auto-repeat is ignored while kPressed is set; kCursorOver is set only for this redraw
        // and removed afterwards unless hover tracking is active.
        if (!(s_.stateFlags & kPressed)) {
            s_.stateFlags |= kPressed | kCursorOver;
            s_.pressedLook = true;
            RedrawButton();
            if (!s_.hoverTracking)
                s_.stateFlags &= static_cast<uint16_t>(~kCursorOver);
        }
    }
    if (keyCode != 0 && events.KeyDown)
        events.KeyDown(keyCode, shift);
}

void rbButtons_H::onKeyUp(int keyCode, int shift)
{
    s_.pressedLook = false;
    // A space release ends a keyboard press: lastButton 1 makes onClick accept it. Command mode
    // only redraws, while the other modes raise KeyUp before the click and none after it.
    if (keyCode == VK_SPACE && (s_.stateFlags & kPressed)) {
        s_.stateFlags &= static_cast<uint16_t>(~kPressed);
        s_.lastButton = 1;
        if (s_.mode == 0) {
            RedrawButton();
        } else {
            if (events.KeyUp)
                events.KeyUp(keyCode, shift);
            keyCode = 0;
        }
        onClick();
    } else if (IsArrow(keyCode)) {
        keyCode = 0;
        // In option mode, releasing an arrow over a button that is off turns it on.
        if (s_.mode == 2 && !s_.value) {
            s_.lastButton = 1;
            onClick();
        }
    } else if (keyCode == VK_SHIFT) {
        // Shift releases never reach the KeyUp event.
        keyCode = 0;
    }
    if (keyCode != 0 && events.KeyUp)
        events.KeyUp(keyCode, shift);
}

void rbButtons_H::AccessKeyPress(int keyAscii)
{
    // Enter and Escape (13 and 27) click command-mode buttons only; check and option buttons
    // ignore them.
    if ((keyAscii == 13 || keyAscii == 27) && s_.mode != 0)
        return;
    // A real access key redraws the button first when it lacks the focus look.
    if (keyAscii != 13 && keyAscii != 27 && !(s_.stateFlags & kFocusLook))
        RedrawButton();
    s_.lastButton = 1;
    onClick();
}

bool rbButtons_H::RouteAccessKey(HWND box, wchar_t key)
{
    // Folds a to z into uppercase, so Alt+a and Alt+A match the same key.
    if (key >= L'a' && key <= L'z')
        key = static_cast<wchar_t>(key - L'a' + L'A');
    // Walks the container's direct children in z-order; the first available button with this key
    // handles it, and later ones are not tried.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        rbButtons_H* button = FromWindow(child);
        if (button && key != 0 && button->accessKey_ == key && Available(child)) {
            button->AccessKeyPress(key);
            return true;
        }
    }
    return false;
}

bool rbButtons_H::RouteDefaultCancel(HWND box, int virtualKey)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        rbButtons_H* button = FromWindow(child);
        if (!button || !Available(child))
            continue;
        // The first available button flagged as default (for Enter) or as cancel (for Escape) is
        // clicked with the matching code 13 or 27.
        if ((virtualKey == VK_RETURN && button->isDefault_) || (virtualKey == VK_ESCAPE && button->isCancel_)) {
            button->AccessKeyPress(virtualKey == VK_RETURN ? 13 : 27);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- focus

void rbButtons_H::onFocus()
{
    // An option button that is off is selected on focus only when no member of its group is on, so
    // tabbing into a group leaves an existing choice alone.
    if (s_.mode == 2 && !s_.value) {
        int anyOn = 0;
        OptionToggle(2, &anyOn);
        if (anyOn == 0) {
            s_.lastButton = 1;
            onClick();
        }
    }
}

// ---------------------------------------------------------------- window procedure

LRESULT CALLBACK rbButtons_H::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    rbButtons_H* self;
    // The object pointer comes from CreateWindow's lpCreateParams on WM_NCCREATE and is kept in
    // GWLP_USERDATA; messages that arrive before it is set go straight to DefWindowProcW.
    if (message == WM_NCCREATE) {
        self = static_cast<rbButtons_H*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<rbButtons_H*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(window, message, w, l);
    // WM_NCDESTROY is the last message; clearing the user data and window_ means no later lookup
    // reaches the object.
    if (message == WM_NCDESTROY) {
        self->releaseAll();
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT rbButtons_H::handle(UINT message, WPARAM w, LPARAM l)
{
    // Coordinates and modifier flags are decoded for every message but mean something only for
    // mouse messages; the key handlers use ShiftState instead.
    const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
    const int shift = ((w & MK_SHIFT) ? 1 : 0) | ((w & MK_CONTROL) ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
    switch (message) {
    case WM_SIZE:
        resize();
        return 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased means it is never filled before RedrawButton paints.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint validate the update region so WM_PAINT stops repeating; the
        // drawing itself is done by RedrawButton.
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        s_.delayDrawing = false;
        RedrawButton();
        return 0;
    }
    case WM_ENABLE:
        RedrawButton();
        return 0;
    case WM_MOUSEMOVE: {
        // Only one button is reported, with left before right before middle, coded 1, 2 and 4.
        const int button = (w & MK_LBUTTON) ? 1 : (w & MK_RBUTTON) ? 2 : (w & MK_MBUTTON) ? 4 : 0;
        onMouseMove(button, shift, x, y);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Only a left press takes the focus.
        if (GetFocus() != window_)
            SetFocus(window_);
        onMouseDown(1, shift, x, y);
        return 0;
    case WM_RBUTTONDOWN:
        onMouseDown(2, shift, x, y);
        return 0;
    case WM_MBUTTONDOWN:
        onMouseDown(4, shift, x, y);
        return 0;
    case WM_LBUTTONUP: {
        // A lastButton of -1 marks the release that follows a replayed double click; it still
        // clears the pressed state but raises no Click. Click also requires the release to be
        // inside the width_ by height_ client rectangle.
        const bool replayed = s_.lastButton == -1;
        onMouseUp(1, shift, x, y);
        RECT client{0, 0, width_, height_};
        if (!replayed && PtInRect(&client, POINT{x, y}))
            onClick();
        return 0;
    }
    case WM_RBUTTONUP:
        onMouseUp(2, shift, x, y);
        return 0;
    case WM_MBUTTONUP:
        onMouseUp(4, shift, x, y);
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(1);
        return 0;
    case WM_RBUTTONDBLCLK:
        // Setting lastButton first lets onDoubleClick report the right button to DoubleClick and
        // skip the left-button replay.
        s_.lastButton = 2;
        onDoubleClick(2);
        return 0;
    case WM_MBUTTONDBLCLK:
        s_.lastButton = 4;
        onDoubleClick(4);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager to deliver arrow keys and characters to this window instead of
        // using them itself.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_BUTTON;
    case WM_KEYDOWN:
        // Enter clicks this button directly, while Escape is routed to the container's cancel
        // button.
        if (w == VK_RETURN) {
            AccessKeyPress(13);
            return 0;
        }
        if (w == VK_ESCAPE) {
            if (HWND box = container())
                RouteDefaultCancel(box, VK_ESCAPE);
            return 0;
        }
        onKeyDown(static_cast<int>(w), ShiftState());
        return 0;
    case WM_KEYUP:
        onKeyUp(static_cast<int>(w), ShiftState());
        return 0;
    case WM_CHAR:
        if (events.KeyPress)
            events.KeyPress(static_cast<int>(w));
        return 0;
    case WM_SYSCHAR:
        // Alt+key goes to the container's button with that access key; keys with no match fall
        // through to DefWindowProcW.
        if (HWND box = container(); box && RouteAccessKey(box, static_cast<wchar_t>(w)))
            return 0;
        break;
    case WM_SETFOCUS:
        // Gaining focus shows the default look; losing it keeps that look only when this button is
        // the default.
        DisplayAsDefaultChanged(true);
        onFocus();
        return 0;
    case WM_KILLFOCUS:
        DisplayAsDefaultChanged(isDefault_);
        return 0;
    case WM_SETCURSOR:
        // Pointer 99 with an icon uses that icon, 1 to 98 map to a stock cursor with an arrow
        // fallback, and other values leave the cursor to default handling.
        if (LOWORD(l) == HTCLIENT && mousePointer_ == 99 && mouseIcon_) {
            SetCursor(static_cast<HCURSOR>(mouseIcon_->icon()));
            return TRUE;
        }
        if (LOWORD(l) == HTCLIENT && mousePointer_ > 0 && mousePointer_ < 99) {
            const HCURSOR cursor = controls::CursorForPointer(mousePointer_);
            SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
}

} // namespace imagebutton
