/*
 * A child-window button that keeps its image in an off-screen surface: drawLook and drawCaption
 * paint into surfaceDc_, and WM_PAINT only copies that surface to the screen. create subclasses
 * the window, builds the surface, starts a 1 ms timer and loads the stored properties. Each tick,
 * Timer1_Timer asks HoverPoll which look to paint and whether to stop polling. Mouse messages
 * update pressed_ and onMask_, restart the poll and raise the Events handlers. With a skin, looks
 * are frames copied from skinDc_ and hit tests read the mask frame; without one, the look is flat
 * with line edges.
 */
#include "ui/skinbutton.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwctype>
#include <utility>

#include "core/msgwait.h"
#include "platform/controls/gdi.h"
#include "ui/toastlogic.h"
#include "ui/windowclass.h"

namespace ui {

namespace {
constexpr wchar_t kClassName[] = L"Slatework_Button";
constexpr UINT_PTR kTimer1 = 1;
constexpr unsigned kPollIntervalMs = 1;
constexpr COLORREF kFlatFace = 0xCFCFCF;
constexpr std::uint32_t kHighlight = 0x80000014; // 3-D highlight
constexpr std::uint32_t kDarkShadow = 0x80000015; // 3-D dark shadow
constexpr std::uint32_t kGrayText = 0x80000011;
constexpr std::uint32_t kBlack = 0; // the text colour of a new button

// Only spaces are trimmed, not tabs: "  OK " gives "OK", and an all-space caption gives an empty
// string, which the drawing code treats as no caption.
std::wstring Trimmed(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// A line that covers its start point and stops one pixel short of its end.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    // A pen is made and freed on each call, and the previous object is selected back before the
    // pen is deleted.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

std::int16_t ShiftState()
{
    // GetKeyState is negative while a key is down; the bits are 1 for Shift, 2 for Ctrl and 4 for
    // Alt, so Shift+Ctrl gives 3.
    return static_cast<std::int16_t>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                                     (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

// The font of the window that holds the control; a window that names none shows a form's
// own default font.
controls::FontDesc HostFont(HWND parent)
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    LOGFONTW log{};
    if (!font || !GetObjectW(font, sizeof log, &log))
        return controls::FontDesc{};
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    controls::FontDesc desc;
    desc.name = log.lfFaceName;
    // Pixel height becomes points: an lfHeight of -13 at 96 dpi gives 13 * 72 / 96 = 9.75. A zero
    // dpi reading falls back to 96.
    desc.size = std::abs(log.lfHeight) * 72.0 / (dpi > 0 ? dpi : 96);
    desc.weight = log.lfWeight;
    desc.italic = log.lfItalic != 0;
    desc.underline = log.lfUnderline != 0;
    desc.strikeout = log.lfStrikeOut != 0;
    desc.charset = log.lfCharSet;
    return desc;
}

// A cursor the stored layout names: a cursor or icon resource of the program (shared, so
// never destroyed); null when there is none of that name.
HCURSOR StoredCursor(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    const HINSTANCE program = GetModuleHandleW(nullptr);
    // The name is tried first as a cursor resource, then as an icon.
    for (UINT type : {IMAGE_CURSOR, IMAGE_ICON})
        if (HANDLE image = LoadImageW(program, name.c_str(), type, 0, 0, LR_DEFAULTSIZE | LR_SHARED))
            return static_cast<HCURSOR>(image);
    return nullptr;
}

std::int16_t ButtonOf(UINT message)
{
    // The down and up messages of a button give the same value; anything else, the left-button
    // messages included, gives 1.
    switch (message) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    default: return 1;
    }
}
} // namespace

Slatework_Button::Slatework_Button() = default;

Slatework_Button::~Slatework_Button()
{
    // The timer goes first, so no tick runs against a half-destroyed object.
    timer1_.reset();
    if (window_ && IsWindow(window_)) {
        // The user data is cleared before DestroyWindow so that WindowProc hands the destruction
        // messages to DefWindowProc instead of handle.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    releaseSkin();
    if (surfaceDc_) {
        // The surface's original bitmap is selected back so the DC and the surface bitmap can both
        // be freed.
        SelectObject(surfaceDc_, surfaceDisplaced_);
        DeleteDC(surfaceDc_);
        DeleteObject(surfaceBitmap_);
    }
    if (hfont_)
        DeleteObject(hfont_);
}

bool Slatework_Button::create(HWND parent, int x, int y, int width, int height, const controls::PropertyBag& stored,
                              HBITMAP picture)
{
    RegisterPlainClass(kClassName, CS_DBLCLKS);
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, width, height, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return false;
    // The user data is set before the window procedure is replaced, so WindowProc finds the object
    // from the first message it gets.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    // The surface must exist before the timer or any drawing uses surfaceDc_.
    resizeSurface();
    timer1_ = controls::Ticks().create([this] { Timer1_Timer(); }, {window_, kTimer1});
    timer1_->start(kPollIntervalMs);

    // Stored properties, in their reading order.
    hostFont_ = HostFont(parent);
    align_ = stored.readLong(L"Align", 5);
    caption_ = stored.readText(L"Caption", L"Command");
    // The host font read just above is Font's default, here and in writeProperties.
    font_ = stored.readFont(L"Font", hostFont_);
    hfont_ = controls::CreateFontFor(font_);
    backColor_ = stored.readColour(L"BackColor", 0xE0E0E0);
    foreColor_ = stored.readColour(L"ForeColor", kBlack);
    enabled_ = stored.readBool(L"Enabled", true);
    EnableWindow(window_, enabled_);
    // Picture sets hasPicture_ and the picture size that the drawing below needs; prepareSkin then
    // selects that bitmap into skinDc_.
    Picture(picture, stored.readText(L"Picture", L""));
    const std::wstring iconName = stored.readText(L"MouseIcon", L"");
    MouseIcon(StoredCursor(iconName), iconName);
    mousePointer_ = static_cast<std::int16_t>(stored.readLong(L"MousePointer", 0));
    accessKey_ = stored.readText(L"AccessKey", L"");

    prepareSkin();
    const SIZE size = surfaceSize();
    captionRect_ = {0, 0, size.cx, size.cy};
    // With a skin, clearAndRepaint fills the background, then drawLook copies the frame for
    // state_, which is 0 at this point.
    if (!hasPicture_)
        DrawNormal();
    else
        clearAndRepaint();
    const std::wstring caption = Trimmed(caption_);
    if (enabled_ && !caption.empty()) {
        drawCaption(captionRect_);
        const auto amp = caption_.find(L'&');
        // The character after the first "&" replaces the stored access key, so "&Save" gives "S",
        // while "Save&" leaves the key as it was. This happens only for an enabled button with a
        // non-blank caption.
        if (amp != std::wstring::npos && amp + 1 < caption_.size())
            accessKey_ = caption_.substr(amp + 1, 1);
    }
    return true;
}

void Slatework_Button::writeProperties(controls::PropertyBag& bag) const
{
    // Each property is written with the same default create reads it with, so a write followed by
    // a read gives the same values. The picture name is kept only while a bitmap is set.
    bag.write(L"Caption", caption_, L"Command");
    bag.write(L"Align", std::int32_t{align_}, std::int32_t{5});
    bag.write(L"Picture", picture_ ? pictureName_ : std::wstring(), L"");
    bag.write(L"BackColor", controls::Colour{backColor_}, controls::Colour{0xE0E0E0});
    bag.write(L"Font", font_, hostFont_);
    bag.write(L"ForeColor", controls::Colour{foreColor_}, controls::Colour{kBlack});
    bag.write(L"MouseIcon", mouseIcon_, L"");
    bag.write(L"MousePointer", std::int32_t{mousePointer_}, std::int32_t{0});
    bag.write(L"Enabled", enabled_, true);
    bag.write(L"AccessKey", accessKey_, L"");
}

void Slatework_Button::changed(const wchar_t* key)
{
    // With no sink attached, notifications are dropped.
    if (changes)
        changes->propertyChanged(key);
}

SIZE Slatework_Button::surfaceSize() const
{
    // Without a window the size is 0 by 0.
    RECT client{};
    if (window_)
        GetClientRect(window_, &client);
    return {client.right, client.bottom};
}

void Slatework_Button::resizeSurface()
{
    const SIZE size = surfaceSize();
    HDC screen = GetDC(window_);
    // The first call creates the memory DC. Later calls select the original bitmap back so the old
    // surface bitmap is no longer selected when it is deleted.
    if (!surfaceDc_) {
        surfaceDc_ = CreateCompatibleDC(screen);
    } else {
        SelectObject(surfaceDc_, surfaceDisplaced_);
        DeleteObject(surfaceBitmap_);
    }
    // The bitmap is made compatible with the window's DC, not the memory DC, so it takes the
    // screen's colour format. It is at least 1 by 1, so an empty client area still gets a bitmap.
    surfaceBitmap_ = CreateCompatibleBitmap(screen, std::max(1L, size.cx), std::max(1L, size.cy));
    surfaceDisplaced_ = SelectObject(surfaceDc_, surfaceBitmap_);
    ReleaseDC(window_, screen);
}

void Slatework_Button::prepareSkin()
{
    // Any earlier skin DC is released first; without a picture, skinDc_ stays null and drawing
    // falls back to the flat look.
    releaseSkin();
    if (!picture_)
        return;
    skinDc_ = CreateCompatibleDC(surfaceDc_);
    skinDisplaced_ = SelectObject(skinDc_, picture_);
}

void Slatework_Button::releaseSkin()
{
    if (!skinDc_)
        return;
    SelectObject(skinDc_, skinDisplaced_);
    DeleteDC(skinDc_);
    skinDc_ = nullptr;
}

void Slatework_Button::clearAndRepaint()
{
    // Clearing shows the back colour and, as the surface's picture, the skin's top-left part.
    const SIZE size = surfaceSize();
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH back = CreateSolidBrush(controls::ResolveColour(backColor_));
    FillRect(surfaceDc_, &all, back);
    DeleteObject(back);
    if (skinDc_)
        BitBlt(surfaceDc_, 0, 0, size.cx, size.cy, skinDc_, 0, 0, SRCCOPY);
    // drawLook then repaints the current look and caption over the cleared surface.
    drawLook(state_);
}

void Slatework_Button::drawLook(int look)
{
    const SIZE size = surfaceSize();
    const int w = size.cx, h = size.cy;
    // This branch needs both hasPicture_ and skinDc_. Frame `look` is copied from its top row in
    // the skin onto the top of the surface, with SkinFrameTop(1, ...) as the height of one frame.
    if (hasPicture_ && skinDc_) {
        const int frameHeight = SkinFrameTop(1, pictureHeight_);
        BitBlt(surfaceDc_, 0, 0, pictureWidth_, frameHeight, skinDc_, 0, SkinFrameTop(look, pictureHeight_), SRCCOPY);
    } else {
        RECT all{0, 0, w, h};
        HBRUSH back = CreateSolidBrush(controls::ResolveColour(backColor_));
        FillRect(surfaceDc_, &all, back);
        DeleteObject(back);
        // The flat normal look is a plain face. Hover is raised, with light top and left edges and
        // dark bottom and right edges, and pressed swaps the colours so the button looks sunken.
        if (look == kLookNormal) {
            HBRUSH face = CreateSolidBrush(kFlatFace);
            FillRect(surfaceDc_, &all, face);
            DeleteObject(face);
        } else {
            const COLORREF light = controls::ResolveColour(look == kLookHover ? kHighlight : kDarkShadow);
            const COLORREF dark = controls::ResolveColour(look == kLookHover ? kDarkShadow : kHighlight);
            Line(surfaceDc_, 0, 0, w - 1, 0, light);
            Line(surfaceDc_, 0, 0, 0, h - 1, light);
            // Line stops one pixel short, so ending at w lets the bottom edge reach x = w - 1 and
            // take the corner; the top and left edges stop before the far corners, which the right
            // and bottom lines fill.
            Line(surfaceDc_, 0, h - 1, w, h - 1, dark);
            Line(surfaceDc_, w - 1, 0, w - 1, h - 1, dark);
        }
    }
    if (!Trimmed(caption_).empty()) {
        // The pressed look shifts the caption one pixel right and one down.
        captionRect_ = look == kLookPressed ? RECT{1, 1, w + 1, h + 1} : RECT{0, 0, w, h};
        drawCaption(captionRect_);
    }
    state_ = look;
    // Until now the image exists only in the surface; invalidating without erase and then calling
    // UpdateWindow shows it at once through WM_PAINT.
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

void Slatework_Button::drawCaption(const RECT& box)
{
    const std::wstring caption = Trimmed(caption_);
    if (caption.empty())
        return;
    RECT r = box;
    HGDIOBJ old = SelectObject(surfaceDc_, hfont_);
    // Transparent mode lets the look beneath show through the text; a disabled button draws in the
    // grey-text colour instead of ForeColor.
    SetBkMode(surfaceDc_, TRANSPARENT);
    SetTextColor(surfaceDc_, controls::ResolveColour(enabled_ ? foreColor_ : kGrayText));
    DrawTextW(surfaceDc_, caption.c_str(), static_cast<int>(caption.size()), &r,
              AlignToDrawTextFlags(align_) | DT_SINGLELINE | DT_NOCLIP);
    // The previous font is selected back, so hfont_ is never left selected when Font deletes it.
    SelectObject(surfaceDc_, old);
}

void Slatework_Button::Caption(const std::wstring& text)
{
    caption_ = text;
    changed(L"Caption");
    // Each setter that changes pixels stores the value, notifies the sink and rebuilds the image;
    // AccessKey, MousePointer and MouseIcon below skip the repaint.
    clearAndRepaint();
}

void Slatework_Button::Enabled(bool enabled)
{
    enabled_ = enabled;
    EnableWindow(window_, enabled);
    changed(L"Enabled");
    clearAndRepaint();
}

void Slatework_Button::Align(int align)
{
    align_ = align;
    changed(L"Align");
    clearAndRepaint();
}

void Slatework_Button::BackColor(std::uint32_t color)
{
    backColor_ = color;
    changed(L"BackColor");
    clearAndRepaint();
}

void Slatework_Button::ForeColor(std::uint32_t color)
{
    foreColor_ = color;
    changed(L"ForeColor");
    clearAndRepaint();
}

void Slatework_Button::Font(const controls::FontDesc& font)
{
    font_ = font;
    // Each change creates a new HFONT and frees the old one.
    if (hfont_)
        DeleteObject(hfont_);
    hfont_ = controls::CreateFontFor(font_);
    changed(L"Font");
    clearAndRepaint();
}

void Slatework_Button::AccessKey(const std::wstring& keys)
{
    accessKey_ = keys;
    changed(L"AccessKey");
}

void Slatework_Button::MousePointer(std::int16_t pointer)
{
    mousePointer_ = pointer;
    changed(L"MousePointer");
}

void Slatework_Button::MouseIcon(HCURSOR cursor, std::wstring name)
{
    mouseIconCursor_ = cursor;
    mouseIcon_ = std::move(name);
    changed(L"MouseIcon");
}

void Slatework_Button::Picture(HBITMAP picture, std::wstring name)
{
    picture_ = picture;
    pictureName_ = std::move(name);
    changed(L"Picture");
    BITMAP info{};
    // A null or unreadable bitmap leaves hasPicture_ false and the window size as it was.
    if (!picture || !GetObjectW(picture, sizeof info, &info)) {
        hasPicture_ = false;
        return;
    }
    pictureWidth_ = info.bmWidth;
    pictureHeight_ = info.bmHeight;
    hasPicture_ = true;
    // The window is sized to the skin's width and the height of one frame. This sends WM_SIZE,
    // which rebuilds the surface.
    SetWindowPos(window_, nullptr, 0, 0, pictureWidth_, SkinFrameTop(1, pictureHeight_),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Trimmed(caption_).empty())
        drawCaption({0, 0, pictureWidth_, SkinFrameTop(1, pictureHeight_)});
}

bool Slatework_Button::maskTest(int x, int y) const
{
    // Without a skin there is no mask, so every point counts as off it.
    if (!skinDc_)
        return false;
    // The mask is the fourth frame: the test reads the pixel y rows below that frame's top, and a
    // black pixel counts as part of the button. Points left of or above the window, right of the
    // skin or below its last row are off the mask.
    const int row = SkinFrameTop(3, pictureHeight_) + y;
    if (x < 0 || y < 0 || x >= pictureWidth_ || row >= pictureHeight_)
        return false;
    return GetPixel(skinDc_, x, row) == RGB(0, 0, 0);
}

bool Slatework_Button::IsParentActive()
{
    // A holder that never takes activation (the toast) counts as active while the program
    // itself is active, or its hover look could never show.
    HWND holder = GetAncestor(window_, GA_ROOT);
    HWND active = GetActiveWindow();
    const bool neverActive = (GetWindowLongPtrW(holder, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
    const bool isActive = active == holder || (neverActive && active != nullptr);
    // While the holder is inactive, the poll stops and the normal look is drawn, so no hover or
    // pressed look stays behind.
    if (!isActive) {
        if (timer1_)
            timer1_->stop();
        DrawNormal();
    }
    // Then the messages already queued run once. Their handlers may close the holding
    // window and so destroy this button: the caller then touches nothing (false). A test
    // reached again from inside that run does not run them a second time, so the 1 ms poll
    // cannot nest without end.
    if (inParentTest_)
        return isActive;
    // The handle is copied because WM_DESTROY clears window_, and the dispatched messages may free
    // the object itself.
    HWND window = window_;
    inParentTest_ = true;
    core::DispatchPendingNow();
    // If the window is gone, or its user data no longer points here, the object may be freed, so
    // none of its members are touched again.
    if (!IsWindow(window) || reinterpret_cast<Slatework_Button*>(GetWindowLongPtrW(window, GWLP_USERDATA)) != this)
        return false;
    inParentTest_ = false;
    return isActive;
}

void Slatework_Button::startPoll()
{
    // Checking running() keeps each mouse move from restarting the timer.
    if (timer1_ && !timer1_->running())
        timer1_->start(kPollIntervalMs);
}

void Slatework_Button::Timer1_Timer()
{
    // A false result may also mean the button was destroyed, so nothing else is touched.
    if (!IsParentActive())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window_, &cursor);
    const SIZE size = surfaceSize();
    bool over = PointerOver(cursor.x, cursor.y, size.cx, size.cy);
    // A skinned button counts as hovered only when the last mouse move landed on its mask.
    if (hasPicture_ && !onMask_)
        over = false;
    // HoverPoll decides from the pointer, the press and the current look; a negative paint keeps
    // the look as it is.
    const PollStep step = HoverPoll(over, pressed_, state_);
    if (step.stopPoll && timer1_)
        timer1_->stop();
    if (step.paint >= 0)
        drawLook(step.paint);
}

LRESULT Slatework_Button::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        const SIZE size = surfaceSize();
        BitBlt(dc, 0, 0, size.cx, size.cy, surfaceDc_, 0, 0, SRCCOPY);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Returning 1 skips erasing, since WM_PAINT covers the whole client area from the surface.
        return 1;
    case WM_SIZE:
        resizeSurface();
        if (hasPicture_) {
            const int frameHeight = SkinFrameTop(1, pictureHeight_);
            // A skinned button is held at the skin's width and one frame's height. The
            // SetWindowPos sends another WM_SIZE whose size then matches, so no further resize
            // follows.
            if (LOWORD(lParam) != pictureWidth_ || HIWORD(lParam) != frameHeight)
                SetWindowPos(window_, nullptr, 0, 0, pictureWidth_, frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            clearAndRepaint();
        } else {
            DrawNormal();
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on a button whose top-level holder never activates leaves activation where it
        // was.
        return (GetWindowLongPtrW(GetAncestor(window_, GA_ROOT), GWL_EXSTYLE) & WS_EX_NOACTIVATE) ? MA_NOACTIVATE
                                                                                                 : MA_ACTIVATE;
    case WM_MOUSEMOVE: {
        // Movement while the holder is inactive, or after the button is gone, raises nothing.
        if (!IsParentActive())
            return 0;
        std::int16_t button = static_cast<std::int16_t>(((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                                                         ((wParam & MK_MBUTTON) ? 4 : 0));
        std::int16_t shift = ShiftState();
        float x = static_cast<float>(GET_X_LPARAM(lParam)), y = static_cast<float>(GET_Y_LPARAM(lParam));
        // onMask_ is refreshed before the poll restarts, so the next tick judges hover by this
        // position.
        onMask_ = maskTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        startPoll();
        // The handlers receive references to locals, so changes they make are not used afterwards.
        if (events.MouseMove)
            events.MouseMove(button, shift, x, y);
        return 0;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: {
        // Capture makes the release arrive here even when it happens outside the button.
        SetCapture(window_);
        std::int16_t button = ButtonOf(message), shift = ShiftState();
        float x = static_cast<float>(GET_X_LPARAM(lParam)), y = static_cast<float>(GET_Y_LPARAM(lParam));
        if (events.MouseDown)
            events.MouseDown(button, shift, x, y);
        onMask_ = maskTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // On a skin, a press off the mask still raises MouseDown but does not press the button.
        if (hasPicture_ && !onMask_)
            return 0;
        pressed_ = true;
        startPoll(); // the pressed look comes with the next poll
        return 0;
    }
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
        if (GetCapture() == window_)
            ReleaseCapture();
        // std::exchange reads and clears the flag, so only the left release right after a
        // double-click is affected.
        const bool endsDoubleClick = message == WM_LBUTTONUP && std::exchange(doubleClicked_, false);
        // For a flat button, onMask_ is always false because maskTest needs a skin, so its look is
        // left to the poll.
        if (pressed_ && onMask_)
            DrawHover();
        pressed_ = false;
        std::int16_t button = ButtonOf(message), shift = ShiftState();
        const int px = GET_X_LPARAM(lParam), py = GET_Y_LPARAM(lParam);
        float x = static_cast<float>(px), y = static_cast<float>(py);
        if (events.MouseUp)
            events.MouseUp(button, shift, x, y);
        // A click is a release over the button (over its mask, with a skin).
        const SIZE size = surfaceSize();
        const bool inside = px >= 0 && py >= 0 && px < size.cx && py < size.cy;
        // Any mouse button can click, not only the left. A release at (-3, 5) is outside and gives
        // no Click.
        if (inside && (!hasPicture_ || onMask_) && !endsDoubleClick && events.Click)
            events.Click();
        return 0;
    }
    // With CS_DBLCLKS, the second left press arrives as this message in place of a button-down, so
    // it sets no capture and no pressed state.
    case WM_LBUTTONDBLCLK:
        // The first press and release clicked already; this release raises only MouseUp.
        doubleClicked_ = true;
        if (events.DblClick)
            events.DblClick();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        // The virtual-key code is cut to 16 bits; the two key messages differ only in which
        // handler they raise.
        std::int16_t key = static_cast<std::int16_t>(wParam), shift = ShiftState();
        const KeyHandler& handler = message == WM_KEYDOWN ? events.KeyDown : events.KeyUp;
        if (handler)
            handler(key, shift);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            // Pointer 99 uses the custom cursor. When the chosen cursor is null, DefWindowProc
            // sets the cursor instead.
            const HCURSOR cursor = mousePointer_ == 99 ? mouseIconCursor_ : controls::CursorForPointer(mousePointer_);
            if (cursor) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    case WM_SYSCHAR:
        // Alt+key is offered to every skinned button on the parent; when none takes it, default
        // handling goes on.
        if (RouteAccessKey(GetParent(window_), static_cast<wchar_t>(wParam)))
            return 0;
        return DefWindowProcW(window_, message, wParam, lParam);
    case WM_CHAR: {
        std::int16_t ascii = static_cast<std::int16_t>(wParam);
        if (events.KeyPress)
            events.KeyPress(ascii);
        return 0;
    }
    case WM_DESTROY:
        // With the timer dropped, no tick fires afterwards, and a null window_ makes the
        // destructor skip DestroyWindow.
        timer1_.reset();
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

bool Slatework_Button::RouteAccessKey(HWND holder, wchar_t key)
{
    if (!holder || key == 0)
        return false;
    const auto upper = [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); };
    // Only direct children of the holder are searched, in z order, and the first match wins.
    for (HWND child = GetWindow(holder, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        // Windows of other classes are skipped; the 32-character buffer holds this class's name.
        if (!GetClassNameW(child, name, 32) || std::wstring(name) != kClassName)
            continue;
        auto* button = reinterpret_cast<Slatework_Button*>(GetWindowLongPtrW(child, GWLP_USERDATA));
        if (!button || !IsWindowVisible(child) || !IsWindowEnabled(child))
            continue;
        // Every character of AccessKey is a key, so "SX" answers to either s or x.
        for (wchar_t k : button->accessKey_) {
            if (upper(k) == upper(key)) {
                // The access key clicks whatever the mask says.
                if (button->events.Click)
                    button->events.Click();
                // True counts as handled even when no Click handler is set.
                return true;
            }
        }
    }
    return false;
}

LRESULT CALLBACK Slatework_Button::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Slatework_Button*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before create sets the user data, or after the destructor clears it,
    // get default handling.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

} // namespace ui
