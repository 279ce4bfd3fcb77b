// Server addresses as the browser accepts them from the user and from the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

// A server as numbers: its IPv4 address in host order (a.b.c.d is a<<24 | b<<16 | c<<8 | d)
// and its port. Text is made of it only to show it.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    bool operator==(const Endpoint&) const = default;
    std::wstring AddressText() const; // "a.b.c.d"
};

// Four decimal numbers 0-255 joined by "." (blanks around the whole allowed); the address
// in host order (first number highest).
std::optional<std::uint32_t> ParseIPv4(std::wstring_view text);

// A decimal port 1-65535 (blanks around allowed).
std::optional<std::uint16_t> ParsePort(std::wstring_view text);

inline constexpr wchar_t kQueryNeedsAddress[] = L"Please enter a server IP to query.";
inline constexpr wchar_t kJoinNeedsAddress[] = L"Please select a server to join.";

// Launch sends to and later starts the game with the query boxes' server: only a plain
// IPv4 address and a real port will do. JoinableServer gives it as numbers, whatever blanks
// or leading zeros the text holds.
bool IsJoinableServer(std::wstring_view address, std::wstring_view port);
std::optional<Endpoint> JoinableServer(std::wstring_view address, std::wstring_view port);

// Replies of a list refresh: accepted only from servers probed in the current refresh,
// one per server.
class RefreshReplyGate {
public:
    void StartRefresh(); // forgets every probe
    void Probed(Endpoint server);
    bool Accept(Endpoint sender);

private:
    std::unordered_map<std::uint64_t, bool> probes_; // server -> answered
};

// The detail reply: accepted only from the queried server, once per query.
class DetailReplyGate {
public:
    // The server asked; nothing is accepted when it has no address of its own.
    void Queried(std::optional<Endpoint> server) { waiting_ = server; }
    bool Accept(Endpoint sender);
    void Cancel() { waiting_.reset(); }

private:
    std::optional<Endpoint> waiting_;
};

} // namespace core
