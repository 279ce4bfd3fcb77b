// A server as the query boxes hold it, and a whole server written as "address:port" into
// the address box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct ServerText {
    std::wstring address;
    std::wstring port;
    friend bool operator==(const ServerText&, const ServerText&) = default;
};

// When the text holds ":", the part before the first ":" is the address and the part up
// to the next ":" (or the end) the port; further parts are dropped. nullopt without ":".
std::optional<ServerText> SplitServerText(std::wstring_view text);

// Without the blanks and tabs around it.
std::wstring Trimmed(std::wstring_view text);

} // namespace app
