/*
 * Builds, shows and runs the balloon window. ShowBalloon creates a frmBalloon and hands its
 * ownership to the window. setUp measures the texts and lays out the buttons and edit boxes from
 * LayoutBalloon; place then moves it near the given point or the cursor. When vbMod is set,
 * ShowBalloon runs its own message loop with the owner disabled until the window is gone. Button
 * clicks, the close picture and Timer1 all end in answer, which reports once to the host through
 * CallHost and destroys the window. WM_NCDESTROY then deletes the object, whose destructor
 * releases the host, the fonts and the module lock.
 */
#include "popup/frmballoon.h"

#include "platform/window/boundobject.h"
#include "platform/window/bufferedpaint.h"
#include "platform/window/windowtext.h"
#include "popup/balloonbutton.h"
#include "popup/globals.h"
#include "popup/module.h"
#include "popup/popupnames.h"

#include <ole2.h>

#include <algorithm>
#include <memory>

namespace popup {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr COLORREF kBackColour = RGB(0, 0, 128);      // &H800000
constexpr COLORREF kTitleColour = RGB(255, 255, 255); // &HFFFFFF
constexpr COLORREF kMessageColour = RGB(224, 224, 224); // &HE0E0E0
constexpr UINT kMessageFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
constexpr UINT kTitleFormat = DT_SINGLELINE | DT_NOPREFIX;

// Layout is kept in twips and converted to pixels only at the window calls.
int Px(int twips) { return controls::PixelsFromTwips(twips); }

RECT PixelRectOf(const Placed& p)
{
    return {Px(p.left), Px(p.top), Px(p.left + p.width), Px(p.top + p.height)};
}

bool Inside(const Placed& p, POINT pt)
{
    const RECT r = PixelRectOf(p);
    return PtInRect(&r, pt) != FALSE;
}

HFONT MakeFont(const std::wstring& face, int points, bool bold)
{
    HDC dc = GetDC(nullptr);
    // A negative height asks for the character height: at 96 dpi, 9 points gives -MulDiv(9, 96,
    // 72) = -12 pixels.
    const int height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       face.c_str());
}

// Size in pixels of a text drawn with `font` and `format`, at most `maxWidth` wide.
SIZE Measure(HFONT font, const std::wstring& text, UINT format, int maxWidth)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Starts with zero height so DT_CALCRECT can grow the rectangle downward; with DT_WORDBREAK
    // the message wraps at maxWidth.
    RECT r{0, 0, maxWidth, 0};
    if (!text.empty())
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // An empty label still takes one line.
    return {std::min<int>(r.right - r.left, maxWidth), std::max<int>(r.bottom - r.top, tm.tmHeight)};
}

// Returns the host's window when the host object exposes IOleWindow; otherwise it returns null and
// the balloon gets no owner.
HWND HostWindow(IDispatch* host)
{
    HWND owner = nullptr;
    IOleWindow* window = nullptr;
    if (host && SUCCEEDED(host->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)))) {
        window->GetWindow(&owner);
        window->Release();
    }
    return owner;
}

// Maps the Icon picture number to a system icon; any other number draws no icon.
const wchar_t* IconResource(int picture)
{
    switch (picture) {
    case 1:
        return IDI_HAND;
    case 3:
        return IDI_EXCLAMATION;
    case 4:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

} // namespace

frmBalloon::~frmBalloon()
{
    // Releases the reference ShowBalloon added; the fonts exist only if setUp got as far as
    // creating them.
    if (objHost)
        objHost->Release();
    for (HFONT font : {titleFont_, messageFont_})
        if (font)
            DeleteObject(font);
    // locked_ is set only after ShowBalloon's LockModule, so an object destroyed before that point
    // does not unlock.
    if (locked_)
        UnlockModule();
}

bool frmBalloon::create(HWND owner)
{
    // Registered once per process. If a class of that name already exists, creation goes ahead,
    // but atom stays 0 and registration is tried again on the next call.
    static ATOM atom = 0;
    HINSTANCE instance = ModuleInstance();
    if (!atom) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kBalloonClass;
        atom = RegisterClassExW(&wc);
        if (!atom && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
    }
    // this travels as the creation parameter so WindowProc can bind the object to the window. The
    // layout is not computed yet; place later applies the real size.
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kBalloonClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                            Px(layout_.width), Px(layout_.height), owner, nullptr, instance, this);
    return hwnd_ != nullptr;
}

void frmBalloon::setUp(const BalloonArgs& a)
{
    // Texts.
    titleText_ = BalloonTitle(a.title);
    messageText_ = a.Message;
    SetWindowTextW(hwnd_, titleText_.c_str());
    messageFont_ = MakeFont(a.fontFace, a.fontSize, false);
    titleFont_ = MakeFont(a.fontFace, a.fontSize, true);
    // The pixel sizes of the texts are converted to twips, the unit LayoutBalloon works in.
    const SIZE title = Measure(titleFont_, titleText_, kTitleFormat, kMaxTextWidthPixels);
    const SIZE message = Measure(messageFont_, messageText_, kMessageFormat, kMaxTextWidthPixels);

    BalloonOptions options;
    options.style = a.Style;
    options.icon = a.Icon;
    options.showClose = a.showClose;
    options.autoCloseTime = a.autoCloseTime;
    options.button1 = a.Button1;
    options.button2 = a.Button2;
    options.button3 = a.Button3;
    options.intBoxes = a.intBoxes;
    layout_ = LayoutBalloon(options, title.cx * kTwipsPerPixel, title.cy * kTwipsPerPixel,
                            message.cx * kTwipsPerPixel, message.cy * kTwipsPerPixel);

    // Controls.
    const bool input = a.Style == kStyleInput;
    // Input style uses fixed captions OK and YES, and the layout's caption for the third button.
    // Other styles give Caption1, Caption2 and Caption3 to OK, Yes and No.
    cmdOK = CreateBalloonButton(hwnd_, kIdCmdOK, input ? L"OK" : a.Caption1);
    cmdYes = CreateBalloonButton(hwnd_, kIdCmdYes, input ? L"YES" : a.Caption2);
    cmdNo = CreateBalloonButton(hwnd_, kIdCmdNo, input ? layout_.noCaption : a.Caption3);
    // Both edit boxes start hidden with zero size; put then sizes each one and shows or hides it
    // according to the layout.
    const auto edit = [this](int id) {
        HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                   hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ModuleInstance(),
                                   nullptr);
        if (box)
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_), FALSE);
        return box;
    };
    txtInput = edit(kIdTxtInput);
    txtInput2 = edit(kIdTxtInput2);
    // A non-zero height overrides the layout's height; buttons pass their own height from
    // BalloonButtonHeight.
    const auto put = [](HWND control, const Placed& p, int height = 0) {
        if (!control)
            return;
        const RECT r = PixelRectOf(p);
        SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, height ? height : r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (p.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    };
    const auto putButton = [&put](const std::unique_ptr<imagebutton::rbButtons_H>& b, const Placed& p) {
        if (b)
            put(b->hWnd(), p, BalloonButtonHeight(*b, Px(p.height)));
    };
    putButton(cmdOK, layout_.ok);
    putButton(cmdYes, layout_.yes);
    putButton(cmdNo, layout_.no);
    put(txtInput, layout_.input);
    put(txtInput2, layout_.input2);
    // If a control the chosen style needs could not be created, the layout is marked failed. The
    // balloon then still shows the close picture and closes itself after
    // kFallbackAutoCloseSeconds.
    if (input && (!txtInput || !cmdOK || !cmdNo))
        layout_.failed = true;
    if (!input && (layout_.ok.visible || layout_.yes.visible) && (!cmdOK || !cmdYes || !cmdNo))
        layout_.failed = true;
    if (layout_.failed) {
        layout_.close.visible = true;
        layout_.autoCloseMs = kFallbackAutoCloseSeconds * 1000;
    }
    if (layout_.autoCloseMs > 0)
        startTimer1(layout_.autoCloseMs);
}

void frmBalloon::startTimer1(int64_t milliseconds)
{
    if (!Timer1)
        Timer1 = controls::Ticks().create([this] { Timer1_Timer(); }, {hwnd_, kTimer1});
    // Clamped to 1 to 0x7FFFFFFF ms: zero or a negative time still fires after 1 ms, and a large
    // int64 does not wrap in the unsigned cast.
    Timer1->start(static_cast<unsigned>(std::clamp<int64_t>(milliseconds, 1, 0x7FFFFFFF)));
}

void frmBalloon::place(const BalloonArgs& a, bool fromCursor)
{
    POINT p{a.XinPixels, a.YinPixels};
    // A zero in either coordinate counts as no position given, so the cursor is used, as with
    // PutAtCurrentMousePos or after a setup failure.
    if (fromCursor || a.PutAtCurrentMousePos || a.XinPixels == 0 || a.YinPixels == 0)
        GetCursorPos(&p);
    MONITORINFO info{sizeof info};
    // Falls back to the primary screen's size if the monitor's work area cannot be read.
    PixelRect work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info))
        work = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    const PixelPoint at = PlaceBalloon({p.x, p.y}, layout_.width, layout_.height, work);
    // Also applies the layout size computed by setUp, since create ran before the layout existed.
    SetWindowPos(hwnd_, HWND_TOPMOST, at.x, at.y, Px(layout_.width), Px(layout_.height), SWP_NOACTIVATE);
}

void frmBalloon::Form_Resize()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The close picture's left edge follows the client width, so the picture stays at the right
    // edge after a resize.
    layout_.close.left = CloseImageLeft((client.right - client.left) * kTwipsPerPixel);
    MakeBalloonRegion();
    InvalidateRect(hwnd_, nullptr, FALSE);
    MakeTopMost(hwnd_);
}

void frmBalloon::MakeBalloonRegion()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The window's shape is the union of BalloonRegionRects, built up from an empty region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const PixelRect& r : BalloonRegionRects(client.right, client.bottom)) {
        HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    if (!SetWindowRgn(hwnd_, region, FALSE))
        DeleteObject(region); // otherwise the window owns it
}

void frmBalloon::paint(HDC dc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    HBRUSH back = CreateSolidBrush(kBackColour);
    FillRect(dc, &client, back);
    DeleteObject(back);
    // The background picture: a lighter band fading into the navy at the top left.
    for (int y = 0; y < 169 && y < client.bottom; ++y) {
        // lift falls from 64 at row 0 to 0 at row 169; row 0 gets RGB(32, 32, 192) and the rows
        // below shade toward the navy fill.
        const int lift = 64 * (169 - y) / 169;
        HBRUSH line = CreateSolidBrush(RGB(lift / 2, lift / 2, 128 + lift));
        RECT row{0, y, std::min<LONG>(348, client.right), y + 1};
        FillRect(dc, &row, line);
        DeleteObject(line);
    }

    // The corner pictures: the border of the tail and of the cut corners, each the outline of
    // the region where its picture sits.
    const int widthTwips = client.right * kTwipsPerPixel, heightTwips = client.bottom * kTwipsPerPixel;
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    for (const PixelRect& r : BalloonRegionRects(client.right, client.bottom)) {
        HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(outline, outline, part, RGN_OR);
        DeleteObject(part);
    }
    // Each corner is clipped so that only the part of the outline inside that corner's rectangle
    // is framed in black.
    for (const PixelRect& corner : BalloonCornerRects(widthTwips, heightTwips)) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, corner.left, corner.top, corner.right, corner.bottom);
        FrameRgn(dc, outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
        RestoreDC(dc, saved);
    }
    DeleteObject(outline);
    // The four border lines along the box's edges.
    HGDIOBJ borderPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (const PixelLine& line : BalloonBorderLines(widthTwips, heightTwips)) {
        MoveToEx(dc, line.from.x, line.from.y, nullptr);
        LineTo(dc, line.to.x, line.to.y);
    }
    SelectObject(dc, borderPen);

    // The icon is drawn only when the picture number maps to a system icon and the layout shows
    // the icon slot.
    if (const wchar_t* icon = IconResource(layout_.iconPicture); icon && layout_.icon.visible) {
        const RECT r = PixelRectOf(layout_.icon);
        DrawIconEx(dc, r.left, r.top, LoadIconW(nullptr, icon), 16, 16, 0, nullptr, DI_NORMAL);
    }

    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, titleFont_);
    SetTextColor(dc, kTitleColour);
    RECT title = PixelRectOf(layout_.title);
    // The title stays on one line and is cut with an ellipsis if it is wider than its slot; the
    // message wraps within its own slot.
    DrawTextW(dc, titleText_.c_str(), static_cast<int>(titleText_.size()), &title, kTitleFormat | DT_END_ELLIPSIS);
    SelectObject(dc, messageFont_);
    SetTextColor(dc, kMessageColour);
    RECT message = PixelRectOf(layout_.message);
    DrawTextW(dc, messageText_.c_str(), static_cast<int>(messageText_.size()), &message, kMessageFormat);
    SelectObject(dc, old);

    if (layout_.close.visible) {
        // imgX: 18 x 18 pixels, a ring with a cross; hover lights it, pressed darkens it.
        const RECT r = PixelRectOf(layout_.close);
        const RECT box{r.left, r.top, r.left + 18, r.top + 18};
        // closePicture_ 0 is plain, on the background colour, 1 is hover, and 2 is pressed.
        const COLORREF fill = closePicture_ == 2 ? RGB(120, 0, 0) : closePicture_ == 1 ? RGB(200, 40, 40) : kBackColour;
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN ring = CreatePen(PS_SOLID, 1, RGB(200, 200, 220));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, ring);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        HPEN cross = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
        SelectObject(dc, cross);
        MoveToEx(dc, box.left + 6, box.top + 6, nullptr);
        LineTo(dc, box.right - 6, box.bottom - 6);
        MoveToEx(dc, box.right - 7, box.top + 6, nullptr);
        LineTo(dc, box.left + 5, box.bottom - 6);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(ring);
        DeleteObject(cross);
    }
}

void frmBalloon::setClosePicture(int picture)
{
    // Repaints only when the picture changes, and only the close picture's rectangle, so mouse
    // moves do not repaint the whole balloon.
    if (closePicture_ == picture)
        return;
    closePicture_ = picture;
    if (layout_.close.visible) {
        const RECT r = PixelRectOf(layout_.close);
        InvalidateRect(hwnd_, &r, FALSE);
    }
}

void frmBalloon::answer(const wchar_t* method, const std::wstring& text)
{
    // Only the first answer counts; a click that arrives after the timer has already answered, for
    // example, is ignored.
    if (answered_)
        return;
    answered_ = true;
    if (Timer1)
        Timer1->stop();
    // hwnd_ is copied first: once the window is destroyed, WM_NCDESTROY deletes this object, so
    // the final check must not read members.
    HWND self = hwnd_;
    if (method)
        CallHost(objHost, method, text);
    // The host's method may have run other handlers; the window is ours to close.
    if (IsWindow(self))
        DestroyWindow(self);
}

static std::wstring CaptionOf(const std::unique_ptr<imagebutton::rbButtons_H>& button)
{
    return button ? button->Caption() : std::wstring();
}

void frmBalloon::cmdOK_Click()
{
    // stStyle decides what OK reports: its caption in balloon style, the typed text in input
    // style, and nothing to the host in any other style.
    if (stStyle == kStyleBalloon) {
        answer(kMsgBack, CaptionOf(cmdOK));
    } else if (stStyle == kStyleInput) {
        const auto text = InputAnswer(window::Text(txtInput), window::Text(txtInput2), IsWindowVisible(txtInput2) != FALSE);
        // When InputAnswer gives no answer, the balloon stays open.
        if (text)
            answer(kInputBack, *text);
    } else {
        answer(nullptr, {});
    }
}

void frmBalloon::cmdYes_Click() { answer(kMsgBack, CaptionOf(cmdYes)); }

void frmBalloon::cmdNo_Click()
{
    if (stStyle == kStyleBalloon)
        answer(kMsgBack, CaptionOf(cmdNo));
    else if (stStyle == kStyleInput)
        answer(kInputBack, CaptionOf(cmdNo));
    else
        answer(nullptr, {});
}

// The close picture and the timeout both report kMiscEv through kMsgBack.
void frmBalloon::imgX_Click() { answer(kMsgBack, kMiscEv); }

void frmBalloon::Timer1_Timer() { answer(kMsgBack, kMiscEv); }

LRESULT CALLBACK frmBalloon::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // BoundObject ties the window to its frmBalloon; messages that arrive before the binding go to
    // DefWindowProcW.
    auto* self = window::BoundObject(hwnd, message, lParam, &frmBalloon::hwnd_);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The user data is cleared before the delete, so no later message for this window finds
        // the freed object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        delete self;
        return result;
    }
    return self->handle(message, wParam, lParam);
}

LRESULT frmBalloon::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        Form_Resize();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is already erased; PaintBuffered paints the whole
        // client area.
        return 1;
    case WM_PAINT:
        window::PaintBuffered(hwnd_, [this](HDC dc) { paint(dc); });
        return 0;
    case WM_MOUSEMOVE: {
        // Cast through short so positions left of or above the client area, reported while the
        // mouse is captured, stay negative.
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const bool left = (wParam & MK_LBUTTON) != 0;
        if (layout_.close.visible && (Inside(layout_.close, p) || closeDown_)) {
            // Held down, it shows pressed, also when the press began elsewhere.
            setClosePicture(left ? 2 : 1);
        } else if (Inside(layout_.title, p) || Inside(layout_.message, p)) {
            setClosePicture(0);
        } else {
            setClosePicture(0);
            // Pressing outside the close picture, title and message starts a caption drag, and the
            // system moves the window as if its title bar were held.
            if (left) {
                // Drag the balloon by its body.
                ReleaseCapture();
                SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (layout_.close.visible && Inside(layout_.close, p)) {
            closeDown_ = true;
            // Capture keeps mouse messages coming while the button is held, so releasing outside
            // the picture cancels the click.
            SetCapture(hwnd_);
            setClosePicture(2);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (closeDown_) {
            closeDown_ = false;
            ReleaseCapture();
            setClosePicture(1);
            // Clicks only when the button is released over the picture.
            if (layout_.close.visible && Inside(layout_.close, p))
                imgX_Click();
        }
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case kIdCmdOK:
                cmdOK_Click();
                return 0;
            case kIdCmdYes:
                cmdYes_Click();
                return 0;
            case kIdCmdNo:
                cmdNo_Click();
                return 0;
            default:
                break;
            }
        }
        break;
    case WM_DESTROY:
        // The timer is freed while its window still exists, since it was created for hwnd_.
        Timer1.reset();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

HRESULT ShowBalloon(const BalloonArgs& a, std::wstring& title)
{
    title = BalloonTitle(a.title);
    // Only a modal balloon is owned by the host's window.
    HWND owner = a.vbMod ? HostWindow(a.FormX) : nullptr;
    auto form = std::make_unique<frmBalloon>();
    form->stStyle = a.Style;
    if (!form->create(owner))
        return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_CANNOT_MAKE);
    // From here on, the window's WM_NCDESTROY deletes the object.
    frmBalloon* balloon = form.release(); // the window owns it now
    balloon->objHost = a.FormX;
    if (balloon->objHost)
        balloon->objHost->AddRef();
    LockModule();
    balloon->locked_ = true;
    HWND hwnd = balloon->hwnd();
    // Any exception during layout or placement still leaves a balloon that can be closed, with an
    // auto-close timer, placed at the cursor.
    try {
        balloon->setUp(a);
        balloon->place(a, false);
    } catch (...) {
        // Whatever failed, the balloon can still be closed and still answers.
        balloon->layout_.failed = true;
        balloon->layout_.close.visible = true;
        balloon->layout_.autoCloseMs = kFallbackAutoCloseSeconds * 1000;
        balloon->startTimer1(balloon->layout_.autoCloseMs);
        balloon->place(a, true);
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // Input style takes the focus so typing goes to the first edit box; other styles show without
    // activating.
    if (a.Style == kStyleInput && balloon->txtInput) {
        SetForegroundWindow(hwnd);
        SetFocus(balloon->txtInput);
    }
    UpdateWindow(hwnd);

    if (a.vbMod) {
        // The owner is disabled only if it was enabled, and re-enabled afterwards, so a window
        // someone else disabled stays disabled.
        const bool disable = owner && IsWindowEnabled(owner);
        if (disable)
            EnableWindow(owner, FALSE);
        MSG msg;
        while (IsWindow(hwnd)) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == -1)
                break;
            if (got == 0) {
                // A WM_QUIT taken here is posted again so the host's own loop also ends.
                PostQuitMessage(static_cast<int>(msg.wParam)); // for the host's own loop
                break;
            }
            // IsDialogMessageW gives the balloon's controls keyboard navigation such as Tab.
            if (!IsDialogMessageW(hwnd, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (disable && IsWindow(owner))
            EnableWindow(owner, TRUE);
    }
    // A non-modal balloon returns at once; its answer reaches the host later through CallHost.
    return S_OK;
}

} // namespace popup
