// Server addresses as the browser accepts them from the user and from the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

// Four decimal numbers 0-255 joined by "." (blanks around the whole allowed); the address
// in host order (first number highest).
std::optional<std::uint32_t> ParseIPv4(std::wstring_view text);

// A decimal port 1-65535 (blanks around allowed).
std::optional<std::uint16_t> ParsePort(std::wstring_view text);

inline constexpr wchar_t kQueryNeedsAddress[] = L"Please enter a server IP to query.";
inline constexpr wchar_t kJoinNeedsAddress[] = L"Please select a server to join.";

// Launch sends to and later starts the game with the query boxes' server: only a plain
// IPv4 address and a real port will do.
bool IsJoinableServer(std::wstring_view address, std::wstring_view port);

// Replies of a list refresh: accepted only from servers probed in the current refresh,
// one per server.
class RefreshReplyGate {
public:
    void StartRefresh();                              // forgets every probe
    void Probed(std::uint32_t address, std::uint16_t port);
    bool Accept(std::wstring_view address, std::uint16_t port);
    bool Accept(std::string_view address, std::uint16_t port); // as the socket reports it

private:
    std::unordered_map<std::uint64_t, bool> probes_; // server -> answered
};

// The detail reply: accepted only from the queried server, once per query.
class DetailReplyGate {
public:
    void Queried(std::wstring_view address, std::uint16_t port);
    bool Accept(std::wstring_view address, std::uint16_t port);
    bool Accept(std::string_view address, std::uint16_t port); // as the socket reports it
    void Cancel() { waiting_.reset(); }

private:
    std::optional<std::uint64_t> waiting_;
};

} // namespace core
