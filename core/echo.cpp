#include "core/echo.h"

#include "core/msgwait.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include <vector>

namespace core {

namespace {

constexpr DWORD kEchoTimeoutMs = 250;
constexpr char kEchoData[] = ".";

} // namespace

EchoTime Ping(const std::wstring& address)
{
    std::string narrow;
    for (wchar_t c : address) {
        if (c > 0x7F)
            return std::nullopt;
        narrow += static_cast<char>(c);
    }
    const unsigned long target = inet_addr(narrow.c_str());
    if (target == INADDR_NONE)
        return std::nullopt;

    HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE)
        return std::nullopt;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done) {
        IcmpCloseHandle(icmp);
        return std::nullopt;
    }

    // Room for one reply with its data and options, and the error record the system adds.
    auto* record = new std::vector<unsigned char>(sizeof(ICMP_ECHO_REPLY) + 250 + 8 + 16, 0);
    const DWORD sent = IcmpSendEcho2(icmp, done, nullptr, nullptr, target,
                                     const_cast<char*>(kEchoData), 1, nullptr, record->data(),
                                     static_cast<DWORD>(record->size()), kEchoTimeoutMs);
    bool pending = sent == 0 && GetLastError() == ERROR_IO_PENDING;
    bool answered = sent != 0;
    if (pending) {
        // The echo ends by itself after its time-out; the margin covers a slow system.
        switch (MsgWaitForEvent(done, kEchoTimeoutMs + 750)) {
        case EventWait::Signalled:
            pending = false;
            answered = IcmpParseReplies(record->data(), static_cast<DWORD>(record->size())) > 0;
            break;
        case EventWait::TimedOut:
        case EventWait::Closing:
            // Still pending: the system may yet write into the record, so it is not freed.
            pending = WaitForSingleObject(done, 0) != WAIT_OBJECT_0;
            break;
        }
    }

    EchoTime time;
    if (answered) {
        const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(record->data());
        if (reply->Status == IP_SUCCESS && !IsProgramClosing())
            time = reply->RoundTripTime;
    }
    IcmpCloseHandle(icmp);
    if (!pending) {
        CloseHandle(done);
        delete record;
    }
    return time;
}

} // namespace core
