#include "app/address.h"

namespace app {

std::optional<ServerText> SplitServerText(std::wstring_view text)
{
    const size_t first = text.find(L':');
    if (first == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view rest = text.substr(first + 1);
    return ServerText{std::wstring(text.substr(0, first)), std::wstring(rest.substr(0, rest.find(L':')))};
}

} // namespace app
