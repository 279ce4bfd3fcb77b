// The detail query of the server in the query boxes ("Query", the re-query, "clear") and
// Launch's query before the game starts.
#pragma once

#include "app/frmMain.h"
#include "core/serveraddress.h"
#include "platform/winsock/winsock.h"

namespace app {

class DetailQuery : public Feature {
public:
    explicit DetailQuery(frmMain& form);

    void QueryCurrentServer();
    void SendPreJoinQuery();
    void wsHaloData_DataArrival(long bytesTotal);

    winsock::Socket wsHaloData{winsock::Protocol::Udp};
    // Launch's socket; its replies are raised as MainEvents::preJoinReply.
    winsock::Socket wsPass{winsock::Protocol::Udp};
    core::DetailReplyGate detailGate;

private:
    frmMain& form_;
    bool balloonOpen_ = false;
};

void InstallDetailQuery(frmMain& form);

} // namespace app
