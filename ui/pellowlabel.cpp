/*
 * Runs the caption label's window. create registers the class, makes a child window, stores the
 * object in the window's user data, swaps in WindowProc, then loads the stored caption and colours
 * and lays out the parts. Each size change passes through UserControl_Resize into
 * LayOutPellowLabel, which fills layout_. Setters only invalidate the window; paint then draws
 * background, strip, line, frame, caption and logo from layout_, each over the last.
 */
#include "ui/pellowlabel.h"

#include "platform/controls/gdi.h"
#include "platform/window/bufferedpaint.h"
#include "ui/windowclass.h"

#include <algorithm>

namespace ui {

namespace {

constexpr wchar_t kClass[] = L"PellowLabel";
constexpr uint32_t kStripColour = 0xE7A27B; // red 123, green 162, blue 231

// Draws nothing for an empty or negative box, so parts that LayOutPellowLabel shrank to width 0
// disappear; the brush lives only for this one fill.
void Fill(HDC dc, const PellowRect& r, COLORREF colour)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT box{r.left, r.top, r.left + r.width, r.top + r.height};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

} // namespace

// DestroyWindow runs WM_NCDESTROY, which clears window_; if the parent destroyed the window first,
// window_ is already null and this is skipped. The font is freed only after the window that draws
// with it.
PellowLabel::~PellowLabel()
{
    if (window_)
        DestroyWindow(window_);
    if (font_)
        DeleteObject(font_);
}

bool PellowLabel::create(HWND parent, int x, int y, int width, int height, const controls::PropertyBag& stored)
{
    RegisterPlainClass(kClass);
    window_ = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    controls::FontDesc arial;
    arial.name = L"Arial";
    arial.weight = 700;
    font_ = controls::CreateFontFor(arial);
    readProperties(stored);
    // The WM_SIZE sent during CreateWindowExW came before the user data was set and reached no
    // object, so this call lays the parts out for the real size.
    UserControl_Resize();
    return true;
}

void PellowLabel::readProperties(const controls::PropertyBag& bag)
{
    caption_ = bag.readText(L"Caption", kDefaultCaption);
    backColor_ = bag.readColour(L"BackColor", kDefaultBackColor);
    foreColor_ = bag.readColour(L"ForeColor", kDefaultForeColor);
    repaint();
}

void PellowLabel::writeProperties(controls::PropertyBag& bag) const
{
    bag.write(L"Caption", caption_, std::wstring(kDefaultCaption));
    bag.write(L"BackColor", controls::Colour{backColor_}, controls::Colour{kDefaultBackColor});
    bag.write(L"ForeColor", controls::Colour{foreColor_}, controls::Colour{kDefaultForeColor});
}

void PellowLabel::changed(const wchar_t* key)
{
    if (changes)
        changes->propertyChanged(key);
    repaint();
}

void PellowLabel::repaint()
{
    // FALSE asks for no erase, since paint covers the whole client area itself; the check lets
    // setters run while no window exists.
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
}

void PellowLabel::Caption(const std::wstring& text)
{
    caption_ = text;
    repaint();
}

void PellowLabel::BackColor(uint32_t colour)
{
    backColor_ = colour;
    changed(L"BackColor");
}

void PellowLabel::ForeColor(uint32_t colour)
{
    foreColor_ = colour;
    changed(L"ForeColor");
}

// Writes the same field as ForeColor but reports the change under its own key.
void PellowLabel::LabelColor(uint32_t colour)
{
    foreColor_ = colour;
    changed(L"LabelColor");
}

void PellowLabel::UserControl_Resize()
{
    RECT client{};
    GetClientRect(window_, &client);
    // Client pixels times 15 give the twips LayOutPellowLabel expects; it divides them back into
    // pixels.
    LayOutPellowLabel(layout_, client.right * 15, client.bottom * 15);
    repaint();
}

void PellowLabel::paint(HDC dc)
{
    RECT client{};
    GetClientRect(window_, &client);
    HBRUSH back = CreateSolidBrush(controls::ResolveColour(backColor_));
    FillRect(dc, &client, back);
    DeleteObject(back);

    Fill(dc, layout_.strip, kStripColour);
    Fill(dc, layout_.line, kStripColour);
    // The body frame: a rounded outline, not filled.
    if (layout_.frame.width > 0 && layout_.frame.height > 0) {
        HPEN pen = CreatePen(PS_SOLID, 1, kStripColour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        const PellowRect& f = layout_.frame;
        RoundRect(dc, f.left, f.top, f.left + f.width, f.top + f.height, 12, 12);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    // The caption on the strip's colour, without "&" processing.
    Fill(dc, layout_.lblmain, kStripColour);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, controls::ResolveColour(foreColor_));
    HGDIOBJ oldFont = SelectObject(dc, font_);
    const PellowRect& l = layout_.lblmain;
    RECT text{l.left, l.top, l.left + l.width, l.top + l.height};
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    SelectObject(dc, oldFont);
    // One SetPixelV for each of the 44 × 14 logo pixels, from the logo box's top left;
    // PellowLogoPixel's 0x00BBGGRR value is already a COLORREF.
    for (int y = 0; y < kPellowLogoHeight; ++y)
        for (int x = 0; x < kPellowLogoWidth; ++x)
            SetPixelV(dc, layout_.logo.left + x, layout_.logo.top + y, PellowLogoPixel(x, y));
}

LRESULT CALLBACK PellowLabel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PellowLabel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        self->UserControl_Resize();
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 leaves the background unerased, because paint fills all of it.
        return 1;
    case WM_PAINT:
        window::PaintBuffered(window, [self](HDC dc) { self->paint(dc); });
        return 0;
    // With the user data cleared, any later message gets only DefWindowProcW, and a null window_
    // keeps the destructor and repaint off a dead handle.
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace ui
