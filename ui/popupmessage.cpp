/*
 * Runs the toast's body. create builds the strip bitmaps and font, makes a child window on the
 * holder sized to the strips, reads the stored caption, level and step, applies the level to the
 * holder and starts a 10 ms ticker. Each tick passes level_ and direction_ to StepFade and applies
 * the result to the holder's alpha. MakeVisible and MakeInVisible reset that pair to begin a fade.
 * Mouse messages are routed to a part and raised through events in VB-style units.
 */
#include "ui/popupmessage.h"

#include <windowsx.h>

#include <cstdlib>

#include "platform/controls/gdi.h"
#include "platform/controls/units.h"
#include "ui/bitmaps.h"
#include "ui/modtrans.h"
#include "ui/toastart.h"
#include "ui/toastlogic.h"
#include "ui/windowclass.h"

namespace ui {

namespace {
constexpr wchar_t kClassName[] = L"Slatework_PopupMessage";
constexpr UINT_PTR kTimer1 = 1;
constexpr unsigned kFadeIntervalMs = 10;
constexpr int kCaptionLeft = 48, kCaptionWidth = 217;
constexpr int kCaptionTopPx = 26;          // 390 twips
constexpr double kCaptionHeightLoss = 495; // twips the caption is shorter than the control
constexpr std::uint32_t kBackColor = 0xE0E0E0;

// VB-style button and shift numbers of a mouse message.
std::int16_t ButtonOf(UINT message, WPARAM wParam)
{
    // A press or release names only the button that changed (left 1, right 2, middle 4); a move
    // reports every held button, so a move with left and right held gives 3.
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    default:
        return static_cast<std::int16_t>(((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                                         ((wParam & MK_MBUTTON) ? 4 : 0));
    }
}
std::int16_t ShiftOf(WPARAM wParam)
{
    // Shift gives 1, Ctrl 2 and Alt 4; GetKeyState's high bit, read as a negative value, means Alt
    // is down now. Ctrl with Alt gives 6.
    return static_cast<std::int16_t>(((wParam & MK_SHIFT) ? 1 : 0) | ((wParam & MK_CONTROL) ? 2 : 0) |
                                     ((GetKeyState(VK_MENU) < 0) ? 4 : 0));
}
} // namespace

Slatework_PopupMessage::Slatework_PopupMessage() = default;

Slatework_PopupMessage::~Slatework_PopupMessage()
{
    // The ticker stops first so that no fade step runs during teardown. The user data is cleared
    // before DestroyWindow so that its messages never reach this half-destroyed object.
    timer1_.reset();
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(top_), static_cast<HGDIOBJ>(middle_), static_cast<HGDIOBJ>(down_),
                           static_cast<HGDIOBJ>(font_)})
        if (object)
            DeleteObject(object);
}

bool Slatework_PopupMessage::create(HWND holder, int x, int y, const controls::PropertyBag& stored,
                                    std::function<void()> unloadHolder)
{
    RegisterPlainClass(kClassName);
    holder_ = holder;
    unloadHolder_ = std::move(unloadHolder);
    top_ = CreateBitmapFromPixels(ToastTopStrip());
    middle_ = CreateBitmapFromPixels(ToastMiddleStrip());
    down_ = CreateBitmapFromPixels(ToastBottomStrip());
    font_ = controls::CreateFontFor(controls::FontDesc{L"Tahoma", 8.25, 400, false, false, false, EASTEUROPE_CHARSET});

    // Creation: the size is the sum of the strips.
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, kWidthPx, height(),
                              holder, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    layout();

    // Loading the stored properties: a stored level of 0 starts the holder invisible.
    caption_ = stored.readText(L"Caption", L"");
    SetWindowTextW(window_, caption_.c_str());
    level_ = static_cast<std::int16_t>(stored.readLong(L"TransparencyLevel", 0));
    direction_ = static_cast<std::int16_t>(stored.readLong(L"TransparencyDirection", 0));
    modTrans::SetTransparency(holder_, level_);
    timer1_ = controls::Ticks().create([this] { Timer1_Timer(); }, {window_, kTimer1});
    timer1_->start(kFadeIntervalMs);
    return true;
}

void Slatework_PopupMessage::writeProperties(controls::PropertyBag& bag) const
{
    bag.write(L"Caption", caption_);
    bag.write(L"TransparencyLevel", std::int32_t{level_}, std::int32_t{0});
    bag.write(L"TransparencyDirection", std::int32_t{direction_}, std::int32_t{0});
}

void Slatework_PopupMessage::changed(const wchar_t* key)
{
    if (changes)
        changes->propertyChanged(key);
}

void Slatework_PopupMessage::MouseOut(std::int16_t& Button, std::int16_t& Shift, float& x, float& y)
{
    if (events.MouseLeave)
        events.MouseLeave(Button, Shift, x, y);
}

void Slatework_PopupMessage::Caption(const std::wstring& text)
{
    caption_ = text;
    changed(L"Caption");
    if (window_) {
        // The window's own text too: screen readers and other programs read the notice there.
        SetWindowTextW(window_, caption_.c_str());
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
}

void Slatework_PopupMessage::TransparencyDirection(int step)
{
    direction_ = static_cast<std::int16_t>(step);
    changed(L"TransparencyDirection");
}

void Slatework_PopupMessage::TransparencyLevel(int level)
{
    level_ = static_cast<std::int16_t>(level);
    changed(L"TransparencyLevel");
}

void Slatework_PopupMessage::MakeVisible()
{
    // Starts a fade-in: the holder gets alpha 0 before it is shown, so it appears fully
    // transparent, and the ticks that follow step by +4.
    level_ = 0;
    direction_ = 4;
    modTrans::SetTransparency(holder_, 0);
    // Shown without taking the keyboard focus from where the user is typing.
    ShowWindow(holder_, SW_SHOWNOACTIVATE);
}

void Slatework_PopupMessage::MakeInVisible()
{
    // Starts a fade-out from full alpha with a step of -4; the holder stays shown, and hiding or
    // unloading is left to the later ticks.
    level_ = 255;
    direction_ = -4;
    modTrans::SetTransparency(holder_, 255);
}

void Slatework_PopupMessage::Povecaj(float Height1)
{
    // Height1 is in twips. At 15 twips a pixel, as kCaptionTopPx uses, 1110 twips give 74 px: a
    // middle of 74 - 8 - 3 = 63 and a caption of (1110 - 495) / 15 = 41, the starting values.
    // Below 11 px the middle stays at 0.
    const int heightPx = controls::PixelsFromTwips(Height1);
    middleHeight_ = std::max(0, heightPx - topHeight_ - downHeight_);
    captionHeight_ = std::max(0, controls::PixelsFromTwips(Height1 - kCaptionHeightLoss));
    if (window_)
        SetWindowPos(window_, nullptr, 0, 0, kWidthPx, heightPx, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout();
}

void Slatework_PopupMessage::layout()
{
    // The tops follow the strip heights, so middleHeight_ must be set before this runs;
    // captionTop_ stays fixed.
    middleTop_ = topHeight_;
    downTop_ = middleHeight_ + topHeight_;
    captionTop_ = kCaptionTopPx;
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
}

RECT Slatework_PopupMessage::partRect(Part part) const
{
    // Right and bottom are exclusive, as PtInRect treats them; the caption box lies over the
    // middle strip.
    switch (part) {
    case Part::Top: return {0, 0, kWidthPx, topHeight_};
    case Part::Middle: return {0, middleTop_, kWidthPx, middleTop_ + middleHeight_};
    case Part::Down: return {0, downTop_, kWidthPx, downTop_ + downHeight_};
    case Part::Caption: return {kCaptionLeft, captionTop_, kCaptionLeft + kCaptionWidth, captionTop_ + captionHeight_};
    default: return {0, 0, 0, 0};
    }
}

Slatework_PopupMessage::Part Slatework_PopupMessage::partAt(POINT point) const
{
    for (Part part : {Part::Caption, Part::Top, Part::Middle, Part::Down}) { // the label lies above the strips
        const RECT box = partRect(part);
        if (PtInRect(&box, point))
            return part;
    }
    return Part::None;
}

void Slatework_PopupMessage::Timer1_Timer()
{
    // StepFade decides from level_ and direction_; when it did not run, nothing is applied this
    // tick.
    const FadeTick tick = StepFade(level_, direction_);
    if (!tick.ran)
        return;
    const int result = modTrans::SetTransparency(holder_, static_cast<std::int16_t>(tick.applied));
    if (result == kTransparencyOutOfRange && tick.hide)
        ShowWindow(holder_, SW_HIDE);
    if (tick.unload) {
        modTrans::SetTransparency(holder_, 0);
        // The holder's unload destroys this control's window and ticker; touch nothing after.
        if (unloadHolder_) {
            // A copy is called because the unload may destroy this object, and unloadHolder_ with
            // it, while the call is still running.
            auto unload = unloadHolder_;
            unload();
        }
    }
}

void Slatework_PopupMessage::paint(HDC dc)
{
    RECT client;
    GetClientRect(window_, &client);
    HBRUSH back = CreateSolidBrush(kBackColor);
    FillRect(dc, &client, back);
    DeleteObject(back);

    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, top_);
    BitBlt(dc, 0, 0, kWidthPx, topHeight_, source, 0, 0, SRCCOPY);
    SelectObject(source, middle_);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The middle bitmap, kMiddleStripHeight rows tall, is stretched to middleHeight_; COLORONCOLOR
    // drops or repeats rows instead of blending them.
    StretchBlt(dc, 0, middleTop_, kWidthPx, middleHeight_, source, 0, 0, kWidthPx, kMiddleStripHeight, SRCCOPY);
    SelectObject(source, down_);
    BitBlt(dc, 0, downTop_, kWidthPx, downHeight_, source, 0, 0, SRCCOPY);
    // The original bitmap goes back before DeleteDC, so the strip bitmaps are not left selected
    // and the destructor can delete them.
    SelectObject(source, previous);
    DeleteDC(source);

    // The caption wraps at word boundaries and is cut at the bottom of its box.
    RECT box = partRect(Part::Caption);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void Slatework_PopupMessage::mouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;

    // As with child controls, the part that took the press gets every event up to the release.
    Part part = captured_ != Part::None ? captured_ : partAt(point);
    // Only the first press picks the part and takes the capture; a second button pressed meanwhile
    // keeps the first part.
    if (press && captured_ == Part::None) {
        captured_ = part;
        SetCapture(window_);
    }
    // A release's wParam no longer includes the released button, so the capture ends only when no
    // button is still down: after press left, press right, release left, the part stays captured.
    if (release && captured_ != Part::None && (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
        captured_ = Part::None;
        if (GetCapture() == window_)
            ReleaseCapture();
    }
    // Outside every part, and on the bottom strip, no event is raised.
    if (part == Part::None || part == Part::Down)
        return;

    const RECT box = partRect(part);
    std::int16_t button = ButtonOf(message, wParam);
    std::int16_t shift = ShiftOf(wParam);
    // Coordinates are twips from the part's own top left, and they go negative when a captured
    // press is dragged above or left of it.
    float x = static_cast<float>(controls::TwipsFromPixels(point.x - box.left));
    float y = static_cast<float>(controls::TwipsFromPixels(point.y - box.top));
    const MouseHandler& handler = press ? events.MouseDown : release ? events.MouseUp : events.MouseMove;
    if (handler)
        handler(button, shift, x, y);
}

LRESULT Slatework_PopupMessage::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // Clicks on the toast do not activate the holder, so the focus stays where the user was.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        mouse(message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        captured_ = Part::None;
        return 0;
    case WM_DESTROY:
        // No message dispatching here: the holder may be in the middle of its own unload.
        timer1_.reset();
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Slatework_PopupMessage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No user data means either create has not set it yet or the destructor has cleared it; the
    // message then goes to DefWindowProcW.
    auto* self = reinterpret_cast<Slatework_PopupMessage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

} // namespace ui
