// Pings: the sweep that fills the grid's ping column after a refresh (tmrPing) and the
// ping box of the queried server.
#pragma once

#include "app/frmMain.h"
#include "core/event.h"
#include "core/ping.h"

namespace app {

class ListRefresh;

class Pings : public Feature {
public:
    explicit Pings(frmMain& form);

    void tmrPing_Timer();
    void PingSelectedServer();

    core::PingSweep pingSweep;
    // The echo of the pings; core::Ping unless replaced (tests).
    core::PingSweep::Echo echo;

private:
    frmMain& form_;
    const ListRefresh* refresh_ = nullptr;
    core::Subscription onRow_, onListDone_;
    // A ping tick came while the list was being sent: the sweep runs once it is sent.
    bool sweepAfterList_ = false;
};

void InstallPings(frmMain& form);

} // namespace app
