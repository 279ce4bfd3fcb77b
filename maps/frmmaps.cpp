/*
 * Runs the modal map picker. Load builds a centred popup with a dark title panel, the index page's
 * text, a count line, a drop-down of map names and an image button for Download. ShowModal
 * disables the owner and runs its own message loop until Close clears modal_. Close hides the
 * window at once but leaves destroying it to a posted reap message, which acts only once no
 * Download handler runs and the loop has ended. cmdDL_Click holds a count on this window and on
 * the mirror window for its whole run, because it closes the picker and then has the mirror window
 * fetch the chosen map before returning.
 */
#include "maps/frmmaps.h"

#include "core/mapfiles.h"
#include "core/smallservices.h"
#include "maps/frmmirror.h"
#include "maps/mirrorlogic.h"
#include "maps/waits.h"
#include "platform/controls/gdi.h"
#include "platform/window/boundobject.h"
#include "platform/window/windowtext.h"

namespace maps {

namespace {

constexpr wchar_t kClass[] = L"frmMaps";
// Posted by Close and at the end of cmdDL_Click; handle destroys the window only when it is
// closing, no Download handler runs and ShowModal's loop is over.
constexpr UINT kReapMessage = WM_APP + 20;
constexpr COLORREF kBack = RGB(236, 239, 245);
constexpr COLORREF kTopBack = RGB(0, 0, 64);
constexpr COLORREF kTextBack = RGB(0xE0, 0xE0, 0xE0);
constexpr COLORREF kTextColour = RGB(0, 0, 0xC0); // dark blue
// Client rectangle painted dark blue behind the title, heading and mirror labels, which handle
// colours to match.
constexpr RECT kTopFrame{4, 4, 383, 58};
constexpr int idDownload = 200;

} // namespace

frmMaps::frmMaps(frmMirror& mirror, MirrorHost& host) : mirror_(mirror), host_(host) {}

// The window and its button go first, so nothing still draws with the fonts and brushes when they
// are deleted.
frmMaps::~frmMaps()
{
    if (hwnd_)
        destroyNow();
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(bold_),
                           static_cast<HGDIOBJ>(backBrush_), static_cast<HGDIOBJ>(textBrush_),
                           static_cast<HGDIOBJ>(topBrush_)})
        if (object)
            DeleteObject(object);
}

bool frmMaps::Load()
{
    if (loaded())
        return true;
    // A closed picker whose Download handler is still on the stack cannot be rebuilt yet, so the
    // caller gets false.
    if (hwnd_ && running_ > 0)
        return false; // still closing under its own Download
    // Closed with nothing running: the old window is destroyed now instead of waiting for its reap
    // message.
    if (hwnd_)
        destroyNow();
    // Fonts and brushes are made on the first Load only and kept across reloads; the destructor
    // deletes them.
    if (!font_) {
        font_ = controls::CreateFontFor(controls::FontDesc{L"Tahoma", 8.25});
        controls::FontDesc bold{L"Tahoma", 10};
        bold.weight = 700;
        bold_ = controls::CreateFontFor(bold);
        backBrush_ = CreateSolidBrush(kBack);
        textBrush_ = CreateSolidBrush(kTextBack);
        topBrush_ = CreateSolidBrush(kTopBack);
    }
    WNDCLASSEXW existing{sizeof existing};
    // The class is registered once per process; later loads reuse it.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kClass, &existing)) {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // The outer size is grown from the 387 x 289 client area by the caption and dialog frame, then
    // centred on the primary screen.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    closing_ = false;
    // `this` goes in as the creation parameter, which WindowProc passes to window::BoundObject
    // along with lParam.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClass, mirrortext::kPickerCaption, style, x, y, width, height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        return false;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD extra, int cx, int cy, int w, int h,
                           HFONT font, DWORD exStyle = 0) {
        HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | extra, cx, cy, w, h, hwnd_, nullptr,
                                 instance, nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };
    lblTitle_ = child(L"STATIC", mirrortext::kPickerTitle, SS_LEFT, 12, 8, 200, 18, bold_);
    lblTabC_ = child(L"STATIC", mirrortext::kPickerHeading, SS_LEFT, 12, 28, 80, 16, font_);
    lblMirror_ = child(L"STATIC", mirrortext::kPickerMirrorDesign, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 92, 28,
                       286, 16, font_);
    txtNew_ = child(L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 12, 66, 363,
                    134, font_);
    lblCount_ = child(L"STATIC", mirrortext::kPickerCountDesign, SS_LEFT, 12, 212, 200, 16, font_);
    cmbMaps_ = child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 232, 240, 200, font_);
    controls::Ambient ambient;
    ambient.container = hwnd_;
    ambient.backColor = kBack;
    ambient.displayName = L"cmdDL";
    // Load reports false when the Download image button cannot be made.
    cmdDL_ = imagebutton::rbButtons_H::CreateNew(ambient, RECT{262, 230, 375, 256}, idDownload);
    if (!cmdDL_)
        return false;
    cmdDL_->Caption(mirrortext::kDownload);
    // destroyNow resets cmdDL_ before the window goes, so this handler is dropped together with
    // the button.
    cmdDL_->events.Click = [this] { cmdDL_Click(); };
    return true;
}

void frmMaps::destroyNow()
{
    cmdDL_.reset();
    HWND window = hwnd_;
    hwnd_ = nullptr;
    closing_ = false;
    if (window) {
        // With hwnd_ already null and the user data cleared, the messages DestroyWindow sends go
        // to DefWindowProcW instead of handle.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

LRESULT CALLBACK frmMaps::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = window::BoundObject<frmMaps>(window, message, lParam);
    // Messages for any window other than the current hwnd_, including those sent while
    // CreateWindowExW has not yet returned, go to the default procedure.
    if (!form || form->hwnd_ != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT frmMaps::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case kReapMessage:
        // A running Download handler or a modal loop still on the stack would otherwise be left
        // using a destroyed window.
        if (closing_ && running_ == 0 && !modal_)
            destroyNow();
        return 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(dc, &client, backBrush_);
        // The form background first, then the dark title panel over it; returning 1 tells Windows
        // the background is erased.
        FillRect(dc, &kTopFrame, topBrush_);
        return 1;
    }
    // The read-only edit sends WM_CTLCOLORSTATIC, so both messages are handled alike.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control == txtNew_) {
            SetTextColor(dc, kTextColour);
            SetBkColor(dc, kTextBack);
            return reinterpret_cast<LRESULT>(textBrush_);
        }
        if (control == lblTitle_ || control == lblTabC_ || control == lblMirror_) {
            SetTextColor(dc, RGB(247, 247, 247));
            SetBkColor(dc, kTopBack);
            return reinterpret_cast<LRESULT>(topBrush_);
        }
        // Every other static, such as the count label, gets dark text on the form's background.
        SetTextColor(dc, RGB(0, 0, 64));
        SetBkColor(dc, kBack);
        return reinterpret_cast<LRESULT>(backBrush_);
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void frmMaps::ShowModal(HWND owner)
{
    if (!loaded())
        return;
    owner_ = owner;
    // The owner is disabled only if it was enabled, and Close re-enables it only in that case, so
    // an owner already disabled stays so.
    ownerDisabled_ = owner && IsWindowEnabled(owner);
    if (ownerDisabled_)
        EnableWindow(owner, FALSE);
    modal_ = true;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    MSG msg;
    // Close clears modal_, which ends this loop once the message being dispatched returns; a
    // Download click therefore finishes its whole download before ShowModal returns.
    while (modal_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is closing: the picker goes and the quit reaches the loops further out.
            PostQuitMessage(static_cast<int>(msg.wParam));
            Close();
            break;
        }
        // A GetMessageW error ends the loop without closing the picker.
        if (got < 0)
            break;
        // IsDialogMessageW gives the children keyboard navigation such as Tab between tab stops.
        if (!IsDialogMessageW(hwnd_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    modal_ = false;
    // A close during the loop with nothing running is finished here; with a handler still running,
    // that handler's end posts the reap.
    if (hwnd_ && closing_ && running_ == 0)
        destroyNow();
}

void frmMaps::Close()
{
    // Closing twice does nothing; closing_ stays set until destroyNow.
    if (!hwnd_ || closing_)
        return;
    closing_ = true;
    // Clearing modal_ ends ShowModal's loop.
    modal_ = false;
    if (ownerDisabled_ && owner_ && IsWindow(owner_))
        EnableWindow(owner_, TRUE);
    ownerDisabled_ = false;
    ShowWindow(hwnd_, SW_HIDE);
    if (owner_ && IsWindow(owner_) && IsWindowVisible(owner_))
        SetForegroundWindow(owner_);
    // With a Download handler running, its own end posts the reap instead.
    if (running_ == 0)
        PostMessageW(hwnd_, kReapMessage, 0, 0);
}

void frmMaps::lblMirror(const std::wstring& text)
{
    if (hwnd_)
        SetWindowTextW(lblMirror_, text.c_str());
}
std::wstring frmMaps::lblMirror() const { return window::Text(lblMirror_); }
void frmMaps::txtNew(const std::wstring& text)
{
    if (hwnd_)
        SetWindowTextW(txtNew_, text.c_str());
}
std::wstring frmMaps::txtNew() const { return window::Text(txtNew_); }
void frmMaps::lblCount(const std::wstring& text)
{
    if (hwnd_)
        SetWindowTextW(lblCount_, text.c_str());
}
std::wstring frmMaps::lblCount() const { return window::Text(lblCount_); }

void frmMaps::AddMap(const std::wstring& name)
{
    if (hwnd_)
        SendMessageW(cmbMaps_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

int frmMaps::ListCount() const
{
    // 0 without a window, so maps() then returns an empty list.
    return hwnd_ ? static_cast<int>(SendMessageW(cmbMaps_, CB_GETCOUNT, 0, 0)) : 0;
}

void frmMaps::ListIndex(int index)
{
    if (hwnd_)
        SendMessageW(cmbMaps_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::wstring> frmMaps::maps() const
{
    std::vector<std::wstring> names;
    for (int i = 0; i < ListCount(); ++i) {
        const auto length = SendMessageW(cmbMaps_, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // One more character for the terminator CB_GETLBTEXT writes, then cut back to the text's
        // length.
        std::wstring name(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(cmbMaps_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.data()));
        name.resize(static_cast<size_t>(length));
        names.push_back(std::move(name));
    }
    return names;
}

std::wstring frmMaps::cmbText() const { return window::Text(cmbMaps_); }

void frmMaps::cmdDL_Click()
{
    if (!loaded())
        return;
    // Counted on both windows: the picker closes here and the mirror window may close
    // during the download that runs below.
    ++running_;
    // Holds a count on the mirror window for the whole handler, so that window is not destroyed
    // under the download it runs below.
    frmMirror::Call mirrorCall(mirror_);
    // The chosen name and the mirror are read before the picker closes.
    const std::wstring mapFile = cmbText() + L".map";
    const std::wstring mirror = lblMirror();
    if (core::MapFileExists(host_.gameFolder(), mapFile)) {
        Close();
        host_.ShowPopup(mirrortext::kAlreadyInstalled, mapFile);
        CurrentWaits().wait(150);
    } else {
        Close();
        if (mirror_.loaded()) {
            // The picker's mirror is matched to the mirror window's rows by exact URL; selecting a
            // different row through ListIndex starts that window's search.
            const auto& rows = mirror_.rows();
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].url == mirror) {
                    mirror_.ListIndex(static_cast<int>(i));
                    break;
                }
        }
        std::wstring map = mapFile;
        // Every ".map" is erased, scanning on from where the last was cut: "dm1.map" becomes
        // "dm1", and "a.map.map" becomes "a".
        for (size_t at = map.find(L".map"); at != std::wstring::npos; at = map.find(L".map", at))
            map.erase(at, 4);
        if (mirror_.loaded()) {
            // The mirror window is shown if hidden and fetches the lower-cased name; with no
            // mirror window loaded nothing is fetched.
            mirror_.lblMap(core::AsciiLower(map));
            if (!mirror_.Visible())
                mirror_.Show();
            mirror_.downloadMap();
        }
    }
    // The last call to end posts the reap once the picker has closed and its modal loop is over;
    // while the loop is still on the stack, ShowModal destroys the window itself.
    if (--running_ == 0 && closing_ && hwnd_ && !modal_)
        PostMessageW(hwnd_, kReapMessage, 0, 0);
}

} // namespace maps
