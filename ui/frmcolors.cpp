/*
 * Drives a non-modal tool window for editing theme colours. Each input (a spectrum or swatch
 * click, typing into the R, G, B, Hex or Long fields, or picking a slot in the list) goes into the
 * theme::ColourFields model. showFields then copies the model's texts back to the edit boxes, and
 * the preview box is repainted. "Colorize" hands the model's colour, as stored text, to the host
 * to apply and then store. WindowProc finds the object through the window's user data and forwards
 * messages to handle. The window is destroyed when closed and rebuilt by the next Show, while the
 * font, brush and spectrum bitmap stay alive until the object goes.
 */
#include "ui/frmcolors.h"

#include "platform/controls/gdi.h"
#include "ui/windowclass.h"

#include <algorithm>

namespace ui {

namespace {

constexpr wchar_t kClass[] = L"frmColors";
constexpr int kClientWidth = 430;
constexpr int kClientHeight = 284;
constexpr int kSwatchPixels = 17; // 255 twips
constexpr int kPickerLeft = 148, kPickerTop = 8, kPickerWidth = 57, kPickerHeight = 113; // 855 x 1695 twips
constexpr int kSwatchLeft = 214, kSwatchTop = 8;
constexpr RECT kCurColor{8, 144, 138, 184};
constexpr wchar_t kNote[] = L"Changes do not take effect until you \"colorize\".";

// handle maps ids idFirstField to idFirstField + 4 straight onto Field values, so the fields must
// keep the enum's order; the later ids run 121 to 124.
enum ControlId { idList = 100, idFirstField = 110, idCommand2 = 120, idCommand3, idClose, idAuto, idColorize };

} // namespace

RECT frmColors::PickerRect() { return {kPickerLeft, kPickerTop, kPickerLeft + kPickerWidth, kPickerTop + kPickerHeight}; }
// E.g. row 1, column 2 gives left 214 + 34 = 248 and top 8 + 17 = 25, so the swatch is {248, 25,
// 265, 42}.
RECT frmColors::SwatchRect(int row, int column)
{
    const int left = kSwatchLeft + column * kSwatchPixels, top = kSwatchTop + row * kSwatchPixels;
    return {left, top, left + kSwatchPixels, top + kSwatchPixels};
}
RECT frmColors::ViewAsRect() { return {214, 98, 254, 114}; }

frmColors::frmColors(ThemeHost& host) : host_(host) {}

// DestroyWindow runs WM_NCDESTROY while the object still lives, which clears hwnd_ and the image
// buttons. The GDI objects are deleted only after that, because the child controls draw with
// font_.
frmColors::~frmColors()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    if (font_)
        DeleteObject(font_);
    if (backBrush_)
        DeleteObject(backBrush_);
    if (spectrum_)
        DeleteObject(spectrum_);
}

void frmColors::Show()
{
    // hwnd_ is nulled when Close destroys the window, so a later Show builds a fresh one.
    if (!hwnd_ && !create())
        return;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

bool frmColors::create()
{
    RegisterPlainClass(kClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // The frame is grown from the 430 x 284 client size so that the client area keeps exactly
    // those pixels.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_)
        return false;
    // The user data is set before the window procedure is swapped in, so WindowProc finds its
    // object from its first message.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    // Loading sets only the caption; everything else starts from the design values.
    SetWindowTextW(hwnd_, kCaption);
    // Clearing the model on each create makes a reopened window start from the design values, not
    // from the last colour.
    model_ = {};
    viewAsColour_ = 0;
    if (!font_)
        font_ = controls::CreateFontFor(controls::FontDesc{L"Tahoma", 8.25});
    if (!backBrush_)
        backBrush_ = CreateSolidBrush(kBackColour);
    if (!spectrum_) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = theme::kSpectrumWidth;
        // A negative height makes the DIB top-down, so row y of the bitmap is memory row y and
        // matches picker coordinate y.
        info.bmiHeader.biHeight = -theme::kSpectrumHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        spectrum_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (spectrum_ && bits) {
            auto* out = static_cast<uint32_t*>(bits);
            for (int y = 0; y < theme::kSpectrumHeight; ++y)
                for (int x = 0; x < theme::kSpectrumWidth; ++x) {
                    const uint32_t c = theme::SpectrumPixel(x, y);
                    // Swaps the low and third bytes and drops the top byte, because a 32-bit DIB
                    // pixel keeps blue in its low byte; e.g. 0x00112233 becomes 0x00332211.
                    out[y * theme::kSpectrumWidth + x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
                }
        }
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Every child gets font_. The id -1 marks controls that send no commands handle acts on.
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD extra, int x, int y, int w, int h, int id,
                           DWORD exStyle = 0) {
        HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | extra, x, y, w, h, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return c;
    };
    lstColor_ = child(L"LISTBOX", L"", WS_BORDER | LBS_NOTIFY | WS_VSCROLL, 8, 32, 130, 84, idList);
    // Slots are later found from the selected text through theme::EditorSlot, not from the list
    // position.
    for (const wchar_t* name : theme::kEditorSlotNames)
        SendMessageW(lstColor_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));

    struct FieldPlace {
        const wchar_t* caption;
        int x, y, w, limit;
    } places[] = {{L"R", 226, 120, 36, 3}, {L"G", 284, 120, 36, 3}, {L"B", 342, 120, 36, 3},
                  {L"Hex", 240, 146, 60, 6}, {L"Long", 342, 146, 80, 8}};
    // places follows the Field order (R, G, B, Hex, Long), which fields_[i] and the control id
    // idFirstField + i both rely on. The first three get narrower captions, and the entry limits
    // are 3, 3, 3, 6 and 8 characters.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const FieldPlace& p = places[i];
        const int captionWidth = i < 3 ? 12 : 26;
        child(L"STATIC", p.caption, SS_RIGHT, p.x - captionWidth - 2, p.y + 3, captionWidth, 16, -1);
        fields_[i] = child(L"EDIT", model_.text(static_cast<Field>(i)).c_str(), WS_BORDER | ES_AUTOHSCROLL, p.x, p.y, p.w,
                           20, idFirstField + static_cast<int>(i));
        SendMessageW(fields_[i], EM_SETLIMITTEXT, static_cast<WPARAM>(p.limit), 0);
    }
    child(L"STATIC", L"Text Color", 0, 148, 178, 86, 16, -1);
    child(L"STATIC", L"Text Color 2", 0, 238, 178, 86, 16, -1);
    command2_ = child(L"BUTTON", L"dark text", BS_PUSHBUTTON, 148, 196, 80, 22, idCommand2);
    command3_ = child(L"BUTTON", L"light text", BS_PUSHBUTTON, 238, 196, 80, 22, idCommand3);
    child(L"STATIC", kNote, 0, 8, 228, 300, 16, -1);
    chkAuto_ = child(L"BUTTON", L"Don't apply color automatically", BS_AUTOCHECKBOX, 8, 250, 220, 18, idAuto);
    close_ = child(L"BUTTON", L"Close", BS_PUSHBUTTON, 342, 248, 80, 26, idClose);

    controls::Ambient ambient;
    ambient.container = hwnd_;
    ambient.backColor = kBackColour;
    ambient.font = controls::FontDesc{L"Tahoma", 8.25};
    // CreateNew can return null, so a caption is set only on a button that was made.
    // ambient.displayName is set before each call to name the next buttons.
    const auto imageButton = [&](const std::wstring& caption, RECT r, int id) {
        auto b = imagebutton::rbButtons_H::CreateNew(ambient, r, id);
        if (b)
            b->Caption(caption);
        return b;
    };
    ambient.displayName = L"cmdColorize";
    cmdColorize_ = imageButton(L"Colorize", RECT{254, 248, 334, 274}, idColorize);
    if (cmdColorize_)
        cmdColorize_->events.Click = [this] { cmdColorize_Click(); };
    // Buttons that carry a look and no action.
    ambient.displayName = L"rbButtons_H";
    decorations_[0] = imageButton(L"Theme Colors", RECT{8, 8, 138, 28}, -1);
    decorations_[1] = imageButton(L"Color Preview:", RECT{8, 120, 138, 140}, -1);
    // Three blank decorations sit 28 pixels apart at x 336, 364 and 392.
    for (int i = 0; i < 3; ++i)
        decorations_[static_cast<size_t>(2 + i)] =
            imageButton(L"", RECT{336 + 28 * i, 196, 358 + 28 * i, 218}, -1);
    return true;
}

void frmColors::showFields()
{
    // Writes each field whose text differs from the model's; the change handler ignores
    // these writes, since the model has already run its cascade.
    showing_ = true;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::wstring& want = model_.text(static_cast<Field>(i));
        wchar_t have[64] = {};
        GetWindowTextW(fields_[i], have, 64);
        // Writing only texts that differ avoids needless EN_CHANGE notifications and leaves an
        // unchanged box alone.
        if (want != have)
            SetWindowTextW(fields_[i], want.c_str());
    }
    showing_ = false;
}

void frmColors::invalidatePreview() { InvalidateRect(hwnd_, &kCurColor, FALSE); }

void frmColors::GetHEXValue()
{
    model_.GetHEXValue();
    showFields();
}
void frmColors::GetLongValue()
{
    model_.GetLongValue();
    showFields();
}
void frmColors::GetRGBValue()
{
    model_.GetRGBValue();
    showFields();
    invalidatePreview();
}

void frmColors::field_Change(Field f)
{
    if (showing_)
        return;
    wchar_t text[64] = {};
    GetWindowTextW(field(f), text, 64);
    // The model takes the typed text and recomputes the other fields. showFields writes them, and
    // the EN_CHANGE those writes raise returns early because showing_ is set.
    model_.typed(f, text);
    showFields();
    invalidatePreview();
}

void frmColors::MiniPicker_MouseDown(int index)
{
    model_.pick(theme::SwatchColour(index));
    showFields();
    invalidatePreview();
    // Whatever "Don't apply color automatically" says, nothing is applied before "Colorize".
}

// x and y are relative to the picker box, 0 to 56 and 0 to 112, the same coordinates the bitmap
// was blitted from at source 0,0.
void frmColors::Picker_MouseDown(int x, int y)
{
    model_.pick(theme::SpectrumPixel(x, y));
    showFields();
    invalidatePreview();
}

void frmColors::lstColor_Click()
{
    const LRESULT selected = SendMessageW(lstColor_, LB_GETCURSEL, 0, 0);
    // LB_ERR means no item is selected, so the model is left unchanged.
    if (selected == LB_ERR)
        return;
    wchar_t text[64] = {};
    SendMessageW(lstColor_, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    if (const auto slot = theme::EditorSlot(text)) {
        // Only the model and the preview box change here; the edit boxes are not rewritten.
        model_.setColour(host_.shownThemeColour(*slot));
        invalidatePreview();
    }
}

void frmColors::cmdColorize_Click()
{
    const LRESULT selected = SendMessageW(lstColor_, LB_GETCURSEL, 0, 0);
    wchar_t text[64] = {};
    if (selected != LB_ERR)
        SendMessageW(lstColor_, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    // When EditorSlot finds no slot for the text, a notice is shown and nothing is applied or
    // stored. Otherwise the colour is applied first and then stored.
    const auto slot = theme::EditorSlot(text);
    if (!slot) {
        host_.showNotice(kNothingSelected);
        return;
    }
    const std::wstring stored = theme::StoredColourText(model_.colour());
    host_.applyThemeColour(*slot, stored);
    host_.storeThemeColour(*slot, stored);
}

// Black and white read the same in either byte order.
void frmColors::Command2_Click() { host_.setLabelTextColour(0x000000); }
void frmColors::Command3_Click() { host_.setLabelTextColour(0xFFFFFF); }

void frmColors::ViewAs_Click()
{
    // All five fields are created visible, so Long shows until the first "[RGB]" click hides it.
    for (Field f : {Field::R, Field::G, Field::B, Field::HEXvalue})
        ShowWindow(field(f), SW_SHOW);
    ShowWindow(field(Field::LongValue), SW_HIDE);
}

void frmColors::paint(HDC dc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // WM_ERASEBKGND skips erasing, so this fill paints the whole background itself.
    FillRect(dc, &client, backBrush_);
    // The spectrum, cut off at the box's right and bottom edges.
    if (spectrum_) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, spectrum_);
        BitBlt(dc, kPickerLeft, kPickerTop, kPickerWidth, kPickerHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    for (int row = 0; row < theme::kSwatchRows; ++row)
        for (int column = 0; column < theme::kSwatchColumns; ++column) {
            const RECT r = SwatchRect(row, column);
            // Each swatch gets its own brush, which is deleted right after its fill.
            HBRUSH brush = CreateSolidBrush(theme::SwatchAt(row, column).colour);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        }
    HBRUSH preview = CreateSolidBrush(controls::ResolveColour(model_.colour()));
    FillRect(dc, &kCurColor, preview);
    DeleteObject(preview);
    FrameRect(dc, &kCurColor, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // ViewAs(0).
    SetBkMode(dc, TRANSPARENT);
    // viewAsColour_ is 0 (black) normally and 0x808080 (grey) while "[RGB]" is pressed.
    SetTextColor(dc, viewAsColour_);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    RECT viewAs = ViewAsRect();
    DrawTextW(dc, L"[RGB]", -1, &viewAs, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK frmColors::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<frmColors*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // After WM_NCDESTROY the user data is 0, so later messages go to DefWindowProcW. The image
    // buttons are dropped so the next create makes new ones.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->cmdColorize_.reset();
        for (auto& d : self->decorations_)
            d.reset();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT frmColors::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Casting through short keeps coordinates signed; e.g. a release 5 pixels left of the window
    // under capture gives x = -5, not 65531.
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, kBackColour);
        return reinterpret_cast<LRESULT>(backBrush_);
    }
    case WM_LBUTTONDOWN: {
        const RECT picker = PickerRect();
        // Hit tests run picker, then swatches, then "[RGB]"; the picker ends at x 205 and the
        // swatches start at 214, so they cannot overlap.
        if (PtInRect(&picker, p)) {
            Picker_MouseDown(p.x - picker.left, p.y - picker.top);
            return 0;
        }
        for (int row = 0; row < theme::kSwatchRows; ++row)
            for (int column = 0; column < theme::kSwatchColumns; ++column) {
                const RECT r = SwatchRect(row, column);
                if (PtInRect(&r, p)) {
                    MiniPicker_MouseDown(theme::SwatchAt(row, column).index);
                    return 0;
                }
            }
        const RECT viewAs = ViewAsRect();
        if (PtInRect(&viewAs, p)) {
            // The grey text shows the press, and the capture makes sure the release comes back
            // here even outside the window.
            viewAsColour_ = 0x808080;
            InvalidateRect(hwnd_, &viewAs, FALSE);
            SetCapture(hwnd_);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) {
            ReleaseCapture();
            const RECT viewAs = ViewAsRect();
            viewAsColour_ = 0;
            InvalidateRect(hwnd_, &viewAs, FALSE);
            // "[RGB]" acts like a button: the click happens only when the release is still inside
            // its rectangle.
            if (PtInRect(&viewAs, p))
                ViewAs_Click();
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == idList && code == LBN_SELCHANGE)
            lstColor_Click();
        else if (id >= idFirstField && id < idFirstField + 5 && code == EN_CHANGE)
            field_Change(static_cast<Field>(id - idFirstField));
        else if (id == idCommand2 && code == BN_CLICKED)
            Command2_Click();
        else if (id == idCommand3 && code == BN_CLICKED)
            Command3_Click();
        else if (id == idClose && code == BN_CLICKED)
            DestroyWindow(hwnd_);
        return 0;
    }
    default:
        break;
    }
    // Messages that handle returns from above never reach this default processing.
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace ui
