/*
 * Runs the library's hidden internal window. The window has an icon, a label and an OK button and
 * serves as the modeless About box. It also holds a menu bar with the popup menu and a one-second
 * timer that calls the owner's callback. The constructor registers the class once, builds the
 * window hidden with the object's pointer as creation data, and starts the timer. ShowAboutBox
 * centres and shows the window; OK, Enter, Escape or closing only hide it. The destructor drops
 * the timer before destroying the window and the menus.
 */
#include "docklet/frminternal.h"

#include "docklet/module.h"

#include <commctrl.h>

namespace docklet {

namespace {

constexpr wchar_t kClassName[] = L"Quillet.frmInternal";
constexpr int kOkId = 1;
constexpr unsigned kTimerInterval = 1000;
// Client area and controls, in pixels at 96 dots per inch.
constexpr int kClientWidth = 250, kClientHeight = 100;

void RegisterInternalClass(WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A second object finds the class already registered and reuses it.
    if (GetClassInfoExW(ModuleInstance(), kClassName, &wc))
        return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    // One pointer-sized slot, index 0, holds the object pointer stored at WM_NCCREATE.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = ModuleInstance();
    wc.hIcon = LoadIconW(ModuleInstance(), MAKEINTRESOURCEW(kDefaultIconResource));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

// The About box is a plain window, not a dialog: Enter and Escape on its OK button close it
// as they would a dialog's.
LRESULT CALLBACK OkKeys(HWND button, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (message == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE)) {
        ShowWindow(GetParent(button), SW_HIDE);
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(button, message, w, l) | DLGC_WANTALLKEYS;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(button, OkKeys, 1);
    return DefSubclassProc(button, message, w, l);
}

} // namespace

void UnregisterInternalClass() { UnregisterClassW(kClassName, ModuleInstance()); }

frmInternal::frmInternal(std::function<void()> onTimer) : onTimer_(std::move(onTimer))
{
    RegisterInternalClass(Proc);
    const HINSTANCE instance = ModuleInstance();
    icon_ = LoadIconW(instance, MAKEINTRESOURCEW(kDefaultIconResource));
    if (!icon_)
        icon_ = LoadIconW(nullptr, IDI_APPLICATION);

    constexpr DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the 250×100 client rectangle to the outer size that the caption and modal frame need.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    // Without WS_VISIBLE the window stays hidden until ShowAboutBox; `this` becomes the creation
    // data read at WM_NCCREATE.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"About", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    picture_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, 16, 16, 32, 32, hwnd_, nullptr,
                               instance, nullptr);
    SendMessageW(picture_, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    label1_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 64, 24, 170, 20, hwnd_, nullptr, instance,
                              nullptr);
    SendMessageW(label1_, WM_SETFONT, font, FALSE);
    SetWindowTextW(label1_, L"Torvane");
    // The OK button sits 16 pixels in from the right and bottom: 250−91 = 159 and 159+75 = 234;
    // 100−39 = 61 and 61+23 = 84.
    cmdOk_ = CreateWindowExW(0, L"BUTTON", L"&OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                             kClientWidth - 91, kClientHeight - 39, 75, 23, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOkId)), instance, nullptr);
    SendMessageW(cmdOk_, WM_SETFONT, font, FALSE);
    // Id 1 must match the RemoveWindowSubclass call in OkKeys.
    SetWindowSubclass(cmdOk_, OkKeys, 1, 0);

    // mPopup is the menu "Popup" of the window's menu bar, which the hidden window never
    // shows: the bar only holds it.
    mPopup_ = CreatePopupMenu();
    menuBar_ = CreateMenu();
    AppendMenuW(menuBar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(mPopup_), kPopupCaption);

    // The callback is checked at every tick, so an empty std::function is allowed; the timer runs
    // from construction at 1000 ms.
    timer_ = controls::Ticks().create([this] {
        if (onTimer_)
            onTimer_();
    }, {hwnd_, 1});
    timer_->start(kTimerInterval);
}

frmInternal::~frmInternal()
{
    // The timer goes first, while the window given at its creation still exists.
    timer_.reset();
    if (hwnd_) {
        // Clears the stored object pointer before the window is destroyed.
        SetWindowLongPtrW(hwnd_, 0, 0);
        DestroyWindow(hwnd_);
    }
    // The bar takes its menu with it.
    if (menuBar_)
        DestroyMenu(menuBar_);
}

void frmInternal::setTimerEnabled(bool enabled)
{
    if (!timer_)
        return;
    if (enabled)
        timer_->start(kTimerInterval);
    else
        timer_->stop();
}

void frmInternal::ShowAboutBox()
{
    if (!hwnd_)
        return;
    // Only a hidden box is centred, so a visible one the user has moved stays put. For example, in
    // a work area 1920 pixels wide, a 266-pixel-wide window goes to left (1920−266)/2 = 827.
    if (!IsWindowVisible(hwnd_)) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - (r.right - r.left)) / 2,
                     work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    // Focus on OK lets Enter and Escape reach OkKeys at once.
    SetFocus(cmdOk_);
}

LRESULT CALLBACK frmInternal::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        // No return here, so DefWindowProcW still handles WM_NCCREATE, which window creation
        // needs.
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(w) == kOkId && HIWORD(w) == BN_CLICKED) {
            ShowWindow(window, SW_HIDE);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The window lives as long as its tray object: closing the About box only hides it.
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace docklet
