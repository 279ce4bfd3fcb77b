/*
 * Implements the sliding alert. ShowAlert creates an frmChimeStyle, whose window then owns it and
 * deletes it at WM_NCDESTROY. Display checks the duration and the sound, sizes the window to its
 * first slot, plays the sound and calls SlideIn. SlideIn steps the rectangle with SlideInStep and
 * lets queued messages run between steps through the replaceable g_slideWait; it then either
 * leaves OK up or starts tmrAlert, whose tick runs SlideOut down to unload. Host calls and waits
 * can destroy the window mid-method, so each such method keeps a copy of alive_ and stops once it
 * reads false.
 */
#include "popup/frmchimestyle.h"

#include "core/msgwait.h"
#include "platform/controls/gdi.h"
#include "platform/controls/units.h"
#include "platform/window/boundobject.h"
#include "platform/window/bufferedpaint.h"
#include "popup/globals.h"
#include "popup/module.h"
#include "popup/popupnames.h"

#include <algorithm>
#include <vector>

namespace popup {

namespace {

// Per thread, so alerts on different threads hand out slots from separate counters.
thread_local int t_alertSlot = 0;

// Function pointer swapped by ScopedSlideWait; each slide step calls it once.
SlideWait g_slideWait = core::DispatchPendingNow;

constexpr wchar_t kAlertNotShown[] = L"The alert could not be shown.";
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

int Px(int twips) { return controls::PixelsFromTwips(twips); }

// Converts each edge on its own, so right is Px(left + width) rather than Px(left) + Px(width).
RECT TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(left + width), Px(top + height)}; }

bool Inside(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

// The library's pointer for the close image: a small hand with a raised finger, white
// with a black outline. Made once, kept for the process.
HCURSOR CloseImageCursor()
{
    // A function-local static: the lambda runs on the first call only, and the cursor is never
    // destroyed.
    static HCURSOR cursor = [] {
        const int w = GetSystemMetrics(SM_CXCURSOR), h = GetSystemMetrics(SM_CYCURSOR);
        static const char* const shape[] = {
            "   ##       ", "  #..#      ", "  #..#      ", "  #..#      ", "  #..###    ", "  #..#..##  ",
            "###..#..#.# ", "#.#.....#..#", "#..........#", " #.........#", "  #........#", "  #.......# ",
            "   #......# ", "   #......# ", "   ######## ",
        };
        // Monochrome masks with one bit per pixel and w / 8 bytes per row. AND starts as all ones
        // and XOR as all zeros, so every pixel that shape leaves as a space shows the screen
        // unchanged.
        std::vector<BYTE> andMask(static_cast<size_t>(w / 8 * h), 0xFF), xorMask(andMask.size(), 0);
        for (int y = 0; y < static_cast<int>(std::size(shape)) && y < h; ++y)
            for (int x = 0; shape[y][x] && x < w; ++x) {
                // For example, x = 10 and y = 2 on a 32-pixel-wide cursor give byte 2 * 4 + 1 = 9
                // and bit 0x80 >> 2 = 0x20; the leftmost pixel is the high bit.
                const size_t byte = static_cast<size_t>(y * (w / 8) + x / 8);
                const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
                // AND cleared with XOR clear gives black; AND cleared with XOR set gives white.
                if (shape[y][x] == '#') {
                    andMask[byte] &= static_cast<BYTE>(~bit); // black
                } else if (shape[y][x] == '.') {
                    andMask[byte] &= static_cast<BYTE>(~bit);
                    xorMask[byte] |= bit; // white
                }
            }
        // The hot spot is at (3, 0), in the top row. When creation fails, the system hand is used
        // instead.
        HCURSOR made = CreateCursor(ModuleInstance(), 3, 0, w, h, andMask.data(), xorMask.data());
        return made ? made : LoadCursorW(nullptr, IDC_HAND);
    }();
    return cursor;
}

// Plots the picture pixel by pixel from a colour function, so no bitmap is needed for it.
void DrawPicture(HDC dc, int left, int top, int width, int height, uint32_t (*pixel)(int, int))
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixelV(dc, left + x, top + y, pixel(x, y));
}

uint32_t CloseNormal(int x, int y) { return CloseImagePixel(false, x, y); }
uint32_t CloseHover(int x, int y) { return CloseImagePixel(true, x, y); }

// The body picture as a bitmap, made once.
HBITMAP BodyPicture()
{
    // Built once per process, like the cursor. A failed creation is cached as nullptr, and paint
    // then skips the picture.
    static HBITMAP picture = [] {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kAlertPictureWidth;
        // A negative height makes the DIB top-down, so row y of the loop is row y on screen.
        info.bmiHeader.biHeight = -kAlertPictureHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (made && bits) {
            auto* out = static_cast<uint32_t*>(bits);
            for (int y = 0; y < kAlertPictureHeight; ++y)
                for (int x = 0; x < kAlertPictureWidth; ++x) {
                    const uint32_t c = AlertBodyPixel(x, y); // 0x00BBGGRR -> 0x00RRGGBB
                    // Swaps red and blue for the DIB's byte order: 0x00112233 becomes 0x00332211.
                    out[y * kAlertPictureWidth + x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
                }
        }
        return made;
    }();
    return picture;
}

} // namespace

// Returned by reference so callers can read and change this thread's counter in place.
int& AlertSlot() { return t_alertSlot; }

// Saves the wait in force and restores it on destruction, so these scopes can nest.
ScopedSlideWait::ScopedSlideWait(SlideWait wait) : previous_(g_slideWait) { g_slideWait = wait; }
ScopedSlideWait::~ScopedSlideWait() { g_slideWait = previous_; }

RECT frmChimeStyle::MessageRect() { return TwipsRect(120, 120, 1455, 975); }
RECT frmChimeStyle::CloseImageRect()
{
    // The position comes from twips but the size from the image's own pixel constants, so the
    // close picture is never scaled.
    const RECT r = TwipsRect(1680, 120, 195, 180);
    return {r.left, r.top, r.left + kCloseImageWidth, r.top + kCloseImageHeight};
}
RECT frmChimeStyle::OkRect() { return TwipsRect(600, 1200, 735, 255); }

frmChimeStyle* frmChimeStyle::FromWindow(HWND window)
{
    wchar_t name[32] = {};
    // Only a window of the alert class is trusted to hold a frmChimeStyle in GWLP_USERDATA. A
    // class name longer than the buffer is cut short and fails the comparison.
    if (!window || !GetClassNameW(window, name, 32) || std::wstring(name) != kAlertClass)
        return nullptr;
    return reinterpret_cast<frmChimeStyle*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Runs from WindowProc at WM_NCDESTROY. It drops the host reference taken in ShowAlert, frees both
// fonts and undoes LockModule only if create got that far.
frmChimeStyle::~frmChimeStyle()
{
    if (objHost)
        objHost->Release();
    for (HFONT font : {font_, underlinedFont_})
        if (font)
            DeleteObject(font);
    if (locked_)
        UnlockModule();
}

bool frmChimeStyle::create()
{
    HINSTANCE instance = ModuleInstance();
    WNDCLASSEXW existing{sizeof existing};
    // The class is registered once per module. A registration beaten by another caller in the
    // meantime still counts as success.
    if (!GetClassInfoExW(instance, kAlertClass, &existing)) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kAlertClass;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
    }
    // A fixed dialog frame without a title bar, kept out of the taskbar.
    const RECT body = TwipsRect(0, 0, kAlertBodyWidth, kAlertBodyHeight);
    // this goes in as the creation parameter for window::BoundObject to pick up. Without
    // WS_VISIBLE, the window stays hidden until Display.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kAlertClass, L"", WS_POPUP | WS_DLGFRAME,
                            0, 0, body.right, body.bottom, nullptr, nullptr, instance, this);
    if (!hwnd_)
        return false;
    // Taken only after the window exists, and recorded in locked_ so the destructor unlocks
    // exactly once.
    LockModule();
    locked_ = true;
    controls::FontDesc tahoma;
    tahoma.name = L"Tahoma";
    font_ = controls::CreateFontFor(tahoma);
    // The same Tahoma description with underline, used while the mouse is over the message.
    tahoma.underline = true;
    underlinedFont_ = controls::CreateFontFor(tahoma);
    const RECT ok = OkRect();
    // Owner-drawn and created hidden: Display shows it only for a zero duration. A failed button
    // creation is tolerated.
    cmdOK = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | BS_OWNERDRAW, ok.left, ok.top, ok.right - ok.left,
                            ok.bottom - ok.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdCmdOK)),
                            instance, nullptr);
    if (cmdOK)
        SendMessageW(cmdOK, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Loading the alert puts it on top.
    MakeTopMost(hwnd_);
    return true;
}

void frmChimeStyle::Display(const std::wstring& MessageText, long Duration, long Sound)
{
    // The slot decides where FirstAlertRect places this alert. It is given back by SlideOut or by
    // either click handler.
    slot_ = NextAlertSlot(AlertSlot());
    messageText_ = MessageText;
    // Both refusals come before anything shows, so no thin strip is left on screen.
    if (!AlertDurationAccepted(Duration))
        throw AlertFailure(kInvalidPropertyValue);
    if (!SoundResourceExists(Sound))
        throw AlertFailure(MissingResourceText(Sound));
    duration_ = Duration;

    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    RECT outer{}, client{};
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    // Window size minus client size gives the frame in pixels, and times 15 gives twips; for
    // example, a 6-pixel difference becomes 90 twips.
    const int frameWidth = ((outer.right - outer.left) - client.right) * 15;
    const int frameHeight = ((outer.bottom - outer.top) - client.bottom) * 15;
    // The target height that SlideInStep grows the rectangle toward.
    fullHeight_ = FullAlertHeight(frameHeight);
    rect_ = FirstAlertRect(screenWidth, screenHeight, frameWidth, frameHeight, slot_);
    applyRect();

    // Shown without activation so focus stays where it was; the sound starts once the window is
    // visible.
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    PlayResSound(Sound);
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
    // A zero duration means the alert waits for OK. Showing the button before SlideIn also tells
    // SlideIn not to start the timer.
    if (Duration == 0)
        ShowWindow(cmdOK, SW_SHOWNA);
    SlideIn();
}

void frmChimeStyle::applyRect()
{
    // Edges are rounded on their own, so the edge that must stay put never moves.
    const int left = Px(rect_.left), top = Px(rect_.top);
    const int right = Px(rect_.left + rect_.width), bottom = Px(rect_.bottom());
    SetWindowPos(hwnd_, nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmChimeStyle::SlideIn()
{
    const std::shared_ptr<bool> alive = alive_; // a handler inside the wait may unload us
    // Each step first lets queued messages run. A false wait means the program is closing, so the
    // alert stops where it is. A false flag means the object is gone, so no member may be touched.
    for (;;) {
        const auto next = SlideInStep(rect_, fullHeight_);
        if (!next)
            break;
        if (!g_slideWait() || !*alive)
            return;
        rect_ = *next;
        applyRect();
    }
    // A visible OK means a zero duration, which has no timer.
    if (IsWindowVisible(cmdOK))
        return;
    // The ticker is made on first use and reused. Its callback captures this, which is why
    // WM_DESTROY resets it before the object is deleted.
    if (!tmrAlert)
        tmrAlert = controls::Ticks().create([this] { tmrAlert_Timer(); }, {hwnd_, 1});
    tmrAlert->start(static_cast<unsigned>(duration_));
}

void frmChimeStyle::tmrAlert_Timer()
{
    // Stopped first so the tick cannot recur while SlideOut dispatches messages.
    tmrAlert->stop();
    SlideOut();
}

void frmChimeStyle::SlideOut()
{
    const std::shared_ptr<bool> alive = alive_;
    for (;;) {
        const auto next = SlideOutStep(rect_);
        if (!next)
            break;
        // The wait's result is read before alive is checked, because the wait itself may have
        // destroyed the window.
        const bool waited = g_slideWait();
        if (!*alive)
            return;
        if (!waited)
            break; // closing: unload at once
        rect_ = *next;
        applyRect();
    }
    // Frees the slot for the next alert. DestroyWindow then leads to WM_NCDESTROY, which deletes
    // this object, so nothing may follow it.
    ReleaseAlertSlot(AlertSlot(), slot_);
    DestroyWindow(hwnd_);
}

void frmChimeStyle::hideOrUnload()
{
    // A hidden alert with no timer to slide it out would only stay loaded unseen.
    if (timerRunning())
        ShowWindow(hwnd_, SW_HIDE);
    else
        DestroyWindow(hwnd_);
}

void frmChimeStyle::cmdOK_Click()
{
    // The host call can run code that unloads the alert, so alive is checked before any member is
    // touched.
    const std::shared_ptr<bool> alive = alive_;
    CallHost(objHost, kMsgBack, kAlertOkAnswer);
    if (!*alive)
        return;
    ReleaseAlertSlot(AlertSlot(), slot_);
    hideOrUnload();
}

void frmChimeStyle::Image1_Click()
{
    // Same as OK, but without telling the host.
    ReleaseAlertSlot(AlertSlot(), slot_);
    hideOrUnload();
}

// Reports a different answer to the host from OK, and leaves the alert up.
void frmChimeStyle::lblAlert_Click() { CallHost(objHost, kMsgBack, kAlertMessageAnswer); }

void frmChimeStyle::lblAlert_MouseMove()
{
    // Repaints only when the state changes, since WM_MOUSEMOVE arrives repeatedly.
    if (!underlined_) {
        underlined_ = true;
        messageColour_ = kAlertMessageHoverColour;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void frmChimeStyle::picBackground_MouseMove()
{
    // Any point outside both the message and the close image clears both hover states.
    if (underlined_) {
        underlined_ = false;
        messageColour_ = kAlertMessageLeftColour;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    if (closeHover_) {
        closeHover_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void frmChimeStyle::Image1_MouseMove()
{
    if (!closeHover_) {
        closeHover_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void frmChimeStyle::paint(HDC dc)
{
    // Drawn in the order background, body picture, message, close image, each over the last, into
    // the DC that PaintBuffered supplies.
    RECT client{};
    GetClientRect(hwnd_, &client);
    HBRUSH back = CreateSolidBrush(kAlertBackColour);
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (HBITMAP picture = BodyPicture()) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture);
        BitBlt(dc, 0, 0, kAlertPictureWidth, kAlertPictureHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, messageColour_);
    // The hover state picks the underlined font; the previous font is restored before the DC is
    // handed back.
    HGDIOBJ oldFont = SelectObject(dc, underlined_ ? underlinedFont_ : font_);
    RECT text = MessageRect();
    DrawTextW(dc, messageText_.c_str(), static_cast<int>(messageText_.size()), &text, kTextFormat);
    SelectObject(dc, oldFont);
    const RECT close = CloseImageRect();
    DrawPicture(dc, close.left, close.top, kCloseImageWidth, kCloseImageHeight, closeHover_ ? CloseHover : CloseNormal);
}

void frmChimeStyle::drawOk(const DRAWITEMSTRUCT& item)
{
    RECT r = item.rcItem;
    HBRUSH face = CreateSolidBrush(kAlertOkFaceColour);
    FillRect(item.hDC, &r, face);
    DeleteObject(face);
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    DrawEdge(item.hDC, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(item.hDC, font_);
    // A pressed button shifts its caption one pixel right and down so it looks pushed in.
    if (down)
        OffsetRect(&r, 1, 1);
    DrawTextW(item.hDC, L"OK", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, old);
}

LRESULT CALLBACK frmChimeStyle::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When no object is bound to the window yet, the message gets default handling.
    auto* self = window::BoundObject(hwnd, message, lParam, &frmChimeStyle::hwnd_);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared before the object is deleted, so FromWindow returns nullptr for this window from
        // here on.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        *self->alive_ = false;
        // alive_ was set false just before this, so any SlideIn, SlideOut or cmdOK_Click still on
        // the stack sees that the object is gone.
        delete self;
        return result;
    }
    return self->handle(message, wParam, lParam);
}

LRESULT frmChimeStyle::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Cast through short so that positions left of or above the client area, possible under
    // capture, come out negative rather than as large values.
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is skipped because paint fills the whole client area.
        return 1;
    case WM_PAINT:
        window::PaintBuffered(hwnd_, [this](HDC dc) { paint(dc); });
        return 0;
    case WM_MOUSEMOVE:
        if (Inside(MessageRect(), p))
            lblAlert_MouseMove();
        else if (Inside(CloseImageRect(), p))
            Image1_MouseMove();
        else
            picBackground_MouseMove();
        return 0;
    case WM_SETCURSOR:
        // Only the client area gets the custom cursor; borders keep the default handling.
        if (LOWORD(lParam) == HTCLIENT) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(hwnd_, &at);
            SetCursor(Inside(CloseImageRect(), at) ? CloseImageCursor() : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        // Records what was pressed and captures the mouse, so the release is seen even outside the
        // window.
        pressed_ = Inside(MessageRect(), p) ? Target::Message : Inside(CloseImageRect(), p) ? Target::CloseImage : Target::None;
        if (pressed_ != Target::None)
            SetCapture(hwnd_);
        return 0;
    case WM_LBUTTONUP: {
        const Target was = pressed_;
        pressed_ = Target::None;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        // A click needs the press and the release on the same target, so dragging off cancels it.
        if (was == Target::Message && Inside(MessageRect(), p))
            lblAlert_Click();
        else if (was == Target::CloseImage && Inside(CloseImageRect(), p))
            Image1_Click();
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only the OK button is owner-drawn here; other items fall through to default handling.
        if (item && item->hwndItem == cmdOK) {
            drawOk(*item);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdCmdOK) {
            cmdOK_Click();
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
        // Clicks never activate the alert, in keeping with SW_SHOWNOACTIVATE.
        return MA_NOACTIVATE;
    case WM_DESTROY:
        // The ticker's callback captures this, so the ticker is destroyed here, before
        // WM_NCDESTROY deletes the object.
        tmrAlert.reset();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

std::wstring ShowAlert(IDispatch* host, const std::wstring& message, long duration, long sound)
{
    auto form = std::make_unique<frmChimeStyle>();
    // If create fails, no window owns the object, and form deletes it.
    if (!form->create())
        return kAlertNotShown;
    frmChimeStyle* alert = form.release(); // the window owns it now
    alert->objHost = host;
    if (host)
        host->AddRef();
    // The handle is kept because destroying the window deletes the object, after which alert must
    // not be read.
    HWND window = alert->hwnd();
    try {
        alert->Display(message, duration, sound);
    } catch (const AlertFailure& failure) {
        // The window may already be gone if a handler run during the slide destroyed it.
        // Destroying it here deletes the alert and releases the host.
        if (IsWindow(window))
            DestroyWindow(window);
        return failure.description();
    } catch (...) {
        if (IsWindow(window))
            DestroyWindow(window);
        return kAlertNotShown;
    }
    return {};
}

} // namespace popup
