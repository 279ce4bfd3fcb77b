/*
 * Blocking Winsock helpers that the lab process tests use to talk to programs on 127.0.0.1. Each
 * read loop computes one deadline from GetTickCount64, and WaitReadable turns the time left into a
 * select timeout. A loop of several reads therefore still ends within the caller's limit.
 * TcpClient holds either a connected socket or INVALID_SOCKET, and UdpExchange owns a short-lived
 * datagram socket. A WinsockSession must be alive while any of these socket calls run.
 */
#include "lab/tests/lab_client.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace labtest {

namespace {

bool WaitReadable(SOCKET s, unsigned long long deadline)
{
    // Once the deadline has passed, the function returns false at once instead of calling select.
    const unsigned long long now = GetTickCount64();
    if (now >= deadline)
        return false;
    const unsigned long long left = deadline - now;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The remaining milliseconds are split into seconds and microseconds; for example, 2500 ms
    // left gives {2, 500000}.
    timeval timeout{static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
    // Winsock ignores the first argument. A result of 1 means the socket is readable, which
    // includes a closed peer that the following recv reports. A timeout (0) or an error (-1) gives
    // false.
    return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    return address;
}

} // namespace

WinsockSession::WinsockSession()
{
    WSADATA data;
    // The result is not checked; a failed start would show up as failing socket calls afterwards.
    WSAStartup(MAKEWORD(2, 2), &data);
}

WinsockSession::~WinsockSession() { WSACleanup(); }

TcpClient::TcpClient(int port, unsigned timeoutMs) : socket_(INVALID_SOCKET), timeoutMs_(timeoutMs)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Loopback(port);
    // A socket that fails to connect is closed and replaced by INVALID_SOCKET, so connected() is
    // the only failure check callers need.
    if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        s = INVALID_SOCKET;
    }
    socket_ = s;
}

TcpClient::~TcpClient()
{
    if (socket_ != INVALID_SOCKET)
        closesocket(static_cast<SOCKET>(socket_));
}

bool TcpClient::connected() const { return socket_ != INVALID_SOCKET; }

bool TcpClient::send(const std::string& bytes)
{
    // This is a single send call: a partial send counts as failure and is not retried.
    return connected() &&
           ::send(static_cast<SOCKET>(socket_), bytes.data(), static_cast<int>(bytes.size()), 0) ==
               static_cast<int>(bytes.size());
}

std::string TcpClient::readExactly(std::size_t count)
{
    std::string bytes;
    // One deadline covers the whole read, so any number of partial reads together wait at most
    // timeoutMs_.
    const unsigned long long deadline = GetTickCount64() + timeoutMs_;
    while (connected() && bytes.size() < count && WaitReadable(static_cast<SOCKET>(socket_), deadline)) {
        char buffer[4096];
        // Each recv asks for no more than the bytes still wanted, so anything beyond count stays
        // in the socket for a later read.
        const int want = static_cast<int>(std::min<std::size_t>(sizeof buffer, count - bytes.size()));
        const int got = recv(static_cast<SOCKET>(socket_), buffer, want, 0);
        // A result of 0 (peer closed) or below 0 (error) ends the loop. The returned text may then
        // be shorter than count.
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::vector<std::string> TcpClient::readUntilClosed(bool& closed)
{
    std::vector<std::string> reads;
    // closed becomes true only when recv reports a close or an error; running out of time leaves
    // it false.
    closed = false;
    const unsigned long long deadline = GetTickCount64() + timeoutMs_;
    while (connected() && WaitReadable(static_cast<SOCKET>(socket_), deadline)) {
        char buffer[4096];
        const int got = recv(static_cast<SOCKET>(socket_), buffer, sizeof buffer, 0);
        if (got <= 0) {
            closed = true;
            break;
        }
        reads.emplace_back(buffer, static_cast<std::size_t>(got));
    }
    return reads;
}

std::vector<std::string> UdpExchange(int port, const std::string& datagram, unsigned waitMs)
{
    std::vector<std::string> replies;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return replies;
    // A 256 KiB receive buffer lets several large replies queue up while this thread waits in
    // select.
    const int bufferSize = 1 << 18;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferSize), sizeof bufferSize);
    sockaddr_in address = Loopback(port);
    // The send result is not checked; a failed send simply leaves replies empty once the wait is
    // over.
    sendto(s, datagram.data(), static_cast<int>(datagram.size()), 0, reinterpret_cast<sockaddr*>(&address),
           sizeof address);
    const unsigned long long deadline = GetTickCount64() + waitMs;
    // At 70000 bytes the buffer is larger than any UDP payload, so recvfrom never cuts a datagram
    // short.
    std::string buffer(70000, '\0');
    // Reading goes on until the deadline instead of stopping at the first reply, so callers can
    // see a duplicate answer as well as a missing one.
    while (WaitReadable(s, deadline)) {
        const int got = recvfrom(s, buffer.data(), static_cast<int>(buffer.size()), 0, nullptr, nullptr);
        if (got < 0)
            continue; // e.g. a reset reported for an earlier send
        replies.push_back(buffer.substr(0, static_cast<std::size_t>(got)));
    }
    closesocket(s);
    return replies;
}

unsigned long ProcessIdFromLog(const std::string& log)
{
    const auto at = log.find("(process ");
    // The 9 skips the length of "(process "; strtoul then reads the decimal digits that follow,
    // giving 0 if there are none.
    return at == std::string::npos ? 0 : std::strtoul(log.c_str() + at + 9, nullptr, 10);
}

std::string Narrow(const std::wstring& text)
{
    // The first call only measures the output length; the second writes into a string of that
    // size. Empty input gives size 0 and an empty result.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

bool SetStopEvent(unsigned long processId)
{
    // The name is the fixed prefix followed by the decimal process id; for example, pid 4321 ends
    // the name in ".4321".
    const std::wstring name = L"TorvaneLab.Stop." + std::to_wstring(processId);
    // EVENT_MODIFY_STATE is the only access SetEvent needs. OpenEventW fails, giving false, when
    // no program has created the event under this name.
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (!event)
        return false;
    const bool set = SetEvent(event) != 0;
    CloseHandle(event);
    return set;
}

} // namespace labtest
