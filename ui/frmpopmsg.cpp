/*
 * Hosts the program's single toast window. load() makes the borderless, never-activated window
 * once per load, builds its body and close box, starts the hide timer and places the window at the
 * position saved in the user's settings, brought back onto a monitor if it lies on none. The close
 * box and the hide timer both ask the body to fade out. An unload request while the body's alpha
 * is still 1 or more is refused and starts a slower fade instead; the body calls Unload itself
 * through the callback given at create. Dragging the body moves the window and saves its position,
 * and touching either control accessor loads the window again after an unload.
 */
#include "ui/frmpopmsg.h"

#include <string>

#include "platform/controls/gdi.h"
#include "platform/controls/properties.h"
#include "platform/controls/units.h"
#include "ui/appsettings.h"
#include "ui/bitmaps.h"
#include "ui/modtrans.h"
#include "ui/toastart.h"
#include "ui/windowclass.h"

namespace ui {

namespace {
constexpr wchar_t kClassName[] = L"frmPopMsg";
constexpr wchar_t kCaption[] = L"frmPopMsg";
constexpr COLORREF kBackColor = 0xE0E0E0;
// Id of the hide timer; it is given with window_ to Ticks().create, so the timer belongs to this
// window.
constexpr UINT_PTR kTmrHide = 1;
// The toast hides this many milliseconds after each load or restartHide.
constexpr unsigned kHideAfterMs = 3000;
// Steps for TransparencyDirection: a positive step fades in and a negative one fades out. The
// refused-unload step (-2) is a quarter of the close box's (-8), so that fade-out is the slow one.
constexpr int kFadeIn = 36;
constexpr int kFadeOut = -8;
constexpr int kRefusedUnloadFade = -2;

// The window's stored control settings.
constexpr wchar_t kLayout[] = LR"([Slatework_PopupMessage1 Slatework_PopupMessage]
Caption = ""
[Slatework_Button1 Slatework_Button]
Caption = ""
Align = 0
Picture = "CloseBoxSkin"
)";
// Top-left of the close box inside the window; its width and height are both kCloseBoxSize.
constexpr int kCloseBoxLeft = 304, kCloseBoxTop = 24;

// kLayout is parsed only on the first call, into a function-local static that every later call
// returns.
const controls::FormLayout& Layout()
{
    static const controls::FormLayout layout = [] {
        controls::FormLayout parsed;
        controls::ParseLayout(kLayout, parsed);
        return parsed;
    }();
    return layout;
}

// A control with no section in the layout gets a static empty bag, so the returned reference is
// valid in every case.
const controls::PropertyBag& StoredProps(const wchar_t* control)
{
    static const controls::PropertyBag none;
    const controls::ControlLayout* found = Layout().find(control);
    return found ? found->props : none;
}

// Only the horizontal DPI is read, and the code below uses it for both x and y conversions.
int Dpi() { return controls::ScreenDpiX(); }

// A position on no monitor (one was removed) comes back onto the nearest one.
POINT OntoScreen(int left, int top, int width, int height)
{
    // MONITOR_DEFAULTTONULL gives null only when the box touches no monitor at all, so a box that
    // is partly off-screen keeps its stored position.
    RECT box{left, top, left + width, top + height};
    if (MonitorFromRect(&box, MONITOR_DEFAULTTONULL))
        return {left, top};
    MONITORINFO info{sizeof info};
    // If the nearest monitor's information cannot be read, the stored position is used unchanged.
    if (!GetMonitorInfoW(MonitorFromRect(&box, MONITOR_DEFAULTTONEAREST), &info))
        return {left, top};
    const PixelRect bounds{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    // The bounds are the whole monitor rectangle (rcMonitor), not its work area.
    const PixelRect moved = MoveInside({left, top, left + width, top + height}, bounds);
    return {moved.left, moved.top};
}
} // namespace

frmPopMsg& frmPopMsg::instance()
{
    static frmPopMsg* form = new frmPopMsg; // lives to the end of the program
    return *form;
}

frmPopMsg::~frmPopMsg()
{
    // The timer and controls go first, before the window they live on is destroyed and before the
    // bitmap the close box was created with is deleted.
    tmrHide_.reset();
    closeBox_.reset();
    body_.reset();
    if (window_)
        DestroyWindow(window_);
    if (closeSkin_)
        DeleteObject(closeSkin_);
    if (backBrush_)
        DeleteObject(backBrush_);
}

Slatework_PopupMessage& frmPopMsg::Slatework_PopupMessage1()
{
    load();
    return *body_;
}

Slatework_Button& frmPopMsg::Slatework_Button1()
{
    load();
    return *closeBox_;
}

void frmPopMsg::load()
{
    // There is one window per load. The brush and skin below survive unloads and are made only on
    // the first load.
    if (window_)
        return;
    RegisterPlainClass(kClassName);
    if (!backBrush_)
        backBrush_ = CreateSolidBrush(kBackColor);
    if (!closeSkin_)
        closeSkin_ = CreateBitmapFromPixels(CloseBoxSkin());
    // Borderless, not in the taskbar, never activated by showing or clicking.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, kCaption, WS_POPUP | WS_CLIPCHILDREN,
                              0, 0, kToastWidth, 74, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // If the window cannot be made, nothing else is built and loaded() stays false.
    if (!window_)
        return;
    // USERDATA is set before WindowProc is swapped in, so the first message WindowProc receives
    // already finds its object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));

    // The controls set themselves up first (the body makes the window layered at alpha 0).
    // Objects of an earlier load are released only now: the body may have unloaded the
    // window from inside its own tick.
    body_ = std::make_unique<Slatework_PopupMessage>();
    body_->events.MouseDown = [this](auto& b, auto& s, auto& x, auto& y) { Slatework_PopupMessage1_MouseDown(b, s, x, y); };
    body_->events.MouseMove = [this](auto& b, auto& s, auto& x, auto& y) { Slatework_PopupMessage1_MouseMove(b, s, x, y); };
    body_->events.MouseUp = [this](auto& b, auto& s, auto& x, auto& y) { Slatework_PopupMessage1_MouseUp(b, s, x, y); };
    // The last argument is the body's own unload request. Unload may refuse it while alpha is
    // still 1 or more.
    body_->create(window_, 0, 0, StoredProps(L"Slatework_PopupMessage1"), [this] { Unload(); });
    closeBox_ = std::make_unique<Slatework_Button>();
    closeBox_->events.Click = [this] { Slatework_Button1_Click(); };
    closeBox_->create(window_, kCloseBoxLeft, kCloseBoxTop, kCloseBoxSize, kCloseBoxSize, StoredProps(L"Slatework_Button1"),
                      closeSkin_);
    // The close box is created after the body, so it is raised to the top of the child order to be
    // drawn over the body and to get the clicks there.
    SetWindowPos(closeBox_->hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Every load starts the timer, so each freshly loaded toast gets its full 3000 ms.
    tmrHide_ = controls::Ticks().create([this] { tmrHide_Timer(); }, {window_, kTmrHide});
    tmrHide_->start(kHideAfterMs);
    // Registered before Form_Load places the window, so UnloadAllForms can reach it from here on.
    core::RegisterForm(this);
    Form_Load();
}

void frmPopMsg::Form_Load()
{
    const int dpi = Dpi();
    // The size comes from the body created in load. The saved twips are converted at the current
    // DPI; for example, 1440 twips (one inch) at 96 DPI is 96 pixels.
    const int width = body_->width(), height = body_->height();
    const int topTwips = ParsePositionTwips(GetSetting(kPositionApp, kPositionSection, kPositionTop, L""));
    const int leftTwips = ParsePositionTwips(GetSetting(kPositionApp, kPositionSection, kPositionLeft, L""));
    const POINT at = OntoScreen(controls::PixelsFromTwips(leftTwips, dpi), controls::PixelsFromTwips(topTwips, dpi),
                                width, height);
    // The window is only placed here, without activation; Show makes it visible.
    SetWindowPos(window_, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmPopMsg::Show()
{
    load();
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    // A window shown again keeps its place in the order: the main window, opened after a
    // notice of its start-up, would stay over it.
    raise();
}

void frmPopMsg::raise()
{
    if (window_)
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void frmPopMsg::restartHide()
{
    // After an unload, load() makes a new window whose timer it has just started; start then
    // counts again from now.
    load();
    if (tmrHide_)
        tmrHide_->start(kHideAfterMs);
}

void frmPopMsg::Slatework_Button1_Click()
{
    // A fade-out is asked for only when alpha is above 0, so a toast at 0 is left as it is.
    if (body_ && body_->TransparencyLevel() > 0)
        body_->TransparencyDirection(kFadeOut);
}

void frmPopMsg::tmrHide_Timer()
{
    // The timer reuses the close box's action, then stops so it fires once per start.
    Slatework_Button1_Click();
    if (tmrHide_)
        tmrHide_->stop();
}

void frmPopMsg::Form_QueryUnload(bool& Cancel)
{
    // The unload is refused while any alpha remains, and the slow fade-out starts instead. At
    // alpha 0 the unload goes ahead.
    if (body_ && body_->TransparencyLevel() >= 1) {
        Cancel = true;
        body_->TransparencyDirection(kRefusedUnloadFade);
    }
}

bool frmPopMsg::Unload()
{
    // An unloaded toast counts as unloaded, so a repeated request returns true without calling
    // unloaded_ again.
    if (!window_)
        return true;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        return false;
    core::UnregisterForm(this);
    // window_ is cleared before DestroyWindow so loaded() and load() already see the toast as
    // gone. The body and close box objects are not reset, because this may run inside the body's
    // own tick.
    tmrHide_.reset();
    HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window); // the controls' windows and timers go with it; their objects stay until the next load
    // This cancels a drag cut short by the unload, so the next window does not follow the pointer
    // without a MouseDown.
    drag_ = false;
    if (unloaded_)
        unloaded_();
    return true;
}

void frmPopMsg::unloadForm()
{
    if (!Unload())
        core::RegisterForm(this); // still loaded: it unloads itself when the fade ends
}

void frmPopMsg::Slatework_PopupMessage1_MouseDown(std::int16_t&, std::int16_t&, float& X, float& Y)
{
    drag_ = true;
    // The grab point inside the body, rounded half-to-even, is kept for each MouseMove's
    // DragTarget.
    dragOffset_ = {controls::RoundHalfEven(X), controls::RoundHalfEven(Y)};
}

void frmPopMsg::Slatework_PopupMessage1_MouseMove(std::int16_t&, std::int16_t&, float& X, float& Y)
{
    // The window moves only between a MouseDown and a MouseUp, and only while it is loaded.
    if (!drag_ || !window_)
        return;
    const int dpi = Dpi();
    RECT now;
    GetWindowRect(window_, &now);
    // The current window position in twips; for example, left 96 px at 96 DPI gives 1440.
    const TwipPoint windowTwips{controls::RoundHalfEven(controls::TwipsFromPixels(now.left, dpi)),
                                controls::RoundHalfEven(controls::TwipsFromPixels(now.top, dpi))};
    // The stored position is the one before this step.
    SaveSetting(kPositionApp, kPositionSection, kPositionTop, std::to_wstring(windowTwips.y));
    SaveSetting(kPositionApp, kPositionSection, kPositionLeft, std::to_wstring(windowTwips.x));
    const TwipPoint target = DragTarget(windowTwips, dragOffset_, X, Y);
    // The target is converted back to pixels at the same DPI; size and z-order are kept.
    SetWindowPos(window_, nullptr, controls::PixelsFromTwips(target.x, dpi), controls::PixelsFromTwips(target.y, dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmPopMsg::Slatework_PopupMessage1_MouseUp(std::int16_t&, std::int16_t&, float&, float&) { drag_ = false; }

LRESULT CALLBACK frmPopMsg::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // self may be null, and then erasing falls back to the stock white brush.
    auto* self = reinterpret_cast<frmPopMsg*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, self ? self->backBrush_ : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // Returning 1 tells the system the background is already erased.
        return 1;
    }
    case WM_MOUSEACTIVATE:
        // Clicks never activate the toast, which matches its WS_EX_NOACTIVATE style.
        return MA_NOACTIVATE;
    case WM_SYSCHAR:
        // Alt plus a key is first offered to the buttons' access keys; a key that no button takes
        // gets default handling.
        if (Slatework_Button::RouteAccessKey(window, static_cast<wchar_t>(wParam)))
            return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_CLOSE:
        // The close command goes through Unload, so it too is refused while the toast can be seen.
        // Returning 0 keeps DefWindowProc from destroying the window.
        if (self)
            self->Unload();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace ui
