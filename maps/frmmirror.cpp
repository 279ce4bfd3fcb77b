/*
 * Runs the mirror window: a list of mirror URLs saved in the program folder, a search of a
 * mirror's index page for the current map, and the fetch and install of that map's archive through
 * a DownLoadControl. A search leads into downloadMap, which runs the whole transfer inside
 * DownLoad; the control's events store figures and end in completion, which unpacks the archive
 * and unloads the window. Each handler holds a Call on running_ and checks its captured generation
 * after any step that runs messages, since the window may close or reopen meanwhile.
 */
#include "maps/frmmirror.h"

#include "base/apperror.h"
#include "core/detailreply.h"
#include "core/listfiles.h"
#include "core/listformat.h"
#include "core/mapfiles.h"
#include "core/smallservices.h"
#include "maps/checkpath.h"
#include "maps/cunzip.h"
#include "maps/dltext.h"
#include "maps/frmmaps.h"
#include "maps/html2text.h"
#include "maps/inet.h"
#include "maps/mirrorlogic.h"
#include "maps/waits.h"
#include "platform/controls/gdi.h"
#include "platform/window/boundobject.h"
#include "platform/window/windowtext.h"

#include <commctrl.h>

#include <algorithm>

namespace maps {

namespace {

constexpr wchar_t kClass[] = L"frmMirror";
constexpr UINT kReapMessage = WM_APP + 19; // destroy the closed window now that no call runs on it
constexpr double kUnzipPumpSeconds = 0.01;  // messages run at least this often while unpacking
constexpr UINT_PTR kFiguresTimer = 1;       // shows the transfer's last figures
constexpr int kFiguresEveryMs = 100;         // the figures are shown at most this often

constexpr COLORREF kBack = RGB(236, 239, 245);
constexpr COLORREF kTopBack = RGB(0, 0, 64); // the theme's dark blue
constexpr COLORREF kPanelBack = RGB(247, 247, 247);
constexpr COLORREF kListBack = RGB(0xE0, 0xE0, 0xE0);
constexpr COLORREF kText = RGB(0, 0, 64);
constexpr COLORREF kLink = RGB(0, 64, 192);

// Frames painted behind the controls (client pixels).
constexpr RECT kTopFrame{4, 4, 452, 54};
// The list and status panels: painted light and framed, and used in WM_CTLCOLORSTATIC to pick a
// label's background.
constexpr RECT kListFrame{4, 58, 452, 212};
constexpr RECT kStatusFrame{4, 318, 452, 421};

// idFirstButton is the id of the first image button; the others follow in the order of places in
// create.
enum ControlId {
    idList = 100,
    idUp,
    idDown,
    idUrl,
    idFirstButton = 120,
};

// False when the path does not exist or names a file.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Empty when the name cannot be resolved or its full form would not fit: a result of MAX_PATH * 4
// or more is the size needed, not a length.
std::wstring FullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH * 4)
        return {};
    return std::wstring(buffer, length);
}

// True when `path` names a file directly inside `folder` once both are made full paths.
bool LiesInside(const std::wstring& folder, const std::wstring& path)
{
    std::wstring outer = FullPath(folder);
    const std::wstring inner = FullPath(path);
    if (outer.empty() || inner.empty())
        return false;
    if (outer.back() != L'\\')
        outer += L'\\';
    // Case is ignored and no further backslash may follow: with folder "C:\g\temp",
    // "C:\g\temp\dm1.zip" lies inside, while "C:\g\temp\sub\x.zip" and "C:\g\temp\..\x.zip" (made
    // "C:\g\x.zip") do not.
    return inner.size() > outer.size() && CompareStringOrdinal(inner.c_str(), static_cast<int>(outer.size()),
                                                               outer.c_str(), static_cast<int>(outer.size()),
                                                               TRUE) == CSTR_EQUAL &&
           inner.find(L'\\', outer.size()) == std::wstring::npos;
}

// Why a header request gave nothing to fetch, as the message line says it.
const wchar_t* RequestFailure(DownLoadControl::LengthAnswer length)
{
    // Any answer other than a missing or too large length reads as file not found.
    switch (length) {
    case DownLoadControl::LengthAnswer::Missing:
        return mirrortext::kNoLength;
    case DownLoadControl::LengthAnswer::TooLarge:
        return mirrortext::kTooLarge;
    default:
        return mirrortext::kFileNotFound;
    }
}

} // namespace

frmMirror::Call::~Call()
{
    // The last call to end asks for a reap when the window is closing or older windows await
    // destruction; the reap runs from the message loop, after this call's frames are gone.
    if (--form_.running_ == 0 && form_.hwnd_ && (form_.closing_ || !form_.leftovers_.empty()))
        PostMessageW(form_.hwnd_, kReapMessage, 0, 0);
}

frmMirror::frmMirror(MirrorHost& host) : host_(host) {}

frmMirror::~frmMirror()
{
    if (hwnd_)
        destroyNow();
    picker_.reset();
    // GDI objects are deleted last, after every window drawing with them is gone.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(bold_), static_cast<HGDIOBJ>(big_),
                           static_cast<HGDIOBJ>(arrows_), static_cast<HGDIOBJ>(link_),
                           static_cast<HGDIOBJ>(backBrush_), static_cast<HGDIOBJ>(panelBrush_),
                           static_cast<HGDIOBJ>(listBrush_), static_cast<HGDIOBJ>(framedBrush_)})
        if (object)
            DeleteObject(object);
}

bool frmMirror::Load()
{
    if (hwnd_ && !closing_)
        return true;
    if (hwnd_ && closing_) {
        if (running_ == 0) {
            destroyNow();
        } else {
            // Opened again while calls of the closed one still unwind: they see a new
            // generation and stop, and what they may still touch stays until they return.
            Leftover old;
            old.window = hwnd_;
            old.buttons = std::move(buttons_);
            old.dl1 = std::move(dl1_);
            old.picker = std::move(picker_);
            // The old window keeps its user data, but WindowProc sends its messages to
            // DefWindowProcW because it is no longer hwnd_.
            leftovers_.push_back(std::move(old));
            hwnd_ = nullptr;
            closing_ = false;
            core::UnregisterForm(this);
        }
    }
    if (!create())
        return false;
    core::RegisterForm(this);
    // Form_Load runs messages, so a close during it makes Load return false.
    Form_Load();
    return loaded();
}

bool frmMirror::create()
{
    // Each new window gets a new generation; event handlers and calls holding an older one stop at
    // their next check.
    ++generation_;
    closing_ = false;
    rows_.clear();
    selected_ = -1;
    map_ = mirrortext::kMapDesign;
    webSiteShown_ = false;
    transferEnded_ = false;
    attemptStatus_ = mirrortext::kStatus;
    figures_ = Figures{};
    // Fonts and brushes are made once and shared by every window this form creates.
    if (!font_) {
        font_ = controls::CreateFontFor(controls::FontDesc{L"Tahoma", 8.25});
        controls::FontDesc bold{L"Tahoma", 8.25};
        bold.weight = 700;
        bold_ = controls::CreateFontFor(bold);
        controls::FontDesc big{L"Tahoma", 14};
        big.weight = 700;
        big_ = controls::CreateFontFor(big);
        arrows_ = controls::CreateFontFor(controls::FontDesc{L"Marlett", 12});
        controls::FontDesc link{L"Tahoma", 8.25};
        link.underline = true;
        link_ = controls::CreateFontFor(link);
        backBrush_ = CreateSolidBrush(kBack);
        panelBrush_ = CreateSolidBrush(kTopBack);
        listBrush_ = CreateSolidBrush(kListBack);
        framedBrush_ = CreateSolidBrush(kPanelBack);
    }
    // Registers the progress bar class pb1_ needs.
    INITCOMMONCONTROLSEX common{sizeof common, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&common);
    WNDCLASSEXW existing{sizeof existing};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kClass, &existing)) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
    }
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = CreateWindowExW(0, kClass, mirrortext::kCaption, style, x, y, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        return false;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD extra, int cx, int cy, int w, int h, int id,
                           HFONT font, DWORD exStyle = 0) {
        HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | extra, cx, cy, w, h, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };
    lblTitle_ = child(L"STATIC", mirrortext::kTitle, SS_LEFT, 12, 8, 300, 16, -1, bold_);
    lblMap_ = child(L"STATIC", map_.c_str(), SS_LEFT | SS_NOPREFIX, 12, 25, 430, 26, -1, big_);
    lblTabC_ = child(L"STATIC", mirrortext::kListHeading, SS_LEFT, 12, 62, 200, 16, -1, bold_);
    lstMirrors_ = child(L"LISTBOX", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 12,
                        80, 396, 96, idList, font_);
    // Marlett's "5" and "6" are the up and down arrows.
    picUp_ = child(L"BUTTON", L"5", BS_PUSHBUTTON, 416, 80, 28, 28, idUp, arrows_);
    picDown_ = child(L"BUTTON", L"6", BS_PUSHBUTTON, 416, 114, 28, 28, idDown, arrows_);
    picMirror_ = child(L"STATIC", L"", SS_OWNERDRAW, 12, 216, 16, 16, -1, font_);
    lblUrl1_ = child(L"STATIC", mirrortext::kVisitSite, SS_LEFT, 32, 216, 112, 16, -1, font_);
    lblURL_ = child(L"STATIC", L"", SS_LEFT | SS_NOTIFY | SS_NOPREFIX | SS_ENDELLIPSIS, 146, 216, 298, 16, idUrl,
                    link_);
    lblCache_ = child(L"STATIC", mirrortext::kCacheQuestion, SS_LEFT, 36, 236, 408, 28, -1, font_);
    Label1_ = child(L"STATIC", mirrortext::kCacheNote, SS_LEFT, 12, 266, 432, 14, -1, font_);
    lblStatus_ = child(L"STATIC", mirrortext::kStatus, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 12, 324, 432, 16, -1,
                       bold_);
    lblTime1_ = child(L"STATIC", mirrortext::kTimeLeftCaption, SS_LEFT, 12, 344, 108, 16, -1, font_);
    lblTime_ = child(L"STATIC", mirrortext::kTimeUnknown, SS_LEFT, 122, 344, 104, 16, -1, font_);
    lblBytes1_ = child(L"STATIC", mirrortext::kBytesCaption, SS_LEFT, 230, 344, 96, 16, -1, font_);
    lblBytes_ = child(L"STATIC", mirrortext::kNoBytes, SS_LEFT, 328, 344, 116, 16, -1, font_);
    lblPercent1_ = child(L"STATIC", mirrortext::kPercentCaption, SS_LEFT, 12, 364, 108, 16, -1, font_);
    lblPercent_ = child(L"STATIC", mirrortext::kNoPercent, SS_LEFT, 122, 364, 50, 16, -1, font_);
    lblQuality_ = child(L"STATIC", mirrortext::kQuality, SS_LEFT, 176, 364, 50, 16, -1, font_);
    pb1_ = child(PROGRESS_CLASSW, L"", 0, 230, 364, 214, 16, -1, font_);
    // A 0 to 100 range makes the position the percent itself.
    SendMessageW(pb1_, PBM_SETRANGE32, 0, 100);

    controls::Ambient ambient;
    ambient.container = hwnd_;
    ambient.backColor = kBack;
    ambient.font = controls::FontDesc{L"Tahoma", 8.25};
    struct Place {
        const wchar_t* name;
        const wchar_t* caption;
        RECT bounds;
    };
    // The order here is the order of Button: button() indexes buttons_ by the Button value, and
    // ids run from idFirstButton in the same order. The cache check box and the Info line are
    // image buttons too.
    const Place places[] = {
        {L"cmdAdd", mirrortext::kAdd, {12, 182, 114, 206}},
        {L"cmdRemove", mirrortext::kRemove, {120, 182, 222, 206}},
        {L"cmdURL", mirrortext::kMapList, {228, 182, 330, 206}},
        {L"cmdDL", mirrortext::kDownload, {336, 182, 444, 206}},
        {L"cmdPause", mirrortext::kPause, {156, 388, 250, 412}},
        {L"cmdResume", mirrortext::kResume, {254, 388, 348, 412}},
        {L"cmdCancel", mirrortext::kCancel, {352, 388, 444, 412}},
        {L"chkCache", L"", {12, 238, 30, 256}},
        {L"lblInfo", L"", {12, 284, 444, 314}},
    };
    buttons_.clear();
    for (size_t i = 0; i < std::size(places); ++i) {
        ambient.displayName = places[i].name;
        auto b = imagebutton::rbButtons_H::CreateNew(ambient, places[i].bounds, idFirstButton + static_cast<int>(i));
        if (!b)
            return false;
        b->Caption(places[i].caption);
        buttons_.push_back(std::move(b));
    }
    button(Button::Cache)->Mode(1);
    button(Button::Info)->ShowFocusRect(false);
    // Binds a button's click to a member handler; each handler checks loaded() itself.
    const auto on = [this](Button which, void (frmMirror::*handler)()) {
        button(which)->events.Click = [this, handler] { (this->*handler)(); };
    };
    on(Button::Add, &frmMirror::cmdAdd_Click);
    on(Button::Remove, &frmMirror::cmdRemove_Click);
    on(Button::MapList, &frmMirror::cmdURL_Click);
    on(Button::Download, &frmMirror::cmdDL_Click);
    on(Button::Pause, &frmMirror::cmdPause_Click);
    on(Button::Resume, &frmMirror::cmdResume_Click);
    on(Button::Cancel, &frmMirror::cmdCancel_Click);
    on(Button::Cache, &frmMirror::chkCache_Click);
    // The transfer buttons wait for downloadMap to enable them.
    for (Button b : {Button::Pause, Button::Resume, Button::Cancel})
        setEnabled(b, false);
    // showWebSite shows the web-site line only for a row that has a site.
    for (HWND h : {picMirror_, lblUrl1_, lblURL_})
        ShowWindow(h, SW_HIDE);
    // One control per window, so its events carry this window's generation.
    newDownloadControl();
    return true;
}

void frmMirror::newDownloadControl()
{
    dl1_ = std::make_unique<DownLoadControl>();
    dl1_->CreateWindowOn(hwnd_, 0, 0);
    // Captured by every handler below: events from a control left behind by a reopened window are
    // ignored.
    const unsigned generation = generation_;
    auto& events = dl1_->events();
    // Each chunk's figures are kept, and the labels and the bar show them at most every
    // 100 ms, so that drawing does not hold a fast transfer. Percent comes last of a chunk's.
    events.TimeLeft = [this, generation](const std::wstring& time) {
        if (open(generation))
            figures_.time = time;
    };
    events.RecievedBytes = [this, generation](int32_t bytes) {
        if (open(generation))
            figures_.bytes = bytes;
    };
    events.Percent = [this, generation](int32_t percent) {
        if (!open(generation))
            return;
        figures_.percent = percent;
        figuresChanged();
    };
    // completion runs inside DownLoad, and its Unload closes the window before downloadMap's
    // DownLoad call returns.
    events.DLComplete = [this, generation] {
        if (!open(generation))
            return;
        showFigures(); // the exact final count
        completion();
    };
    // Only kept: the text is shown when the failure's code follows.
    events.DLError = [this, generation](const std::wstring& error) {
        if (open(generation))
            transferError_ = error;
    };
    // The code comes last of a failure's events. A cancel is the Cancel button's (or the
    // closing window's) own doing and ends through the completion.
    events.DLECode = [this, generation](int32_t code) {
        // transferring_ is set only around DownLoad, so a failed header request in
        // GetFileInformation ends through downloadMap's own branch.
        if (open(generation) && transferring_ && code != kCancelledCode)
            transferFailed();
    };
}

void frmMirror::reap()
{
    // The list is taken out first, so anything the destruction triggers finds it empty; each old
    // window loses its picker, buttons and control before the window itself.
    std::vector<Leftover> gone = std::move(leftovers_);
    leftovers_.clear();
    for (auto& old : gone) {
        old.picker.reset();
        old.buttons.clear();
        old.dl1.reset();
        DestroyWindow(old.window);
    }
}

void frmMirror::destroyNow()
{
    // Leftovers go first, then this window's objects in the same order as in reap.
    reap();
    if (picker_)
        picker_.reset();
    for (auto& b : buttons_)
        b.reset();
    buttons_.clear();
    dl1_.reset();
    HWND window = hwnd_;
    hwnd_ = nullptr;
    closing_ = false;
    if (window) {
        // With hwnd_ already null and the user data cleared, DestroyWindow's messages go to
        // DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    rows_.clear();
    selected_ = -1;
    core::UnregisterForm(this);
}

LRESULT CALLBACK frmMirror::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = window::BoundObject<frmMirror>(window, message, lParam);
    // Messages for a leftover window, or sent before CreateWindowExW returns, go to the default
    // procedure.
    if (!form || form->hwnd_ != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT frmMirror::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_TIMER:
        // Other timers go to the default procedure.
        if (wParam != kFiguresTimer)
            break;
        showFigures();
        return 0;
    case kReapMessage:
        // Nothing happens while a call runs; the Call that ends last posts the reap again.
        if (running_ == 0) {
            // A closing window is destroyed whole; an open one only destroys its leftovers.
            if (closing_)
                destroyNow();
            else
                reap();
        }
        return 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(dc, &client, backBrush_);
        FillRect(dc, &kTopFrame, panelBrush_);
        FillRect(dc, &kListFrame, framedBrush_);
        FillRect(dc, &kStatusFrame, framedBrush_);
        // The border brush is made and deleted on each erase.
        HBRUSH border = CreateSolidBrush(RGB(160, 168, 190));
        FrameRect(dc, &kListFrame, border);
        FrameRect(dc, &kStatusFrame, border);
        DeleteObject(border);
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        // The title and map name draw transparently over the dark panel.
        SetBkMode(dc, TRANSPARENT);
        if (control == lblTitle_ || control == lblMap_) {
            SetTextColor(dc, RGB(247, 247, 247));
            return reinterpret_cast<LRESULT>(panelBrush_);
        }
        SetTextColor(dc, control == lblURL_ ? kLink : kText);
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        POINT p{r.left, r.top};
        // A label takes the panel colour when its top-left corner lies in the list or status
        // frame: lblStatus_ at (12, 324) falls in kStatusFrame (4, 318)-(452, 421); lblCache_ at
        // (36, 236) lies in neither and gets the form colour.
        const bool onPanel = PtInRect(&kListFrame, p) || PtInRect(&kStatusFrame, p);
        SetBkColor(dc, onPanel ? kPanelBack : kBack);
        SetBkMode(dc, OPAQUE);
        return reinterpret_cast<LRESULT>(onPanel ? framedBrush_ : backBrush_);
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem != picMirror_)
            break;
        // A small globe in the link's colour.
        RECT r = item->rcItem;
        FillRect(item->hDC, &r, backBrush_);
        HPEN pen = CreatePen(PS_SOLID, 1, kLink);
        HGDIOBJ oldPen = SelectObject(item->hDC, pen);
        HGDIOBJ oldBrush = SelectObject(item->hDC, GetStockObject(NULL_BRUSH));
        // For a 16 x 16 item the circle spans 1..15 after the inset, middleX is 8 and the meridian
        // ellipse spans 5..12.
        InflateRect(&r, -1, -1);
        Ellipse(item->hDC, r.left, r.top, r.right, r.bottom);
        const int middleX = (r.left + r.right) / 2, middleY = (r.top + r.bottom) / 2;
        Ellipse(item->hDC, middleX - 3, r.top, middleX + 4, r.bottom);
        MoveToEx(item->hDC, r.left, middleY, nullptr);
        LineTo(item->hDC, r.right, middleY);
        MoveToEx(item->hDC, middleX, r.top, nullptr);
        LineTo(item->hDC, middleX, r.bottom);
        // The stock brush and old pen are put back before the pen is deleted.
        SelectObject(item->hDC, oldBrush);
        SelectObject(item->hDC, oldPen);
        DeleteObject(pen);
        return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
        SetBkColor(reinterpret_cast<HDC>(wParam), kListBack);
        SetTextColor(reinterpret_cast<HDC>(wParam), kText);
        return reinterpret_cast<LRESULT>(listBrush_);
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == lblURL_) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        // A change to the row already selected does not start another search.
        if (id == idList && code == LBN_SELCHANGE) {
            const int index = static_cast<int>(SendMessageW(lstMirrors_, LB_GETCURSEL, 0, 0));
            if (index != selected_) {
                selected_ = index;
                lstMirrors_Click();
            }
            return 0;
        }
        if (id == idUp && code == BN_CLICKED) {
            picUp_Click();
            return 0;
        }
        if (id == idDown && code == BN_CLICKED) {
            picDown_Click();
            return 0;
        }
        if (id == idUrl && code == STN_CLICKED) {
            lblURL_Click();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

bool frmMirror::waitFor(int milliseconds)
{
    // quitting_ latches once a wait or pump returns false; every later wait then returns false at
    // once without running messages, so each caller unwinds.
    if (!quitting_ && !CurrentWaits().wait(milliseconds))
        quitting_ = true;
    return !quitting_;
}

bool frmMirror::pumpMessages()
{
    if (!quitting_ && !CurrentWaits().pump())
        quitting_ = true;
    return !quitting_;
}

void frmMirror::Form_Load()
{
    Call call(*this);
    const unsigned generation = generation_;
    // The installed state of the server's map is checked on each open and again in Form_Unload.
    host_.CheckMapInstalled(host_.serverMapName() + L".map");
    if (!open(generation))
        return;
    pumpMessages();
    waitFor(50);
}

void frmMirror::Form_Unload()
{
    Clear();
    host_.CheckMapInstalled(host_.serverMapName() + L".map");
}

void frmMirror::Show()
{
    if (!Load())
        return;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void frmMirror::Hide()
{
    if (loaded())
        ShowWindow(hwnd_, SW_HIDE);
}

bool frmMirror::Visible() const { return loaded() && IsWindowVisible(hwnd_); }

void frmMirror::Unload()
{
    if (!hwnd_ || closing_)
        return;
    // The Call keeps the window from being reaped while Unload still runs.
    Call call(*this);
    // What runs on the window stops: a transfer as Cancel stops it, a page fetch at once,
    // the waits at their next check.
    const bool transferring = dl1_ && (dl1_->InDL() || dl1_->CPause());
    closing_ = true;
    ShowWindow(hwnd_, SW_HIDE);
    if (picker_)
        picker_->Close();
    if (dl1_)
        dl1_->Cancel();
    SharedPageFetcher().Cancel();
    // After completion has run, transferEnded_ is set and no toast is shown.
    if (transferring && !transferEnded_)
        host_.ShowPopMsg(mirrortext::kCancelledToast);
    Form_Unload();
}

std::wstring frmMirror::lblMap() const { return loaded() ? map_ : std::wstring(); }

void frmMirror::lblMap(const std::wstring& name)
{
    // Setters and list methods load a window only when there is none; a closing window still takes
    // the text.
    if (!hwnd_ && !Load())
        return;
    map_ = name;
    setText(lblMap_, name);
}

void frmMirror::setText(HWND control, const std::wstring& text)
{
    if (control && hwnd_)
        SetWindowTextW(control, text.c_str());
}

imagebutton::rbButtons_H* frmMirror::button(Button which) const
{
    const auto index = static_cast<size_t>(which);
    // nullptr when no button exists for that value, such as before create or after destroyNow.
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

bool frmMirror::enabled(Button which) const
{
    auto* b = button(which);
    return b && b->Enabled();
}

void frmMirror::setEnabled(Button which, bool on)
{
    if (auto* b = button(which))
        b->Enabled(on);
}

std::wstring frmMirror::text(Label which) const
{
    switch (which) {
    case Label::Map:
        return lblMap();
    case Label::Status:
        return window::Text(lblStatus_);
    case Label::Time:
        return window::Text(lblTime_);
    case Label::Bytes:
        return window::Text(lblBytes_);
    case Label::Percent:
        return window::Text(lblPercent_);
    case Label::Url:
        return window::Text(lblURL_);
    case Label::Info:
        // The Info line is an image button's caption.
        return loaded() ? button(Button::Info)->Caption() : std::wstring();
    }
    return {};
}

bool frmMirror::webSiteShown() const { return loaded() && webSiteShown_; }

int frmMirror::progress() const
{
    return pb1_ && hwnd_ ? static_cast<int>(SendMessageW(pb1_, PBM_GETPOS, 0, 0)) : 0;
}

frmMaps& frmMirror::picker()
{
    // Made on first use and kept with this window; reap and destroyNow drop it.
    if (!picker_)
        picker_ = std::make_unique<frmMaps>(*this, host_);
    return *picker_;
}

std::wstring frmMirror::mirrorsPath() const { return host_.programFolder() + core::kMirrorsFile; }

// The mirror list.

void frmMirror::showRows()
{
    SendMessageW(lstMirrors_, LB_RESETCONTENT, 0, 0);
    for (const auto& row : rows_)
        SendMessageW(lstMirrors_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.url.c_str()));
    // The selection is restored by index, or cleared when that index is gone.
    selectRow(selected_);
}

void frmMirror::selectRow(int index)
{
    // Out-of-range indexes clear the selection: LB_SETCURSEL with -1 removes it.
    selected_ = index >= 0 && index < ListCount() ? index : -1;
    SendMessageW(lstMirrors_, LB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
}

void frmMirror::LoadMirrors(const std::wstring& path)
{
    if (!hwnd_ && !Load())
        return;
    // Each stored row is appended with no selection, so no search starts.
    for (const core::MirrorEntry& row : core::LoadMirrorRows(path))
        AddItem(row.url, row.siteUrl);
}

void frmMirror::AddItem(const std::wstring& url, const std::wstring& site)
{
    if (!hwnd_ && !Load())
        return;
    rows_.push_back({url, site});
    SendMessageW(lstMirrors_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(url.c_str()));
}

void frmMirror::Clear()
{
    if (!hwnd_)
        return;
    rows_.clear();
    selected_ = -1;
    SendMessageW(lstMirrors_, LB_RESETCONTENT, 0, 0);
}

void frmMirror::ListIndex(int index)
{
    if (!hwnd_ && !Load())
        return;
    const int before = selected_;
    selectRow(index);
    // As with a user's click, a new valid row shows its site line and starts a search; the same
    // row or -1 starts nothing.
    if (selected_ != before && selected_ >= 0)
        lstMirrors_Click();
}

std::wstring frmMirror::Text() const
{
    // Empty when no row is selected; callers treat empty as no mirror chosen.
    return loaded() && selected_ >= 0 && selected_ < ListCount() ? rows_[static_cast<size_t>(selected_)].url
                                                                  : std::wstring();
}

void frmMirror::saveList()
{
    std::vector<std::wstring> urls;
    for (const auto& row : rows_)
        urls.push_back(row.url);
    // A failure to write is shown, and the rows in memory stay as they are.
    try {
        core::saveMirrors(mirrorsPath(), urls);
    } catch (const base::Error& failure) {
        host_.ShowPopup(base::ToAppError(failure).description(), L"");
    }
}

// The selection handler's first four steps: the buttons and the web-site line.
void frmMirror::showWebSite()
{
    disableButtons();
    setEnabled(Button::Download, true);
    if (ListCount() >= 1)
        setEnabled(Button::Remove, true);
    const std::wstring site = selected_ >= 0 ? rows_[static_cast<size_t>(selected_)].site : std::wstring();
    webSiteShown_ = !site.empty();
    setText(lblURL_, site);
    for (HWND h : {picMirror_, lblUrl1_, lblURL_})
        ShowWindow(h, webSiteShown_ ? SW_SHOW : SW_HIDE);
    enableButtons();
}

void frmMirror::lstMirrors_Click()
{
    if (!loaded() || selected_ < 0)
        return;
    Call call(*this);
    showWebSite();
    findMap(map_, Text());
}

void frmMirror::lblURL_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    const std::wstring site = window::Text(lblURL_);
    // Only an address IsWebSiteAddress accepts is opened; any other text is refused with a
    // message.
    if (IsWebSiteAddress(site))
        host_.OpenWebSite(site, hwnd_);
    else
        host_.ShowPopMsg(mirrortext::kWebSiteRefused);
}

void frmMirror::cmdAdd_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    // The input box runs messages, so the window may close before it returns.
    std::wstring answer = host_.InputBox(mirrortext::kAddPrompt, mirrortext::kAddTitle, mirrortext::kAddDefault, hwnd_);
    if (!open(generation))
        return;
    switch (CheckMirrorAnswer(answer)) {
    case MirrorAnswer::Nothing:
        return;
    case MirrorAnswer::TooShort:
        host_.ShowPopup(mirrortext::kInvalidUrl, mirrortext::kInvalidUrlTitle);
        return;
    case MirrorAnswer::NoScheme:
        host_.ShowPopup(mirrortext::kSchemeRequired, mirrortext::kSchemeRequiredTitle);
        return;
    case MirrorAnswer::Accepted:
        break;
    }
    // Stored with a trailing slash; the row stays in the list even when writing the ini fails.
    answer = WithTrailingSlash(std::move(answer));
    AddItem(answer);
    try {
        core::AddMirrorToIni(mirrorsPath(), answer);
    } catch (const base::Error& failure) {
        host_.ShowPopup(base::ToAppError(failure).description(), L"");
        if (!open(generation))
            return;
    }
    setEnabled(Button::Remove, true);
}

void frmMirror::cmdRemove_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    if (Text().empty()) {
        host_.ShowPopup(mirrortext::kSelectToRemove, mirrortext::kSelectToRemoveTitle);
        return;
    }
    // selected_ is a valid index here, since Text() was not empty.
    rows_.erase(rows_.begin() + selected_);
    selected_ = -1;
    showRows();
    // The file is written from the list without selecting its rows: a selection would
    // start a search for each of them.
    saveList();
    if (ListCount() == 0)
        setEnabled(Button::Remove, false);
}

void frmMirror::picUp_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    // MoveRow gives a new index only when the row moved, so the top row going up or the bottom row
    // going down changes nothing.
    if (const auto moved = MoveRow(rows_, selected_, true)) {
        selected_ = *moved;
        showRows();
        saveList();
        showWebSite();
    }
}

void frmMirror::picDown_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    if (const auto moved = MoveRow(rows_, selected_, false)) {
        selected_ = *moved;
        showRows();
        saveList();
        showWebSite();
    }
}

void frmMirror::chkCache_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    Info(button(Button::Cache)->Value() ? mirrortext::kCacheOff : mirrortext::kCacheOn);
}

void frmMirror::disableButtons()
{
    for (Button b : {Button::Add, Button::Remove, Button::Download, Button::MapList})
        setEnabled(b, false);
}

void frmMirror::enableButtons()
{
    for (Button b : {Button::Add, Button::Remove, Button::Download, Button::MapList})
        setEnabled(b, true);
}

void frmMirror::Info(const std::wstring& someInfo)
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    // The caption stays 4 seconds while messages run, and the caller waits all that time:
    // findMap's fetch starts only after its querying line has shown.
    button(Button::Info)->Caption(someInfo);
    waitFor(4000);
    // A window closed or reopened meanwhile keeps its caption untouched.
    if (open(generation))
        button(Button::Info)->Caption(L"");
}

void frmMirror::downloadMap2(const std::wstring&)
{
    if (!hwnd_ && !Load())
        return;
    // Every row gets a trailing slash before the window shows them.
    for (auto& row : rows_)
        row.url = WithTrailingSlash(row.url);
    showRows();
    Show();
}

// The search and the download.

bool frmMirror::fetchPage(const std::wstring& url, const int* waits, size_t waitCount, unsigned generation,
                          std::wstring& page)
{
    // The fetcher is shared; Unload cancels it.
    page = SharedPageFetcher().OpenURL(url);
    if (!open(generation) || !pumpMessages() || !open(generation))
        return false;
    // An empty page gets each listed wait in turn, with messages running; if still empty the
    // time-out text is taken as the page, and false means only that the window went away or the
    // program is quitting.
    for (size_t i = 0; i < waitCount && page.empty(); ++i) {
        if (!waitFor(waits[i]) || !open(generation))
            return false;
    }
    if (page.empty())
        page = mirrortext::kTimedOut;
    return true;
}

void frmMirror::findMap(const std::wstring& someMap, const std::wstring& infoSite)
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    // An empty name goes on to the search; a non-empty one must pass IsSafeMapName.
    if (!someMap.empty() && !core::IsSafeMapName(someMap)) {
        host_.ShowPopMsg(mirrortext::kRefusedMapName);
        return;
    }
    // A new search leaves the last transfer's failure behind (a transfer under way keeps
    // its own line).
    if (!failureShown_.empty() && window::Text(lblStatus_) == failureShown_) {
        attemptStatus_ = mirrortext::kStatus;
        setText(lblStatus_, attemptStatus_);
    }
    failureShown_.clear();
    Info(mirrortext::kQuerying + core::AsciiUpper(someMap));
    if (!open(generation))
        return;
    std::wstring page;
    if (!fetchPage(infoSite, kSearchRetryWaits, std::size(kSearchRetryWaits), generation, page))
        return;
    // HTML2Text runs messages through pumpMessages on a long page, so the generation is checked
    // again after it.
    const std::wstring text = HTML2Text(page, L"", [this] { return pumpMessages(); });
    if (!open(generation))
        return;
    // Found: the map is fetched from this same mirror. Not found: the buttons are enabled again.
    if (IndexListsMap(text, someMap)) {
        Info(mirrortext::kFound + core::AsciiUpper(map_));
        if (open(generation))
            downloadMap();
    } else {
        enableButtons();
        Info(mirrortext::kNotFound);
    }
}

void frmMirror::downloadMap()
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    // A transfer under way or paused keeps its archive and its panel, and an archive being
    // unpacked is not fetched again: a second start changes nothing.
    if (unpacking_ || dl1_->CPause() || dl1_->InDL())
        return;
    const std::wstring map = map_;
    // An empty map name ends the attempt and closes the window.
    if (map.empty()) {
        setEnabled(Button::Download, false);
        host_.ShowPopup(mirrortext::kAborted, L"");
        if (open(generation))
            Unload();
        return;
    }
    if (!core::IsSafeMapName(map)) {
        host_.ShowPopMsg(mirrortext::kRefusedMapName);
        return;
    }
    // An installed map is only reported; the fetch goes on.
    if (core::MapFileExists(host_.gameFolder(), map + L".map")) {
        host_.ShowPopup(mirrortext::kAlreadyInstalled, map);
        if (!open(generation))
            return;
    }
    const std::wstring tempFolder = host_.programFolder() + L"\\temp";
    // When CheckPath returns true, messages run and a 50 ms wait passes before the fetch.
    if (CheckPath(tempFolder)) {
        if (!pumpMessages() || !open(generation) || !waitFor(50) || !open(generation))
            return;
    }
    const bool mirrorSelected = !Text().empty();
    // Built from the selected row and the map name; with no row the panel is left untouched.
    const std::wstring archiveUrl = mirrorSelected ? ArchiveUrl(Text(), map) : std::wstring();
    if (mirrorSelected) {
        // The line names this attempt from its start: the last one's failure is over.
        attemptStatus_ = mirrortext::kStatusRequesting + archiveUrl;
        setText(lblStatus_, attemptStatus_);
        dropFigures();
        SendMessageW(pb1_, PBM_SETPOS, 0, 0);
        setText(lblPercent_, mirrortext::kNoPercentSpaced);
        setText(lblTime_, mirrortext::kTimeUnknown);
        setText(lblBytes_, mirrortext::kNoBytes);
        for (Button b : {Button::Pause, Button::Cancel, Button::Resume})
            setEnabled(b, true);
    }
    const std::wstring savePath = tempFolder + L"\\" + map + L".zip";
    // The archive must be a file directly inside temp, so no map name can send it elsewhere.
    if (!LiesInside(tempFolder, savePath)) {
        host_.ShowPopMsg(mirrortext::kRefusedMapName);
        return;
    }
    // Set even without a mirror; unzipMap reads it back as the archive to unpack.
    dl1_->SaveLocation(savePath);
    if (!mirrorSelected) {
        host_.ShowPopup(mirrortext::kSelectMirror, L"");
        if (open(generation))
            setEnabled(Button::Download, true);
        return;
    }
    dl1_->url(archiveUrl);
    // GetFileInformation runs messages while it waits for the headers.
    dl1_->GetFileInformation();
    if (!open(generation))
        return;
    // A FileSize of 1 or more means the headers gave a length to fetch.
    if (dl1_->FileSize() >= 1) {
        if (!waitFor(10) || !open(generation))
            return;
        setEnabled(Button::Download, false);
        transferEnded_ = false;
        transferring_ = true;
        transferError_.clear();
        attemptStatus_ = mirrortext::kStatusDownloading + archiveUrl;
        // A pause pressed during the request holds the transfer: "Paused" stays until Resume.
        if (!dl1_->CPause())
            setText(lblStatus_, attemptStatus_);
        // DownLoad returns only when the transfer ends; its events, including completion and its
        // Unload, run inside it.
        dl1_->DownLoad();
        if (open(generation))
            transferring_ = false;
        return;
    }
    // The request failed. The map stays, so Download tries again on this mirror or another,
    // and a pause pressed meanwhile ends with the request.
    dl1_->Pause(false);
    resetPanel();
    Info(RequestFailure(dl1_->AnsweredLength()));
    if (open(generation))
        setEnabled(Button::Download, true);
}

void frmMirror::completion()
{
    Call call(*this);
    const unsigned generation = generation_;
    transferEnded_ = true;
    // Cancel sets this status before calling completion, so a cancelled transfer only resets the
    // panel and nothing is unpacked.
    if (window::Text(lblStatus_) == mirrortext::kStatusCancelled) {
        host_.ShowPopMsg(mirrortext::kCancelledToast);
        cancelIt();
        return;
    }
    setText(lblStatus_, mirrortext::kStatusComplete);
    // The name is kept before cancelIt clears map_, for unzipMap's check that the map file
    // arrived.
    installingMap_ = map_;
    cancelIt();
    host_.ShowPopup(mirrortext::kUnzipping, mirrortext::kUnzippingTitle);
    if (!open(generation))
        return;
    const bool installed = unzipMap();
    if (!open(generation))
        return;
    host_.ShowPopup(installed ? mirrortext::kInstalled : mirrortext::kNotInstalled, L"");
    // After installing, the window closes; transferEnded_, already set, keeps Unload from showing
    // the cancelled toast.
    if (open(generation))
        Unload();
}

bool frmMirror::unzipMap()
{
    if (!loaded())
        return false;
    Call call(*this);
    cancelIt();
    const std::wstring gameFolder = host_.gameFolder();
    bool installed = false;
    // With no game folder nothing is unpacked: the archive stays in "temp".
    if (core::IsKnownGameFolder(gameFolder) && IsFolder(gameFolder)) {
        const unsigned generation = generation_;
        cUnzip unzip;
        // someZip_ points at the local unpacker only while Unzip runs.
        someZip_ = &unzip;
        unzip.Progress = [this](long count, const std::wstring& message) { someZip_Progress(count, message); };
        // Both windows answer while a large map is written; closing this one stops the run.
        PumpEvery pump(kUnzipPumpSeconds);
        // Returning false stops Unzip: once the program quits, or the window is closed or
        // reopened.
        unzip.Pump = [this, generation, &pump] {
            if (quitting_ || !open(generation))
                return false;
            if (!pump())
                quitting_ = true;
            return !quitting_ && open(generation);
        };
        // unpacking_ keeps downloadMap from fetching the archive again while it is unpacked.
        unpacking_ = true;
        unzip.ZipFile(dl1_->SaveLocation());
        unzip.UnzipFolder(gameFolder + L"\\maps");
        const bool extracted = unzip.Unzip();
        unpacking_ = false;
        someZip_ = nullptr;
        // Both a successful extraction and the map file are needed: for installingMap_ "dm1",
        // MapFileExists must find "dm1.map" for the game folder.
        installed = extracted && !installingMap_.empty() &&
                    core::MapFileExists(gameFolder, installingMap_ + L".map");
    }
    installingMap_.clear();
    host_.CheckMapInstalled(host_.serverMapName() + L".map");
    return installed;
}

void frmMirror::someZip_Progress(long, const std::wstring& sMsg)
{
    // The count is not shown; an empty message leaves the line as it is.
    if (loaded() && !sMsg.empty())
        setText(lblStatus_, mirrortext::kUnzipStatus + sMsg);
}

void frmMirror::resetPanel()
{
    // Download is disabled too; callers that want a retry enable it again.
    for (Button b : {Button::Download, Button::Pause, Button::Resume, Button::Cancel})
        setEnabled(b, false);
    attemptStatus_ = mirrortext::kStatus;
    setText(lblStatus_, attemptStatus_);
    dropFigures();
    setText(lblPercent_, mirrortext::kNoPercent);
    setText(lblBytes_, mirrortext::kNoBytes);
    setText(lblTime_, mirrortext::kTimeUnknown);
}

void frmMirror::figuresChanged()
{
    figures_.pending = true;
    const double now = CurrentWaits().seconds();
    // With figures last shown at 10.00 s, a Percent at 10.04 s starts the 100 ms timer and later
    // ones only mark pending, while one at 10.12 s is shown at once.
    if (now - figures_.shownAt >= kFiguresEveryMs / 1000.0) {
        showFigures();
    } else if (!figures_.timer) {
        // The last figures of a burst are shown all the same, from the window's own timer.
        figures_.timer = SetTimer(hwnd_, kFiguresTimer, kFiguresEveryMs, nullptr) != 0;
    }
}

void frmMirror::showFigures()
{
    // The timer stops whenever figures are shown, whether by the timer or by the throttle.
    if (figures_.timer) {
        KillTimer(hwnd_, kFiguresTimer);
        figures_.timer = false;
    }
    // Nothing pending means the timer only had to be stopped.
    if (!figures_.pending || !loaded())
        return;
    figures_.pending = false;
    figures_.shownAt = CurrentWaits().seconds();
    // A label is written only when its text changes: each write repaints it.
    if (!figures_.shown || figures_.percent != figures_.shownPercent) {
        setText(lblPercent_, std::to_wstring(figures_.percent) + mirrortext::kPercentSuffix);
        // The label shows the raw percent while the bar is clamped: 105 reads "105" with the
        // suffix and sets the bar to 100, and the bar is sent only when its clamped value changes.
        const int32_t bar = std::clamp<int32_t>(figures_.percent, 0, 100);
        if (!figures_.shown || bar != std::clamp<int32_t>(figures_.shownPercent, 0, 100))
            SendMessageW(pb1_, PBM_SETPOS, static_cast<WPARAM>(bar), 0);
    }
    if (!figures_.shown || figures_.bytes != figures_.shownBytes)
        setText(lblBytes_, std::to_wstring(figures_.bytes) + mirrortext::kBytesSuffix);
    if (!figures_.shown || figures_.time != figures_.shownTime)
        setText(lblTime_, figures_.time);
    figures_.shown = true;
    figures_.shownPercent = figures_.percent;
    figures_.shownBytes = figures_.bytes;
    figures_.shownTime = figures_.time;
}

void frmMirror::dropFigures()
{
    // The timer is killed only while a window exists; the reset marks nothing shown, so the next
    // figures write every label.
    if (figures_.timer && hwnd_)
        KillTimer(hwnd_, kFiguresTimer);
    figures_ = Figures{};
}

void frmMirror::cancelIt()
{
    if (!hwnd_)
        return;
    resetPanel();
    // With map_ cleared, a later Download before a new name is set takes downloadMap's empty-name
    // path.
    map_.clear();
    setText(lblMap_, L"");
}

void frmMirror::transferFailed()
{
    transferring_ = false;
    // The pause is cleared so the control is not left paused for the next attempt.
    dl1_->Pause(false);
    resetPanel();
    SendMessageW(pb1_, PBM_SETPOS, 0, 0);
    const std::wstring error = transferError_.empty() ? std::wstring(dltext::kAbortedError) : transferError_;
    // Remembered so findMap clears this line later only if it is still shown.
    failureShown_ = std::wstring(mirrortext::kStatus) + L" " + error;
    setText(lblStatus_, failureShown_);
    setEnabled(Button::Download, true);
}

void frmMirror::cmdPause_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    // The status changes first; Resume puts back attemptStatus_, the requesting or downloading
    // line.
    setText(lblStatus_, mirrortext::kStatusPaused);
    dl1_->Pause(true);
}

void frmMirror::cmdResume_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    setText(lblStatus_, attemptStatus_);
    dl1_->Pause(false);
}

void frmMirror::cmdCancel_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    dl1_->Cancel();
    setText(lblStatus_, mirrortext::kStatusCancelled);
    // completion sees the cancelled status, shows the toast and resets the panel; Unload then adds
    // no second toast since transferEnded_ is set.
    completion();
    if (open(generation))
        Unload();
}

void frmMirror::cmdURL_Click()
{
    if (!loaded())
        return;
    Call call(*this);
    const unsigned generation = generation_;
    // The buttons stay disabled until the picker closes or the attempt ends.
    disableButtons();
    if (Text().empty()) {
        host_.ShowPopup(mirrortext::kSelectMirrorForList, L"");
        if (open(generation))
            enableButtons();
        return;
    }
    const std::wstring mirror = Text();
    if (!picker().Load()) {
        enableButtons();
        return;
    }
    // The picker may be closed while the page is awaited or converted: Map List ends there.
    const auto pickerClosed = [this] {
        if (picker_->loaded())
            return false;
        enableButtons();
        return true;
    };
    std::wstring page;
    if (!fetchPage(mirror, kPickerRetryWaits, std::size(kPickerRetryWaits), generation, page) || pickerClosed())
        return;
    picker_->lblMirror(mirror);
    // The page's text fills the picker's box, and the map names are parsed back out of that text.
    picker_->txtNew(HTML2Text(page, L"", [this] { return pumpMessages(); }));
    if (!open(generation) || pickerClosed())
        return;
    for (const auto& name : IndexMapNames(picker_->txtNew()))
        picker_->AddMap(name);
    picker_->lblCount(std::to_wstring(picker_->ListCount()) + mirrortext::kPickerCountSuffix);
    // The first map is chosen when there is any.
    if (picker_->ListCount() >= 1)
        picker_->ListIndex(0);
    // ShowModal returns only after the picker closes; its Download, with this window's whole fetch
    // and install, runs before then, so the generation is checked again.
    picker_->ShowModal(hwnd_);
    if (open(generation))
        enableButtons();
}

} // namespace maps
