/*
 * Runs the startup splash. Form_Load reads the stored splash setting. When the splash is disabled,
 * it loads the main window directly, drains pending messages and hands over. Otherwise create
 * builds a popup holding a picture child and two labels, and Form_Load fills in the version texts,
 * centres the window, starts a timer of kSplashMilliseconds and shows it topmost without
 * activating it. When the timer fires, or the splash is closed, Timer1_Timer destroys the splash
 * through unload, and handOver then loads and shows the main window, posting quit code 1 if that
 * load fails. Both window procedures are installed after creation and find the object through
 * GWLP_USERDATA.
 */
#include "app/frmsplash.h"

#include "app/frmMain.h"
#include "app/options.h"
#include "app/splashlogic.h"
#include "app/splashres.h"
#include "app/version.h"
#include "core/registry.h"
#include "core/settings.h"
#include "platform/controls/units.h"

namespace app {

namespace {

constexpr wchar_t kSplashClass[] = L"TorvaneXSplash";
constexpr wchar_t kPictureClass[] = L"TorvaneXSplashPicture";
// Without its picture (a build without the resource) the window keeps this size.
constexpr SIZE kPictureSize{480, 300};
constexpr COLORREF kTitleColour = RGB(255, 255, 255);
constexpr COLORREF kVersionColour = RGB(255, 196, 64);
constexpr COLORREF kPlainBack = RGB(10, 14, 34);

void RegisterClasses()
{
    // The static flag registers both classes only once per process, whether or not registration
    // succeeded.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSW wc{};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The class procedure is the default one because the real procedures are swapped in on each
    // window after it has been created.
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kSplashClass;
    // The splash class takes icon resource 1, and the picture class is registered with no icon.
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassW(&wc);
    wc.hIcon = nullptr;
    wc.lpszClassName = kPictureClass;
    RegisterClassW(&wc);
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Falls back to 96 when the device reports zero or less.
    return dpi > 0 ? dpi : 96;
}

HFONT MakeFont(int pixels, int weight)
{
    // A negative height asks for a character height of that many pixels rather than a cell height.
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

} // namespace

frmSplash::frmSplash(frmMain& main, int showCommand, std::function<void()> shown)
    : main_(main), showCommand_(showCommand), shown_(std::move(shown))
{
}

frmSplash::~frmSplash()
{
    // Safe after an earlier unload, because unload exchanges hwnd_ to null and checks the old
    // handle before destroying it.
    unload();
    core::UnregisterForm(this);
}

void frmSplash::create()
{
    RegisterClasses();
    hwnd_ = CreateWindowExW(0, kSplashClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, kPictureSize.cx, kPictureSize.cy,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_)
        return;
    // The user data is set before the procedure swap, so Proc can find the object from the first
    // message it handles.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    core::RegisterForm(this);

    picture_.reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TORVANE_SPLASH_BITMAP),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    SIZE size = kPictureSize;
    // A loaded bitmap's own size replaces the default, so without the resource the window stays
    // 480 by 300.
    if (BITMAP info{}; picture_ && GetObjectW(picture_.get(), sizeof(info), &info)) {
        size.cx = info.bmWidth;
        size.cy = info.bmHeight;
    }
    // Hidden until the splash is shown.
    picNewSplash = CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, size.cx, size.cy, hwnd_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(picNewSplash, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(picNewSplash, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PictureProc));
    titleFont_.reset(MakeFont(30, FW_BOLD));
    versionFont_.reset(MakeFont(13, FW_NORMAL));
    // Insets the title 40 pixels from each side and places the version 34 pixels above the bottom
    // edge; at 480 by 300 that gives a 400-wide title and a version line at y 266 that is 432
    // wide.
    lblVer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 40, 98, size.cx - 80, 40,
                             picNewSplash, nullptr, GetModuleHandleW(nullptr), nullptr);
    lblVersion = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 24, size.cy - 34,
                                 size.cx - 48, 20, picNewSplash, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(lblVer, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), FALSE);
    SendMessageW(lblVersion, WM_SETFONT, reinterpret_cast<WPARAM>(versionFont_.get()), FALSE);
}

void frmSplash::Form_Load()
{
    if (hwnd_)
        return;
    // Disabled, the splash hands over at once: its window is never made, let alone seen.
    const std::wstring stored = core::RegGetString(HKEY_CURRENT_USER, core::ParametersKey(), core::setting::splash);
    // When SplashDisabled accepts the stored string, no splash window is created at all.
    if (SplashDisabled(stored)) {
        // The main window loads here.
        if (!main_.Load()) {
            PostQuitMessage(1);
            return;
        }
        // The options tab's chkSplash box is set only when the main window has that feature.
        if (OptionsTab* options = main_.feature<OptionsTab>())
            options->SetCheck(main_.chkSplash, true);
        MSG message;
        // Pending messages are dispatched before the hand-over; a WM_QUIT found here is posted
        // again with its code and stops the hand-over, so the quit is not lost.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        handOver();
        return;
    }
    create();
    // Even when creation fails, the main window is still shown, so the program is not left without
    // a window.
    if (!hwnd_) {
        handOver();
        return;
    }
    frmMain::SetText(lblVer, SplashVersionLabel(TORVANE_VERSION_MAJOR, TORVANE_VERSION_MINOR));
    frmMain::SetText(hwnd_, SplashCaption(TORVANE_VERSION_MAJOR, TORVANE_VERSION_MINOR, TORVANE_VERSION_PATCH));
    ShowWindow(picNewSplash, SW_SHOWNA);
    RECT picture;
    // The picture's client rectangle, sized to the bitmap, becomes the splash size.
    GetClientRect(picNewSplash, &picture);
    frmMain::SetText(lblVersion, SplashVersionText(TORVANE_VERSION_MAJOR, TORVANE_VERSION_MINOR, TORVANE_VERSION_PATCH));
    // Centred in whole twips, as the rest of the program measures windows.
    const int dpi = ScreenDpi();
    // The screen and picture sizes are both converted to whole twips before CentredTwips, and the
    // result is converted back to pixels; at 96 dpi, with 15 twips to a pixel, a 1920-pixel screen
    // is 28800 twips.
    const long left = CentredTwips(controls::WholeTwipsFromPixels(GetSystemMetrics(SM_CXSCREEN), dpi),
                                   controls::WholeTwipsFromPixels(picture.right, dpi));
    const long top = CentredTwips(controls::WholeTwipsFromPixels(GetSystemMetrics(SM_CYSCREEN), dpi),
                                  controls::WholeTwipsFromPixels(picture.bottom, dpi));
    SetWindowPos(hwnd_, nullptr, controls::PixelsFromTwips(left, dpi), controls::PixelsFromTwips(top, dpi),
                 picture.right, picture.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    // The timer is tied to the splash window and calls Timer1_Timer when it fires.
    Timer1_ = controls::Ticks().create([this] { Timer1_Timer(); }, {hwnd_, 1});
    Timer1_->start(kSplashMilliseconds);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    Form_Activate();
}

// Above every window that is not topmost, without taking the focus.
void frmSplash::Form_Activate()
{
    if (hwnd_)
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void frmSplash::Timer1_Timer()
{
    // Unloading first resets the timer, so it cannot fire again, and removes the splash before the
    // main window appears.
    unload();
    handOver();
}

// Shows the main window, loading it first; the program ends when it cannot load.
void frmSplash::handOver()
{
    if (!main_.Load()) {
        PostQuitMessage(1);
        return;
    }
    main_.Show(showCommand_);
    // shown_ is optional and runs only once the main window has been shown.
    if (shown_)
        shown_();
}

void frmSplash::unloadForm() { unload(); }

void frmSplash::unload()
{
    // The timer is dropped before the window, so it never fires into a destroyed window.
    Timer1_.reset();
    core::UnregisterForm(this);
    // hwnd_ is cleared before DestroyWindow, so any re-entrant call sees no window; IsWindow skips
    // a handle that is already destroyed.
    if (HWND window = std::exchange(hwnd_, nullptr); window && IsWindow(window))
        DestroyWindow(window);
    // The children die with their parent, so only their handles need clearing.
    picNewSplash = lblVer = lblVersion = nullptr;
}

LRESULT CALLBACK frmSplash::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Closed early (Alt+F4, a close from outside): the main window comes at once, as at
    // the end of the five seconds; the default close would leave the program with no window.
    if (message == WM_CLOSE) {
        auto* self = reinterpret_cast<frmSplash*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Acts only for the live splash window; after unload, hwnd_ is null and a late close does
        // nothing, and returning 0 keeps the default close from running.
        if (self && self->hwnd_ == window)
            self->Timer1_Timer();
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(window, &r);
        HBRUSH brush = CreateSolidBrush(kPlainBack);
        FillRect(reinterpret_cast<HDC>(w), &r, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK frmSplash::PictureProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto* self = reinterpret_cast<frmSplash*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is skipped because WM_PAINT covers the whole client area with either the bitmap
        // or a fill.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        if (self && self->picture_) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, self->picture_.get());
            // The bitmap is copied from its origin and clipped to the client size, which create
            // set to the bitmap's size.
            BitBlt(dc, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        } else {
            HBRUSH brush = CreateSolidBrush(kPlainBack);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(w);
        SetBkMode(dc, TRANSPARENT);
        // Both labels draw transparently over the picture, the title in kTitleColour and the other
        // label in kVersionColour; the null brush leaves their backgrounds unpainted.
        SetTextColor(dc, self && reinterpret_cast<HWND>(l) == self->lblVer ? kTitleColour : kVersionColour);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace app
