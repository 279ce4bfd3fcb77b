/*
 * Subclasses the five typed-input boxes and the two switch panels with one window procedure, which
 * tells them apart by subclass id: a box's id is its InputBox value, and the panels use 100 and
 * 101. Typed characters go through KeyPressRule, whose outcome may show a balloon, run a command,
 * open the player search or swallow the key. Change notices from the favourite editor's address
 * box arrive through the form's command event, so a whole server put in there splits into address
 * and port. The destructor removes each subclass from windows that still exist.
 */
#include "app/inputboxes.h"

#include "app/address.h"
#include "app/playersearch.h"
#include "app/services.h"
#include "platform/window/subclass.h"

#include <commctrl.h>

namespace app {

namespace {

// Cast to ids, these five enum values are 0 to 4, below the panel ids.
constexpr InputBox kBoxes[] = {InputBox::txtIP, InputBox::txtPort, InputBox::txtIP2, InputBox::txtPort2,
                               InputBox::txtPlayer};
// Subclass ids: the boxes by their rule, the panels after them.
constexpr UINT_PTR kPanelJoin = 100, kPanelRefresh = 101;
// The open height of the switch panels.
constexpr int kOpenPanelTwips = 615;

// The feature pointer rides in the subclass data, so the feature must outlive its subclasses; its
// destructor removes them.
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data)
{
    auto* self = reinterpret_cast<InputBoxes*>(data);
    // On WM_NCDESTROY the subclass removes itself, so no later message for the dying window
    // reaches the feature.
    if (message == WM_NCDESTROY) {
        window::RemoveSubclass(window, BoxProc, id);
        return window::DefSubclass(window, message, w, l);
    }
    if (id == kPanelJoin || id == kPanelRefresh) {
        // A panel opens when the button is released; every panel message still goes on to the
        // default handling.
        if (message == WM_LBUTTONUP) {
            if (id == kPanelJoin)
                self->picJoin_Click();
            else
                self->picRefresh_Click();
        }
        return window::DefSubclass(window, message, w, l);
    }
    // Any other id is a box's InputBox value.
    return self->boxMessage(static_cast<InputBox>(id), window, message, w, l);
}

void OpenPanel(HWND panel, int dpi)
{
    RECT r;
    GetWindowRect(panel, &r);
    // GetWindowRect gives screen coordinates, but MoveWindow expects the parent's client
    // coordinates.
    MapWindowPoints(nullptr, GetParent(panel), reinterpret_cast<POINT*>(&r), 2);
    // The height is in twips, 1440 per inch: at 96 dpi, MulDiv(615, 96, 1440) gives 41 pixels.
    // Position and width stay as they were.
    MoveWindow(panel, r.left, r.top, r.right - r.left, MulDiv(kOpenPanelTwips, dpi, 1440), TRUE);
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A failed query falls back to 96 dots per inch.
    return dpi > 0 ? dpi : 96;
}

} // namespace

InputBoxes::InputBoxes(frmMain& form) : form_(form)
{
    for (InputBox box : kBoxes)
        if (HWND window = boxOf(box))
            window::SetSubclass(window, BoxProc, static_cast<UINT_PTR>(box), reinterpret_cast<DWORD_PTR>(this));
    if (form.picJoin.hwnd)
        window::SetSubclass(form.picJoin.hwnd, BoxProc, kPanelJoin, reinterpret_cast<DWORD_PTR>(this));
    if (form.picRefresh.hwnd)
        window::SetSubclass(form.picRefresh.hwnd, BoxProc, kPanelRefresh, reinterpret_cast<DWORD_PTR>(this));
    // EN_CHANGE comes to the form as a command, not to the box's subclass, so the address box's
    // change is caught here.
    onCommand_ = form.events().controlCommand.listen([this](void* control, int code) {
        if (control == form_.txtIP2 && code == EN_CHANGE)
            txtIP2_Change();
    });
}

InputBoxes::~InputBoxes()
{
    for (InputBox box : kBoxes)
        if (HWND window = boxOf(box); window && IsWindow(window))
            window::RemoveSubclass(window, BoxProc, static_cast<UINT_PTR>(box));
    if (form_.picJoin.hwnd && IsWindow(form_.picJoin.hwnd))
        window::RemoveSubclass(form_.picJoin.hwnd, BoxProc, kPanelJoin);
    if (form_.picRefresh.hwnd && IsWindow(form_.picRefresh.hwnd))
        window::RemoveSubclass(form_.picRefresh.hwnd, BoxProc, kPanelRefresh);
}

HWND InputBoxes::boxOf(InputBox box) const
{
    switch (box) {
    case InputBox::txtIP:
        return form_.txtIP;
    case InputBox::txtPort:
        return form_.txtPort;
    case InputBox::txtIP2:
        return form_.txtIP2;
    case InputBox::txtPort2:
        return form_.txtPort2;
    case InputBox::txtPlayer:
        return form_.txtPlayer;
    }
    return nullptr;
}

bool InputBoxes::KeyPress(InputBox box, wchar_t key)
{
    // The text is read before the character lands, as KeyPressRule expects.
    const std::wstring text = frmMain::Text(boxOf(box));
    const KeyOutcome outcome = KeyPressRule(box, key, text);
    if (outcome.balloon)
        ShowPopup(outcome.balloon->message, outcome.balloon->title);
    // The balloon comes first, then the command, then the player search, which is given the text
    // as it was before the key.
    if (outcome.command)
        form_.cmdMenu_Click(*outcome.command);
    if (outcome.playerSearch)
        if (PlayerSearch* search = form_.feature<PlayerSearch>())
            search->ShowSearch(text);
    return outcome.swallow;
}

LRESULT InputBoxes::boxMessage(InputBox box, HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message != WM_CHAR)
        return window::DefSubclass(window, message, w, l);
    const wchar_t key = static_cast<wchar_t>(w);
    // A swallowed character never reaches the edit control.
    if (KeyPress(box, key))
        return 0;
    const bool addressBox = box == InputBox::txtIP || box == InputBox::txtIP2;
    if (!addressBox || key != L':')
        return window::DefSubclass(window, message, w, l);
    // The box splits as soon as the ":" is in; what is typed next is the port.
    const LRESULT result = window::DefSubclass(window, message, w, l);
    if (frmMain::Text(window).find(L':') == std::wstring::npos) {
        HWND port = box == InputBox::txtIP ? form_.txtPort : form_.txtPort2;
        SetFocus(port);
        const int end = GetWindowTextLengthW(port);
        SendMessageW(port, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    return result;
}

void InputBoxes::txtIP2_Change()
{
    // Nothing changes unless SplitServerText finds a server in the text.
    const auto server = SplitServerText(frmMain::Text(form_.txtIP2));
    if (!server)
        return;
    // Setting the box raises this handler again; the text then has no ":".
    frmMain::SetText(form_.txtIP2, server->address);
    frmMain::SetText(form_.txtPort2, server->port);
}

void InputBoxes::picJoin_Click()
{
    OpenPanel(form_.picJoin.hwnd, ScreenDpi());
    // Opening a panel also shows both of its on and off switches.
    Visible(form_.cmdMenu[cmd::AutoJoinOn], true);
    Visible(form_.cmdMenu[cmd::AutoJoinOff], true);
}

void InputBoxes::picRefresh_Click()
{
    OpenPanel(form_.picRefresh.hwnd, ScreenDpi());
    Visible(form_.cmdMenu[cmd::AutoRefreshOn], true);
    Visible(form_.cmdMenu[cmd::AutoRefreshOff], true);
}

void InstallInputBoxes(frmMain& form) { form.addFeature(std::make_unique<InputBoxes>(form)); }

} // namespace app
