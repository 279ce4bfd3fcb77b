/*
 * Cuts server text at colons and trims blanks and tabs, using string_view scans that copy only the
 * parts kept.
 */
#include "app/address.h"

namespace app {

std::optional<ServerText> SplitServerText(std::wstring_view text)
{
    const size_t first = text.find(L':');
    if (first == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view rest = text.substr(first + 1);
    // For "host:2302:x", rest is "2302:x", so the port is "2302"; with no second colon, npos keeps
    // all of rest.
    return ServerText{std::wstring(text.substr(0, first)), std::wstring(rest.substr(0, rest.find(L':')))};
}

std::wstring Trimmed(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t");
    return std::wstring(text.substr(first, last - first + 1));
}

} // namespace app
