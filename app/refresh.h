// The list refresh ("Get  Halo CE Server List") as the window shows it: the refresh session
// of core does the talking; each of its rows goes into the grid, its totals into the
// boxes. Also "Go!" of the player search, which starts a refresh.
#pragma once

#include "app/frmMain.h"
#include "core/refreshsession.h"

namespace app {

class ListRefresh : public Feature {
public:
    explicit ListRefresh(frmMain& form);

    void RefreshServerList();

    core::RefreshSession session;

private:
    // Writes one row of the session into the grid.
    void showRow(const core::StatusRow& row, int number);
    void showCounts();
    frmMain& form_;
    core::Subscription onRow_, onListDone_, onUnloading_;
    // Totals and server count wait for the next pass of the message loop (one repaint for
    // a run of replies).
    bool countsPending_ = false;
};

void InstallListRefresh(frmMain& form);

} // namespace app
