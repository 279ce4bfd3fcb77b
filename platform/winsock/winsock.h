// A socket in the manner of the form socket control: set the remote host and port, then
// connect (TCP) or send (UDP); events arrive on the creating thread as window messages
// (a hidden message-only window, WSAAsyncSelect), so handlers run between other window
// events and may wait with a message pump inside.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace winsock {

enum class Protocol { Tcp, Udp };

// The control's state numbers.
enum class State : int {
    Closed = 0,
    Open = 1,
    Listening = 2,
    ConnectionPending = 3,
    ResolvingHost = 4,
    HostResolved = 5,
    Connecting = 6,
    Connected = 7,
    Closing = 8,
    Error = 9,
};

// Socket error numbers of our own, raised as base::Error (Fault::Socket, code()) like the
// system's.
inline constexpr long kErrWrongState = 40006;  // send on a TCP socket that is not connected
inline constexpr long kErrInvalidArgument = 40020;

class Socket {
public:
    explicit Socket(Protocol protocol);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    Protocol protocol() const { return protocol_; }

    // Where Connect and SendData go. A UDP socket resolves a host name when it sends;
    // a TCP socket resolves it on a worker thread during Connect, so the window keeps running.
    void SetRemoteHost(std::string host) { remoteHost_ = std::move(host); }
    void SetRemotePort(long port) { remotePort_ = port; }
    const std::string& RemoteHost() const { return remoteHost_; }
    long RemotePort() const { return remotePort_; }

    // Local end: port 0 lets the system choose at the first send or connect. An empty
    // address binds every interface. UDP only needs it when a fixed local end matters.
    void Bind(long localPort, const std::string& localAddress = {});
    long LocalPort() const;

    // TCP: starts resolving and connecting; onConnect or onError follows.
    void Connect();
    // Closes the socket (both protocols); a later Connect or SendData opens a new one.
    void Close();
    // TCP: queues the bytes on the connection. UDP: one datagram to the remote host and
    // port. Throws base::Error (Fault::Socket) with the socket error number on failure.
    void SendData(std::string_view bytes);
    // UDP: the address (host order) the remote host resolved to at the last SendData; 0
    // before one succeeded.
    std::uint32_t SentToAddress() const { return sentToAddress_; }
    // UDP: one datagram to an address and port given as numbers (the address in host
    // order, a.b.c.d being a<<24 | b<<16 | c<<8 | d); no remote host is set or resolved.
    // Throws like SendData.
    void SendDatagram(std::uint32_t address, std::uint16_t port, std::string_view bytes);
    // TCP: every byte received and not yet read. UDP: the datagram of the current data
    // event; throws base::Error (Fault::Socket) when that event reports a failed read (10054 when the
    // peer's port is unreachable).
    std::string GetData();
    // The peer: for UDP the sender of the current datagram.
    const std::string& RemoteHostIP() const { return peerAddress_; }
    long PeerPort() const { return peerPort_; }
    // The peer's address as a number in host order.
    std::uint32_t PeerAddress() const { return peerAddressValue_; }

    State state() const { return state_; }
    // The system socket, or ~0 while none is open.
    uintptr_t SocketHandle() const { return socket_; }

    // Events. onDataArrival gets the number of bytes waiting (0 when a UDP read failed;
    // GetData then throws). onError gets every failure the socket reports by itself
    // (connect, resolve, read), with its number and description.
    std::function<void(long bytesTotal)> onDataArrival;
    std::function<void()> onConnect;
    std::function<void()> onClose;
    std::function<void(long number, const std::wstring& description)> onError;

    // Test seam: the next event is a failed read with this error number, as the system
    // reports an ICMP port-unreachable on Windows (Wine does not).
    void InjectReadError(long number);

    // The window procedure's entry (internal).
    intptr_t HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

private:
    struct Resolve;
    void EnsureSocket();
    void StartConnect(uint32_t addressNetworkOrder);
    void ReadStream();
    void ReadDatagram();
    void FlushSend();
    void RaiseError(long number);
    void CloseSocket();
    void SendTo(uint32_t addressNetworkOrder, uint16_t port, std::string_view bytes);

    Protocol protocol_;
    void* window_ = nullptr;
    uintptr_t socket_;
    State state_ = State::Closed;
    std::string remoteHost_;
    long remotePort_ = 0;
    long localPort_ = 0;
    std::string localAddress_;
    std::string received_;  // TCP bytes not yet read
    std::string outgoing_;  // TCP bytes not yet sent
    std::string datagram_;  // UDP: the current datagram
    long readError_ = 0;    // UDP: the current event's failed read
    std::string peerAddress_;
    std::uint32_t peerAddressValue_ = 0;
    long peerPort_ = 0;
    std::uint32_t sentToAddress_ = 0;
    std::shared_ptr<Resolve> resolve_;
    unsigned resolveGeneration_ = 0;
};

// Text for a socket error number.
std::wstring SocketErrorText(long number);

} // namespace winsock
