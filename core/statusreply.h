// A game server's answer to a query ("\" key "\" value ..., the first value being the
// server's name) and the server-grid row a list refresh makes of it.
#pragma once

#include "core/rgb.h"
#include "core/serveraddress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// One key and its value after the name. Only the last key of a reply can lack a value.
struct ReplyPair {
    std::wstring key;
    std::wstring value;
    bool hasValue = true;
    bool operator==(const ReplyPair&) const = default;
};

struct StatusReply {
    std::wstring name;
    std::vector<ReplyPair> pairs;
    std::size_t fieldCount = 0; // fields of the split, the name included
};

// Drops the first key (everything up to the first "\" at the fifth character or later),
// then reads the name and the key/value pairs. Keys are only ever taken from key positions,
// so a value (a player's name, say) that spells a key changes nothing.
StatusReply SplitStatusReply(std::wstring_view datagram);

// "player_" followed by one or more digits: the key of a player's name.
bool IsPlayerKey(std::wstring_view key);

// Lower case except the first letter of each word (words split at blanks, tabs, line
// breaks, vertical tabs, form feeds and nulls).
std::wstring ProperCase(std::wstring_view text);

// The running totals of one refresh.
struct RefreshTotals {
    int players = 0;
    int ctf = 0;
    int slayer = 0;
    int other = 0;
    RefreshTotals& operator+=(const RefreshTotals& more);
    bool operator==(const RefreshTotals&) const = default;
};

inline constexpr wchar_t kPingPending[] = L"...";

// The eight cells of a grid row made from one status reply, with what the reply adds to the
// totals and the names of its players.
struct StatusRow {
    std::wstring name;
    std::wstring ping = kPingPending;
    Endpoint server; // the IP and Port cells show it
    std::wstring map;       // proper case
    std::wstring players;   // "count/limit" as the servers send them in that key order
    bool full = false;      // count >= limit, limit known
    std::wstring gameType;  // proper case
    std::wstring password;  // "Yes", "No", or empty without a "password" key
    RefreshTotals counts;
    std::vector<std::wstring> playerNames;

    Rgb PlayersColour() const { return full ? kRed : kWhite; }
};

StatusRow MakeStatusRow(const StatusReply& reply, Endpoint server);

// address ":" port
std::wstring ServerHostText(Endpoint server);

// The servers.ini record of a row, keys in the order they are written.
std::vector<std::pair<std::wstring, std::wstring>> ServerIniFields(const StatusRow& row);

// Labels and captions the refresh writes.
inline constexpr wchar_t kServerCountPrefix[] = L"Server Count: ";
inline constexpr wchar_t kServersQueriedSuffix[] = L" servers queried.";
inline constexpr wchar_t kPlayerFoundCaption[] = L"  Torvane X - Player Found! ";
std::wstring ServerCountText(int rows);
std::wstring ServersQueriedText(int rows);

// Player search: the lower-case name contains the lower-case search text (not empty).
bool PlayerSearchMatches(std::wstring_view playerName, std::wstring_view searchText);
// An item of the player-search list: name, TAB, address ":" port.
std::wstring PlayerSearchEntry(std::wstring_view playerName, Endpoint server);

// Buddies: a non-empty title equal to the player's name, case ignored.
bool BuddyMatches(std::wstring_view playerName, std::wstring_view buddyTitle);
std::wstring BuddyOnlineMessage(std::wstring_view playerName);

struct BuddyMatch {
    std::size_t player; // index into the reply's player names
    std::size_t buddy;  // index into the buddy titles
    bool operator==(const BuddyMatch&) const = default;
};
// Every (player, buddy) pair that matches, in the reply's order, buddies in list order.
std::vector<BuddyMatch> MatchBuddies(const std::vector<std::wstring>& playerNames,
                                     const std::vector<std::wstring>& buddyTitles);

bool ContainsNoCase(std::wstring_view text, std::wstring_view part);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

} // namespace core
