// Not shipped: opens the main window on the Tools tab with three plug-ins listed and the
// second chosen, for screenshots. With "missing" on its command line there is no plug-ins
// folder instead; with "map" it shows the summary column of a server whose map is not
// installed. Closes itself after 8 seconds.
#include "app/frmMain.h"
#include "app/mapcheck.h"
#include "app/plugins.h"

#include <string>

namespace {

void CALLBACK CloseWindowTimer(HWND window, UINT, UINT_PTR, DWORD) { PostMessageW(window, WM_CLOSE, 0, 0); }

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"torvanex-tools-shot-" + std::to_wstring(GetCurrentProcessId());
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const bool missing = commandLine && std::wstring(commandLine).find(L"missing") != std::wstring::npos;
    const bool map = commandLine && std::wstring(commandLine).find(L"map") != std::wstring::npos;
    app::frmMain& form = app::frmMain::Instance();
    form.setQuitOnClose(true);
    if (!form.Load())
        return 1;
    const std::wstring folder = TempFolder();
    const std::wstring plugins = folder + L"\\plugins\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    if (!missing) {
        CreateDirectoryW(plugins.c_str(), nullptr);
        for (const wchar_t* name : {L"Map Tool.exe", L"Rcon Console.exe", L"Stats Uploader.exe", L"readme.txt"}) {
            HANDLE file = CreateFileW((plugins + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
        // As a start with the folder beside the program leaves them.
        form.cmdMenu[app::cmd::LaunchTool].Enabled(true);
        app::frmMain::SetText(form.lblText2[9], L"Torvane X Tools");
    }
    app::Plugins* list = form.feature<app::Plugins>();
    if (list) {
        list->programFolder = folder;
        list->LoadPluginList();
    }
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 1060, 720, SWP_NOZORDER);
    form.Show(SW_SHOWNORMAL);
    form.clickIt(map ? app::cmd::CurrentGameTab : app::cmd::ToolsTab);
    if (map) {
        app::frmMain::SetText(form.txtHaloPath, folder);
        app::frmMain::SetText(form.lblText[6], L"Beaver Creek");
        if (app::MapCheck* check = form.feature<app::MapCheck>())
            check->CheckMapInstalled(L"Beaver Creek.map");
    } else if (!missing) {
        SendMessageW(form.lstApps, LB_SETCURSEL, 1, 0);
        if (list)
            list->lstApps_Click();
    }
    SetTimer(form.hwnd(), 99, 8000, CloseWindowTimer);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    for (const wchar_t* name : {L"Map Tool.exe", L"Rcon Console.exe", L"Stats Uploader.exe", L"readme.txt"})
        DeleteFileW((plugins + name).c_str());
    RemoveDirectoryW(plugins.c_str());
    RemoveDirectoryW(folder.c_str());
    return 0;
}
