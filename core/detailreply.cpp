/*
 * Reads a detail-reply datagram, split into key/value pairs by SplitStatusReply, into a
 * DetailReply. One pass over every pair gathers scores, counts, flags, the password and the
 * numbered player_, score_ and team_ keys, and notes the last fraglimit. A second pass builds the
 * settings list up to that pair, players are assembled only when a score_0 key came, and the
 * status line is chosen from the scores. The rest of the file vets map names and orders player
 * rows, working out each row's sort key once.
 */
#include "core/detailreply.h"

#include "core/smallservices.h"
#include "core/statusreply.h"
#include "core/wholenumber.h"

#include <algorithm>
#include <cwctype>
#include <map>

namespace core {

namespace {

// More fields than the detail view ever reads; such a reply is not handled.
constexpr std::size_t kMaxFields = 32768;

// Maps a reply key to the text the settings list shows for it; keys missing from the table are
// shown as they are.
struct SettingKey {
    const wchar_t* key;
    const wchar_t* text;
    bool yesNo; // "0"/"1" read as "False"/"True"
};

constexpr SettingKey kSettingKeys[] = {
    {L"gamever", L"Game Version", false},   {L"hostport", L"Server Port", false},
    {L"maxplayers", L"Max. Players", false}, {L"password", L"Password", true},
    {L"mapname", L"Map Name", false},       {L"dedicated", L"Dedicated", true},
    {L"gamemode", L"Game Mode", false},     {L"game_classic", L"Classic Mode", true},
    {L"numplayers", L"Current Players", false}, {L"gametype", L"Game Type", false},
    {L"teamplay", L"Team Play", true},      {L"gamevariant", L"Game Variant", false},
    {L"fraglimit", L"Frag Limit", false},   {L"player_flags", L"player_flags", false},
};

// The keys whose value the reading needs at once: cut off after one of them, the reply is
// not read.
bool StopsReadingWithoutValue(std::wstring_view key)
{
    return key == L"player_flags" || key == L"score_t0" || key == L"score_t1" || key == L"numplayers" ||
           key == L"maxplayers";
}

const SettingKey* FindSettingKey(std::wstring_view key)
{
    for (const auto& entry : kSettingKeys)
        if (key == entry.key)
            return &entry;
    return nullptr;
}

// The number of a numbered key such as "score_3", or nothing.
std::optional<std::wstring> KeyNumber(std::wstring_view key, std::wstring_view prefix)
{
    // The key must be longer than the prefix and be all digits after it, so score_12 gives 12,
    // while score_ and score_t0 give nothing.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    auto digits = key.substr(prefix.size());
    for (auto c : digits)
        if (c < L'0' || c > L'9')
            return std::nullopt;
    return std::wstring(digits);
}

// Lowers each wide character on its own with towlower, so sort keys ignore case.
std::wstring Lower(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

} // namespace

std::optional<DetailReply> ParseDetailReply(std::wstring_view datagram)
{
    const StatusReply split = SplitStatusReply(datagram);
    if (split.fieldCount > kMaxFields)
        return std::nullopt;
    // No field at all (an empty datagram): nothing of the server to show.
    if (split.name.empty() &&
        std::none_of(split.pairs.begin(), split.pairs.end(), [](const ReplyPair& pair) { return !pair.key.empty(); }))
        return std::nullopt;

    DetailReply reply;
    reply.serverName = split.name;
    reply.opensWithHostName = datagram.starts_with(L"\\hostname\\");

    int playerCount = 0;
    std::optional<std::size_t> settingsEnd; // index of the last "fraglimit" pair
    bool hasScore0 = false;
    std::vector<std::pair<std::wstring, std::wstring>> names; // number, name
    std::map<std::wstring, std::wstring> scores, teams;

    for (std::size_t i = 0; i < split.pairs.size(); ++i) {
        const auto& [key, value, hasValue] = split.pairs[i];
        if (!hasValue) {
            // A reply cut short after one of these keys is not read; after any other key
            // (or a closing "\") the key sets nothing and the rest stands.
            if (StopsReadingWithoutValue(key))
                return std::nullopt;
            continue;
        }
        if (key == L"player_flags") {
            reply.flagsText = value;
        } else if (key == L"score_t0" || key == L"score_t1") {
            // A team score must read as a 16-bit whole number or the whole reply is dropped; a
            // later pair for the same team overwrites the earlier one.
            auto score = ToInt16(value);
            if (!score)
                return std::nullopt;
            (key == L"score_t0" ? reply.redScore : reply.blueScore) = *score;
        } else if (key == L"numplayers") {
            auto count = ToInt16(value);
            if (!count)
                return std::nullopt;
            playerCount = *count;
            reply.playerCountText = value;
        } else if (key == L"maxplayers") {
            reply.playerLimitText = value;
        } else if (key == L"fraglimit") {
            // Overwritten on each fraglimit, so the settings run up to the last one.
            settingsEnd = i;
        } else if (key == L"password") {
            // Once any password pair says 1 the flag stays set, whatever later pairs say.
            reply.passwordRequired = reply.passwordRequired || value == L"1";
        } else if (auto n = KeyNumber(key, L"player_")) {
            // Names keep their reply order and any duplicates, while scores and teams sit in maps
            // where a repeated number keeps its last value.
            names.emplace_back(*n, value);
        } else if (auto s = KeyNumber(key, L"score_")) {
            // Without a score_0 key the names are dropped and no players are listed.
            hasScore0 = hasScore0 || *s == L"0";
            scores[*s] = value;
        } else if (auto t = KeyNumber(key, L"team_")) {
            teams[*t] = value;
        }
    }

    if (settingsEnd) {
        for (std::size_t i = 0; i <= *settingsEnd; ++i) {
            const auto& [key, value, hasValue] = split.pairs[i];
            if (key.empty())
                continue;
            const SettingKey* known = FindSettingKey(key);
            DetailSetting item{known ? known->text : key, value};
            // Keys missing from the table also turn 0/1 into False/True; a known key does so only
            // when it is marked yes/no, so a gamever of 1 stays 1.
            if (!known || known->yesNo) {
                if (value == L"0")
                    item.value = L"False";
                else if (value == L"1")
                    item.value = L"True";
            }
            if (key == L"hostport") {
                item.showsQueryPort = true;
            } else if (key == L"mapname") {
                reply.mapLabel = value;
                reply.hasMapName = true;
                reply.mapName = value;
                reply.mapNameSafe = IsSafeMapName(value);
            } else if (key == L"gametype") {
                reply.gameTypeLabel = value;
            } else if (key == L"gamevariant") {
                reply.gameVariantLabel = value;
            }
            reply.settings.push_back(std::move(item));
        }
    }

    if (hasScore0) {
        std::wstring team;
        // The team carries over: a player whose team_ value is missing or neither 0 nor 1 gets the
        // previous player's team, and the first such player gets none. With team_0=1 and no
        // team_1, both players are Blue.
        for (const auto& [number, name] : names) {
            auto teamValue = teams.find(number);
            if (teamValue != teams.end() && teamValue->second == L"1")
                team = kBlueTeam;
            else if (teamValue != teams.end() && teamValue->second == L"0")
                team = kRedTeam;
            auto score = scores.find(number);
            // A player with no matching score_ key gets an empty score.
            reply.players.push_back({name, score != scores.end() ? score->second : L"", team});
        }
    }

    // The status line, from the final scores.
    const auto red = std::to_wstring(reply.redScore), blue = std::to_wstring(reply.blueScore);
    // The order of these tests sets precedence: a tie line, then the empty-server line over it,
    // then a winning line over both. So 0 players with scores 3 and 1 still reads "Red is winning:
    // 3 - 1", and only a winning line changes the colour.
    if (reply.redScore == reply.blueScore)
        reply.statusLine = L"Teams are Tied at " + red;
    if (playerCount == 0)
        reply.statusLine = L"This server is empty.";
    if (reply.blueScore < reply.redScore) {
        reply.statusLine = L"Red is winning: " + red + L" - " + blue;
        reply.statusColour = kRed;
    } else if (reply.blueScore > reply.redScore) {
        reply.statusLine = L"Blue is winning: " + blue + L" - " + red;
        reply.statusColour = kBlueWinning;
    }

    // A missing count or limit leaves its part empty, so both absent give " /  players".
    reply.playersLabel = reply.playerCountText + L" / " + reply.playerLimitText + L" players";
    reply.gameSettings = DecodeGameFlags(reply.flagsText);
    return reply;
}

std::wstring DetailCaption(const DetailReply& reply, std::wstring_view version,
                           bool serversTabDown)
{
    // A full server needs both texts to read as 16-bit whole numbers and a limit above zero; 16 of
    // 16 is full, 16 of 0 is not.
    bool full = false;
    if (!serversTabDown) {
        auto count = ToInt16(reply.playerCountText);
        auto limit = ToInt16(reply.playerLimitText);
        full = count && limit && *limit > 0 && *count >= *limit;
    }
    return L" [ " + reply.serverName + L" - " + reply.playerCountText + L"/" +
           reply.playerLimitText + (full ? L" players - Server is full. ] " : L" players ] ") +
           L"Pellow's Torvane - Version " + std::wstring(version);
}

bool IsDeviceName(std::wstring_view name)
{
    // The system looks only at the part before the first "." and ignores blanks at its end.
    auto stem = name.substr(0, name.find(L'.'));
    // Example: "COM1 .txt" gives the stem "COM1" once the blank is trimmed, four characters ending
    // in 1, so it is a device; COM10 and COM0 are not.
    while (!stem.empty() && stem.back() == L' ')
        stem.remove_suffix(1);
    const std::wstring key = AsciiUpper(stem);
    if (key == L"CON" || key == L"PRN" || key == L"AUX" || key == L"NUL")
        return true;
    if (key.size() != 4 || !(key.starts_with(L"COM") || key.starts_with(L"LPT")))
        return false;
    // The superscript one, two and three count as digits here too.
    const wchar_t digit = key[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool IsSafeMapName(std::wstring_view name)
{
    // A name that passes the length, ".." and device checks must still use only the characters
    // below, so a slash or backslash rejects it.
    if (name.empty() || name.size() > 64 || name.find(L"..") != std::wstring_view::npos || IsDeviceName(name))
        return false;
    for (auto c : name) {
        bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                  c == L' ' || c == L'_' || c == L'-' || c == L'.' || c == L'(' || c == L')';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

// What a row is ordered by in a column: a score as a number where it is one, and the text
// in lower case.
struct PlayerKey {
    std::optional<long long> number;
    std::wstring text;
};

PlayerKey KeyOf(const PlayerRow& row, PlayerColumn column)
{
    switch (column) {
    case PlayerColumn::Score:
        // Only the Score column gets a number; a score that ToWholeNumber cannot read within these
        // bounds compares as text.
        return {ToWholeNumber(row.score, -(1LL << 53), 1LL << 53), Lower(row.score)};
    case PlayerColumn::Team:
        return {std::nullopt, Lower(row.team)};
    case PlayerColumn::Name:
        break;
    }
    return {std::nullopt, Lower(row.name)};
}

int CompareKeys(const PlayerKey& x, const PlayerKey& y)
{
    // Two numbers compare by value, so 9 comes before 10, which text order would reverse.
    if (x.number && y.number)
        return *x.number < *y.number ? -1 : *x.number > *y.number ? 1 : 0;
    // A number always counts as greater than a non-number, which puts unreadable scores below
    // every number in ascending order.
    if (x.number || y.number)
        return x.number ? 1 : -1;
    return x.text < y.text ? -1 : x.text > y.text ? 1 : 0;
}

} // namespace

int ComparePlayerRows(const PlayerRow& a, const PlayerRow& b, PlayerColumn column)
{
    return CompareKeys(KeyOf(a, column), KeyOf(b, column));
}

std::vector<size_t> SortedPlayerOrder(const std::vector<PlayerRow>& rows, PlayerColumn column, bool descending)
{
    std::vector<std::pair<PlayerKey, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed.emplace_back(KeyOf(rows[i], column), i);
    // Descending asks for order > 0 instead of reversing the result, so stable_sort keeps equal
    // rows in their original order both ways.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& x, const auto& y) {
        const int order = CompareKeys(x.first, y.first);
        return descending ? order > 0 : order < 0;
    });
    std::vector<size_t> order;
    order.reserve(rows.size());
    for (const auto& [key, position] : keyed)
        order.push_back(position);
    return order;
}

std::vector<PlayerRow> SortedPlayerRows(const std::vector<PlayerRow>& rows, PlayerColumn column, bool descending)
{
    std::vector<PlayerRow> sorted;
    sorted.reserve(rows.size());
    for (size_t position : SortedPlayerOrder(rows, column, descending))
        sorted.push_back(rows[position]);
    return sorted;
}

} // namespace core
