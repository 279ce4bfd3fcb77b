// Not shipped: opens the main window on the Tools view with the icon shown in the
// notification area ("Show In tray?" and "Persistent Icon" ticked, a tip typed, the icon
// picked with the scroll bar) and a few icon clicks in the log, for screenshots. Closes
// itself after 8 seconds.
#include "app/frmMain.h"
#include "app/tray.h"

namespace {

void CALLBACK CloseWindowTimer(HWND window, UINT, UINT_PTR, DWORD) { PostMessageW(window, WM_CLOSE, 0, 0); }

void Click(HWND box) { SendMessageW(box, BM_CLICK, 0, 0); }

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    app::frmMain& form = app::frmMain::Instance();
    form.setQuitOnClose(true);
    if (!form.Load())
        return 1;
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 1060, 720, SWP_NOZORDER);
    form.Show(SW_SHOWNORMAL);
    form.clickIt(app::cmd::ToolsTab);
    app::frmMain::SetText(form.txtTip, L"Torvane X");
    Click(form.chkTray);
    Click(form.chkPersistent);
    SendMessageW(form.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(form.hsIcons));
    // The icon's notifications as the shell sends them: a left click, then a middle double-click.
    const UINT notification = RegisterWindowMessageW(L"Quillet.SysTray.Notify");
    for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDBLCLK})
        SendMessageW(form.hwnd(), notification, 1, mouse);
    SetTimer(form.hwnd(), 99, 8000, CloseWindowTimer);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
