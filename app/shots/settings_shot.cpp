// Not shipped: opens the main window on the settings view with no game folder known (the
// status box and "Please locate Halo CE"), the -console option and the mIRC switch ticked,
// for screenshots. With "set" on its command line the folder is known instead. Closes
// itself after 8 seconds.
#include "app/frmMain.h"
#include "app/gamelaunch.h"
#include "core/settings.h"

#include <string>

namespace {

void CALLBACK CloseWindowTimer(HWND window, UINT, UINT_PTR, DWORD) { PostMessageW(window, WM_CLOSE, 0, 0); }

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const bool folderKnown = commandLine && std::wstring(commandLine).find(L"set") != std::wstring::npos;
    app::frmMain& form = app::frmMain::Instance();
    form.setQuitOnClose(true);
    if (!form.Load())
        return 1;
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 1060, 720, SWP_NOZORDER);
    form.Show(SW_SHOWNORMAL);
    form.clickIt(app::cmd::SettingsTab);
    const std::wstring folder = folderKnown ? L"C:\\Games\\Halo Custom Edition" : core::kNotFound;
    app::frmMain::SetText(form.txtHaloPath, folder);
    app::ShowExePathStatus(form, folder);
    SendMessageW(form.chkOptions[1], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form.chkOptions[5], BM_SETCHECK, BST_CHECKED, 0);
    app::frmMain::SetText(form.mircChan, L"#clan");
    SetTimer(form.hwnd(), 99, 8000, CloseWindowTimer);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
