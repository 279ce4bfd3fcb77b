#include "app/refresh.h"

#include "app/gridcolumns.h"
#include "base/error.h"

namespace app {

namespace {
// Single line, ellipsis where the name is cut.
constexpr uint32_t kNameTextFlags = 0x40020;
} // namespace

ListRefresh::ListRefresh(frmMain& form) : form_(form)
{
    onRow_ = session.row.listen([this](const core::StatusRow& row, int number) { showRow(row, number); });
    onListDone_ = session.listDone.listen([this] { form_.events().listDone.raise(); });
    // The main window's object lives until the process ends, so the session is never
    // destroyed: records still waiting for a write reach servers.ini when the window unloads.
    onUnloading_ = form.events().unloading.listen([this] {
        if (!session.serversIni)
            return;
        try {
            session.serversIni->Flush();
        } catch (const base::Error&) {
            // A by-product: closing goes on.
        }
    });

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
    for (HWND box : {form_.txtPlayers, form_.txtCTF, form_.txtSlayer, form_.txtOther})
        frmMain::SetText(box, L"0");
    frmMain::SetText(form_.lblCount, core::ServerCountText(0));
    grid.setRedraw(true);
    form_.events().refreshStarted.raise();
    session.Start();
}

void ListRefresh::showRow(const core::StatusRow& row, int number)
{
    grid::vbalGrid& grid = form_.grdServers;
    if (grid.columns() < 1)
        form_.SetupServerGrid();
    grid.setAppendMode(true);
    // The session numbers its rows as the grid, emptied at the start, adds them.
    const int r = number;
    const auto col = [&grid](const wchar_t* key) { return grid.model().columnIndex(key); };
    grid.setCellDetails(r, col(column::Name), row.name, kNameTextFlags, -1);
    grid.setCellText(r, col(column::Ping), row.ping);
    grid.setCellText(r, col(column::IP), row.server.AddressText());
    grid.setCellText(r, col(column::Port), std::to_wstring(row.server.port));
    grid.setCellText(r, col(column::Map), row.map);
    grid.setCellText(r, col(column::Players), row.players);
    grid.setCellForeColor(r, col(column::Players), ToColorRef(row.PlayersColour()));
    grid.setCellText(r, col(column::GameType), row.gameType);
    grid.setCellText(r, col(column::Password), row.password);
    // The boxes repaint as their text is set: they show the totals once a pass.
    if (!countsPending_ && form_.runNextPass([this] { showCounts(); }))
        countsPending_ = true;
    if (!countsPending_)
        showCounts();
    form_.events().statusRow.raise(row, r);
}

void ListRefresh::showCounts()
{
    countsPending_ = false;
    const core::RefreshTotals& totals = session.totals();
    frmMain::SetText(form_.txtPlayers, std::to_wstring(totals.players));
    frmMain::SetText(form_.txtCTF, std::to_wstring(totals.ctf));
    frmMain::SetText(form_.txtSlayer, std::to_wstring(totals.slayer));
    frmMain::SetText(form_.txtOther, std::to_wstring(totals.other));
    form_.grdServers_UpdateCount();
}

void InstallListRefresh(frmMain& form) { form.addFeature(std::make_unique<ListRefresh>(form)); }

} // namespace app
