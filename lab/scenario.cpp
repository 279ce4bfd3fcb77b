/*
 * Turns a scenario text of [server] sections with key = value lines into LabServer records, and
 * builds a repeatable default set of servers from a seeded generator. ParseScenario splits lines,
 * starts a record at each [server] header and hands each key to SetKey. SetKey dispatches to the
 * number, flag, text, player, mode and raw parsers, with Unescape turning value escapes into
 * bytes. Errors are collected with their line numbers and parsing carries on, so one text can
 * report many problems. FinishServer runs when each section ends.
 */
#include "lab/scenario.h"

#include <charconv>
#include <cstdint>

namespace lab {

namespace {

std::string_view Trim(std::string_view text)
{
    // Newline is not in the set because lines are split on it first. Trimming '\r' lets files with
    // CRLF endings parse like LF ones.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Escapes in values: \n \r \t \\ and \xHH (any byte).
bool Unescape(std::string_view text, std::string& out, std::string& error)
{
    // Clearing first makes a repeated key replace the old value rather than append to it. On
    // failure, out keeps the bytes decoded so far.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Advancing i here consumes the escape letter, and the loop's own ++i then steps past it.
        if (++i == text.size()) {
            error = "a value ends with a lone backslash";
            return false;
        }
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // The bounds checks make a short escape at the end report an error instead of reading
            // past the text. For example, "\x4" fails, while "\x41" gives one byte and i skips
            // both digits.
            const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                error = "\\x wants two hex digits";
                return false;
            }
            // high * 16 + low lies in 0..255, and the char cast keeps that bit pattern even where
            // char is signed.
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + text[i];
            return false;
        }
    }
    return true;
}

bool ParseInt(std::string_view text, int& value)
{
    text = Trim(text);
    // from_chars does not accept a leading '+', so one is stripped here. Empty text, trailing text
    // and values outside int all fail. For example, " +42 " gives 42, but "4 2" fails because end
    // stops at the space.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseBool(std::string_view text, bool& value)
{
    text = Trim(text);
    // Only these exact lowercase words are accepted, so "Yes" fails and value is left unchanged.
    if (text == "1" || text == "yes" || text == "true") {
        value = true;
        return true;
    }
    if (text == "0" || text == "no" || text == "false") {
        value = false;
        return true;
    }
    return false;
}

// "NAME, score, ping, team": the three numbers are taken from the right, so a name may
// hold commas.
bool ParsePlayer(std::string_view text, LabPlayer& player, std::string& error)
{
    int numbers[3] = {0, 0, 0};
    // Numbers are taken from the right: team first, then ping, then score. For example, "Bob, Jr,
    // 5, 30, 1" gives team 1, ping 30, score 5 and the name "Bob, Jr". At least three commas are
    // needed, and the name itself may be empty.
    for (int k = 2; k >= 0; --k) {
        const auto comma = text.rfind(',');
        if (comma == std::string_view::npos || !ParseInt(text.substr(comma + 1), numbers[k])) {
            error = "player wants: name, score, ping, team";
            return false;
        }
        text = text.substr(0, comma);
    }
    // The name is trimmed before unescaping, so surrounding spaces are only kept when written as
    // \x20.
    if (!Unescape(Trim(text), player.name, error))
        return false;
    player.score = numbers[0];
    player.ping = numbers[1];
    player.team = numbers[2];
    return true;
}

bool ParseMode(std::string_view text, LabServer& server, std::string& error)
{
    text = Trim(text);
    const auto space = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, space);
    // The first word names the mode and the trimmed remainder is its optional value. "delayed 500"
    // sets 500 ms, and any other mode with a remainder is an error.
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
    struct Name {
        std::string_view word;
        ServerMode mode;
    };
    static constexpr Name names[] = {{"normal", ServerMode::Normal},       {"silent", ServerMode::Silent},
                                     {"delayed", ServerMode::Delayed},     {"malformed", ServerMode::Malformed},
                                     {"oversized", ServerMode::Oversized}, {"hostile", ServerMode::Hostile}};
    for (const Name& name : names) {
        if (name.word != word)
            continue;
        server.mode = name.mode;
        if (name.mode == ServerMode::Delayed) {
            // The default is set before parsing so "delayed" alone means 2000 ms. ParseInt writes
            // straight into delayMs, and negative delays are rejected.
            server.delayMs = 2000;
            if (!rest.empty() && (!ParseInt(rest, server.delayMs) || server.delayMs < 0)) {
                error = "delayed wants a delay in milliseconds";
                return false;
            }
        } else if (!rest.empty()) {
            error = "mode " + std::string(word) + " takes no value";
            return false;
        }
        return true;
    }
    error = "unknown mode '" + std::string(word) + "'";
    return false;
}

std::vector<LabPlayer> HostilePlayers()
{
    std::vector<LabPlayer> players;
    int index = 0;
    for (const std::string& name : HostileNames()) {
        // Scores count down from 10, pings rise by 7 from 40, and teams alternate 0 and 1. For
        // example, index 2 gets score 8, ping 54 and team 0.
        players.push_back({name, 10 - index, 40 + 7 * index, index % 2});
        ++index;
    }
    return players;
}

// The end of a server's section: a hostile server without players of its own gets the
// hostile names.
void FinishServer(LabServer& server)
{
    // Checking at the section's end means a player line anywhere in the section, before or after
    // the mode line, keeps the hostile names out.
    if (server.mode == ServerMode::Hostile && server.players.empty())
        server.players = HostilePlayers();
}

bool SetKey(LabServer& server, std::string_view key, std::string_view raw, std::string& error)
{
    std::string value;
    // Each player line appends one player, so players keep the order of their lines.
    if (key == "player") {
        LabPlayer player;
        if (!ParsePlayer(raw, player, error))
            return false;
        server.players.push_back(player);
        return true;
    }
    if (key == "mode")
        return ParseMode(raw, server, error);
    if (key == "raw")
        return Unescape(raw, server.raw.emplace(), error);
    if (key == "team_scores") {
        // The value is split at the first comma, and ParseInt trims each side. "3,4,5" fails
        // because "4,5" is not one number.
        const auto comma = raw.find(',');
        if (comma == std::string_view::npos || !ParseInt(raw.substr(0, comma), server.teamScores[0]) ||
            !ParseInt(raw.substr(comma + 1), server.teamScores[1])) {
            error = "team_scores wants two numbers: red, blue";
            return false;
        }
        return true;
    }
    struct IntKey {
        std::string_view key;
        // Member pointers let one loop serve each table, so a new key of an existing kind needs
        // only a table entry.
        int LabServer::*field;
    };
    static constexpr IntKey ints[] = {{"maxplayers", &LabServer::maxplayers}, {"fraglimit", &LabServer::fraglimit}};
    for (const IntKey& k : ints) {
        if (k.key == key) {
            if (!ParseInt(raw, server.*k.field)) {
                error = std::string(key) + " wants a number";
                return false;
            }
            return true;
        }
    }
    struct BoolKey {
        std::string_view key;
        bool LabServer::*field;
    };
    static constexpr BoolKey bools[] = {{"password", &LabServer::password},
                                        {"dedicated", &LabServer::dedicated},
                                        {"classic", &LabServer::classic},
                                        {"teamplay", &LabServer::teamplay}};
    for (const BoolKey& k : bools) {
        if (k.key == key) {
            if (!ParseBool(raw, server.*k.field)) {
                error = std::string(key) + " wants 0 or 1";
                return false;
            }
            return true;
        }
    }
    struct TextKey {
        std::string_view key;
        std::string LabServer::*field;
    };
    static constexpr TextKey texts[] = {{"name", &LabServer::name},
                                        {"gamever", &LabServer::gamever},
                                        {"hostport", &LabServer::hostport},
                                        {"map", &LabServer::map},
                                        {"gamemode", &LabServer::gamemode},
                                        {"gametype", &LabServer::gametype},
                                        {"variant", &LabServer::variant},
                                        {"player_flags", &LabServer::playerFlags},
                                        {"game_flags", &LabServer::gameFlags}};
    for (const TextKey& k : texts) {
        if (k.key == key)
            return Unescape(raw, server.*k.field, error);
    }
    error = "unknown key '" + std::string(key) + "'";
    return false;
}

// A small fixed generator so the default scenario is the same on every run and build.
class Random {
public:
    // The seed must be nonzero, because a zero state stays zero under these shifts and every draw
    // would be 0.
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // limit must be positive, since zero would divide by zero. pick draws an index below the
    // array's length N.
    int below(int limit) { return static_cast<int>(next() % static_cast<std::uint32_t>(limit)); }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    std::uint32_t state_;
};

// A realistic "player_flags" value: the game-settings fields packed into two numbers.
std::string RandomPlayerFlags(Random& random)
{
    // radar and vehicles are not contiguous ranges, so they are picked from tables.
    static constexpr int radar[] = {0, 1, 3};
    static constexpr int vehicles[] = {0, 2, 3, 4, 5, 6, 7, 8};
    // Each field sits at the shift on its line, with widths implied by the next shift. For
    // example, lives uses bits 0-1, health (1 or 2) bits 2-3, and weapons (up to 12) bits 15-18.
    // Every call draws from the shared generator, and some fields draw twice only sometimes.
    // Adding, removing or reordering a field therefore shifts every later draw and changes the
    // whole default scenario.
    std::uint32_t first = 0;
    first |= static_cast<std::uint32_t>(random.below(4));                 // lives
    first |= static_cast<std::uint32_t>(random.below(6) == 0 ? 2 : 1) << 2; // health
    first |= static_cast<std::uint32_t>(random.below(8) == 0) << 5;       // shields off
    first |= static_cast<std::uint32_t>(random.below(4)) << 6;            // respawn time
    first |= static_cast<std::uint32_t>(random.below(3) == 0 ? random.below(4) : 0) << 8; // growth
    first |= static_cast<std::uint32_t>(random.below(10) == 0) << 10;     // odd man out
    first |= static_cast<std::uint32_t>(random.below(10) == 0) << 11;     // invisibility
    first |= static_cast<std::uint32_t>(random.below(4)) << 12;           // suicide penalty
    first |= static_cast<std::uint32_t>(random.below(8) == 0) << 14;      // infinite grenades
    first |= static_cast<std::uint32_t>(random.below(2) == 0 ? 0 : random.below(13)) << 15; // weapons
    first |= static_cast<std::uint32_t>(random.below(2)) << 19;           // equipment
    first |= static_cast<std::uint32_t>(random.below(3)) << 20;           // flag indicators
    first |= static_cast<std::uint32_t>(random.pick(radar)) << 22;
    first |= static_cast<std::uint32_t>(random.below(2)) << 24;           // friendly indicators
    first |= static_cast<std::uint32_t>(random.below(4)) << 25;           // team killing
    first |= static_cast<std::uint32_t>(random.below(4)) << 27;           // team-kill penalty
    // The second number holds vehicle respawn (0-6) in bits 0-2 and two vehicle picks of up to 8
    // in bits 3-6 and 7-10. The result is "first,second".
    std::uint32_t second = static_cast<std::uint32_t>(random.below(7));   // vehicle respawn
    second |= static_cast<std::uint32_t>(random.pick(vehicles)) << 3;
    second |= static_cast<std::uint32_t>(random.pick(vehicles)) << 7;
    return std::to_string(first) + "," + std::to_string(second);
}

} // namespace

ScenarioResult ParseScenario(std::string_view text)
{
    ScenarioResult result;
    LabServer* server = nullptr;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // The last line may lack '\n', in which case end is npos and substr takes the rest.
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines are counted too, so error messages match the text's own line
        // numbers.
        ++lineNumber;
        // '#' only starts a comment at the beginning of a trimmed line, so a '#' after a value is
        // part of the value.
        if (line.empty() || line.front() == '#')
            continue;
        std::string error;
        if (line == "[server]") {
            // The previous section must be finished before emplace_back, because growing the
            // vector can move earlier records and leave the old pointer dangling.
            if (server)
                FinishServer(*server);
            server = &result.servers.emplace_back();
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            error = "expected key = value or [server]";
        else if (!server)
            error = "a key before the first [server]";
        else
            SetKey(*server, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), error);
        if (!error.empty())
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
    }
    // The last section has no following header, so it is finished here.
    if (server)
        FinishServer(*server);
    return result;
}

const std::vector<std::string>& HostileNames()
{
    // Built once on first call. Several names equal reply keys, and others hold a CR LF pair,
    // quotes, markup or a pipe.
    static const std::vector<std::string> names = {
        "numplayers",
        "password",
        "mapname",
        "gametype",
        "fraglimit",
        "score_t0",
        "player_flags",
        "two\r\nlines",
        "\"quoted\" 'name'",
        "<b>bold</b>",
        "pipe|name",
        "<a href=\"x\">&amp;</a>",
    };
    return names;
}

std::vector<LabServer> DefaultScenario()
{
    static constexpr const char* maps[] = {"bloodgulch", "sidewinder",  "dangercanyon",   "deathisland", "icefields",
                                           "infinity",   "ratrace",     "hangemhigh",     "damnation",   "chillout",
                                           "prisoner",   "carousel",    "boardingaction", "wizard",      "longest",
                                           "putput",     "beavercreek", "timberland",     "gephyrophobia"};
    struct GameType {
        const char* type;
        const char* variant;
        bool teamplay;
        int fraglimit;
        const char* flags;
    };
    static constexpr GameType types[] = {
        {"CTF", "CTF", true, 3, "1"},          {"CTF", "Team CTF", true, 5, "1"},
        {"Slayer", "Slayer", false, 25, "2"},  {"Slayer", "Team Slayer", true, 50, "2"},
        {"King", "King of the Hill", false, 2, "4"}, {"Oddball", "Oddball", false, 2, "3"},
        {"Race", "Rally", true, 10, "5"},
    };
    static constexpr const char* hosts[] = {"Lab Arena",  "Halo Haven",    "Night Ops",    "Frag Factory",
                                            "Blue Base",  "Red Zone",      "Sniper Alley", "Warthog Jump",
                                            "Grunt Camp", "Covenant Hall", "Spartan Club", "Pistol Party"};
    static constexpr const char* playerNames[] = {
        "Chief",   "Arbiter", "Noble6",  "xXBoBXx",    "ALICE",     "Alice2",  "Sarge",  "Grunt",   "Elite",
        "Johnson", "Keyes",   "Cortana", "Jun",        "Kat",       "Emile",   "Jorge",  "Carter",  "Buck",
        "Dutch",   "Mickey",  "Romeo",   "Rookie",     "Flipyap",   "Sneaky",  "Hunter", "Jackal",  "Brute",
        "Monitor", "Guilty",  "Spark",   "Blam!",      "[TAG]Ace",  "~Ninja~", "n00b",   "Pwnage",  "Camper",
        "J\xE9r\xF4me",       "M\xFCller", "\xC5sa", "Bj\xF6rk",  "Zo\xEB",  "Ren\xE9" "e", "Player"};

    // The fixed nonzero seed makes every run draw the same sequence and so build the same servers.
    Random random(0x70A5E11u);
    std::vector<LabServer> servers;
    for (int index = 0; index < kDefaultServerCount; ++index) {
        LabServer server;
        const GameType& type = random.pick(types);
        // Host names may repeat across servers, but the index + 1 suffix keeps each server name
        // distinct.
        server.name = std::string(random.pick(hosts)) + " " + std::to_string(index + 1);
        server.map = maps[index % std::size(maps)];
        server.gametype = type.type;
        server.variant = type.variant;
        server.teamplay = type.teamplay;
        server.fraglimit = type.fraglimit;
        server.gameFlags = type.flags;
        server.playerFlags = RandomPlayerFlags(random);
        // 16 appears three times out of six, so half the servers get 16 slots.
        static constexpr int limits[] = {8, 12, 16, 16, 16, 10};
        server.maxplayers = random.pick(limits);
        server.password = random.below(6) == 0;
        server.classic = random.below(4) != 0;
        server.dedicated = random.below(10) != 0;
        // A quarter empty, a tenth full, the rest in between.
        const int shape = random.below(20);
        // shape runs from 0 to 19. Values 0-4 give an empty server (5 in 20), 5-6 a full one (2 in
        // 20), and the rest 1..maxplayers. For example, maxplayers 12 and shape 10 give 1 +
        // below(12), which is 1..12.
        const int count = shape < 5 ? 0 : shape < 7 ? server.maxplayers : 1 + random.below(server.maxplayers);
        const int firstName = random.below(static_cast<int>(std::size(playerNames)));
        for (int p = 0; p < count; ++p) {
            LabPlayer player;
            player.name = playerNames[(firstName + p) % std::size(playerNames)];
            // Names wrap around the 43-entry list, and once wrapped the slot number is appended.
            // For example, firstName 40 and p 3 give index 43, which becomes "Chief3".
            if ((firstName + p) / std::size(playerNames) > 0)
                player.name += std::to_string(p);
            // Scores run from -2 to 27 and pings from 20 to 319. Teams alternate only when
            // teamplay is set.
            player.score = random.below(30) - 2;
            player.ping = 20 + random.below(300);
            player.team = server.teamplay ? p % 2 : 0;
            server.players.push_back(player);
        }
        // Team scores are drawn only for team games with players, each from 0 to fraglimit.
        // Otherwise they stay as LabServer sets them.
        if (server.teamplay && count > 0) {
            server.teamScores[0] = random.below(type.fraglimit + 1);
            server.teamScores[1] = random.below(type.fraglimit + 1);
        }
        // Servers 5, 17, 29 and so on cycle through Silent, Delayed, Malformed, Oversized and
        // Hostile. Delayed falls where index / 12 is 1, 6, 11 and so on, so the delay runs 2000,
        // 1500, 2500 ms and then repeats.
        if (index % 12 == 5) {
            static constexpr ServerMode specials[] = {ServerMode::Silent, ServerMode::Delayed, ServerMode::Malformed,
                                                      ServerMode::Oversized, ServerMode::Hostile};
            server.mode = specials[(index / 12) % std::size(specials)];
            if (server.mode == ServerMode::Delayed)
                server.delayMs = 1500 + 500 * ((index / 12) % 3);
            if (server.mode == ServerMode::Hostile) {
                // The random draws for this server's players were already made, so replacing them
                // leaves later servers unchanged. With 12 hostile names, maxplayers becomes 16.
                server.name = "<b>numplayers</b> \"|\" password";
                server.players = HostilePlayers();
                server.maxplayers = static_cast<int>(server.players.size()) + 4;
            }
        }
        servers.push_back(server);
    }
    return servers;
}

} // namespace lab
