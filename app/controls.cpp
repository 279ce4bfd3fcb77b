#include "app/controls.h"

namespace app {

namespace {
constexpr wchar_t kPanelClass[] = L"TorvaneXPanel";
constexpr wchar_t kForeProp[] = L"TorvaneX.Fore";
constexpr wchar_t kBackProp[] = L"TorvaneX.Back";
constexpr wchar_t kBrushProp[] = L"TorvaneX.Brush";
} // namespace

void Panel::RegisterClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    wc.cbWndExtra = sizeof(void*);
    ::RegisterClassW(&wc);
    done = true;
}

void Panel::create(HWND parent, const wchar_t* name, COLORREF back, bool visible)
{
    RegisterClass();
    back_ = back;
    brush_ = CreateSolidBrush(back_);
    hwnd = CreateWindowExW(0, kPanelClass, name,
                           WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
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

LRESULT CALLBACK Panel::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto* self = reinterpret_cast<Panel*>(GetWindowLongPtrW(window, 0));
    switch (message) {
    case WM_ERASEBKGND: {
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
        if (self) {
            for (const Shape* shape : self->shapes_) {
                if (!shape->visible)
                    continue;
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
            if (self->pictureList_ && self->picture_ >= 0)
                ImageList_Draw(self->pictureList_, self->picture_, dc, 4, 4, ILD_TRANSPARENT);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        if (HBRUSH own = ControlColorBrush(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w)))
            return reinterpret_cast<LRESULT>(own);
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
    case WM_DRAWITEM:
    case WM_HSCROLL:
        // The form handles its controls' events wherever they sit.
        return SendMessageW(GetAncestor(window, GA_ROOT), message, w, l);
    case WM_LBUTTONUP:
        SendMessageW(GetAncestor(window, GA_ROOT), WM_APP + 1, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    case WM_NCDESTROY:
        if (self && self->brush_) {
            DeleteObject(self->brush_);
            self->brush_ = nullptr;
        }
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

void SetControlColors(HWND control, COLORREF text, COLORREF back)
{
    SetPropW(control, kForeProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(text) | 0x100000000ull));
    SetPropW(control, kBackProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(back) | 0x100000000ull));
    if (HANDLE old = RemovePropW(control, kBrushProp))
        DeleteObject(static_cast<HBRUSH>(old));
    SetPropW(control, kBrushProp, CreateSolidBrush(back));
    InvalidateRect(control, nullptr, TRUE);
}

HBRUSH ControlColorBrush(HWND control, HDC dc)
{
    HANDLE brush = GetPropW(control, kBrushProp);
    if (!brush)
        return nullptr;
    SetTextColor(dc, static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(GetPropW(control, kForeProp)) & 0xFFFFFFFFu));
    SetBkColor(dc, static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(GetPropW(control, kBackProp)) & 0xFFFFFFFFu));
    return static_cast<HBRUSH>(brush);
}

void MenuButton::create(HWND parent, int id, const std::wstring& caption, Mode mode)
{
    caption_ = caption;
    mode_ = mode;
    hwnd = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10,
                           10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

void MenuButton::setValue(bool value)
{
    // A plain command button keeps no pressed state at run time.
    if (mode_ == Mode::Command && look_ != Look::Tab) {
        value_ = false;
        return;
    }
    value_ = value;
    if (value && mode_ == Mode::Option && group_) {
        for (MenuButton* other : *group_)
            if (other != this && other->value_) {
                other->value_ = false;
                if (other->hwnd)
                    InvalidateRect(other->hwnd, nullptr, TRUE);
            }
    }
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

bool MenuButton::Enabled() const { return hwnd && IsWindowEnabled(hwnd); }
void MenuButton::setEnabled(bool enabled)
{
    if (hwnd)
        EnableWindow(hwnd, enabled);
}
bool MenuButton::Visible() const { return hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE); }
void MenuButton::setVisible(bool visible)
{
    if (hwnd)
        ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
}
void MenuButton::setForeColor(COLORREF color)
{
    fore_ = color;
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

bool MenuButton::acceptClick()
{
    switch (mode_) {
    case Mode::Option:
        if (value_)
            return false;
        setValue(true);
        return true;
    case Mode::Check:
        setValue(!value_);
        return true;
    case Mode::Command:
        return true;
    }
    return true;
}

void MenuButton::draw(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool down = value_ || (item.itemState & ODS_SELECTED);
    const bool disabled = item.itemState & ODS_DISABLED;
    COLORREF face = down ? RGB(46, 92, 170) : RGB(28, 36, 72);
    if (look_ == Look::Tab && !down)
        face = RGB(16, 20, 44);
    HBRUSH brush = CreateSolidBrush(face);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HPEN pen = CreatePen(PS_SOLID, 1, down ? RGB(120, 170, 255) : RGB(70, 80, 120));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (look_ == Look::Tab) {
        // A tab: open at the bottom, lit along the top when it is the shown view.
        MoveToEx(dc, r.left, r.bottom, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
        LineTo(dc, r.right - 1, r.bottom);
        if (down) {
            RECT bar{r.left, r.top, r.right, r.top + 3};
            HBRUSH lit = CreateSolidBrush(RGB(255, 196, 64));
            FillRect(dc, &bar, lit);
            DeleteObject(lit);
        }
    } else {
        RoundRect(dc, r.left, r.top, r.right, r.bottom, 5, 5);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);

    int textLeft = r.left;
    if (images_ && picture_ >= 0) {
        const int y = (r.top + r.bottom - 16) / 2;
        const int x = caption_.empty() ? (r.left + r.right - 16) / 2 : r.left + 6;
        ImageList_Draw(images_, picture_, dc, x, y, ILD_TRANSPARENT);
        textLeft = x + 18;
    }
    if (!caption_.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, disabled ? RGB(110, 116, 140) : fore_);
        RECT text{textLeft, r.top, r.right, r.bottom};
        // Captions keep their blanks; trailing ones only pad the button.
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void FormTimer::attach(HWND owner, UINT_PTR id, int interval, bool enabled)
{
    owner_ = owner;
    id_ = id;
    interval_ = interval;
    enabled_ = enabled;
    apply();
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
    if (!owner_)
        return;
    if (enabled_ && interval_ > 0)
        SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
    else
        KillTimer(owner_, id_);
}

} // namespace app
