// The lab's game servers as data: the scenario text format and the built-in default set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

// How a fake server treats a status query.
enum class ServerMode {
    Normal,    // one well-formed reply
    Silent,    // never answers
    Delayed,   // the normal reply after `delayMs`
    Malformed, // a truncated, garbled reply
    Oversized, // a well-formed reply padded close to the UDP size limit
    Hostile,   // a normal reply whose texts carry key words, line breaks, quotes, HTML, "|"
};

struct LabPlayer {
    std::string name; // bytes as sent (8-bit text)
    int score = 0;
    int ping = 0;
    int team = 0;     // 0 red, 1 blue
};

struct LabServer {
    std::string name = "Lab Server";
    std::string gamever = "01.00.10.0621";
    std::string hostport;  // empty as most servers send it
    int maxplayers = 16;
    bool password = false;
    std::string map = "bloodgulch";
    bool dedicated = true;
    std::string gamemode = "openplaying";
    bool classic = true;
    std::string gametype = "CTF";
    bool teamplay = true;
    std::string variant;   // empty: the game type
    int fraglimit = 3;
    std::string playerFlags = "6,70";
    std::string gameFlags = "1";
    std::vector<LabPlayer> players;
    int teamScores[2] = {0, 0};
    ServerMode mode = ServerMode::Normal;
    int delayMs = 0;       // for Delayed
    // The full status reply, byte for byte, in place of the one the keys above make (empty:
    // an empty datagram). The mode still says whether and when it goes.
    std::optional<std::string> raw;
};

struct ScenarioResult {
    std::vector<LabServer> servers;
    std::vector<std::string> errors; // "line N: ..." for each line that could not be read
    bool ok() const { return errors.empty(); }
};

// Reads the scenario text format (see lab/README.md).
ScenarioResult ParseScenario(std::string_view text);

// Player names for hostile servers: key words of the reply, line breaks, quotes, HTML, "|".
const std::vector<std::string>& HostileNames();

// The built-in scenario: kDefaultServerCount varied servers, the same on every run. Every
// twelfth server from index 5 has a special mode, in the order silent, delayed, malformed,
// oversized, hostile (indexes 5, 17, 29, 41, 53, then again from 65).
inline constexpr int kDefaultServerCount = 150;
std::vector<LabServer> DefaultScenario();

} // namespace lab
