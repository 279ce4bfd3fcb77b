/*
 * Runs a fixed-size window that reports whether the game and WinZip are installed and acts on
 * files dropped onto it. Show registers the class, creates the window with this object as its
 * creation parameter, builds the labels, then runs Form_Load to fill the status values from the
 * registry. Procedure ties the window to the object and passes messages to handle. A dropped file
 * goes to Form_OLEDragDrop, which either moves a map into the game's maps folder or hands an
 * archive to WinZip. Painting copies a background bitmap built once, then draws the panel shapes
 * over it; the labels are transparent over that picture.
 */
#include "tessel/frmtessel.h"

#include <shellapi.h>

#include "core/registry.h"
#include "core/settings.h"
#include "platform/controls/msgbox.h"
#include "tessel/modwinzip.h"
#include "tessel/tesselrules.h"

#include <type_traits>

namespace tessel {

namespace {

constexpr wchar_t kClassName[] = L"TorvaneTessel";
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 300;

constexpr COLORREF kTopColour = RGB(14, 22, 46);
constexpr COLORREF kBottomColour = RGB(18, 72, 92);
constexpr COLORREF kLineColour = RGB(40, 92, 120);
constexpr COLORREF kPanelColour = RGB(10, 30, 48);
constexpr COLORREF kBorderColour = RGB(120, 190, 220);
constexpr COLORREF kTargetColour = RGB(8, 40, 60);
constexpr COLORREF kTitleColour = RGB(255, 255, 255);
constexpr COLORREF kTextColour = RGB(214, 232, 240);
constexpr COLORREF kValueColour = RGB(255, 214, 120);

struct GdiDelete {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <typename Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDelete>;

HFONT MakeFont(int height, int weight)
{
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    wcscpy_s(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

// Linear blend for one colour channel, using integer division. For example, red from 14 to 18 over
// 300 rows gives 14 + 4 * 150 / 300 = 16 at row 150.
int Mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

// The background picture: a dark gradient crossed by faint diagonal lines.
HBITMAP MakeBackground(HDC reference)
{
    // Draws into a memory DC, one solid brush per one-pixel row, so the returned bitmap keeps the
    // gradient. The caller owns the bitmap.
    HDC memory = CreateCompatibleDC(reference);
    HBITMAP picture = CreateCompatibleBitmap(reference, kClientWidth, kClientHeight);
    HGDIOBJ old = SelectObject(memory, picture);
    for (int y = 0; y < kClientHeight; ++y) {
        const COLORREF colour =
            RGB(Mix(GetRValue(kTopColour), GetRValue(kBottomColour), y, kClientHeight),
                Mix(GetGValue(kTopColour), GetGValue(kBottomColour), y, kClientHeight),
                Mix(GetBValue(kTopColour), GetBValue(kBottomColour), y, kClientHeight));
        Owned<HBRUSH> brush(CreateSolidBrush(colour));
        RECT row{0, y, kClientWidth, y + 1};
        FillRect(memory, &row, brush.get());
    }
    Owned<HPEN> pen(CreatePen(PS_SOLID, 1, kLineColour));
    HGDIOBJ oldPen = SelectObject(memory, pen.get());
    // Each line runs 45 degrees from the bottom edge at x to the top edge at x + 300. Starting at
    // x = -300 makes the lines also cover the lower-left corner. With a step of 18 this draws 41
    // lines.
    for (int x = -kClientHeight; x < kClientWidth; x += 18) {
        MoveToEx(memory, x, kClientHeight, nullptr);
        LineTo(memory, x + kClientHeight, 0);
    }
    // The pen and bitmap are selected back out before the DC is deleted, so the returned bitmap is
    // no longer selected into any DC.
    SelectObject(memory, oldPen);
    SelectObject(memory, old);
    DeleteDC(memory);
    return picture;
}

std::wstring SystemReason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text for the code, the reason falls back to "Error " followed by the
    // number.
    std::wstring reason = length ? std::wstring(text, length) : L"Error " + std::to_wstring(error);
    if (text)
        LocalFree(text);
    // System messages end in a line break, and sometimes a space; these are trimmed so the reason
    // can be joined onto other text.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path that cannot be read, such as one that does not exist, counts as not a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where each label sits: left, top, width, height.
struct Place {
    int x, y, w, h;
};
constexpr Place kLabel1{18, 16, 270, 30};
constexpr Place kLabel2{18, 64, 270, 18};
constexpr Place kTarget{306, 22, 112, 112}; // the round drop target; Label3 sits in it
constexpr Place kPanel{14, 150, 412, 136};
constexpr Place kLabel4{28, 162, 130, 18};
constexpr Place kLblCE{160, 162, 120, 18};
constexpr Place kLabel5{28, 186, 130, 18};
constexpr Place kLblMap{160, 186, 250, 18};
constexpr Place kLblZip{160, 206, 250, 18};
constexpr Place kLabel6{28, 234, 200, 18};
constexpr Place kLblFile{28, 256, 384, 18};

} // namespace

// Owns the fonts and background bitmap for the window's lifetime. It also records which labels get
// the title colour and the value colour in WM_CTLCOLORSTATIC.
struct frmTessel::Resources {
    Owned<HFONT> titleFont{MakeFont(24, FW_BOLD)};
    Owned<HFONT> targetFont{MakeFont(40, FW_BOLD)};
    Owned<HFONT> textFont{MakeFont(13, FW_NORMAL)};
    Owned<HFONT> valueFont{MakeFont(13, FW_BOLD)};
    Owned<HBITMAP> background;
    HWND label1 = nullptr, label3 = nullptr;
    HWND values[4] = {};
};

frmTessel::frmTessel(TesselHives hives) : hives_(hives), resources_(std::make_unique<Resources>()) {}

frmTessel::~frmTessel()
{
    // WM_NCDESTROY clears window_, so the window is only destroyed here if it still exists.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
}

void frmTessel::Show(int showCommand)
{
    // The class is registered only on the first Show in the process; later windows reuse it.
    WNDCLASSEXW existing{sizeof existing};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &existing)) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    }
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the rectangle from the wanted client size to the outer size, so the client area is
    // exactly 440 by 300, the size paint draws.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_ACCEPTFILES);
    window_ = CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, kCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    // Controls must exist before Form_Load, because it writes into lblZip and lblCE.
    createControls();
    Form_Load();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

void frmTessel::createControls()
{
    HDC screen = GetDC(window_);
    // The background must be ready before the first WM_PAINT, which copies it unchecked.
    resources_->background.reset(MakeBackground(screen));
    ReleaseDC(window_, screen);

    auto label = [&](const Place& at, const wchar_t* text, HFONT font, DWORD extra = 0) {
        HWND control = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | extra, at.x, at.y, at.w,
                                       at.h, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    resources_->label1 = label(kLabel1, kTitleText, resources_->titleFont.get());
    label(kLabel2, kDropHint, resources_->textFont.get());
    // Sits 30 pixels down inside the round target, 50 pixels tall and centred, so the big text
    // falls in the circle.
    resources_->label3 = label({kTarget.x, kTarget.y + 30, kTarget.w, 50}, kTargetText, resources_->targetFont.get(), SS_CENTER);
    label(kLabel4, kGameFoundLabel, resources_->textFont.get());
    label(kLabel5, kSupportedLabel, resources_->textFont.get());
    label(kLabel6, kLastFileLabel, resources_->textFont.get());
    lblCE = label(kLblCE, kGameFoundInitial, resources_->valueFont.get());
    HWND lblMap = label(kLblMap, kMapFilesText, resources_->valueFont.get());
    lblZip = label(kLblZip, kZipInitial, resources_->valueFont.get());
    // SS_PATHELLIPSIS shortens long paths with an ellipsis in the middle, to fit the 384-pixel
    // width.
    lblFile = label(kLblFile, L"", resources_->valueFont.get(), SS_PATHELLIPSIS);
    // Every handle in this array is drawn in the value colour by WM_CTLCOLORSTATIC.
    resources_->values[0] = lblCE;
    resources_->values[1] = lblMap;
    resources_->values[2] = lblZip;
    resources_->values[3] = lblFile;
}

void frmTessel::Form_Load()
{
    // Any result other than core::kNotFound counts as WinZip being installed.
    winZipFolder_ = core::RegGetString(hives_.user, kWinZipKeyPath, kWinZipDefDirValue);
    setCaption(lblZip, winZipFolder_ != core::kNotFound ? kZipYes : kZipNo);

    // The game's installer is a 32-bit program: its key is in the 32-bit view.
    gameFolder_ = core::RegGetString(hives_.machine, kGameKeyPath, kGameExePathValue, core::RegView::Wow32);
    if (gameFolder_ != core::kNotFound) {
        setCaption(lblCE, kGameFoundYes);
        // The maps folder is derived only when the game is found; otherwise it is emptied so no
        // stale path remains.
        mapsFolder_ = gameFolder_ + kMapsSubfolder;
    } else {
        setCaption(lblCE, kGameFoundNo);
        mapsFolder_.clear();
        message(kGameMissing);
    }
}

void frmTessel::Form_OLEDragDrop(const std::vector<std::wstring>& files)
{
    if (files.empty())
        return;
    // The first path is shown even when the drop is then rejected.
    setCaption(lblFile, files.front());
    if (files.size() > 1) {
        message(kOneFileOnly);
        return;
    }
    const std::wstring& path = files.front();
    if (IsFolder(path)) {
        message(kNoFolders);
        return;
    }
    switch (ClassifyDrop(path)) {
    case DropKind::Map:
        if (!gameFound())
            message(kGameMissing);
        else
            moveMap(path);
        break;
    case DropKind::Rar:
        if (!gameFound())
            message(kGameMissing);
        else
            runWinZip(path);
        break;
    case DropKind::Gzip:
        break;
    case DropKind::Zip:
        if (!gameFound()) {
            message(kGameMissing);
        } else if (winZipFolder_ != core::kNotFound) {
            message(path);
            message(kUnzipping);
            runWinZip(path);
        } else {
            message(kWinZipMissing);
        }
        break;
    case DropKind::Unsupported:
        message(UnsupportedText(path));
        break;
    }
}

void frmTessel::moveMap(const std::wstring& path)
{
    // Never replaces a map that is there; a copy is allowed when the maps are on another drive.
    const std::wstring target = mapsFolder_ + L"\\" + FileNameOf(path);
    // Without MOVEFILE_REPLACE_EXISTING the move fails if the target exists. MOVEFILE_COPY_ALLOWED
    // lets it copy and delete across drives.
    if (MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED))
        return;
    const DWORD error = GetLastError();
    // Both error codes are treated as an existing map; any other failure shows the system's reason
    // text.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        message(std::wstring(kMapAlreadyInstalled) + L"\r\n" + target);
    else
        message(std::wstring(kMapNotMoved) + L"\r\n" + SystemReason(error));
}

void frmTessel::runWinZip(const std::wstring& archive)
{
    // Looks up the WinZip program from both hives and passes it the archive and the maps folder. A
    // false result is reported as WinZip missing.
    if (!RunWinZip(WinZipProgram(hives_.user, hives_.machine), archive, mapsFolder_))
        message(kWinZipMissing);
}

// The box is owned by the window, so it is modal to it.
void frmTessel::message(const std::wstring& text) { controls::ShowMessageBox(window_, text, kProgramTitle, MB_OK); }

void frmTessel::setCaption(HWND label, const std::wstring& text)
{
    SetWindowTextW(label, text.c_str());
    // The label draws no background of its own: the window repaints the picture under it.
    RECT box;
    GetWindowRect(label, &box);
    // The screen rectangle is two POINTs in a row, so one call converts both corners to client
    // coordinates.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
    // RDW_ERASE and RDW_ALLCHILDREN make the window repaint the picture under the old text and
    // then the label redraw itself.
    RedrawWindow(window_, &box, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void frmTessel::paint(HDC dc)
{
    HDC memory = CreateCompatibleDC(dc);
    // Everything is composed in this off-screen bitmap and copied to the window in one blit, so no
    // partly drawn frame is shown.
    Owned<HBITMAP> canvas(CreateCompatibleBitmap(dc, kClientWidth, kClientHeight));
    HGDIOBJ oldCanvas = SelectObject(memory, canvas.get());
    HDC picture = CreateCompatibleDC(dc);
    HGDIOBJ oldPicture = SelectObject(picture, resources_->background.get());
    BitBlt(memory, 0, 0, kClientWidth, kClientHeight, picture, 0, 0, SRCCOPY);
    SelectObject(picture, oldPicture);
    DeleteDC(picture);

    // The three shapes: the panel, the round target, the rule under the title.
    Owned<HPEN> border(CreatePen(PS_SOLID, 2, kBorderColour));
    Owned<HBRUSH> panel(CreateSolidBrush(kPanelColour));
    Owned<HBRUSH> target(CreateSolidBrush(kTargetColour));
    HGDIOBJ oldPen = SelectObject(memory, border.get());
    HGDIOBJ oldBrush = SelectObject(memory, panel.get());
    RoundRect(memory, kPanel.x, kPanel.y, kPanel.x + kPanel.w, kPanel.y + kPanel.h, 14, 14);
    SelectObject(memory, target.get());
    Ellipse(memory, kTarget.x, kTarget.y, kTarget.x + kTarget.w, kTarget.y + kTarget.h);
    // A 3-pixel bar 6 pixels below the title. With kLabel1 it spans y 52 to 55 and x 18 to 268.
    RECT rule{kLabel1.x, kLabel1.y + kLabel1.h + 6, kLabel1.x + 250, kLabel1.y + kLabel1.h + 9};
    Owned<HBRUSH> ruleBrush(CreateSolidBrush(kBorderColour));
    FillRect(memory, &rule, ruleBrush.get());
    // The old pen and brush go back before the owned GDI objects are destroyed at scope end.
    SelectObject(memory, oldBrush);
    SelectObject(memory, oldPen);

    BitBlt(dc, 0, 0, kClientWidth, kClientHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldCanvas);
    DeleteDC(memory);
}

LRESULT CALLBACK frmTessel::Procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Messages before WM_NCCREATE find no stored pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<frmTessel*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<frmTessel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, w, l);
    if (message == WM_NCDESTROY) {
        // Unbinding here means messages after destruction never reach the object, and the
        // destructor does not destroy the window again.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        if (self->quitOnClose)
            PostQuitMessage(0);
        return DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT frmTessel::handle(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the erase is done, because paint covers the whole client area. Erasing first
        // would make the window flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(w);
        const HWND control = reinterpret_cast<HWND>(l);
        // Transparent text with a null brush lets the painted background show through each label.
        SetBkMode(dc, TRANSPARENT);
        COLORREF colour = kTextColour;
        if (control == resources_->label1 || control == resources_->label3)
            colour = kTitleColour;
        // Checked after the title check, so a handle in values always gets the value colour.
        for (HWND value : resources_->values)
            if (control == value)
                colour = kValueColour;
        SetTextColor(dc, colour);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(w);
        std::vector<std::wstring> files;
        // Passing 0xFFFFFFFF as the index returns the number of dropped files.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            // The length excludes the terminator, so the buffer gets one extra character, which
            // resize then cuts off.
            std::wstring path(length + 1, L'\0');
            DragQueryFileW(drop, i, path.data(), length + 1);
            path.resize(length);
            files.push_back(path);
        }
        // The drop handle is released before the files are handled, so it is not held open while
        // message boxes are shown.
        DragFinish(drop);
        Form_OLEDragDrop(files);
        return 0;
    }
    default:
        return DefWindowProcW(window_, message, w, l);
    }
}

} // namespace tessel
