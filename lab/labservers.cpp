// labservers: fake game servers on UDP ports of 127.0.0.1, consecutive or picked by the
// system (see lab/README.md).
#include "lab/labhost.h"
#include "lab/options.h"
#include "lab/reply.h"
#include "lab/scenario.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <deque>

namespace {

using namespace lab;

// Longest single wait for a completion, so the stop signal is checked at least this often even
// when no datagram or delayed reply is due.
constexpr unsigned kPollMs = 100;
// Upper bound accepted for the count option.
constexpr int kMaxServers = 1000;
constexpr std::size_t kLongestQuery = 2048; // a longer datagram is no query: it is not answered

// One fake server: a socket bound to loopback, the port it really got (learned after bind), and
// its behaviour copied from the scenario.
struct Endpoint {
    SOCKET socket = INVALID_SOCKET;
    int port = 0;
    LabServer server;
};

// A reply held back by a Delayed server: due is a GetTickCount64 time in milliseconds, endpoint is
// an index into the endpoint vector, and the bytes are built when the query arrives.
struct PendingReply {
    unsigned long long due = 0;
    std::size_t endpoint = 0;
    sockaddr_in to{};
    std::string bytes;
};

// Formats a peer as address:port for log lines, with the port turned from network to host order.
std::string PeerText(const sockaddr_in& peer)
{
    char address[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

// Success is logged only when the whole datagram went out; a short count or SOCKET_ERROR is logged
// with the Winsock error code, and nothing is retried.
void Send(const Endpoint& endpoint, const sockaddr_in& to, const std::string& bytes, LabLog& log)
{
    const int sent = sendto(endpoint.socket, bytes.data(), static_cast<int>(bytes.size()), 0,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent == static_cast<int>(bytes.size()))
        log.line("port " + std::to_string(endpoint.port) + ": answered " + PeerText(to) + " with " +
                 std::to_string(bytes.size()) + " bytes");
    else
        log.line("port " + std::to_string(endpoint.port) + ": send to " + PeerText(to) + " failed (" +
                 std::to_string(WSAGetLastError()) + ")");
}

// What one server does with a datagram it was sent.
void Answer(std::vector<Endpoint>& endpoints, std::size_t index, const std::string& datagram, const sockaddr_in& from,
            std::deque<PendingReply>& pending, LabLog& log)
{
    Endpoint& endpoint = endpoints[index];
    const std::string prefix = "port " + std::to_string(endpoint.port) + ": ";
    // Every datagram is logged before it is classified, so ignored and silent cases still show
    // what arrived.
    log.line(prefix + "from " + PeerText(from) + ": " + EscapeBytes(datagram));
    const QueryKind kind = ClassifyQuery(datagram);
    if (kind == QueryKind::None) {
        log.line(prefix + "not a query; ignored");
        return;
    }
    const LabServer& server = endpoint.server;
    // Silent is tested only after classification, so the log tells a recognised query apart from
    // noise.
    if (server.mode == ServerMode::Silent) {
        log.line(prefix + "silent; no answer");
        return;
    }
    if (server.mode == ServerMode::Delayed) {
        // The reply is built now and only its sending waits: with delayMs 1500 at tick 10000 it is
        // due at 11500, and the main loop shortens its wait to reach that time.
        pending.push_back({GetTickCount64() + static_cast<unsigned long long>(server.delayMs), index, from, ReplyFor(server, kind)});
        log.line(prefix + "answer in " + std::to_string(server.delayMs) + " ms");
        return;
    }
    Send(endpoint, from, ReplyFor(server, kind), log);
}

// One receive always waits on every socket, and finished receives come through one
// completion port: the program sleeps until a datagram arrives, however many sockets it
// holds (a select over all of them costs the system work per socket on every call).
struct Receiving {
    // One of these per socket, reused for every receive; the buffer and address fields are written
    // by the system while a receive is outstanding, so they must stay in place until it completes.
    WSAOVERLAPPED overlapped{};
    char bytes[kLongestQuery];
    sockaddr_in from{};
    int fromLength = 0;
    DWORD flags = 0;
};

// Each field is reset before posting because the system fills them, and fromLength is both input
// and output; immediate completion and pending both count as posted, since either way the result
// arrives through the completion port.
bool PostReceive(SOCKET socket, Receiving& receiving)
{
    receiving.overlapped = {};
    receiving.from = {};
    receiving.fromLength = sizeof receiving.from;
    receiving.flags = 0;
    WSABUF buffer{sizeof receiving.bytes, receiving.bytes};
    return WSARecvFrom(socket, &buffer, 1, nullptr, &receiving.flags, reinterpret_cast<sockaddr*>(&receiving.from),
                       &receiving.fromLength, &receiving.overlapped, nullptr) == 0 ||
           WSAGetLastError() == WSA_IO_PENDING;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options =
        ParseOptions(Arguments(argc, argv), {L"scenario", L"first-port", L"count", L"list-out", L"log", L"seconds"});
    LabLog log(options.text(L"log"));
    // Option errors collect in options.error and are checked after both numbers are read.
    const int firstPort = options.number(L"first-port", 2302, 0, 65535); // 0: the system picks each port
    const int seconds = options.number(L"seconds", 600, 1, 86400);
    // Checked before the scenario is loaded because the count option's default depends on the
    // scenario's size.
    if (!options.error.empty())
        return Fail(log, L"labservers: " + options.error, 2);

    std::vector<LabServer> servers;
    if (options.has(L"scenario")) {
        std::string text;
        if (!ReadWholeFile(options.text(L"scenario"), text))
            return Fail(log, L"labservers: cannot read " + options.text(L"scenario"), 2);
        ScenarioResult scenario = ParseScenario(text);
        for (const std::string& error : scenario.errors)
            log.line("scenario " + error);
        if (!scenario.ok())
            return Fail(log, L"labservers: the scenario has errors", 2);
        servers = std::move(scenario.servers);
    } else {
        servers = DefaultScenario();
    }
    if (servers.empty())
        return Fail(log, L"labservers: the scenario has no server", 2);
    // The count defaults to the number of servers in the scenario and is range-checked to 1
    // through kMaxServers.
    const int count = options.number(L"count", static_cast<int>(servers.size()), 1, kMaxServers);
    if (!options.error.empty())
        return Fail(log, L"labservers: " + options.error, 2);
    // With first port 2302 and count 3 the ports are 2302 to 2304; first port 65535 with count 2
    // would need 65536 and fails. Port 0 skips this because the system picks every port.
    if (firstPort != 0 && firstPort + count - 1 > 65535)
        return Fail(log, L"labservers: the ports run past 65535", 2);

    StopSignal stop(seconds);
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return Fail(log, L"labservers: no Winsock", 3);

    // More servers than the scenario holds repeat it from the start.
    std::vector<Endpoint> endpoints(static_cast<std::size_t>(count));
    std::string listOut;
    for (int i = 0; i < count; ++i) {
        Endpoint& endpoint = endpoints[static_cast<std::size_t>(i)];
        endpoint.port = firstPort == 0 ? 0 : firstPort + i;
        // With three scenario servers and a count of 7 the endpoints get servers 0, 1, 2, 0, 1, 2,
        // 0.
        endpoint.server = servers[static_cast<std::size_t>(i) % servers.size()];
        endpoint.socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        const BOOL exclusive = TRUE;
        // Exclusive use keeps another socket from binding the same port while this one holds it.
        setsockopt(endpoint.socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive);
        const int bufferSize = 1 << 18; // room for an oversized reply
        setsockopt(endpoint.socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bufferSize), sizeof bufferSize);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<u_short>(endpoint.port));
        // A failed socket() is caught here together with a failed bind.
        if (endpoint.socket == INVALID_SOCKET ||
            bind(endpoint.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return Fail(log, L"labservers: cannot bind 127.0.0.1:" + std::to_wstring(endpoint.port), 3);
        int addressSize = sizeof address;
        // Needed when the system picks the port; with a fixed port it reports the same number.
        if (getsockname(endpoint.socket, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0)
            return Fail(log, L"labservers: cannot learn the port of server " + std::to_wstring(i), 3);
        endpoint.port = ntohs(address.sin_port);
        listOut += "127.0.0.1:" + std::to_string(endpoint.port) + "\r\n";
    }
    // Written only after every socket is bound, so each listed port is already held by this
    // process.
    if (options.has(L"list-out") && !WriteWholeFile(options.text(L"list-out"), listOut))
        return Fail(log, L"labservers: cannot write " + options.text(L"list-out"), 2);
    const std::string ports = firstPort == 0 ? std::string("ports from the system")
                                             : std::to_string(firstPort) + "-" + std::to_string(firstPort + count - 1);
    log.line("listening on 127.0.0.1:" + ports + " with " + std::to_string(count) + " servers (process " +
             std::to_string(GetCurrentProcessId()) + ")");

    // A single completion port with concurrency 1 serves all sockets from this one thread.
    HANDLE completions = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (!completions)
        return Fail(log, L"labservers: no completion port", 3);
    // Sized once and never resized, since each element is in use by an outstanding receive.
    std::vector<Receiving> receiving(endpoints.size());
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // The completion key is the endpoint index, which is how the loop finds the socket and its
        // receive state.
        if (!CreateIoCompletionPort(reinterpret_cast<HANDLE>(endpoints[i].socket), completions, i, 0) ||
            !PostReceive(endpoints[i].socket, receiving[i]))
            return Fail(log, L"labservers: cannot receive on port " + std::to_wstring(endpoints[i].port), 3);
    }

    std::deque<PendingReply> pending; // replies of delayed servers, not yet sent
    while (!stop.stopped()) {
        // The wait is the poll interval shortened to the earliest due reply, or 0 for an overdue
        // one: a reply due in 30 ms gives a 30 ms wait.
        unsigned long long wait = kPollMs;
        const unsigned long long now = GetTickCount64();
        for (const PendingReply& reply : pending)
            wait = std::min(wait, reply.due > now ? reply.due - now : 0);
        DWORD got = 0;
        ULONG_PTR index = 0;
        OVERLAPPED* finished = nullptr;
        // On timeout finished stays null; on a failed receive received is FALSE but finished is
        // set.
        const BOOL received = GetQueuedCompletionStatus(completions, &got, &index, &finished, static_cast<DWORD>(wait));
        // The index comes from the completion key and is range-checked before it is used to pick a
        // socket.
        if (finished && index < endpoints.size()) {
            // A failed receive is a reset reported for an earlier reply, or a datagram too
            // long for a query: nothing to answer.
            Receiving& done = receiving[index];
            if (received)
                Answer(endpoints, index, std::string(done.bytes, got), done.from, pending, log);
            // The receive is reposted whether or not the last one succeeded, so each socket keeps
            // one outstanding; if posting fails that port receives nothing more.
            if (!PostReceive(endpoints[index].socket, done))
                log.line("port " + std::to_string(endpoints[index].port) + ": cannot receive (" +
                         std::to_string(WSAGetLastError()) + ")");
        }
        // A fresh tick is read after the wait, and every due reply goes out in queue order; none
        // is sent before its time.
        const unsigned long long later = GetTickCount64();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= later) {
                Send(endpoints[it->endpoint], it->to, it->bytes, log);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Replies still pending at this point are never sent.
    log.line("stopped");
    for (const Endpoint& endpoint : endpoints)
        closesocket(endpoint.socket);
    CloseHandle(completions);
    WSACleanup();
    return 0;
}
