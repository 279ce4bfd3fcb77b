// Not shipped: opens the main window on the favourites view with a filled list, a selected
// row and a queried one, and the editor filled by Edit, for screenshots. Closes itself after the number of seconds given
// on its command line (default 8); the sample list is not saved over favorites.ini.
#include "app/favorites.h"
#include "app/frmMain.h"

#include <cstdlib>
#include <string>

namespace {

struct SampleFave {
    const wchar_t* title;
    const wchar_t* host;
    const wchar_t* type;
};

constexpr SampleFave kFaves[] = {
    {L"Blood Gulch Veterans", L"192.0.2.14:2302", L"CTF"},
    {L"Sniper Heaven 24/7", L"192.0.2.27:2302", L"Slayer"},
    {L"Midnight Snipers & Friends", L"198.51.100.3:2304", L"Slayer"},
    {L"[HCE] Rocket Race - the longest name on the whole list", L"198.51.100.9:2302", L"Race"},
    {L"Clan Wars - Practice", L"203.0.113.40:2310", L"Team Slayer"},
    {L"Oddball Madness", L"203.0.113.41:2302", L"Oddball"},
    {L"King of the Hill EU", L"192.0.2.80:2306", L"King"},
};

void CALLBACK CloseWindowTimer(HWND window, UINT, UINT_PTR, DWORD) { PostMessageW(window, WM_CLOSE, 0, 0); }

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const int seconds = commandLine && *commandLine ? _wtoi(commandLine) : 8;
    app::frmMain& form = app::frmMain::Instance();
    form.setQuitOnClose(true);
    if (!form.Load())
        return 1;
    if (auto* faves = form.feature<app::Favorites>()) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        faves->path = std::wstring(temp) + L"favorites_shot.ini";
    }
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 1060, 720, SWP_NOZORDER);
    form.Show(SW_SHOWNORMAL);
    form.clickIt(app::cmd::FavesTab);
    form.myFaves1.Clear();
    for (const SampleFave& fave : kFaves)
        form.myFaves1.AddItem(fave.type, L"", fave.host, fave.title);
    form.myFaves1->Query(2);
    // The editor shows favourite 5 being edited.
    form.myFaves1->SelectIndex(5);
    form.clickIt(app::cmd::FaveEdit);
    SetTimer(form.hwnd(), 99, static_cast<UINT>(seconds) * 1000, CloseWindowTimer);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
