// One list refresh, without a window: the master dialogue (ws1 fetches the list, ws2 asks
// every listed server for its status), the check that a reply comes from a server asked
// in this refresh, the running totals and the servers.ini records. Every accepted reply
// is raised as a row; the end of the list as "list done".
#pragma once

#include "core/event.h"
#include "core/listfiles.h"
#include "core/masterdialogue.h"
#include "core/serveraddress.h"
#include "core/statusreply.h"

#include <memory>
#include <string>

namespace core {

class RefreshSession {
public:
    RefreshSession();
    RefreshSession(const RefreshSession&) = delete;
    RefreshSession& operator=(const RefreshSession&) = delete;

    // Forgets the last refresh (rows, totals, probes) and connects to the master. Socket
    // failures raise base::Error to the caller.
    void Start();

    // A status reply on ws2: a row when it comes from a server asked in this refresh, once
    // per server.
    void ws2_DataArrival(long bytesTotal);

    // True while the listed servers are being asked.
    bool Sending() const { return master.Sending(); }
    const RefreshTotals& totals() const { return totals_; }
    int rows() const { return rows_; }

    // An accepted reply's row and its number in this refresh (1 = first), after the totals
    // and servers.ini took it.
    Event<const StatusRow&, int> row;
    // The list has arrived in full and every server of it was asked.
    Event<> listDone;

    // Where servers.ini goes; the program's folder unless set before the first row.
    std::wstring serversIniPath;
    std::unique_ptr<ServersIni> serversIni;

    MasterDialogue master;

private:
    RefreshReplyGate gate_;
    RefreshTotals totals_;
    int rows_ = 0;
};

} // namespace core
