/*
 * Builds the lines posted through DDE: MircChannel accepts a trimmed one-word channel,
 * MircSafeName strips what could break or chain a command, and the join and return lines join
 * "/msg", the channel and a body that Body wraps in a colour code and a fixed tail with version
 * and web address.
 */
#include "launch/mircline.h"

namespace launch {

namespace {

constexpr wchar_t kColourCode = L'\x03';

// Counts C0 controls, DEL and the C1 range as control, so line breaks and the colour code itself
// are caught.
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::wstring Body(std::wstring_view text, std::wstring_view version, std::wstring_view webAddress)
{
    std::wstring body = L" ";
    body += kColourCode;
    body += L"2,0 ";
    body += text;
    body += L" -=] Torvane X ";
    body += version;
    body += L" ";
    body += webAddress;
    body += L" [=-";
    return body;
}

} // namespace

std::optional<std::wstring> MircChannel(std::wstring_view channelBox)
{
    const auto first = channelBox.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return std::nullopt;
    // The last non-blank exists because a first one does; for " #clan " first is 1 and last is 5,
    // giving "#clan".
    const std::wstring_view channel = channelBox.substr(first, channelBox.find_last_not_of(L' ') - first + 1);
    for (wchar_t c : channel)
        if (c == L' ' || c == L'|' || IsControl(c))
            return std::nullopt;
    return std::wstring(channel);
}

std::wstring MircSafeName(std::wstring_view serverName)
{
    std::wstring name;
    for (wchar_t c : serverName)
        if (c != L'|' && !IsControl(c))
            name += c;
    return name;
}

std::wstring MircJoinLine(std::wstring_view channel, std::wstring_view serverName, std::wstring_view host,
                          std::wstring_view version, std::wstring_view webAddress)
{
    const std::wstring text = L"I have joined Halo CE: " + MircSafeName(serverName) + L" SERVER: halo://" +
                              std::wstring(host) + L"/join";
    return L"/msg " + std::wstring(channel) + Body(text, version, webAddress);
}

std::wstring MircBackLine(std::wstring_view channel, std::wstring_view version, std::wstring_view webAddress)
{
    return L"/msg " + std::wstring(channel) + Body(L"I am back from playing Halo CE.", version, webAddress);
}

std::wstring MircItemName(std::wstring_view line)
{
    // A line of exactly 255 characters is still its own item name; 256 gives kMircFallbackItem.
    return line.size() <= kDdeItemMaxLength ? std::wstring(line) : std::wstring(kMircFallbackItem);
}

} // namespace launch
