/*
 * Splits a backslash-separated status datagram into a server name and key/value pairs, then folds
 * the pairs into a grid row with player text, map, game type, password, player names and per-type
 * counts. It also builds the texts a row is shown or saved with, and does the case-insensitive
 * matching that player search and buddy alerts use.
 */
#include "core/statusreply.h"

#include "core/listformat.h"
#include "core/wholenumber.h"

#include <cwctype>
#include <optional>

namespace core {

namespace {

std::wstring Lower(std::wstring_view text)
{
    std::wstring out(text);
    // Lowers each character with std::towlower, which follows the current C locale.
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

bool IsWordBreak(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f' ||
           c == L'\0';
}

} // namespace

StatusReply SplitStatusReply(std::wstring_view datagram)
{
    // The first pair's key is dropped whatever it says; the name is its value.
    if (datagram.size() > 4) {
        // Searching from index 4 passes the leading separator and the start of the first key:
        // "\hostname\Srv\gametype\ctf" loses "\hostname\" and becomes "Srv\gametype\ctf". Text of
        // four characters or fewer, or with no later backslash, stays whole.
        auto slash = datagram.find(L'\\', 4);
        if (slash != std::wstring_view::npos)
            datagram.remove_prefix(slash + 1);
    }

    std::vector<std::wstring_view> fields;
    for (;;) {
        auto slash = datagram.find(L'\\');
        // Pushes at least once, so fields[0] exists even for empty text, though the name may then
        // be empty.
        fields.push_back(datagram.substr(0, slash));
        if (slash == std::wstring_view::npos)
            break;
        datagram.remove_prefix(slash + 1);
    }

    StatusReply reply;
    reply.fieldCount = fields.size();
    reply.name = fields[0];
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        // A key at the end with no field after it gets hasValue false: "Srv\gametype" gives one
        // pair, gametype without a value.
        ReplyPair pair{std::wstring(fields[i]), {}, i + 1 < fields.size()};
        if (pair.hasValue)
            pair.value = fields[i + 1];
        reply.pairs.push_back(std::move(pair));
    }
    return reply;
}

bool IsPlayerKey(std::wstring_view key)
{
    constexpr std::wstring_view prefix = L"player_";
    // "player_" must be followed by at least one character, all of them digits: "player_12"
    // passes, while "player_" and "player_1a" do not.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
        return false;
    for (auto c : key.substr(prefix.size()))
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

std::wstring ProperCase(std::wstring_view text)
{
    std::wstring out(text);
    bool startOfWord = true;
    for (auto& c : out) {
        c = static_cast<wchar_t>(startOfWord ? std::towupper(c) : std::towlower(c));
        // A character starts a word when the one before it, already converted, is a blank or zero:
        // "blood gulch" becomes "Blood Gulch".
        startOfWord = IsWordBreak(c);
    }
    return out;
}

RefreshTotals& RefreshTotals::operator+=(const RefreshTotals& more)
{
    players += more.players;
    ctf += more.ctf;
    slayer += more.slayer;
    other += more.other;
    return *this;
}

StatusRow MakeStatusRow(const StatusReply& reply, Endpoint server)
{
    StatusRow row;
    row.name = reply.name;
    row.server = server;

    std::wstring map, gameType;
    std::optional<int> count, limit;
    for (const auto& [key, value, hasValue] : reply.pairs) {
        if (key == L"gametype") {
            // A trailing "gametype" without a value still counts the server (as Other).
            if (hasValue)
                gameType = value;
            // Any case of "ctf" counts as CTF, but only the exact text "Slayer" counts as slayer;
            // each gametype pair adds one count.
            if (Lower(gameType) == L"ctf") {
                gameType = L"CTF";
                ++row.counts.ctf;
            } else if (gameType == L"Slayer") {
                ++row.counts.slayer;
            } else {
                ++row.counts.other;
            }
            continue;
        }
        if (!hasValue)
            continue;
        if (key == L"maxplayers") {
            row.players = value;
            // When ToInt16 gives no value, that number is left out of the player total and the
            // full flag.
            limit = ToInt16(value);
        } else if (key == L"numplayers") {
            count = ToInt16(value);
            if (count)
                row.counts.players += *count;
            // The servers send "maxplayers" first, so this reads count "/" limit.
            row.players = value + L"/" + row.players;
        } else if (key == L"password") {
            row.password = value == L"0" ? L"No" : L"Yes";
        } else if (key == L"mapname") {
            map = value;
        } else if (IsPlayerKey(key)) {
            row.playerNames.push_back(value);
        }
    }
    row.map = ProperCase(map);
    row.gameType = ProperCase(gameType);
    // Full only when both numbers were read and the limit is positive: "16/16" is full, "3/0" is
    // not.
    row.full = count && limit && *limit > 0 && *count >= *limit;
    return row;
}

std::wstring ServerHostText(Endpoint server)
{
    return server.AddressText() + L":" + std::to_wstring(server.port);
}

std::vector<std::pair<std::wstring, std::wstring>> ServerIniFields(const StatusRow& row)
{
    return {{inikey::name, row.name},         {inikey::ip, row.server.AddressText()},
            {inikey::port, std::to_wstring(row.server.port)}, {inikey::mapname, row.map},
            {inikey::players, row.players},   {inikey::gametype, row.gameType},
            {inikey::password, row.password}};
}

std::wstring ServerCountText(int rows)
{
    return kServerCountPrefix + std::to_wstring(rows);
}

std::wstring ServersQueriedText(int rows)
{
    return std::to_wstring(rows) + kServersQueriedSuffix;
}

bool ContainsNoCase(std::wstring_view text, std::wstring_view part)
{
    // Both sides are lowered first, so "ABC" contains "bc".
    return Lower(text).find(Lower(part)) != std::wstring::npos;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && Lower(a) == Lower(b);
}

bool PlayerSearchMatches(std::wstring_view playerName, std::wstring_view searchText)
{
    // An empty search matches no one.
    return !searchText.empty() && ContainsNoCase(playerName, searchText);
}

std::wstring PlayerSearchEntry(std::wstring_view playerName, Endpoint server)
{
    return std::wstring(playerName) + L"\t" + ServerHostText(server);
}

bool BuddyMatches(std::wstring_view playerName, std::wstring_view buddyTitle)
{
    return !buddyTitle.empty() && EqualsNoCase(playerName, buddyTitle);
}

std::wstring BuddyOnlineMessage(std::wstring_view playerName)
{
    return std::wstring(playerName) + L" is online.\r\nCheck your buddy list.";
}

std::vector<BuddyMatch> MatchBuddies(const std::vector<std::wstring>& playerNames,
                                     const std::vector<std::wstring>& buddyTitles)
{
    std::vector<BuddyMatch> matches;
    // Every player is tried against every buddy, player by player; the result holds one index pair
    // per match, so a name listed twice matches twice.
    for (std::size_t p = 0; p < playerNames.size(); ++p)
        for (std::size_t b = 0; b < buddyTitles.size(); ++b)
            if (BuddyMatches(playerNames[p], buddyTitles[b]))
                matches.push_back({p, b});
    return matches;
}

} // namespace core
