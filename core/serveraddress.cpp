#include "core/serveraddress.h"

namespace core {

namespace {

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    return text;
}

// 1 to 5 decimal digits, nothing else.
std::optional<std::uint32_t> SmallNumber(std::wstring_view digits)
{
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    std::uint32_t value = 0;
    for (auto c : digits) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return value;
}

std::uint64_t ServerKey(std::uint32_t address, std::uint16_t port)
{
    return (static_cast<std::uint64_t>(address) << 16) | port;
}

} // namespace

std::optional<std::uint32_t> ParseIPv4(std::wstring_view text)
{
    text = Trim(text);
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        auto dot = text.find(L'.');
        if ((part < 3) == (dot == std::wstring_view::npos))
            return std::nullopt;
        auto number = SmallNumber(text.substr(0, dot));
        if (!number || *number > 255)
            return std::nullopt;
        address = (address << 8) | *number;
        text.remove_prefix(part < 3 ? dot + 1 : text.size());
    }
    return address;
}

std::optional<std::uint16_t> ParsePort(std::wstring_view text)
{
    auto number = SmallNumber(Trim(text));
    if (!number || *number < 1 || *number > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

bool IsJoinableServer(std::wstring_view address, std::wstring_view port)
{
    return ParseIPv4(address) && ParsePort(port);
}

void RefreshReplyGate::StartRefresh()
{
    probes_.clear();
}

void RefreshReplyGate::Probed(std::uint32_t address, std::uint16_t port)
{
    probes_.try_emplace(ServerKey(address, port), false);
}

bool RefreshReplyGate::Accept(std::wstring_view address, std::uint16_t port)
{
    auto ip = ParseIPv4(address);
    if (!ip)
        return false;
    auto probe = probes_.find(ServerKey(*ip, port));
    if (probe == probes_.end() || probe->second)
        return false;
    probe->second = true;
    return true;
}

bool RefreshReplyGate::Accept(std::string_view address, std::uint16_t port)
{
    return Accept(std::wstring(address.begin(), address.end()), port);
}

bool DetailReplyGate::Accept(std::string_view address, std::uint16_t port)
{
    return Accept(std::wstring(address.begin(), address.end()), port);
}

void DetailReplyGate::Queried(std::wstring_view address, std::uint16_t port)
{
    auto ip = ParseIPv4(address);
    waiting_ = ip ? std::optional<std::uint64_t>(ServerKey(*ip, port)) : std::nullopt;
}

bool DetailReplyGate::Accept(std::wstring_view address, std::uint16_t port)
{
    auto ip = ParseIPv4(address);
    if (!waiting_ || !ip || ServerKey(*ip, port) != *waiting_)
        return false;
    waiting_.reset();
    return true;
}

} // namespace core
