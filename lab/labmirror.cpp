// labmirror: a fake map mirror web site on 127.0.0.1 (see lab/README.md).
#include "lab/labhost.h"
#include "lab/labsocket.h"
#include "lab/mirror.h"
#include "lab/options.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

using namespace lab;

constexpr unsigned kPollMs = 50;
constexpr unsigned long long kRequestIdleMs = 5000;
// A request whose head has not ended within 64 KiB is treated as unreadable.
constexpr size_t kMaxRequestHead = 64 * 1024;
// The largest slice sent at once when no rate, trickle or stall point limits it.
constexpr int64_t kSendPiece = 64 * 1024;

// Serializes log lines, because each connection is served on its own thread and LabLog::line takes
// no lock.
class SharedLog {
public:
    explicit SharedLog(LabLog& log) : log_(log) {}
    void line(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.line(text);
    }

private:
    LabLog& log_;
    std::mutex mutex_;
};

struct MirrorConfig {
    MirrorScenario scenario;
    // When false, every request is served with a default MirrorRule.
    bool useScenario = false;
    std::wstring scenarioFolder; // files named by the scenario are found here
    std::wstring folder;         // --folder: a folder served as it is
};

// Each byte becomes one wchar_t unchanged, so a multi-byte UTF-8 character turns into several code
// units rather than being decoded.
std::wstring Wide(std::string_view text)
{
    std::wstring result;
    for (char c : text)
        result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return result;
}

// A body: bytes in memory or generated on the fly.
struct Body {
    std::string bytes;
    // When set, nothing is stored: size() is this count and slices come from GeneratedBytes.
    std::optional<int64_t> generated;
    int64_t size() const { return generated.value_or(static_cast<int64_t>(bytes.size())); }
    std::string slice(int64_t first, int64_t count) const
    {
        if (generated)
            return GeneratedBytes(first, count);
        // substr clips count at the end of the stored bytes.
        return bytes.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    }
};

std::string ContentType(std::string_view path)
{
    // Only paths ending in ".html" get text/html; everything else is labelled a zip archive.
    return path.size() > 5 && path.substr(path.size() - 5) == ".html" ? "text/html" : "application/zip";
}

// Finds what answers `path`; false means 404.
bool ResolveBody(const MirrorConfig& config, const MirrorRule& rule, const std::string& path, Body& body)
{
    // Sources are tried in order: a generated size, a scenario file, a built-in entry (under
    // rule.same when set), then --folder. The first match wins.
    if (rule.generated) {
        body.generated = rule.generated;
        return true;
    }
    if (!rule.file.empty())
        return ReadWholeFile(config.scenarioFolder + Wide(rule.file), body.bytes);
    const BuiltInFile* builtIn = FindBuiltIn(rule.same.empty() ? path : rule.same);
    if (builtIn) {
        body.bytes = builtIn->bytes;
        body.generated = builtIn->generated;
        return true;
    }
    if (!config.folder.empty()) {
        // Rejecting "..", backslashes and colons keeps the path inside --folder.
        if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
            return false;
        // The leading '/' is dropped before the path is appended to the folder.
        std::wstring file = config.folder + Wide(path.substr(1));
        std::replace(file.begin(), file.end(), L'/', L'\\');
        return ReadWholeFile(file, body.bytes);
    }
    return false;
}

std::string ErrorPage(int status)
{
    return "<html><body><h1>" + std::to_string(status) + " " + ReasonPhrase(status) + "</h1></body></html>\r\n";
}

// Sends the body slice as the rule says; false when the client went away or we must stop.
bool SendBody(SOCKET client, const MirrorRule& rule, const Body& body, int64_t first, int64_t count,
              const StopSignal& stop)
{
    int64_t limit = count;
    // dropAfter caps the bytes sent. Because the return value compares against count, a drop is
    // reported as cut short.
    if (rule.dropAfter)
        limit = std::min(limit, *rule.dropAfter);
    int64_t sent = 0;
    bool stalled = false;
    ULONGLONG start = GetTickCount64();
    int64_t sentAtStart = 0;
    while (sent < limit && !stop.stopped()) {
        // The stall happens once, when sent reaches stallAfter. Without stallMs the connection is
        // held forever; with it, the rate clock restarts after the pause so the pause earns no
        // send credit.
        if (rule.stallAfter && !stalled && sent >= *rule.stallAfter) {
            stalled = true;
            if (!rule.stallMs) {
                // Hold the connection open, silent, until the client gives up or the lab stops.
                char scrap[256];
                while (!stop.stopped()) {
                    // Incoming bytes are drained until the client closes or errors.
                    if (lab::Readable(client, kPollMs) && recv(client, scrap, sizeof scrap, 0) <= 0)
                        break;
                }
                return false;
            }
            if (stop.wait(static_cast<unsigned>(*rule.stallMs)))
                return false;
            start = GetTickCount64();
            sentAtStart = sent;
        }
        int64_t piece = std::min(limit - sent, kSendPiece);
        if (rule.stallAfter && !stalled)
            piece = std::min(piece, *rule.stallAfter - sent);
        // Trickle overrides every other size and sends one byte per send.
        if (rule.trickle)
            piece = 1;
        if (rule.rate > 0) {
            // Keep to the rate: never ahead of rate x elapsed time.
            const int64_t allowed = sentAtStart + rule.rate * static_cast<int64_t>(GetTickCount64() - start) / 1000 + 1;
            if (allowed <= sent) {
                // When ahead of the rate, the loop waits 10 ms and recomputes.
                if (stop.wait(10))
                    return false;
                continue;
            }
            piece = std::min(piece, allowed - sent);
        }
        if (!lab::SendAll(client, body.slice(first + sent, piece)))
            return false;
        sent += piece;
    }
    // False when stopped early or cut by dropAfter.
    return sent == count;
}

void Serve(SOCKET client, int number, const MirrorConfig& config, const StopSignal& stop, SharedLog& log)
{
    const BOOL noDelay = TRUE;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    const std::string tag = "request " + std::to_string(number) + ": ";

    std::string received;
    ULONGLONG lastData = GetTickCount64();
    size_t headLength = 0;
    // Reading ends when the head is complete, 64 KiB have arrived, the stop signal is set, or 5 s
    // pass idle. Bytes after the head are ignored.
    while ((headLength = RequestHeadLength(received)) == 0 && received.size() < kMaxRequestHead && !stop.stopped() &&
           GetTickCount64() - lastData < kRequestIdleMs) {
        if (!lab::Readable(client, kPollMs))
            continue;
        char buffer[4096];
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<size_t>(got));
        lastData = GetTickCount64();
    }
    const auto request = ParseHttpRequest(std::string_view(received).substr(0, headLength));
    // Without a parsable head, the connection closes with no reply and only the first 200 bytes
    // are logged.
    if (headLength == 0 || !request) {
        log.line(tag + "unreadable: " + EscapeBytes(received.substr(0, 200)));
        return;
    }
    log.line(tag + request->method + " " + request->target + " " + request->version);
    for (const auto& [name, value] : request->headers)
        log.line(tag + "header " + name + ": " + EscapeBytes(value));

    std::string path = request->target;
    // The query string is dropped before rule lookup and file resolution.
    if (const size_t query = path.find('?'); query != std::string::npos)
        path.resize(query);

    MirrorRule rule;
    if (config.useScenario) {
        const MirrorRule* found = config.scenario.find(path);
        if (found)
            rule = *found;
        else
            rule.status = 404;
    }
    Body body;
    // A failed resolution turns only a 200 into a 404. A rule with another status keeps that
    // status.
    if (rule.status != 404 && !ResolveBody(config, rule, path, body) && rule.status == 200)
        rule.status = 404;
    // A non-200 answer without a body gets an HTML error page; a body from the rule is kept.
    if (rule.status != 200 && body.size() == 0)
        body.bytes = ErrorPage(rule.status);

    // The delay comes before the headers; if stopped during it, no reply is sent.
    if (rule.delayMs > 0 && stop.wait(static_cast<unsigned>(rule.delayMs)))
        return;
    const MirrorAnswer answer = PlanAnswer(rule, body.size(), request->header("Range"), ContentType(path));
    // An empty head sends the body with no headers.
    if (!answer.head.empty() && !lab::SendAll(client, answer.head)) {
        log.line(tag + "client gone before the headers");
        return;
    }
    const bool whole = SendBody(client, rule, body, answer.first, answer.count, stop);
    log.line(tag + "answered " + std::to_string(answer.status) + " with " + std::to_string(answer.count) +
             " body bytes from " + std::to_string(answer.first) + (whole ? "" : " (cut short)"));
    // After the half-close, at most 40 polls of 50 ms (about 2 s) drain the client, so it can read
    // to the end before closesocket.
    shutdown(client, SD_SEND);
    // Let the client read to the end before the socket goes.
    char scrap[256];
    for (int i = 0; i < 40 && !stop.stopped(); ++i) {
        if (lab::Readable(client, kPollMs) && recv(client, scrap, sizeof scrap, 0) <= 0)
            break;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options =
        ParseOptions(Arguments(argc, argv), {L"scenario", L"folder", L"port", L"port-out", L"log", L"seconds"});
    LabLog labLog(options.text(L"log"));
    const int port = options.number(L"port", 0, 0, 65535);
    const int seconds = options.number(L"seconds", 600, 1, 86400);
    if (!options.error.empty())
        return Fail(labLog, L"labmirror: " + options.error, 2);

    MirrorConfig config;
    if (options.has(L"scenario")) {
        const std::wstring file = options.text(L"scenario");
        std::string text;
        if (!ReadWholeFile(file, text))
            return Fail(labLog, L"labmirror: cannot read " + file, 2);
        config.scenario = ParseMirrorScenario(text);
        for (const std::string& error : config.scenario.errors)
            labLog.line("scenario " + error);
        if (!config.scenario.ok())
            return Fail(labLog, L"labmirror: the scenario has errors", 2);
        config.useScenario = true;
        const size_t slash = file.find_last_of(L"\\/");
        // The folder keeps its trailing separator so rule.file can be appended directly. With no
        // folder in the path, files resolve against the current directory.
        config.scenarioFolder = slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
    }
    if (options.has(L"folder")) {
        config.folder = options.text(L"folder");
        // A trailing separator is added so request paths can be appended directly.
        if (!config.folder.empty() && config.folder.back() != L'\\' && config.folder.back() != L'/')
            config.folder += L'\\';
    }

    StopSignal stop(seconds);
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return Fail(labLog, L"labmirror: no Winsock", 3);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    int length = sizeof address;
    // getsockname learns the real port when --port is 0.
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Fail(labLog, L"labmirror: cannot listen on 127.0.0.1:" + std::to_wstring(port), 3);
    const int boundPort = ntohs(address.sin_port);
    // The bound port is written as decimal text so a test can find a system-chosen port.
    if (options.has(L"port-out") && !WriteWholeFile(options.text(L"port-out"), std::to_string(boundPort)))
        return Fail(labLog, L"labmirror: cannot write " + options.text(L"port-out"), 2);
    labLog.line("listening on 127.0.0.1:" + std::to_string(boundPort) + " (process " +
                std::to_string(GetCurrentProcessId()) + ")");

    SharedLog log(labLog);
    // Counts live connection threads; shutdown waits for it to reach zero.
    std::atomic<int> running{0};
    int number = 0;
    while (!stop.stopped()) {
        if (!lab::Readable(listener, kPollMs))
            continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        ++number;
        ++running;
        // config, stop and log are captured by reference from wmain's locals, which is why wmain
        // waits on running before returning.
        std::thread([client, number, &config, &stop, &log, &running] {
            Serve(client, number, config, stop, log);
            closesocket(client);
            --running;
        }).detach();
    }
    // Connections see the stop signal within a poll interval.
    for (int i = 0; i < 100 && running > 0; ++i)
        Sleep(kPollMs);
    // Logged after waiting up to 100 polls of 50 ms (5 s) for the connection threads to finish.
    log.line("stopped");
    closesocket(listener);
    WSACleanup();
    return 0;
}
