// The list refresh's talk with the master server: ws1 (TCP) fetches the list, ws2 (UDP)
// sends "\status" to every listed server. The refresh session (core/refreshsession.h) owns
// one of these and handles ws2's replies.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/masterlist.h"
#include "core/sendschedule.h"
#include "core/settings.h"
#include "platform/winsock/winsock.h"

namespace core {

class MasterDialogue {
public:
    MasterDialogue();
    ~MasterDialogue();
    MasterDialogue(const MasterDialogue&) = delete;
    MasterDialogue& operator=(const MasterDialogue&) = delete;

    winsock::Socket ws1{winsock::Protocol::Tcp};
    winsock::Socket ws2{winsock::Protocol::Udp}; // broadcast stays off

    // The refresh command's part: closes ws1, forgets what the last connection left
    // unfinished and connects to the master of the "MasterServer" setting. Socket
    // failures raise base::Error to the caller.
    void ReconnectMaster();

    // ws1's data event: the challenge is answered with the list request; list data is
    // decoded and every listed server is queried in list order, 10 ms apart. Arrivals
    // that come during those waits add their servers to the same run.
    void ws1_DataArrival(long bytesTotal);

    // True while the run that sends "\status" to the listed servers is going.
    bool Sending() const { return querying_; }

    // Sends "\status" to the server over ws2; socket failures reach the caller.
    void QueryServer(Endpoint server);

    // Where the master is; the setting by default.
    std::function<MasterServerAddress()> masterAddress = MasterServerSetting;
    // The pacing wait; by default the program's message-pumping wait, after which the
    // messages queued meanwhile run once. False ends the run
    // (the program is closing). A run keeps to one server every 10 ms on average: after a
    // send it waits the time left until the next send's slot; sends that fell due while a
    // wait ran late go out together, a few at most, before the next wait.
    std::function<bool(int milliseconds)> wait;
    // The pacing clock in microseconds; a steady system counter by default.
    std::function<std::uint64_t()> clock;
    // Told of every server just before it is sent "\status" (the reply check's list).
    std::function<void(Endpoint server)> onQueryServer;
    // Told when the list's terminator has arrived and every server of it was queried.
    std::function<void()> onListQueried;

private:
    static constexpr std::uint64_t kPacingMicroseconds = 10000;
    MasterListDecoder decoder_;
    SendSchedule schedule_{kPacingMicroseconds};
    std::deque<ServerEntry> pending_;
    bool querying_ = false;
    bool finished_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace core
