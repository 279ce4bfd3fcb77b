/*
 * Wraps one IPv4 TCP or UDP socket in an object that reports through callbacks, driven by a hidden
 * message window. Three things post messages to that window: WSAAsyncSelect posts socket events, a
 * worker thread posts the result of a host-name look-up, and InjectReadError posts a simulated
 * failure. SocketWindowProc hands all of them to Socket::HandleMessage, which updates state_ and
 * calls onConnect, onDataArrival, onClose or onError. The system socket is created lazily by
 * EnsureSocket. Received bytes wait in received_ or datagram_ until GetData takes them, and
 * CloseSocket cancels any look-up and drops the buffers.
 */
#include "platform/winsock/winsock.h"

// winsock2 before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/window/messagewindow.h"

namespace winsock {

namespace {

// SocketWindowProc tests these three numbers as one range, so they must stay consecutive.
constexpr UINT kSocketMessage = WM_APP + 0x300;
constexpr UINT kResolvedMessage = WM_APP + 0x301;
constexpr UINT kInjectedMessage = WM_APP + 0x302;
// The class is registered once by CreateMessageWindow and shared by every Socket.
constexpr wchar_t kWindowClass[] = L"TorvaneSocketWindow";

void StartWinsock()
{
    // The static's initializer runs once per process, so WSAStartup is called once however many
    // sockets are made. A failed start shows up later, when creating a socket fails.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= kSocketMessage && message <= kInjectedMessage) {
        // The owner is the Socket pointer that CreateMessageWindow stored. A message in the range
        // that arrives with no owner stored is dropped.
        if (auto* socket = reinterpret_cast<Socket*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            return socket->HandleMessage(message, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateSocketWindow(Socket* owner)
{
    // The window exists before any socket does, so EnsureSocket can point WSAAsyncSelect at it.
    return msgwindow::CreateMessageWindow(kWindowClass, SocketWindowProc, owner);
}

// Dotted text to an address; false for anything else.
bool NumericAddress(const std::string& host, in_addr& address)
{
    return !host.empty() && inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// Blocking look-up; 0 or a socket error number.
int LookUp(const std::string& host, in_addr& address)
{
    if (NumericAddress(host, address))
        return 0;
    // An empty host fails at once instead of reaching getaddrinfo.
    if (host.empty())
        return WSAHOST_NOT_FOUND;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // The AF_INET hint makes every result an IPv4 sockaddr_in. A nonzero code from getaddrinfo is
    // passed on as the error number.
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr)
        return error != 0 ? error : WSAHOST_NOT_FOUND;
    // Only the first address found is used.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return 0;
}

std::string AddressText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    // The buffer starts zeroed, so a failed conversion gives an empty string.
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The error keeps the number, and the handlers read it back through code().
base::Error SocketError(long number) { return base::Error(base::Fault::Socket, SocketErrorText(number), number); }

} // namespace

std::wstring SocketErrorText(long number)
{
    // The module's own codes and WSAECONNRESET have fixed texts. Any other number is looked up in
    // the system's message table.
    switch (number) {
    case kErrWrongState:
        return L"Wrong protocol or connection state for the requested transaction or request";
    case kErrInvalidArgument:
        return L"Invalid operation at current state";
    case WSAECONNRESET:
        return L"Connection is reset by remote side";
    default:
        break;
    }
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(number), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When the system has no text, a number such as 10999 gives "Socket error 10999".
    std::wstring text = length > 0 ? std::wstring(buffer, length) : L"Socket error " + std::to_wstring(number);
    if (buffer != nullptr)
        LocalFree(buffer);
    // Trailing line breaks, spaces and full stops are removed: "No such host is known.\r\n"
    // becomes "No such host is known".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text;
}

// A host-name look-up on a worker thread; the socket learns the result by a posted message.
struct Socket::Resolve {
    // The socket and the worker thread share this object through shared_ptr. lock guards the
    // cancel flag together with the results.
    std::mutex lock;
    // The worker checks this under the lock before posting, so once CloseSocket has set it,
    // nothing more is posted.
    bool cancelled = false;
    in_addr address{};
    int error = 0;
};

Socket::Socket(Protocol protocol) : protocol_(protocol), socket_(INVALID_SOCKET)
{
    StartWinsock();
    // The window's procedure reaches this object through the stored pointer, and callbacks run on
    // the thread that pumps this window.
    window_ = CreateSocketWindow(this);
}

Socket::~Socket()
{
    // The socket is closed before its window is destroyed, so WSAAsyncSelect is never left posting
    // to a window that is gone.
    Close();
    DestroyWindow(static_cast<HWND>(window_));
}

void Socket::Bind(long localPort, const std::string& localAddress)
{
    // Binding is only allowed before a socket exists, and the socket is created right away, so
    // bind errors are thrown here.
    if (socket_ != INVALID_SOCKET)
        throw SocketError(kErrInvalidArgument);
    localPort_ = localPort;
    localAddress_ = localAddress;
    EnsureSocket();
}

long Socket::LocalPort() const
{
    // With no socket yet this returns the requested port, 0 meaning any. Afterwards it returns the
    // real port the system assigned.
    if (socket_ == INVALID_SOCKET)
        return localPort_;
    sockaddr_in address{};
    int length = sizeof address;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return localPort_;
    return ntohs(address.sin_port);
}

void Socket::EnsureSocket()
{
    if (socket_ != INVALID_SOCKET)
        return;
    const int type = protocol_ == Protocol::Tcp ? SOCK_STREAM : SOCK_DGRAM;
    const int ipProtocol = protocol_ == Protocol::Tcp ? IPPROTO_TCP : IPPROTO_UDP;
    // Programs the browser starts (the game, plug-ins) must not hold our sockets.
    SOCKET s = WSASocketW(AF_INET, type, ipProtocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    // Systems that do not know WSA_FLAG_NO_HANDLE_INHERIT reject it with WSAEINVAL. The retry goes
    // without the flag, and SetHandleInformation then clears inheritance on both paths.
    if (s == INVALID_SOCKET && WSAGetLastError() == WSAEINVAL)
        s = WSASocketW(AF_INET, type, ipProtocol, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (s == INVALID_SOCKET)
        throw SocketError(WSAGetLastError());
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(localPort_));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // The local address must be empty, meaning any, or dotted text. A name gives WSAEADDRNOTAVAIL.
    if (!localAddress_.empty() && !NumericAddress(localAddress_, local.sin_addr)) {
        closesocket(s);
        throw SocketError(WSAEADDRNOTAVAIL);
    }
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        const int error = WSAGetLastError();
        closesocket(s);
        throw SocketError(error);
    }
    // UDP needs only FD_READ. WSAAsyncSelect also makes the socket non-blocking, which
    // StartConnect and FlushSend rely on when they get WSAEWOULDBLOCK.
    const long events = protocol_ == Protocol::Tcp ? FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE : FD_READ;
    if (WSAAsyncSelect(s, static_cast<HWND>(window_), kSocketMessage, events) != 0) {
        const int error = WSAGetLastError();
        closesocket(s);
        throw SocketError(error);
    }
    // socket_ is set only after every step has worked. Each failure closes s first, so no
    // half-made socket is kept.
    socket_ = s;
    state_ = State::Open;
}

void Socket::CloseSocket()
{
    // The worker holds its own reference, so the flag is set under the lock before this object's
    // reference is dropped.
    if (resolve_) {
        std::lock_guard<std::mutex> hold(resolve_->lock);
        resolve_->cancelled = true;
    }
    resolve_.reset();
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
    socket_ = INVALID_SOCKET;
    // Unread and unsent stream bytes are discarded. datagram_ and readError_ are not cleared here.
    received_.clear();
    outgoing_.clear();
}

void Socket::Close()
{
    CloseSocket();
    // CloseSocket alone leaves the state to its caller; Connect, for example, sets the next state
    // itself.
    state_ = State::Closed;
}

void Socket::Connect()
{
    if (protocol_ != Protocol::Tcp)
        throw SocketError(kErrWrongState);
    // The remote port must be 1 to 65535; 0 is rejected here.
    if (remotePort_ < 1 || remotePort_ > 65535)
        throw SocketError(kErrInvalidArgument);
    // Any earlier connection or pending look-up is dropped before a new connect.
    CloseSocket();
    in_addr address{};
    if (NumericAddress(remoteHost_, address)) {
        StartConnect(address.s_addr);
        return;
    }
    // A name: look it up on a worker thread so the window keeps running.
    state_ = State::ResolvingHost;
    auto resolve = std::make_shared<Resolve>();
    resolve_ = resolve;
    // The generation tells this look-up apart from older ones whose messages may already be
    // queued. If Connect runs twice, a posted generation 1 is ignored once the current one is 2.
    const unsigned generation = ++resolveGeneration_;
    HWND window = static_cast<HWND>(window_);
    // The thread captures copies of the host, the window handle and the shared state, but not
    // `this`, so it can finish after the Socket is gone.
    std::thread([resolve, generation, window, host = remoteHost_] {
        in_addr found{};
        const int error = LookUp(host, found);
        // The results are stored and the cancel flag is checked in one locked section, so a post
        // cannot slip in after a cancel.
        std::lock_guard<std::mutex> hold(resolve->lock);
        resolve->address = found;
        resolve->error = error;
        if (!resolve->cancelled)
            PostMessageW(window, kResolvedMessage, generation, 0);
    }).detach();
}

void Socket::StartConnect(uint32_t addressNetworkOrder)
{
    try {
        // StartConnect may run from HandleMessage, where a throw would reach no caller, so a
        // failure becomes the Error state and an onError call.
        EnsureSocket();
    } catch (const base::Error& error) {
        state_ = State::Error;
        RaiseError(error.code());
        return;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<u_short>(remotePort_));
    remote.sin_addr.s_addr = addressNetworkOrder;
    state_ = State::Connecting;
    // A non-blocking connect normally fails with WSAEWOULDBLOCK; the real outcome arrives later as
    // FD_CONNECT.
    if (connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            state_ = State::Error;
            RaiseError(error);
        }
    }
}

void Socket::SendData(std::string_view bytes)
{
    if (protocol_ == Protocol::Tcp) {
        if (state_ != State::Connected)
            throw SocketError(kErrWrongState);
        // Bytes that send cannot take now stay in outgoing_ until FD_WRITE.
        outgoing_.append(bytes);
        FlushSend();
        return;
    }
    // For UDP the port may be anything from 0 to 65535, a wider range than Connect allows.
    if (remotePort_ < 0 || remotePort_ > 65535)
        throw SocketError(kErrInvalidArgument);
    in_addr address{};
    // Names are rare here (the boxes hold dotted text); a look-up blocks briefly.
    if (const int error = LookUp(remoteHost_, address))
        throw SocketError(error);
    SendTo(address.s_addr, static_cast<uint16_t>(remotePort_), bytes);
    // The address is kept in host order, and only after the send has worked.
    sentToAddress_ = ntohl(address.s_addr);
}

void Socket::SendDatagram(std::uint32_t address, std::uint16_t port, std::string_view bytes)
{
    if (protocol_ != Protocol::Udp)
        throw SocketError(kErrWrongState);
    // The caller gives the address in host order: 0x7F000001 is sent to 127.0.0.1.
    SendTo(htonl(address), port, bytes);
}

void Socket::SendTo(uint32_t addressNetworkOrder, uint16_t port, std::string_view bytes)
{
    // A UDP socket is created on its first send if Bind never created it.
    EnsureSocket();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = addressNetworkOrder;
    // Broadcast is never enabled, so a broadcast address fails here.
    if (sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&remote),
               sizeof remote) == SOCKET_ERROR)
        throw SocketError(WSAGetLastError());
}

void Socket::FlushSend()
{
    // send may take only part of the queue, so the loop repeats until the queue is empty, the
    // socket would block, or no socket is left.
    while (!outgoing_.empty() && socket_ != INVALID_SOCKET) {
        const int sent = send(socket_, outgoing_.data(), static_cast<int>(outgoing_.size()), 0);
        if (sent == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK)
                return; // the rest goes at the next FD_WRITE
            // On a hard failure the whole queue is dropped before the error is thrown.
            outgoing_.clear();
            throw SocketError(error);
        }
        // Only the bytes sent are removed: with 10 queued and 6 sent, 4 remain for the next pass.
        outgoing_.erase(0, static_cast<size_t>(sent));
    }
}

std::string Socket::GetData()
{
    if (protocol_ == Protocol::Udp) {
        // A pending read error is thrown once and then cleared. datagram_ was emptied when the
        // error was set, so the next call returns "".
        if (readError_ != 0) {
            const long error = readError_;
            readError_ = 0;
            throw SocketError(error);
        }
        return std::exchange(datagram_, {});
    }
    // std::exchange empties the buffer, so each byte is returned only once.
    return std::exchange(received_, {});
}

void Socket::RaiseError(long number)
{
    if (onError)
        onError(number, SocketErrorText(number));
}

void Socket::InjectReadError(long number)
{
    // The failure is posted rather than raised, so it arrives when messages next run and takes the
    // same path as a failed recvfrom.
    PostMessageW(static_cast<HWND>(window_), kInjectedMessage, static_cast<WPARAM>(number), 0);
}

void Socket::ReadStream()
{
    char buffer[8192];
    size_t got = 0;
    for (;;) {
        // Reads until recv returns 0 (the peer closed) or fails (usually WSAEWOULDBLOCK). A
        // failure here is not reported.
        const int n = recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received_.append(buffer, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
    }
    // The size passed is the whole unread buffer, not this read: 5 bytes still unread plus 3 new
    // ones give 8.
    if (got > 0 && onDataArrival)
        onDataArrival(static_cast<long>(received_.size()));
}

void Socket::ReadDatagram()
{
    // Read with the length recvfrom gives, never sized in advance.
    static std::vector<char> buffer(65536);
    sockaddr_in from{};
    int fromLength = sizeof from;
    // One recvfrom reads one whole datagram into the 65536-byte buffer. Winsock posts FD_READ
    // again while more datagrams are waiting.
    const int n = recvfrom(socket_, buffer.data(), static_cast<int>(buffer.size()), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        // WSAEWOULDBLOCK means no datagram is waiting, so the event is ignored.
        if (error == WSAEWOULDBLOCK)
            return;
        // A failed read is reported as onError followed by onDataArrival(0). GetData then throws
        // the error once.
        datagram_.clear();
        readError_ = error;
        RaiseError(error);
        if (onDataArrival)
            onDataArrival(0);
        return;
    }
    datagram_.assign(buffer.data(), static_cast<size_t>(n));
    readError_ = 0;
    // The sender is recorded with each datagram, so RemoteHostIP and PeerPort describe the latest
    // one.
    peerAddress_ = AddressText(from.sin_addr);
    peerAddressValue_ = ntohl(from.sin_addr.s_addr);
    peerPort_ = ntohs(from.sin_port);
    if (onDataArrival)
        onDataArrival(n);
}

intptr_t Socket::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kInjectedMessage) {
        datagram_.clear();
        readError_ = static_cast<long>(wParam);
        RaiseError(readError_);
        if (onDataArrival)
            onDataArrival(0);
        return 0;
    }
    if (message == kResolvedMessage) {
        // The result is ignored if the socket was closed since the look-up began or if it belongs
        // to an older look-up.
        if (!resolve_ || wParam != resolveGeneration_)
            return 0;
        in_addr address{};
        int error = 0;
        {
            std::lock_guard<std::mutex> hold(resolve_->lock);
            address = resolve_->address;
            error = resolve_->error;
        }
        // The shared state is released before connecting; StartConnect changes the state from
        // HostResolved to Connecting.
        resolve_.reset();
        if (error != 0) {
            state_ = State::Error;
            RaiseError(error);
            return 0;
        }
        state_ = State::HostResolved;
        StartConnect(address.s_addr);
        return 0;
    }
    // A socket event; ones for a socket closed meanwhile are dropped.
    if (static_cast<SOCKET>(wParam) != socket_ || socket_ == INVALID_SOCKET)
        return 0;
    // WSAAsyncSelect packs both the event and its error code into lParam.
    const int event = WSAGETSELECTEVENT(lParam);
    const int error = WSAGETSELECTERROR(lParam);
    switch (event) {
    case FD_CONNECT:
        if (error != 0) {
            state_ = State::Error;
            RaiseError(error);
            return 0;
        }
        {
            sockaddr_in peer{};
            int length = sizeof peer;
            // If getpeername fails, the previous peer values stay.
            if (getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
                peerAddress_ = AddressText(peer.sin_addr);
                peerAddressValue_ = ntohl(peer.sin_addr.s_addr);
                peerPort_ = ntohs(peer.sin_port);
            }
        }
        state_ = State::Connected;
        if (onConnect)
            onConnect();
        break;
    case FD_READ:
        if (protocol_ == Protocol::Udp)
            ReadDatagram();
        else
            ReadStream();
        break;
    case FD_WRITE:
        try {
            // FD_WRITE comes when the socket can take more bytes. No caller is waiting for this
            // send, so a failure goes to onError.
            FlushSend();
        } catch (const base::Error& failure) {
            RaiseError(failure.code());
        }
        break;
    case FD_CLOSE:
        // Bytes still unread are delivered before onClose. The socket stays open until Close, and
        // only a Connected socket moves to Closing.
        ReadStream();
        if (socket_ != INVALID_SOCKET && state_ == State::Connected)
            state_ = State::Closing;
        if (onClose)
            onClose();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace winsock
