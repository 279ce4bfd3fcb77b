#include "app/refresh.h"

#include "core/apperror.h"
#include "core/codepage.h"
#include "core/serveraddress.h"

namespace app {

namespace {
// Single line, ellipsis where the name is cut.
constexpr uint32_t kNameTextFlags = 0x40020;
constexpr wchar_t kServersIniName[] = L"servers.ini";
} // namespace

ListRefresh::ListRefresh(frmMain& form) : form_(form)
{
    master.onQueryServer = [this](const std::string& host, long port) {
        const auto address = core::ParseIPv4(core::FromCodePage(host));
        if (address && port > 0 && port <= 65535)
            refreshGate.Probed(*address, static_cast<std::uint16_t>(port));
    };
    // A failed read comes as an error event and then a data event whose GetData fails;
    // only the data event is handled, so a failure makes no row.
    master.ws2.onDataArrival = [this](long bytesTotal) { ws2_DataArrival(bytesTotal); };
    master.onListQueried = [this] { form_.events().listDone.raise(); };

    form.setCommandSteps(cmd::ListRefresh, {[this] { RefreshServerList(); }});
    form.setCommandSteps(cmd::PlayerSearch, {[this] {
                             const std::wstring name = frmMain::Text(form_.txtPlayer);
                             if (name.empty())
                                 return;
                             form_.cmdMenu_Click(cmd::ListRefresh);
                             form_.events().playerSearch.raise(name);
                         }});
}

void ListRefresh::RefreshServerList()
{
    grid::vbalGrid& grid = form_.grdServers;
    grid.setRedraw(false);
    grid.clear();
    totals = {};
    for (HWND box : {form_.txtPlayers, form_.txtCTF, form_.txtSlayer, form_.txtOther})
        frmMain::SetText(box, L"0");
    frmMain::SetText(form_.lblCount, core::ServerCountText(0));
    grid.setRedraw(true);
    refreshGate.StartRefresh();
    form_.events().refreshStarted.raise();
    master.ReconnectMaster();
}

void ListRefresh::ws2_DataArrival(long)
{
    std::string bytes;
    try {
        bytes = master.ws2.GetData();
    } catch (const core::AppError&) {
        return;
    }
    const std::string& host = master.ws2.RemoteHostIP();
    const long port = master.ws2.PeerPort();
    if (port <= 0 || port > 65535 || !refreshGate.Accept(host, static_cast<std::uint16_t>(port)))
        return;
    const std::wstring address = core::FromCodePage(host);
    const core::StatusRow row =
        core::MakeStatusRow(core::SplitStatusReply(core::FromCodePage(bytes)), address, static_cast<unsigned short>(port));

    // Row, totals and count are taken and written with no wait in between.
    grid::vbalGrid& grid = form_.grdServers;
    if (grid.columns() < 1)
        form_.SetupServerGrid();
    grid.setAppendMode(true);
    const int r = grid.rows() + 1;
    grid.setCellDetails(r, 1, row.name, kNameTextFlags, -1);
    grid.setCellText(r, 2, row.ping);
    grid.setCellText(r, 3, row.address);
    grid.setCellText(r, 4, std::to_wstring(row.port));
    grid.setCellText(r, 5, row.map);
    grid.setCellText(r, 6, row.players);
    grid.setCellForeColor(r, 6, ToColorRef(row.PlayersColour()));
    grid.setCellText(r, 7, row.gameType);
    grid.setCellText(r, 8, row.password);
    totals += row.counts;
    // The boxes repaint as their text is set: they show the totals once a pass.
    if (!countsPending_ && form_.runNextPass([this] { showCounts(); }))
        countsPending_ = true;
    if (!countsPending_)
        showCounts();

    try {
        if (!serversIni)
            serversIni = std::make_unique<core::ServersIni>(
                serversIniPath.empty() ? core::AppFolder() + L"\\" + kServersIniName : serversIniPath);
        serversIni->WriteServerToIni(r, row.name, row.address, std::to_wstring(row.port), row.map, row.players,
                                     row.gameType, row.password);
    } catch (const std::exception&) {
        // The record file is a by-product; the row stands without it.
    }
    form_.events().statusRow.raise(row, r);
}

void ListRefresh::showCounts()
{
    countsPending_ = false;
    frmMain::SetText(form_.txtPlayers, std::to_wstring(totals.players));
    frmMain::SetText(form_.txtCTF, std::to_wstring(totals.ctf));
    frmMain::SetText(form_.txtSlayer, std::to_wstring(totals.slayer));
    frmMain::SetText(form_.txtOther, std::to_wstring(totals.other));
    frmMain::SetText(form_.lblCount, core::ServerCountText(form_.grdServers.rows()));
}

void InstallListRefresh(frmMain& form) { form.addFeature(std::make_unique<ListRefresh>(form)); }

} // namespace app
