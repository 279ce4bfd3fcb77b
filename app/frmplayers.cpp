/*
 * Runs the player-search tool window. Load creates the window once, registers it as a form and
 * builds its controls. Each setter that a list refresh uses (AddPlayer, Clear, SetSearchFor,
 * SetStatus, SetCaption) calls Load first, so the window exists before it is written to. Selection
 * changes in the list reach lstPlayers_Click through handle, which passes the row's server to the
 * host and queries it. The button runs cmdMenu_Click, which queries and then closes the window
 * through unloadForm. WM_NCDESTROY clears hwnd_ so that a later Load builds a fresh window, and
 * every host callback is checked before use, so any of them may be empty.
 */
#include "app/frmplayers.h"

#include "app/inputrules.h"
#include "app/toolform.h"
#include "core/programname.h"
#include "platform/window/boundobject.h"
#include "platform/window/toolwindow.h"
#include "platform/controls/msgbox.h"

namespace app {

using namespace toolform;

namespace {

constexpr wchar_t kPlayersClass[] = L"TorvaneXPlayers";

constexpr int kClientWidth = 360, kClientHeight = 330;
constexpr int kListId = 3201, kButtonId = 3300;

} // namespace

frmPlayers::frmPlayers(PlayersWindowHost host) : host_(std::move(host)) {}

// Sets unloading_ before destroying, so a close arriving during destruction finds unloadForm
// already guarded; the form is unregistered whether or not a window existed.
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
    // Returns at once when already loaded, so callers can call Load before every write without
    // rebuilding anything.
    if (hwnd_)
        return true;
    // Passes this with the creation, and Proc recovers it through BoundObject.
    hwnd_ = toolwindow::CreateToolWindow(kPlayersClass, kPlayerSearchCaption, Proc, kClientWidth, kClientHeight, this);
    if (!hwnd_)
        return false;
    // A previous unloadForm left this true; resetting it lets the new window be closed again.
    unloading_ = false;
    core::RegisterForm(this);
    Form_Load();
    return true;
}

// Reports false for a form that is not loaded, and never loads it.
bool frmPlayers::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void frmPlayers::Show()
{
    // Further finds of a refresh leave the focus where the user has it.
    if (Load() && !IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, SW_SHOWNORMAL);
}

void frmPlayers::createControls()
{
    // The fonts are owned by members, and reset frees any left from an earlier load.
    font_.reset(CreateTextFont());
    headingFont_.reset(CreateHeadingFont());
    back_.create(hwnd_, L"PicPlayers", kBack);
    // The panel covers the whole 360 by 330 client area and parents every control.
    MoveWindow(back_.hwnd, 0, 0, kClientWidth, kClientHeight, FALSE);
    const auto label = [this](const wchar_t* text, int left, int top, int width, int height, COLORREF colour,
                              HFONT font) {
        // SS_ENDELLIPSIS trims text too long for the fixed width, such as a long search string in
        // the 152-pixel label.
        return CreateLabel(back_.hwnd, text, left, top, width, height, colour, font, SS_ENDELLIPSIS);
    };
    lblTitle = label(L"Searching for Players", 12, 8, 336, 22, kAccent, headingFont_.get());
    lblSearch = label(L"Searching for names containing:", 12, 36, 180, 16, kDimText, font_.get());
    lblSearchfor = label(kSearchforUndefined, 196, 36, 152, 16, kText, font_.get());
    lblTabC = label(L"Players Found", 12, 60, 336, 16, kDimText, font_.get());
    // LBS_NOTIFY makes the list send the LBN_SELCHANGE that handle watches for, and
    // LBS_USETABSTOPS expands the tab inside each row.
    lstPlayers = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                     LBS_USETABSTOPS,
                                 12, 80, 336, 180, back_.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(lstPlayers, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    const int tabStop = 120; // dialog units: the servers line up after the names
    SendMessageW(lstPlayers, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    lblStatus = label(kNotQuerying, 12, 268, 200, 16, kDimText, font_.get());

    // Cleared first so that a reload replaces the button instead of keeping the old one.
    cmdMenu.clear();
    if (auto button = CreateCommandButton(back_.hwnd, RECT{228, 292, 348, 318}, kButtonId, L"Show Player",
                                          [this] { cmdMenu_Click(0); }))
        cmdMenu.set(0, std::move(button));
}

void frmPlayers::Form_Load()
{
    createControls();
    // The button follows the main window's theme as it is now.
    if (cmdMenu.loaded(0) && host_.buttonTextColour)
        cmdMenu[0].ForeColor(host_.buttonTextColour());
    // An empty string is shown when the host gives no search text.
    SetSearchFor(host_.searchText ? host_.searchText() : std::wstring());
}

void frmPlayers::lstPlayers_Click()
{
    // The button is enabled only while the list holds rows.
    const bool hasRows = SendMessageW(lstPlayers, LB_GETCOUNT, 0, 0) > 0;
    if (cmdMenu.loaded(0))
        cmdMenu[0].Enabled(hasRows);
    if (!hasRows)
        return;
    if (host_.setServer)
        host_.setServer(PlayerSearchRowServer(SelectedListText(lstPlayers).value_or(std::wstring())));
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
    // If rows exist but none is chosen, a message box asks for one and the window stays open.
    if (SendMessageW(lstPlayers, LB_GETCURSEL, 0, 0) == LB_ERR) {
        controls::ShowMessageBox(hwnd_, kSelectServerFirst, core::kProgramName, MB_OK);
        return;
    }
    if (cmdMenu.loaded(0))
        cmdMenu[0].Enabled(true);
    // The query runs on the server put in place by the last row click, and only then is the window
    // closed.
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
    // A repeated call, or one made after the window is gone, does nothing.
    if (unloading_ || !hwnd_)
        return;
    unloading_ = true;
    core::UnregisterForm(this);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK frmPlayers::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Until an object is bound to the window, messages go to the default procedure.
    auto* self = window::BoundObject(window, message, l, &frmPlayers::hwnd_);
    if (!self)
        return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
}

LRESULT frmPlayers::handle(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_COMMAND:
        // Only selection changes from the list are handled here; every other command falls through
        // to the default.
        if (reinterpret_cast<HWND>(l) == lstPlayers && HIWORD(w) == LBN_SELCHANGE) {
            lstPlayers_Click();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing goes through unloadForm so that the form is unregistered and unloading_ is set.
        unloadForm();
        return 0;
    case WM_NCDESTROY:
        // Clearing the user data and hwnd_ lets Loaded report false and lets the next Load create
        // a new window.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        core::UnregisterForm(this);
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace app
