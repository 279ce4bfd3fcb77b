// The list refresh ("Get  Halo CE Server List"): the master's list, a status request to
// every listed server, a grid row for every reply with the totals and servers.ini, and
// "Go!" of the player search, which starts a refresh.
#pragma once

#include "app/frmMain.h"
#include "core/listfiles.h"
#include "core/masterdialogue.h"
#include "core/serveraddress.h"
#include "core/statusreply.h"

#include <memory>
#include <string>

namespace app {

class ListRefresh : public Feature {
public:
    explicit ListRefresh(frmMain& form);

    void RefreshServerList();
    // A status reply on ws2.
    void ws2_DataArrival(long bytesTotal);

    // The master dialogue owns ws1 (TCP) and ws2 (UDP).
    core::MasterDialogue master;
    core::RefreshReplyGate refreshGate;
    core::RefreshTotals totals;
    // Where servers.ini goes; the program's folder unless set before the first reply.
    std::wstring serversIniPath;
    std::unique_ptr<core::ServersIni> serversIni;

private:
    void showCounts();
    frmMain& form_;
    // Totals and server count wait for the next pass of the message loop (one repaint for
    // a run of replies).
    bool countsPending_ = false;
};

void InstallListRefresh(frmMain& form);

} // namespace app
