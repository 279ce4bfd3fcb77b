/*
 * Reads a server row's player text as a count before the slash and a maximum after it, each a
 * whole number from 0 to 1000000, and judges empty and full servers from these.
 */
#include "app/serverfilter.h"

#include "core/wholenumber.h"

#include <optional>

namespace app {

namespace {

struct PlayerCount {
    std::optional<long long> count, maximum;
};

PlayerCount ReadPlayers(std::wstring_view players)
{
    const size_t slash = players.find(L'/');
    PlayerCount result;
    result.count = core::ToWholeNumber(players.substr(0, slash), 0, 1000000);
    if (slash != std::wstring_view::npos)
        result.maximum = core::ToWholeNumber(players.substr(slash + 1), 0, 1000000);
    return result;
}

} // namespace

bool IsLockedServer(std::wstring_view password) { return password == L"Yes"; }

bool IsEmptyServer(std::wstring_view players)
{
    const PlayerCount p = ReadPlayers(players);
    return p.count && *p.count == 0;
}

bool IsFullServer(std::wstring_view players)
{
    const PlayerCount p = ReadPlayers(players);
    // Text such as "0/0" is empty but never full, and "16" with no slash is never full.
    return p.count && p.maximum && *p.maximum > 0 && *p.count >= *p.maximum;
}

} // namespace app
