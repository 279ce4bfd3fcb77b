/*
 * Provides a panel window class plus helpers for child-control colours, hint windows, list-box
 * text, button visibility and a timer. Panel stores its own pointer in the window's extra slot. It
 * paints a background brush, outlined or filled shapes and an optional picture, and it answers its
 * children's colour messages. The colour setters keep colours as window properties, and
 * ControlColorBrush reads them back when a parent answers a colour message. FormTimer stores a
 * callback, an interval and an enabled flag, and its apply step creates, restarts or drops a
 * ticker to match them.
 */
#include "app/controls.h"

#include "platform/window/subclass.h"

namespace app {

namespace {
constexpr wchar_t kPanelClass[] = L"TorvaneXPanel";
constexpr wchar_t kForeProp[] = L"TorvaneX.Fore";
constexpr wchar_t kBackProp[] = L"TorvaneX.Back";
constexpr wchar_t kBrushProp[] = L"TorvaneX.Brush";
} // namespace

void Panel::RegisterClass()
{
    // The class is registered once per process, and later calls return at once.
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    // This one pointer-sized slot holds the Panel that create stores there. Proc and FromWindow
    // read it back.
    wc.cbWndExtra = sizeof(void*);
    ::RegisterClassW(&wc);
    done = true;
}

Panel* Panel::FromWindow(HWND window)
{
    wchar_t name[32];
    // The class check keeps the code from reading slot 0 of a window of another class. The panel
    // class name has 13 characters, which fits in 32.
    if (!window || !GetClassNameW(window, name, 32) || wcscmp(name, kPanelClass) != 0)
        return nullptr;
    return reinterpret_cast<Panel*>(GetWindowLongPtrW(window, 0));
}

void Panel::create(HWND parent, const wchar_t* name, COLORREF back, bool visible)
{
    RegisterClass();
    back_ = back;
    // The brush lives until setBackColor replaces it or WM_NCDESTROY deletes it.
    brush_ = CreateSolidBrush(back_);
    hwnd = CreateWindowExW(0, kPanelClass, name,
                           WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The pointer is stored only after creation, so messages sent during CreateWindowExW see a
    // null self. Proc treats a null self by falling through to DefWindowProcW.
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(this));
}

void Panel::setBackColor(COLORREF color)
{
    back_ = color;
    if (brush_)
        DeleteObject(brush_);
    brush_ = CreateSolidBrush(back_);
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Panel::setPicture(HIMAGELIST images, int index)
{
    pictureList_ = images;
    picture_ = index;
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// The control's screen rectangle is mapped into panel coordinates. The first visible, filled shape
// in shapes_ that holds it whole wins. For a shape at (10,10)-(100,50), a label at (20,15)-(80,30)
// matches, but a label reaching x = 120 does not.
const Shape* Panel::boxAround(HWND control) const
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    for (const Shape* shape : shapes_)
        if (shape->filled && shape->visible && r.left >= shape->pixels.left && r.top >= shape->pixels.top &&
            r.right <= shape->pixels.right && r.bottom <= shape->pixels.bottom)
            return shape;
    return nullptr;
}

HBRUSH Panel::boxBrush(COLORREF fill)
{
    // One brush is cached for the last colour asked for. Repeated colour messages for the same box
    // reuse it, and a new colour deletes it before making another.
    if (!boxBrush_ || boxColour_ != fill) {
        if (boxBrush_)
            DeleteObject(boxBrush_);
        boxBrush_ = CreateSolidBrush(fill);
        boxColour_ = fill;
    }
    return boxBrush_;
}

void Panel::paint(HDC dc) const
{
    for (const Shape* shape : shapes_) {
        if (!shape->visible)
            continue;
        // Each shape gets its own pen and brush on each paint. They are deleted only after the old
        // objects are selected back, because a GDI object selected into a DC cannot be deleted.
        HBRUSH fill = shape->filled ? CreateSolidBrush(shape->fill) : nullptr;
        HPEN pen = CreatePen(PS_SOLID, 1, shape->border);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, fill ? static_cast<HGDIOBJ>(fill) : GetStockObject(NULL_BRUSH));
        Rectangle(dc, shape->pixels.left, shape->pixels.top, shape->pixels.right, shape->pixels.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        if (fill)
            DeleteObject(fill);
    }
    // The picture is drawn last, at (4,4), over the shapes.
    if (pictureList_ && picture_ >= 0)
        ImageList_Draw(pictureList_, picture_, dc, 4, 4, ILD_TRANSPARENT);
}

LRESULT CALLBACK Panel::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto* self = reinterpret_cast<Panel*>(GetWindowLongPtrW(window, 0));
    switch (message) {
    case WM_ERASEBKGND: {
        // Before create stores the pointer, the break lets DefWindowProcW do the erase.
        if (!self)
            break;
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(w), &r, self->brush_);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (self)
            self->paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        // A copy of what the panel shows (a screenshot of the window).
        if (!self)
            break;
        HDC dc = reinterpret_cast<HDC>(w);
        // The background is filled only when the sender asks for it with PRF_ERASEBKGND.
        if (l & PRF_ERASEBKGND) {
            RECT r;
            GetClientRect(window, &r);
            FillRect(dc, &r, self->brush_);
        }
        self->paint(dc);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        // A label with no back colour of its own stands transparent in its label box.
        const HWND control = reinterpret_cast<HWND>(l);
        // Only static controls without a back colour of their own take the colour of the label box
        // around them.
        if (self && message == WM_CTLCOLORSTATIC && !ControlBackColor(control))
            if (const Shape* box = self->boxAround(control)) {
                HDC dc = reinterpret_cast<HDC>(w);
                // Text with no colour of its own is drawn in near white.
                SetTextColor(dc, ControlForeColor(control).value_or(RGB(247, 247, 247)));
                SetBkColor(dc, box->fill);
                return reinterpret_cast<LRESULT>(self->boxBrush(box->fill));
            }
        // Next come the control's own stored colours. The panel's colour and brush are passed in
        // for a control that has only a text colour.
        if (HBRUSH own = ControlColorBrush(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w),
                                           self ? self->back_ : CLR_INVALID, self ? self->brush_ : nullptr))
            return reinterpret_cast<LRESULT>(own);
        // Statics and buttons that got no brush above use the panel's colours. Edits and list
        // boxes fall through to the default.
        if (self && message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX) {
            HDC dc = reinterpret_cast<HDC>(w);
            SetBkColor(dc, self->back_);
            SetTextColor(dc, RGB(247, 247, 247));
            return reinterpret_cast<LRESULT>(self->brush_);
        }
        break;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
        // The form handles its controls' events wherever they sit.
        return SendMessageW(GetAncestor(window, GA_ROOT), message, w, l);
    case WM_NCDESTROY:
        // Both brushes are freed with the window, and the handles are set to null so nothing
        // deletes them again.
        if (self && self->brush_) {
            DeleteObject(self->brush_);
            self->brush_ = nullptr;
        }
        if (self && self->boxBrush_) {
            DeleteObject(self->boxBrush_);
            self->boxBrush_ = nullptr;
        }
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

namespace {

// A window property of 0 reads as no property, and a 32-bit handle has no bit to spare for
// a flag, so a colour is kept one above its value: black (0) is kept as 1. The one value that
// wraps to 0, CLR_INVALID, is no colour anyway.
HANDLE PackColour(COLORREF colour) { return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(static_cast<DWORD>(colour + 1))); }

std::optional<COLORREF> StoredColour(HWND control, const wchar_t* prop)
{
    // A missing property reads as 0, which gives nullopt. Black is stored as 1 and reads back as 1
    // - 1 = 0.
    const auto packed = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(control, prop)));
    if (!packed)
        return std::nullopt;
    return static_cast<COLORREF>(packed - 1);
}

// Frees a control's colour brush when the control goes.
LRESULT CALLBACK FreeColoursProc(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR)
{
    // On WM_NCDESTROY the brush and both colour properties are removed, then the subclass removes
    // itself.
    if (message == WM_NCDESTROY) {
        if (HANDLE brush = RemovePropW(control, kBrushProp))
            DeleteObject(static_cast<HBRUSH>(brush));
        RemovePropW(control, kForeProp);
        RemovePropW(control, kBackProp);
        window::RemoveSubclass(control, FreeColoursProc, id);
    }
    return window::DefSubclass(control, message, w, l);
}

} // namespace

void SetControlForeColor(HWND control, COLORREF text)
{
    if (!control)
        return;
    // Setting only a text colour makes no brush and no subclass. ControlColorBrush then falls back
    // to the parent's brush.
    SetPropW(control, kForeProp, PackColour(text));
    InvalidateRect(control, nullptr, TRUE);
}

void SetControlBackColor(HWND control, COLORREF back)
{
    if (!control)
        return;
    SetPropW(control, kBackProp, PackColour(back));
    if (HANDLE old = RemovePropW(control, kBrushProp))
        DeleteObject(static_cast<HBRUSH>(old));
    // Each call makes a new brush after freeing the old one. The subclass with id 1 frees the
    // brush when the control goes away.
    SetPropW(control, kBrushProp, CreateSolidBrush(back));
    window::SetSubclass(control, FreeColoursProc, 1, 0);
    InvalidateRect(control, nullptr, TRUE);
}

void SetControlColors(HWND control, COLORREF text, COLORREF back)
{
    SetControlForeColor(control, text);
    SetControlBackColor(control, back);
}

std::optional<COLORREF> ControlForeColor(HWND control) { return StoredColour(control, kForeProp); }
std::optional<COLORREF> ControlBackColor(HWND control) { return StoredColour(control, kBackProp); }

HBRUSH ControlColorBrush(HWND control, HDC dc, COLORREF parentBack, HBRUSH parentBrush)
{
    const auto fore = StoredColour(control, kForeProp);
    HANDLE brush = GetPropW(control, kBrushProp);
    // Without a brush of its own, the control needs both a text colour and a parent brush, or
    // nullptr tells the caller to use its own default.
    if (!brush) {
        if (!fore || !parentBrush)
            return nullptr;
        SetTextColor(dc, *fore);
        SetBkColor(dc, parentBack);
        return parentBrush;
    }
    if (fore)
        SetTextColor(dc, *fore);
    // The brush property is only ever set together with the back property, by SetControlBackColor,
    // so that optional holds a value here.
    SetBkColor(dc, *StoredColour(control, kBackProp));
    return static_cast<HBRUSH>(brush);
}

HWND CreateHintWindow(HWND owner)
{
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                           owner, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void AddControlHint(HWND hints, HWND owner, HWND control, const wchar_t* text)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_SUBCLASS has the tooltip hook the owner's mouse messages itself, so no relay like
    // ValueCellTips's is needed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(hints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::optional<std::wstring> SelectedListText(HWND list)
{
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // No selection gives nullopt, while a failed length read gives an empty string.
    if (index == LB_ERR)
        return std::nullopt;
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return std::wstring();
    // The extra character makes room for the terminating null that LB_GETTEXT writes. The string
    // is then cut to the count actually copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

bool Visible(const imagebutton::rbButtons_H& button)
{
    HWND window = button.hWnd();
    // Reads the WS_VISIBLE style bit instead of calling IsWindowVisible, so a button inside a
    // hidden parent still reads as visible.
    return window && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
}

void Visible(imagebutton::rbButtons_H& button, bool visible)
{
    if (HWND window = button.hWnd())
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

void FormTimer::attach(std::function<void()> onTimer, int interval, bool enabled)
{
    onTimer_ = std::move(onTimer);
    interval_ = interval;
    enabled_ = enabled;
    apply();
}

void FormTimer::detach()
{
    // Dropping the callback as well makes apply do nothing until the next attach.
    ticker_.reset();
    onTimer_ = nullptr;
}

void FormTimer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    apply();
}

void FormTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    apply();
}

void FormTimer::apply()
{
    // Without a callback, setEnabled and setInterval only store their values. attach applies them
    // later.
    if (!onTimer_)
        return;
    if (enabled_ && interval_ > 0) {
        // A ticker from the source in use now (a test may have installed its own).
        if (!ticker_)
            ticker_ = controls::Ticks().create([this] {
                // Checked on each tick, so a tick after detach clears the callback does nothing.
                if (onTimer_)
                    onTimer_();
            });
        // A running ticker restarts only when its interval differs. Calling setInterval(500) while
        // it runs at 1000 restarts it at 500, and calling setInterval(1000) leaves its timing as
        // it is.
        if (!ticker_->running() || ticker_->interval() != static_cast<unsigned>(interval_))
            ticker_->start(static_cast<unsigned>(interval_));
    } else {
        // The next start asks the source in use then.
        ticker_.reset();
    }
}

} // namespace app
