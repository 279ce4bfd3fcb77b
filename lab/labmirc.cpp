// labmirc: a stand-in for mIRC's DDE command service (see lab/README.md). It logs every
// conversation, poke and execute it receives and answers them as its mode says.
#include "lab/labhost.h"
#include "lab/options.h"

#include <windows.h>
#include <ddeml.h>

namespace {

using namespace lab;

// Set from --mode: "accept", "refuse" or "slow".
enum class Mode { Accept, Refuse, Slow };

struct Server {
    DWORD instance = 0;
    HSZ topic = nullptr;
    Mode mode = Mode::Accept;
    int delayMs = 0;
    LabLog* log = nullptr;
};

Server g_server; // the DDE callback has no context argument

// The first query passes no buffer and gets the length without the terminator. The buffer gets one
// extra slot for the null that the second call writes, then resize drops it.
std::string StringOf(HSZ handle)
{
    const DWORD length = DdeQueryStringW(g_server.instance, handle, nullptr, 0, CP_WINUNICODE);
    std::wstring text(length + 1, L'\0');
    DdeQueryStringW(g_server.instance, handle, text.data(), length + 1, CP_WINUNICODE);
    text.resize(length);
    return Utf8(text);
}

std::string DataOf(HDDEDATA data)
{
    // The size is queried first; with zero bytes the second call is skipped and an empty string is
    // returned.
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string bytes(size, '\0');
    if (size)
        DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), size, 0);
    return bytes;
}

std::string FormatName(UINT format)
{
    switch (format) {
    case CF_TEXT: return "CF_TEXT";
    case CF_UNICODETEXT: return "CF_UNICODETEXT";
    // Any other clipboard format is logged by its number.
    default: return std::to_string(format);
    }
}

// Refuse and Slow apply to pokes and executes alike.
HDDEDATA Answer(const char* what)
{
    if (g_server.mode == Mode::Refuse) {
        g_server.log->line(std::string(what) + " refused");
        // DDE_FNOTPROCESSED tells the client the transaction was not processed.
        return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    }
    if (g_server.mode == Mode::Slow) {
        // The sleep happens inside the callback, which blocks the message loop for the whole
        // delay, so all other DDE traffic waits too.
        Sleep(static_cast<DWORD>(g_server.delayMs));
        g_server.log->line(std::string(what) + " answered after " + std::to_string(g_server.delayMs) + " ms");
    }
    // Both Accept and Slow acknowledge the transaction.
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
}

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ topicOrString, HSZ item, HDDEDATA data, ULONG_PTR,
                           ULONG_PTR)
{
    LabLog& log = *g_server.log;
    switch (type) {
    case XTYP_CONNECT: {
        const bool known = DdeCmpStringHandles(topicOrString, g_server.topic) == 0;
        log.line("connect topic \"" + StringOf(topicOrString) + (known ? "\"" : "\": unknown topic, refused"));
        // A nonzero return accepts the conversation and zero refuses it, so only the configured
        // topic is accepted.
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(known));
    }
    case XTYP_CONNECT_CONFIRM:
        log.line("conversation open");
        return nullptr;
    case XTYP_DISCONNECT:
        log.line("conversation closed");
        return nullptr;
    case XTYP_POKE:
        log.line("poke item \"" + EscapeBytes(StringOf(item)) + "\" format " + FormatName(format) + ": " +
                 EscapeBytes(DataOf(data)));
        return Answer("poke");
    case XTYP_EXECUTE:
        log.line("execute: " + EscapeBytes(DataOf(data)));
        return Answer("execute");
    case XTYP_REQUEST:
        // Requests are logged but answered with no data.
        log.line("request item \"" + EscapeBytes(StringOf(item)) + "\": no data");
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options =
        ParseOptions(Arguments(argc, argv), {L"service", L"topic", L"mode", L"delay", L"log", L"seconds"});
    LabLog log(options.text(L"log"));
    const int seconds = options.number(L"seconds", 600, 1, 86400);
    const int delayMs = options.number(L"delay", 5000, 0, 600000);
    if (!options.error.empty())
        return Fail(log, L"labmirc: " + options.error, 2);
    // Mode names are compared case-sensitively.
    const std::wstring mode = options.text(L"mode", L"accept");
    if (mode != L"accept" && mode != L"refuse" && mode != L"slow")
        return Fail(log, L"labmirc: --mode is accept, refuse or slow", 2);
    const std::wstring service = options.text(L"service", L"mirc");
    const std::wstring topic = options.text(L"topic", L"command");

    g_server.mode = mode == L"refuse" ? Mode::Refuse : mode == L"slow" ? Mode::Slow : Mode::Accept;
    g_server.delayMs = delayMs;
    // The log pointer is set before DdeInitializeW because callbacks may arrive any time after it.
    // It stays valid because log outlives DdeUninitialize.
    g_server.log = &log;
    StopSignal stop(seconds);
    // Registration notices are skipped and advise loops are refused, so the callback sees only the
    // transactions it logs.
    if (DdeInitializeW(&g_server.instance, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS |
                                                         CBF_SKIP_UNREGISTRATIONS | CBF_FAIL_ADVISES,
                       0) != DMLERR_NO_ERROR)
        return Fail(log, L"labmirc: DDE is not available", 3);
    HSZ serviceName = DdeCreateStringHandleW(g_server.instance, service.c_str(), CP_WINUNICODE);
    g_server.topic = DdeCreateStringHandleW(g_server.instance, topic.c_str(), CP_WINUNICODE);
    // Registering the service name is what lets clients find the service. On failure, DDE is torn
    // down before returning.
    if (!DdeNameService(g_server.instance, serviceName, nullptr, DNS_REGISTER)) {
        DdeUninitialize(g_server.instance);
        return Fail(log, L"labmirc: cannot register the service " + service, 3);
    }
    log.line("listening as " + Utf8(service) + "|" + Utf8(topic) + " (" + Utf8(mode) + ") (process " +
             std::to_string(GetCurrentProcessId()) + ")");

    // DDE talks through window messages: keep them flowing until told to stop.
    while (!stop.stopped()) {
        // Returns on any queued input or after 50 ms, so the stop check runs at least that often.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        // Dispatching these messages is what drives Callback.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The service is unregistered before its string handles are freed and DDE is uninitialized.
    DdeNameService(g_server.instance, serviceName, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(g_server.instance, serviceName);
    DdeFreeStringHandle(g_server.instance, g_server.topic);
    DdeUninitialize(g_server.instance);
    log.line("stopped");
    return 0;
}
