// A plain Winsock client for the lab's process tests (127.0.0.1 only, every wait bounded).
#pragma once

#include <string>
#include <vector>

namespace labtest {

class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
};

// A TCP connection to 127.0.0.1:port; every read waits at most `timeoutMs`.
class TcpClient {
public:
    TcpClient(int port, unsigned timeoutMs);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    bool connected() const;
    bool send(const std::string& bytes);
    // Reads until `count` bytes have arrived (or the time is up / the peer closed).
    std::string readExactly(std::size_t count);
    // Every read until the peer closes or the time is up; `closed` tells which.
    std::vector<std::string> readUntilClosed(bool& closed);

private:
    unsigned long long socket_;
    unsigned timeoutMs_;
};

// Sends one datagram from a fresh socket to 127.0.0.1:port and collects the datagrams that
// come back within `waitMs`.
std::vector<std::string> UdpExchange(int port, const std::string& datagram, unsigned waitMs);

// The process id a lab program logs with its "listening" line ("(process N)"); 0 when absent.
unsigned long ProcessIdFromLog(const std::string& log);

// UTF-8 of a wide text.
std::string Narrow(const std::wstring& text);

// Sets the named event "TorvaneLab.Stop.<pid>" that tells a lab program to stop.
bool SetStopEvent(unsigned long processId);

} // namespace labtest
