#include "core/refreshsession.h"

#include "base/error.h"
#include "core/codepage.h"

namespace core {

namespace {
constexpr wchar_t kServersIniName[] = L"servers.ini";
} // namespace

RefreshSession::RefreshSession()
{
    master.onQueryServer = [this](Endpoint server) { gate_.Probed(server); };
    // A failed read comes as an error event and then a data event whose GetData fails;
    // only the data event is handled, so a failure makes no row.
    master.ws2.onDataArrival = [this](long bytesTotal) { ws2_DataArrival(bytesTotal); };
    master.onListQueried = [this] { listDone.raise(); };
}

void RefreshSession::Start()
{
    totals_ = {};
    rows_ = 0;
    gate_.StartRefresh();
    master.ReconnectMaster();
}

void RefreshSession::ws2_DataArrival(long)
{
    std::string bytes;
    try {
        bytes = master.ws2.GetData();
    } catch (const base::Error&) {
        return;
    }
    const long port = master.ws2.PeerPort();
    if (port <= 0 || port > 65535)
        return;
    const Endpoint sender{master.ws2.PeerAddress(), static_cast<std::uint16_t>(port)};
    if (!gate_.Accept(sender))
        return;
    const StatusRow made = MakeStatusRow(SplitStatusReply(FromCodePage(bytes)), sender);
    totals_ += made.counts;
    const int number = ++rows_;
    try {
        if (!serversIni)
            serversIni = std::make_unique<ServersIni>(serversIniPath.empty() ? AppFolder() + L"\\" + kServersIniName
                                                                             : serversIniPath);
        serversIni->WriteServerToIni(number, made);
    } catch (const std::exception&) {
        // The record file is a by-product; the row stands without it.
    }
    row.raise(made, number);
}

} // namespace core
