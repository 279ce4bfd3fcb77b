// labmaster: a fake master server on 127.0.0.1 (see lab/README.md).
#include "core/gssec.h"
#include "lab/labhost.h"
#include "lab/labsocket.h"
#include "lab/masterlist.h"
#include "lab/options.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <random>

namespace {

using namespace lab;

// Poll interval; it bounds how long the loops take to notice the stop signal.
constexpr unsigned kPollMs = 100;
// A request is abandoned after 3 s with no new bytes.
constexpr unsigned long long kRequestIdleMs = 3000;
// Pause before every list chunk except the first, so the client receives the list in separate
// pieces.
constexpr unsigned kChunkPauseMs = 150;

struct MasterConfig {
    std::string fixedChallenge; // empty: a random one per connection
    std::vector<ListEntry> entries;
    std::vector<std::size_t> chunkSizes;
};

std::string RandomChallenge()
{
    // Seeded once from random_device mixed with the tick count. Being static, later connections
    // continue the same sequence.
    static std::mt19937 generator(std::random_device{}() ^ GetTickCount());
    std::string challenge;
    // Six letters, each drawn uniformly from A to Z.
    for (int i = 0; i < 6; ++i)
        challenge += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(generator));
    return challenge;
}

std::string PeerText(const sockaddr_in& peer)
{
    char address[INET_ADDRSTRLEN] = "?";
    // If conversion fails, the address stays "?".
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

// Reads the client's request until it is complete, the client closes or goes quiet.
std::string ReadRequest(SOCKET s, const StopSignal& stop)
{
    std::string request;
    unsigned long long lastData = GetTickCount64();
    // The idle clock resets on every received block, so a slow but steady client may take longer
    // than 3 s in total.
    while (!RequestComplete(request) && !stop.stopped() && GetTickCount64() - lastData < kRequestIdleMs) {
        if (!lab::Readable(s, kPollMs))
            continue;
        char buffer[4096];
        const int got = recv(s, buffer, sizeof buffer, 0);
        // Zero means the client closed and a negative value means an error; either way, whatever
        // was read is returned.
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
        lastData = GetTickCount64();
    }
    return request;
}

void Serve(SOCKET client, const std::string& peer, const MasterConfig& config, const StopSignal& stop, LabLog& log)
{
    const BOOL noDelay = TRUE;
    // Disables Nagle so the greeting and small chunks leave at once instead of being coalesced.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);

    // A fixed challenge is reused for every connection, which keeps the expected answer the same
    // from run to run.
    const std::string challenge = config.fixedChallenge.empty() ? RandomChallenge() : config.fixedChallenge;
    if (!lab::SendAll(client, Greeting(challenge))) {
        log.line("connection " + peer + ": could not send the greeting");
        return;
    }
    log.line("connection " + peer + ": challenge " + EscapeBytes(challenge));

    const std::string request = ReadRequest(client, stop);
    log.line("request " + peer + ": " + EscapeBytes(request));
    const std::string answer = ValidateAnswer(request);
    const std::string expected = core::GsSecKey(challenge, core::kGameKey);
    // An empty expected key refuses the client, so an empty answer can never pass by matching an
    // empty key.
    if (expected.empty() || answer != expected) {
        log.line("refused " + peer + ": validate answer '" + EscapeBytes(answer) + "', expected '" +
                 EscapeBytes(expected) + "'; connection closed");
        return;
    }
    // The request kind is checked only after the validate answer has passed.
    if (!AsksForHaloList(request)) {
        log.line("refused " + peer + ": not a list request for halom; connection closed");
        return;
    }

    const std::vector<std::string> chunks = SplitIntoChunks(EncodeServerList(config.entries), config.chunkSizes);
    std::size_t sent = 0;
    for (const std::string& chunk : chunks) {
        // If the stop signal arrives during a pause, the loop breaks and the summary still reports
        // the chunks already sent.
        if (sent > 0 && stop.wait(kChunkPauseMs))
            break;
        if (!lab::SendAll(client, chunk)) {
            log.line("list " + peer + ": send failed after " + std::to_string(sent) + " chunks");
            return;
        }
        ++sent;
        log.line("list " + peer + ": chunk of " + std::to_string(chunk.size()) + " bytes");
    }
    log.line("list " + peer + ": " + std::to_string(config.entries.size()) + " servers in " + std::to_string(sent) +
             " chunks");
    // The half-close marks the end of the list for the client; wmain closes the socket afterwards.
    shutdown(client, SD_SEND);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options =
        ParseOptions(Arguments(argc, argv), {L"port", L"list", L"challenge", L"chunks", L"log", L"seconds"});
    LabLog log(options.text(L"log"));
    // With port 0, getsockname below reports the port the system actually chose.
    int port = options.number(L"port", 28900, 0, 65535); // 0: the system picks one
    const int seconds = options.number(L"seconds", 600, 1, 86400);
    if (!options.error.empty())
        return Fail(log, L"labmaster: " + options.error, 2);

    MasterConfig config;
    // Each wide character is cut to its low byte, so an ASCII challenge passes through unchanged.
    for (wchar_t c : options.text(L"challenge"))
        config.fixedChallenge += static_cast<char>(c & 0xFF);
    if (!ParseChunkSizes(Utf8(options.text(L"chunks")), config.chunkSizes))
        return Fail(log, L"labmaster: --chunks wants sizes like 5,7,3", 2);
    if (options.has(L"list")) {
        std::string text;
        if (!ReadWholeFile(options.text(L"list"), text))
            return Fail(log, L"labmaster: cannot read " + options.text(L"list"), 2);
        ServerListResult list = ParseServerList(text);
        for (const std::string& error : list.errors)
            log.line("list file " + error);
        // Every list error is logged before failing, so a single run shows all bad lines.
        if (!list.errors.empty())
            return Fail(log, L"labmaster: the list file has errors", 2);
        config.entries = std::move(list.entries);
    }

    StopSignal stop(seconds);
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return Fail(log, L"labmaster: no Winsock", 3);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const BOOL exclusive = TRUE;
    // With exclusive use set, no other socket can bind the same port while this one holds it.
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0)
        return Fail(log, L"labmaster: cannot listen on 127.0.0.1:" + std::to_wstring(port), 3);
    int addressSize = sizeof address;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0)
        port = ntohs(address.sin_port);
    log.line("listening on 127.0.0.1:" + std::to_string(port) + " with " + std::to_string(config.entries.size()) +
             " servers (process " + std::to_string(GetCurrentProcessId()) + ")");

    // One connection after another: a refresh reconnects.
    while (!stop.stopped()) {
        // Polling instead of a blocking accept rechecks the stop signal every 100 ms.
        if (!lab::Readable(listener, kPollMs))
            continue;
        sockaddr_in peer{};
        int length = sizeof peer;
        SOCKET client = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
        if (client == INVALID_SOCKET)
            continue;
        // Serve runs on this thread, so the next client waits in the backlog until the current one
        // is finished.
        Serve(client, PeerText(peer), config, stop, log);
        closesocket(client);
    }
    log.line("stopped");
    closesocket(listener);
    WSACleanup();
    return 0;
}
