// Not shipped: opens the main window on the servers view with a grid filled as a list
// refresh fills it, for screenshots. Closes itself after the number of seconds given
// on its command line (default 8).
#include "app/frmMain.h"

#include <cstdlib>
#include <string>

namespace {

// Holds one grid row's eight cell texts, in the order of grid columns 1 to 8.
struct SampleServer {
    const wchar_t* name;
    const wchar_t* ping;
    const wchar_t* address;
    const wchar_t* port;
    const wchar_t* map;
    const wchar_t* players;
    const wchar_t* type;
    const wchar_t* password;
};

constexpr SampleServer kServers[] = {
    {L"Blood Gulch Veterans", L"38 ms", L"192.0.2.14", L"2302", L"Bloodgulch", L"14/16", L"Ctf", L"No"},
    {L"Sniper Heaven 24/7", L"52 ms", L"192.0.2.27", L"2302", L"Sidewinder", L"16/16", L"Slayer", L"No"},
    {L"Midnight Snipers", L"64 ms", L"198.51.100.3", L"2304", L"Damnation", L"9/16", L"Slayer", L"No"},
    {L"[HCE] Rocket Race", L"71 ms", L"198.51.100.9", L"2302", L"Hangemhigh", L"6/12", L"Race", L"No"},
    {L"Clan Wars - Practice", L"88 ms", L"203.0.113.40", L"2310", L"Prisoner", L"4/8", L"Slayer", L"Yes"},
    {L"Oddball Madness", L"93 ms", L"203.0.113.41", L"2302", L"Chillout", L"11/16", L"Oddball", L"No"},
    {L"King of the Hill EU", L"104 ms", L"192.0.2.80", L"2306", L"Derelict", L"12/16", L"King", L"No"},
    {L"Warthog Jump Club", L"117 ms", L"192.0.2.81", L"2302", L"Deathisland", L"16/16", L"Ctf", L"No"},
    {L"Tournament Server #2", L"121 ms", L"198.51.100.77", L"2302", L"Wizard", L"0/16", L"Ctf", L"Yes"},
    {L"Friday Night Frag", L"135 ms", L"198.51.100.78", L"2303", L"Battlecreek", L"7/16", L"Slayer", L"No"},
    {L"Infinity Big Team", L"142 ms", L"203.0.113.5", L"2302", L"Infinity", L"15/16", L"Ctf", L"No"},
    {L"Longest Hallway", L"150 ms", L"203.0.113.6", L"2302", L"Longest", L"2/16", L"Slayer", L"No"},
    {L"Boarding Action Fans", L"163 ms", L"192.0.2.120", L"2302", L"Beavercreek", L"5/10", L"Ctf", L"No"},
    {L"Ice Fields Vehicle CTF", L"177 ms", L"192.0.2.121", L"2305", L"Icefields", L"10/16", L"Ctf", L"No"},
    {L"Gephyrophobia Bridge", L"189 ms", L"198.51.100.140", L"2302", L"Gephyrophobia", L"8/16", L"Ctf", L"No"},
    {L"Timberland Rumble", L"201 ms", L"198.51.100.141", L"2302", L"Timberland", L"3/16", L"King", L"No"},
    {L"Rat Race Sprint", L"215 ms", L"203.0.113.90", L"2302", L"Ratrace", L"1/16", L"Race", L"No"},
    {L"Danger Canyon Duel", L"...", L"203.0.113.91", L"2307", L"Dangercanyon", L"2/2", L"Slayer", L"Yes"},
    {L"Private Scrim", L"???", L"192.0.2.200", L"2302", L"Carousel", L"0/8", L"Slayer", L"Yes"},
    {L"Old School Hang 'em", L"firewall", L"192.0.2.201", L"2302", L"Hangemhigh", L"6/16", L"Oddball", L"No"},
};

// Posting WM_CLOSE lets the main window go through its normal close; with quit-on-close set above,
// that close is what ends the loop.
void CALLBACK CloseWindowTimer(HWND window, UINT, UINT_PTR, DWORD) { PostMessageW(window, WM_CLOSE, 0, 0); }

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    // Any command-line text is read as seconds; text that is not a number gives 0, so the window
    // closes almost at once.
    const int seconds = commandLine && *commandLine ? _wtoi(commandLine) : 8;
    app::frmMain& form = app::frmMain::Instance();
    form.setQuitOnClose(true);
    if (!form.Load())
        return 1;
    // Places the window at the top-left at 1060 by 720; SWP_NOZORDER keeps its place in the
    // stacking order.
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 1060, 720, SWP_NOZORDER);
    form.Show(SW_SHOWNORMAL);

    auto& grid = form.grdServers;
    // Append mode stays on only while the rows are written and is turned off once all forty are
    // in.
    grid.setAppendMode(true);
    int row = 0;
    // Two passes give rows 1 to 40. The second pass adds " II" to each name, so row 26 reads
    // "Oddball Madness II".
    for (int copy = 0; copy < 2; ++copy) {
        for (const SampleServer& s : kServers) {
            ++row;
            const std::wstring name = copy ? std::wstring(s.name) + L" II" : s.name;
            const wchar_t* cells[] = {name.c_str(), s.ping, s.address, s.port, s.map, s.players, s.type, s.password};
            for (int col = 1; col <= 8; ++col)
                grid.setCellText(row, col, cells[col - 1]);
            // A players text starting with "16/" paints column 6 red, e.g. "16/16"; every other
            // count is painted white.
            const bool full = std::wstring(s.players).starts_with(L"16/");
            grid.setCellForeColor(row, 6, full ? RGB(255, 0, 0) : RGB(255, 255, 255));
            // Column 8 gets image index 1 for a password of "Yes" and -1 for anything else.
            grid.setCellPicture(row, 8, std::wstring(s.password) == L"Yes" ? 1 : -1);
        }
    }
    grid.setAppendMode(false);
    // Selecting row 3 alone does not run the selection handler, so it is called by hand for row 3,
    // column 1. The count is then updated from the filled grid.
    grid.setSelectedRow(3);
    form.grdServers_SelectionChange(3, 1);
    form.grdServers_UpdateCount();
    // Timer id 99 on the main window; its callback posts the close after seconds times 1000
    // milliseconds.
    SetTimer(form.hwnd(), 99, static_cast<UINT>(seconds) * 1000, CloseWindowTimer);
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and both end the loop.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
