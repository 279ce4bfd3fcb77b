#include "core/masterdialogue.h"

#include <windows.h>


#include "base/error.h"
#include "core/msgwait.h"

namespace core {

namespace {
std::string HostBytes(const std::wstring& host)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, host.data(), static_cast<int>(host.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, host.data(), static_cast<int>(host.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::uint64_t SteadyMicroseconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart / frequency.QuadPart * 1000000 +
                                      now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
}
} // namespace

MasterDialogue::MasterDialogue()
{
    // A wait that ends late under load may end on its time-out with messages queued; they
    // run before the next send, so a run never holds the window's messages back.
    wait = [](int milliseconds) { return MsgWait(milliseconds) && DispatchPendingNow(); };
    clock = SteadyMicroseconds;
    ws1.onDataArrival = [this](long bytesTotal) { ws1_DataArrival(bytesTotal); };
}

MasterDialogue::~MasterDialogue() { *alive_ = false; }

void MasterDialogue::ReconnectMaster()
{
    ws1.Close();
    decoder_.Reset();
    pending_.clear();
    finished_ = false;
    const MasterServerAddress master = masterAddress();
    ws1.SetRemoteHost(HostBytes(master.host));
    ws1.SetRemotePort(master.port);
    ws1.Connect();
}

void MasterDialogue::QueryServer(Endpoint server)
{
    if (onQueryServer)
        onQueryServer(server);
    ws2.SendDatagram(server.address, server.port, kStatusRequest);
}

void MasterDialogue::ws1_DataArrival(long)
{
    std::string arrival;
    try {
        arrival = ws1.GetData();
    } catch (const base::Error&) {
        return;
    }
    const MasterListDecoder::Result result = decoder_.Feed(arrival);
    if (result.challenge) {
        try {
            ws1.SendData(result.request);
        } catch (const base::Error&) {
        }
        return;
    }
    pending_.insert(pending_.end(), result.servers.begin(), result.servers.end());
    finished_ = result.finished;
    // A run already going (this is an arrival inside its wait) sends these in turn.
    if (querying_)
        return;
    querying_ = true;
    schedule_.Restart();
    const std::shared_ptr<bool> alive = alive_;
    while (!pending_.empty()) {
        const ServerEntry server = pending_.front();
        pending_.pop_front();
        const std::uint64_t sentAt = clock();
        try {
            QueryServer(server);
        } catch (const base::Error&) {
            // an unusable entry is skipped; the wait and the next one follow
        }
        // Paced against the run's schedule: a send that is due already goes at once, and
        // the schedule bounds how many go in a row before a wait lets messages run.
        const int milliseconds = schedule_.WaitAfterSend(sentAt, clock());
        if (milliseconds > 0 && (!wait(milliseconds) || !*alive))
            return;
    }
    querying_ = false;
    if (finished_ && onListQueried)
        onListQueried();
}

} // namespace core
