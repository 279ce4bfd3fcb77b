// Not shipped: opens the buddies window with a few buddies, some seen on a server, for
// screenshots. Closes itself after the number of seconds given on its command line
// (default 8); the sample list lives in a temporary buddies file.
#include "app/buddies.h"
#include "app/frmMain.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr char kSampleBuddies[] = "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=6\r\n"
                                  "[1]\r\nbuddyname=Chief\r\nlastserver=192.0.2.14:2302\r\n"
                                  "[2]\r\nbuddyname=Arbiter\r\nlastserver=\r\n"
                                  "[3]\r\nbuddyname=Sgt. Johnson\r\nlastserver=198.51.100.3:2304\r\n"
                                  "[4]\r\nbuddyname=Cortana\r\nlastserver=\r\n"
                                  "[5]\r\nbuddyname=xXBoBXx\r\nlastserver=203.0.113.40:2310\r\n"
                                  "[6]\r\nbuddyname=Noble Six\r\nlastserver=\r\n";

void CALLBACK QuitTimer(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const int seconds = commandLine && *commandLine ? _wtoi(commandLine) : 8;
    app::frmMain& form = app::frmMain::Instance();
    if (!form.Load())
        return 1;
    auto* buddies = form.feature<app::Buddies>();
    if (!buddies)
        return 1;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    buddies->path = std::wstring(temp) + L"buddies_shot.ini";
    std::ofstream(buddies->path.c_str(), std::ios::binary) << kSampleBuddies;
    app::frmBuddies& window = buddies->window();
    window.myFaves1.Clear();
    window.LoadBuddies();
    window.myFaves1->SelectIndex(3);
    SetWindowTextW(window.txtBuddy, L"Noble");
    SetWindowPos(window.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window.Show();
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, QuitTimer);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
