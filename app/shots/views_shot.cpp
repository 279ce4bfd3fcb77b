// Not shipped: opens the main window with a client area of the given size, fills the grid,
// the detail view and the favourites with samples, and writes a screenshot of every view:
//   torvanex_views_shot.exe WIDTH HEIGHT FOLDER [max]
// FOLDER receives one BMP per view (01-servers.bmp ... 09-about.bmp); tools/views-shots.sh
// runs it under Xvfb and converts them.
#include "app/favorites.h"
#include "app/frmMain.h"
#include "app/query.h"
#include "platform/window/screenshot.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// Fills the server grid with 40 generated rows, the five detail lists, the data label and eight
// favourites, so each captured view has content.
void FillSamples(app::frmMain& form)
{
    auto& grid = form.grdServers;
    grid.setAppendMode(true);
    const wchar_t* maps[] = {L"Bloodgulch", L"Sidewinder", L"Damnation", L"Hangemhigh", L"Prisoner", L"Chillout"};
    // Each column cycles on the row number. For example, row 7 gives ping "58 ms", port 2300 (7 %
    // 7 = 0), map "Sidewinder" (7 % 6 = 1), "7/16", "Ctf" and "No". Players never exceed 16
    // because of the % 17.
    for (int row = 1; row <= 40; ++row) {
        const std::wstring cells[] = {L"Sample Server Number " + std::to_wstring(row),
                                      std::to_wstring(30 + row * 4) + L" ms",
                                      L"192.0.2." + std::to_wstring(row),
                                      std::to_wstring(2300 + row % 7),
                                      maps[row % 6],
                                      std::to_wstring(row % 17) + L"/16",
                                      row % 3 ? L"Ctf" : L"Slayer",
                                      row % 5 ? L"No" : L"Yes"};
        for (int col = 1; col <= 8; ++col)
            grid.setCellText(row, col, cells[col - 1]);
    }
    // Selecting row 3 does not run the selection handler, so it is called by hand with column 1,
    // and the count is refreshed after the grid is complete.
    grid.setAppendMode(false);
    grid.setSelectedRow(3);
    form.grdServers_SelectionChange(3, 1);
    form.grdServers_UpdateCount();

    const std::pair<const wchar_t*, const wchar_t*> settings[] = {
        {L"Game Version", L"01.00.10.0621"}, {L"Server Port", L"2302"},     {L"Max. Players", L"16"},
        {L"Password", L"False"},             {L"Map Name", L"bloodgulch"},  {L"Dedicated", L"True"},
        {L"Game Mode", L"openplaying"},      {L"Classic Mode", L"False"},   {L"Current Players", L"16"},
        {L"Game Type", L"CTF"},              {L"Team Play", L"True"},       {L"Game Variant", L"CTF"},
        {L"Frag Limit", L"3"}};
    // Thirteen setting rows, each with image -1 and a single value.
    for (const auto& [text, value] : settings)
        app::AddListItem(form.ListView1, text, -1, {value});
    // Sixteen players alternate Red and Blue. For example, p = 0 gives "Player Name 1", 40 and
    // Red, while p = 15 gives "Player Name 16", 10 and Blue.
    for (int p = 0; p < 16; ++p)
        app::AddListItem(form.ListView2, L"Player Name " + std::to_wstring(p + 1), 0,
                {std::to_wstring(40 - p * 2), p % 2 ? L"Blue" : L"Red"});
    app::AddListItem(form.ListView3, L"Red", 0, {L"2"});
    app::AddListItem(form.ListView3, L"Blue", 0, {L"1"});
    const wchar_t* game[] = {L"Max. Lives",        L"Weapon Set",     L"Team Killing",      L"Team Killing Penalty",
                             L"Max. Respawn Time", L"Suicide Penalty", L"Radar",            L"Friendly Indicators",
                             L"Flag Indicators",   L"Max. Health",     L"Invisibility",     L"Player Equipment",
                             L"Infinite Grenades", L"Shield",          L"Max. Respawn Growth", L"Odd Man Out"};
    for (const wchar_t* text : game)
        app::AddListItem(form.ListView4, text, -1, {L"Sample value"});
    for (const wchar_t* text : {L"Vehicle Respawn", L"Red Vehicles", L"Blue Vehicles"})
        app::AddListItem(form.ListView5, text, 0, {L"Default"});
    app::frmMain::SetText(form.lblData, L"Sample Server Number 3");

    // Points the favourites at views_shot.ini in the temp folder before the sample list replaces
    // the current one.
    if (auto* faves = form.feature<app::Favorites>()) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        faves->path = std::wstring(temp) + L"views_shot.ini";
    }
    form.myFaves1.Clear();
    for (int i = 1; i <= 8; ++i)
        form.myFaves1.AddItem(L"CTF", L"", L"192.0.2." + std::to_wstring(i) + L":2302",
                              L"Favourite Server " + std::to_wstring(i));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // WIDTH, HEIGHT and FOLDER are required. The program exits with 2 on a usage error and with 1
    // on a failed load or a failed save.
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: torvanex_views_shot WIDTH HEIGHT FOLDER [max]\n");
        return 2;
    }
    // _wtoi gives 0 for text that is not a number, which would ask for an empty client area.
    const int width = _wtoi(argv[1]), height = _wtoi(argv[2]);
    const std::wstring folder = argv[3];
    app::frmMain& form = app::frmMain::Instance();
    if (!form.Load())
        return 1;
    // Width and height are the wanted client size. AdjustWindowRectEx grows the rectangle by the
    // overlapped style's frame and caption (no menu), so the outer size set next gives that client
    // area.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(form.hwnd(), HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top, 0);
    // "max" as a fourth argument: the window maximised on its screen instead.
    form.Show(argc > 4 && std::wstring(argv[4]) == L"max" ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    FillSamples(form);
    RECT client;
    GetClientRect(form.hwnd(), &client);
    // Prints the client size actually obtained, which differs from the request when "max" is
    // given.
    std::wprintf(L"client %ldx%ld\n", client.right, client.bottom);

    using namespace app::cmd;
    // Nine views in click order; each name becomes the bitmap's file name in FOLDER.
    const std::pair<app::CommandIndex, const wchar_t*> views[] = {
        {ServersTab, L"01-servers"}, {CurrentGameTab, L"02-current-game"}, {PlayersTab, L"03-players"},
        {MiscTab, L"04-misc"},       {VehiclesTab, L"05-vehicles"},       {FavesTab, L"06-faves"},
        {SettingsTab, L"07-settings"}, {ToolsTab, L"08-tools"},           {About, L"09-about"}};
    for (const auto& [index, name] : views) {
        form.clickIt(index);
        // Pumps messages for 600 ms after each click, so the view is laid out and painted before
        // its client area is captured.
        window::PumpFor(600);
        // The first failed save stops the run with 1; bitmaps already written stay in FOLDER.
        if (!window::SaveClientBitmap(form.hwnd(), folder + L"\\" + name + L".bmp"))
            return 1;
    }
    // The window is destroyed directly, since no message loop runs after the captures.
    DestroyWindow(form.hwnd());
    return 0;
}
