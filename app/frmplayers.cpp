#include "app/frmplayers.h"

#include "app/inputrules.h"
#include "core/programname.h"
#include "platform/window/toolwindow.h"
#include "platform/controls/msgbox.h"

namespace app {

namespace {

constexpr wchar_t kPlayersClass[] = L"TorvaneXPlayers";
constexpr COLORREF kBack = RGB(10, 14, 34);
constexpr COLORREF kText = RGB(247, 247, 247);
constexpr COLORREF kDimText = RGB(160, 170, 200);
constexpr COLORREF kAccent = RGB(255, 196, 64);
constexpr COLORREF kButtonFace = RGB(30, 40, 82);
constexpr COLORREF kButtonHover = RGB(44, 62, 122);
const controls::FontDesc kButtonFont{L"Tahoma", 8.25};

constexpr int kClientWidth = 360, kClientHeight = 330;
constexpr int kListId = 3201, kButtonId = 3300;

std::wstring SelectedItemText(HWND list)
{
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return {};
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

} // namespace

frmPlayers::frmPlayers(PlayersWindowHost host) : host_(std::move(host)) {}

frmPlayers::~frmPlayers()
{
    if (hwnd_ && IsWindow(hwnd_)) {
        unloading_ = true;
        DestroyWindow(hwnd_);
    }
    core::UnregisterForm(this);
}

bool frmPlayers::Load()
{
    if (hwnd_)
        return true;
    hwnd_ = toolwindow::CreateToolWindow(kPlayersClass, kPlayerSearchCaption, Proc, kClientWidth, kClientHeight, this);
    if (!hwnd_)
        return false;
    unloading_ = false;
    core::RegisterForm(this);
    Form_Load();
    return true;
}

bool frmPlayers::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void frmPlayers::Show()
{
    // Further finds of a refresh leave the focus where the user has it.
    if (Load() && !IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, SW_SHOWNORMAL);
}

void frmPlayers::createControls()
{
    font_.reset(CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
    headingFont_.reset(CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
    back_.create(hwnd_, L"PicPlayers", kBack);
    MoveWindow(back_.hwnd, 0, 0, kClientWidth, kClientHeight, FALSE);
    const auto label = [this](const wchar_t* text, int left, int top, int width, int height, COLORREF colour,
                              HFONT font) {
        HWND control = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_ENDELLIPSIS, left,
                                       top, width, height, back_.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetControlColors(control, colour, kBack);
        return control;
    };
    lblTitle = label(L"Searching for Players", 12, 8, 336, 22, kAccent, headingFont_.get());
    lblSearch = label(L"Searching for names containing:", 12, 36, 180, 16, kDimText, font_.get());
    lblSearchfor = label(kSearchforUndefined, 196, 36, 152, 16, kText, font_.get());
    lblTabC = label(L"Players Found", 12, 60, 336, 16, kDimText, font_.get());
    lstPlayers = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                     LBS_USETABSTOPS,
                                 12, 80, 336, 180, back_.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(lstPlayers, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    const int tabStop = 120; // dialog units: the servers line up after the names
    SendMessageW(lstPlayers, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    lblStatus = label(kNotQuerying, 12, 268, 200, 16, kDimText, font_.get());

    cmdMenu.clear();
    controls::Ambient ambient;
    ambient.container = back_.hwnd;
    ambient.displayName = L"cmdMenu";
    ambient.backColor = kBack;
    ambient.font = kButtonFont;
    auto button = imagebutton::rbButtons_H::CreateNew(ambient, RECT{228, 292, 348, 318}, kButtonId);
    if (button) {
        button->DelayDrawing(true);
        button->Caption(L"Show Player");
        button->ButtonStyle(3);
        button->ShowFocusRect(false);
        button->BackColor(kButtonFace);
        button->HoverBackColor(kButtonHover);
        button->ForeColor(kText);
        button->events.Click = [this] { cmdMenu_Click(0); };
        button->DelayDrawing(false);
        cmdMenu.set(0, std::move(button));
    }
}

void frmPlayers::Form_Load()
{
    createControls();
    // The button follows the main window's theme as it is now.
    if (cmdMenu.loaded(0) && host_.buttonTextColour)
        cmdMenu[0].ForeColor(host_.buttonTextColour());
    SetSearchFor(host_.searchText ? host_.searchText() : std::wstring());
}

void frmPlayers::lstPlayers_Click()
{
    const bool hasRows = SendMessageW(lstPlayers, LB_GETCOUNT, 0, 0) > 0;
    if (cmdMenu.loaded(0))
        cmdMenu[0].Enabled(hasRows);
    if (!hasRows)
        return;
    if (host_.setServer)
        host_.setServer(PlayerSearchRowServer(SelectedItemText(lstPlayers)));
    if (host_.query)
        host_.query();
}

void frmPlayers::cmdMenu_Click(int Index)
{
    if (Index != 0)
        return;
    const bool hasRows = SendMessageW(lstPlayers, LB_GETCOUNT, 0, 0) > 0;
    if (!hasRows) {
        if (host_.showNotice)
            host_.showNotice(kNoPlayersFound);
        if (cmdMenu.loaded(0))
            cmdMenu[0].Enabled(false);
        return;
    }
    if (SendMessageW(lstPlayers, LB_GETCURSEL, 0, 0) == LB_ERR) {
        controls::ShowMessageBox(hwnd_, kSelectServerFirst, core::kProgramName, MB_OK);
        return;
    }
    if (cmdMenu.loaded(0))
        cmdMenu[0].Enabled(true);
    if (host_.query)
        host_.query();
    unloadForm();
}

void frmPlayers::AddPlayer(const std::wstring& entry)
{
    if (Load())
        SendMessageW(lstPlayers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void frmPlayers::Clear()
{
    if (Load())
        SendMessageW(lstPlayers, LB_RESETCONTENT, 0, 0);
}

void frmPlayers::SetSearchFor(const std::wstring& text)
{
    if (Load())
        SetWindowTextW(lblSearchfor, text.c_str());
}

void frmPlayers::SetStatus(const std::wstring& text)
{
    if (Load())
        SetWindowTextW(lblStatus, text.c_str());
}

void frmPlayers::SetCaption(const std::wstring& text)
{
    if (Load())
        SetWindowTextW(hwnd_, text.c_str());
}

void frmPlayers::unloadForm()
{
    if (unloading_ || !hwnd_)
        return;
    unloading_ = true;
    core::UnregisterForm(this);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK frmPlayers::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<frmPlayers*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<frmPlayers*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
}

LRESULT frmPlayers::handle(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(l) == lstPlayers && HIWORD(w) == LBN_SELCHANGE) {
            lstPlayers_Click();
            return 0;
        }
        break;
    case WM_CLOSE:
        unloadForm();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        core::UnregisterForm(this);
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace app
