// The two lines posted to an IRC channel through mIRC: "/msg", the channel and the body.
// mIRC runs a poked line as a command, so nothing from the network may add to it.
// No window system here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launch {

// The channel box's text trimmed of blanks, when it is one word (no blank, control
// character or "|"); nothing else is a channel the line can go to.
std::optional<std::wstring> MircChannel(std::wstring_view channelBox);

// A server's name as it may enter the line: control characters and "|" removed.
std::wstring MircSafeName(std::wstring_view serverName);

// version is "major.minor"; webAddress the program's web address.
std::wstring MircJoinLine(std::wstring_view channel, std::wstring_view serverName, std::wstring_view host,
                          std::wstring_view version, std::wstring_view webAddress);
std::wstring MircBackLine(std::wstring_view channel, std::wstring_view version, std::wstring_view webAddress);

// A DDE item name holds at most 255 characters: the line when it fits, else a fixed name.
inline constexpr wchar_t kMircFallbackItem[] = L"command";
inline constexpr std::size_t kDdeItemMaxLength = 255;
std::wstring MircItemName(std::wstring_view line);

} // namespace launch
