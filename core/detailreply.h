// The selected server's detail reply, read whole into what the detail view shows.
#pragma once

#include "core/haloflags.h"
#include "core/rgb.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One player of the player list: name, score and team as the server reports them.
struct PlayerRow {
    std::wstring name;
    std::wstring score;
    std::wstring team; // "Red", "Blue", or the previous player's team for another value
    bool operator==(const PlayerRow&) const = default;
};

// One item of the server-settings list.
struct DetailSetting {
    std::wstring text;  // display name, or the key itself
    std::wstring value; // "0"/"1" shown as "False"/"True" where that reads as a yes/no
    bool showsQueryPort = false; // "Server Port": the value cell shows the query box's port
    bool operator==(const DetailSetting&) const = default;
};

inline constexpr wchar_t kEmptyInfo[] = L"[...]";
inline constexpr wchar_t kNoPlayers[] = L"0 Players";
inline constexpr wchar_t kRedTeam[] = L"Red";
inline constexpr wchar_t kBlueTeam[] = L"Blue";
inline constexpr wchar_t kPasswordRequired[] = L"Password required on this server.";
inline constexpr Rgb kStatusLineDesignColour{64, 64, 64};
inline constexpr Rgb kBlueWinning{0, 0, 255};

struct DetailReply {
    std::wstring serverName;             // the first pair's value, whatever its key
    bool opensWithHostName = false;      // that key is "hostname": the server named itself
    std::vector<DetailSetting> settings; // second pair up to and including "fraglimit"
    std::vector<PlayerRow> players;      // empty: the list shows kNoPlayers
    int redScore = 0;
    int blueScore = 0;
    std::wstring statusLine;
    Rgb statusColour = kStatusLineDesignColour;
    std::wstring mapLabel = kEmptyInfo;
    std::wstring gameTypeLabel = kEmptyInfo;
    std::wstring gameVariantLabel = kEmptyInfo;
    std::wstring playersLabel;           // "count / limit players"
    std::wstring playerCountText;
    std::wstring playerLimitText;
    bool hasMapName = false;             // the reply carries a "mapname" field
    std::wstring mapName;                // the "mapname" value as received
    bool mapNameSafe = false;            // usable as a file name and in a download address
    bool passwordRequired = false;
    std::wstring flagsText;
    std::optional<GameSettings> gameSettings; // nothing when the flags text does not decode
};

// Nothing when the reply cannot be read: no field at all (an empty datagram), more than 32768
// fields, a team score or player count that is not a 16-bit whole number, or a last key
// without its value that is "player_flags", "score_t0", "score_t1", "numplayers" or
// "maxplayers". Any other last key without its value sets nothing.
std::optional<DetailReply> ParseDetailReply(std::wstring_view datagram);

// The main window's caption for a reply; "Server is full." only off the Servers tab.
std::wstring DetailCaption(const DetailReply& reply, std::wstring_view version,
                           bool serversTabDown);

// 1 to 64 letters, digits, blanks, "_", "-", "." and parentheses, with no ".." and not a
// device name (IsDeviceName).
bool IsSafeMapName(std::wstring_view name);

// A name the system takes for a device whatever folder it stands in: CON, PRN, AUX, NUL,
// COM and LPT followed by a digit 1 to 9 or a superscript one, two or three, in any case,
// alone or followed by "." and more, with blanks before the "." or the end.
bool IsDeviceName(std::wstring_view name);

// Player-list columns and their order for sorting (negative: a before b). Score compares
// as a number; a score that is not a number sorts below every number.
enum class PlayerColumn { Name = 0, Score = 1, Team = 2 };
int ComparePlayerRows(const PlayerRow& a, const PlayerRow& b, PlayerColumn column);
// The rows in the order ComparePlayerRows gives (largest first when descending), equal rows
// in their order; each row's key is worked out once, so a long list sorts quickly.
std::vector<PlayerRow> SortedPlayerRows(const std::vector<PlayerRow>& rows, PlayerColumn column, bool descending);
// The same order as the rows' positions in `rows`.
std::vector<size_t> SortedPlayerOrder(const std::vector<PlayerRow>& rows, PlayerColumn column, bool descending);

} // namespace core
