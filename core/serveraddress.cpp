/*
 * Parses user and network text into numeric endpoints and keeps the gates that decide which status
 * replies count. ParseIPv4 and ParsePort share the trimming and the five-digit reader, and
 * JoinableServer needs both to succeed. RefreshReplyGate turns each probed endpoint into one
 * 64-bit key and marks it answered on its first accepted reply; DetailReplyGate holds one expected
 * endpoint and clears it on accept.
 */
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
    // Five digits at most keeps the value below 100000, so the sum cannot overflow and callers
    // need only their own range check.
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

std::uint64_t ServerKey(Endpoint server)
{
    // The 32-bit address sits above the 16-bit port, so each endpoint gets its own key.
    return (static_cast<std::uint64_t>(server.address) << 16) | server.port;
}

} // namespace

std::optional<std::uint32_t> ParseIPv4(std::wstring_view text)
{
    text = Trim(text);
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        auto dot = text.find(L'.');
        // The first three parts must end at a dot and the last must not: "1.2.3" fails at its
        // third part, and "1.2.3.4.5" leaves "4.5" as the last part, which fails.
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
    return JoinableServer(address, port).has_value();
}

std::optional<Endpoint> JoinableServer(std::wstring_view address, std::wstring_view port)
{
    const auto number = ParseIPv4(address);
    const auto portNumber = ParsePort(port);
    if (!number || !portNumber)
        return std::nullopt;
    return Endpoint{*number, *portNumber};
}

std::wstring Endpoint::AddressText() const
{
    return std::to_wstring(address >> 24) + L"." + std::to_wstring((address >> 16) & 0xFF) + L"." +
           std::to_wstring((address >> 8) & 0xFF) + L"." + std::to_wstring(address & 0xFF);
}

void RefreshReplyGate::StartRefresh()
{
    probes_.clear();
}

void RefreshReplyGate::Probed(Endpoint server)
{
    // A repeated probe leaves an existing answered flag as it is.
    probes_.try_emplace(ServerKey(server), false);
}

bool RefreshReplyGate::Accept(Endpoint sender)
{
    auto probe = probes_.find(ServerKey(sender));
    if (probe == probes_.end() || probe->second)
        return false;
    probe->second = true;
    return true;
}

bool DetailReplyGate::Accept(Endpoint sender)
{
    if (!waiting_ || sender != *waiting_)
        return false;
    waiting_.reset();
    return true;
}

} // namespace core
