/*
 * Tests winsock::Socket, whose events reach callbacks only through window messages, so each test
 * runs this thread's messages with PumpUntil. They cover UDP datagrams as single events with their
 * sender, an injected read error, handles that are not inherited, a TCP exchange and close against
 * a loopback peer on its own thread, an asynchronous name look-up, and the reporting of failures.
 */
#include "platform/winsock/winsock.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "base/apperror.h"
#include "testsupport/test_support.h"

using namespace std::string_literals;

namespace {

// Runs window messages until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds = 5000)
{
    // A 64-bit tick count is used so the deadline cannot wrap.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // Waits until input arrives or 50 ms pass, and never longer than the time left, so `done`
        // is checked at least every 50 ms. For example, with 30 ms left it waits 30 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 50)), QS_ALLINPUT);
        MSG message;
        // The socket's events are messages posted to its hidden window, so every queued message is
        // dispatched before `done` is checked again.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

TEST(UdpSocket, EachDatagramIsOneEventReadWholeWithItsSender)
{
    // Binding to port 0 lets the system pick each port; LocalPort then reports the port it picked.
    winsock::Socket sender(winsock::Protocol::Udp), receiver(winsock::Protocol::Udp);
    sender.Bind(0, "127.0.0.1");
    receiver.Bind(0, "127.0.0.1");
    std::vector<std::pair<long, std::string>> events;
    std::string senderAddress;
    long senderPort = 0;
    // The handler reads each datagram while its event is running, because the sender's address and
    // port describe only the latest datagram.
    receiver.onDataArrival = [&](long bytesTotal) {
        events.emplace_back(bytesTotal, receiver.GetData());
        senderAddress = receiver.RemoteHostIP();
        senderPort = receiver.PeerPort();
    };

    // The datagrams are text with a backslash, raw bytes that include a zero byte (kept by the s
    // literal), 3000 bytes, and an empty datagram that must still count as one event of 0 bytes.
    const std::string datagrams[] = {"\\status", "\xC8\x0A\x00\x01\xFF\x80"s, std::string(3000, 'x'), ""};
    sender.SetRemoteHost("127.0.0.1");
    sender.SetRemotePort(receiver.LocalPort());
    for (const std::string& datagram : datagrams)
        sender.SendData(datagram);
    // Reaching exactly four events means each datagram gave one event. The loop below relies on
    // loopback keeping them in order.
    ASSERT_TRUE(PumpUntil([&] { return events.size() == std::size(datagrams); }));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].first, static_cast<long>(datagrams[i].size()));
        EXPECT_EQ(events[i].second, datagrams[i]) << "bytes stay bytes";
    }
    EXPECT_EQ(senderAddress, "127.0.0.1");
    EXPECT_EQ(senderPort, sender.LocalPort());
}

TEST(UdpSocket, AnInjectedErrorArrivesAsAFailedRead)
{
    winsock::Socket socket(winsock::Protocol::Udp);
    socket.Bind(0, "127.0.0.1");
    long errorNumber = 0, bytes = -1, readError = 0;
    socket.onError = [&](long number, const std::wstring&) { errorNumber = number; };
    socket.onDataArrival = [&](long bytesTotal) {
        bytes = bytesTotal;
        try {
            socket.GetData();
        } catch (const base::Error& error) {
            readError = base::ToAppError(error).number();
        }
    };
    // The error is posted to the window, so nothing happens until messages are run.
    socket.InjectReadError(base::kErrConnectionReset);
    EXPECT_EQ(errorNumber, 0) << "the error arrives as an event, not inside the call";
    // bytes starts at -1, so 0 shows that the failure's data event has arrived.
    ASSERT_TRUE(PumpUntil([&] { return bytes == 0; }));
    EXPECT_EQ(errorNumber, base::kErrConnectionReset);
    EXPECT_EQ(readError, base::kErrConnectionReset);
    // The handler's GetData already threw and cleared the error, so this read gets an empty
    // string.
    EXPECT_EQ(socket.GetData(), "") << "the failure is reported once";
}

TEST(Sockets, AreNotInheritedByStartedPrograms)
{
    winsock::Socket udp(winsock::Protocol::Udp);
    udp.Bind(0, "127.0.0.1");
    DWORD flags = 0;
    // A SOCKET is a kernel handle, so it can be cast to HANDLE and its inherit flag read.
    ASSERT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(udp.SocketHandle()), &flags));
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
}

// A one-connection TCP peer on 127.0.0.1 run on its own thread.
class LoopbackPeer {
public:
    // Binds the listener to port 0 on loopback, reads the assigned port back, and listens before
    // the thread starts, so a client's connect is accepted rather than refused.
    explicit LoopbackPeer(std::function<void(SOCKET)> script)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 1);
        thread_ = std::thread([this, script] {
            SOCKET peer = accept(listener_, nullptr, nullptr);
            if (peer == INVALID_SOCKET)
                return;
            // The receive timeout keeps a script's recv from waiting more than 5 seconds for a
            // client that sends nothing.
            DWORD timeout = 5000;
            setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
            script(peer);
            // Closing the accepted socket is what the client sees as FD_CLOSE.
            closesocket(peer);
        });
    }
    ~LoopbackPeer()
    {
        // Closing the listener makes a pending accept fail, so join returns even if no client ever
        // connected.
        closesocket(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    SOCKET listener_;
    int port_ = 0;
    std::thread thread_;
};

std::string ReceiveSome(SOCKET peer)
{
    char buffer[512];
    const int n = recv(peer, buffer, sizeof buffer, 0);
    // An empty string stands for a close, an error or a timeout alike.
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(TcpSocket, ConnectsSendsReceivesAndSeesTheClose)
{
    std::string heard;
    // The peer sends the tail only after it has received the answer, so the client's buffer holds
    // exactly "hello" when it answers.
    LoopbackPeer peer([&](SOCKET s) {
        send(s, "hello", 5, 0);
        heard = ReceiveSome(s);
        const std::string tail = "\xFE\x00 bytes"s;
        send(s, tail.data(), static_cast<int>(tail.size()), 0);
    });
    winsock::Socket client(winsock::Protocol::Tcp);
    bool connected = false, closed = false;
    std::string received;
    long announced = 0;
    client.onConnect = [&] {
        connected = true;
        EXPECT_EQ(client.state(), winsock::State::Connected);
    };
    client.onDataArrival = [&](long bytesTotal) {
        announced += bytesTotal;
        received += client.GetData();
        if (received == "hello")
            client.SendData("answer\\\\back");
    };
    client.onClose = [&] { closed = true; };
    client.SetRemoteHost("127.0.0.1");
    client.SetRemotePort(peer.port());
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    EXPECT_TRUE(connected);
    EXPECT_EQ(received, "hello\xFE\x00 bytes"s);
    // bytesTotal is the size of the whole unread buffer. GetData empties that buffer on every
    // event, so the announced sizes add up to the bytes received.
    EXPECT_EQ(announced, static_cast<long>(received.size()));
    EXPECT_EQ(heard, "answer\\\\back");
    // After the peer's close the state stays Closing until Close is called.
    EXPECT_EQ(client.state(), winsock::State::Closing);
    client.Close();
    EXPECT_EQ(client.state(), winsock::State::Closed);
}

TEST(TcpSocket, AHostNameIsResolvedWithoutBlockingTheCaller)
{
    bool accepted = false;
    LoopbackPeer peer([&](SOCKET) { accepted = true; });
    winsock::Socket client(winsock::Protocol::Tcp);
    bool connected = false;
    long error = 0;
    client.onConnect = [&] { connected = true; };
    client.onError = [&](long number, const std::wstring&) { error = number; };
    client.SetRemoteHost("localhost");
    client.SetRemotePort(peer.port());
    client.Connect();
    // A name, unlike dotted text, goes to a worker thread, so the state right after Connect is
    // ResolvingHost.
    EXPECT_EQ(client.state(), winsock::State::ResolvingHost) << "the look-up runs after Connect returns";
    // Stops on either outcome so that a failure shows its error number.
    ASSERT_TRUE(PumpUntil([&] { return connected || error != 0; }));
    EXPECT_TRUE(connected) << "error " << error;
    client.Close();
}

TEST(TcpSocket, FailuresAreReported)
{
    winsock::Socket client(winsock::Protocol::Tcp);
    try {
        client.SendData("x");
        FAIL() << "sending before connecting must fail";
    } catch (const base::Error& failure) {
        EXPECT_EQ(base::ToAppError(failure).number(), winsock::kErrWrongState);
    }
    long error = 0;
    client.onError = [&](long number, const std::wstring&) { error = number; };
    client.SetRemoteHost("127.0.0.1");
    // The test expects nothing to listen on this port, so the refusal comes later as a failed
    // FD_CONNECT rather than as a throw from Connect.
    client.SetRemotePort(testsupport::FreePort(false));
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return error != 0; }));
    EXPECT_EQ(error, WSAECONNREFUSED);
    EXPECT_EQ(client.state(), winsock::State::Error);
}

} // namespace
