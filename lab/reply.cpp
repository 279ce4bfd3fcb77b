/*
 * Sorts incoming query datagrams into kinds and builds the backslash-separated key/value replies a
 * fake server sends, shaped by the server's mode. ClassifyQuery picks the kind. ReplyFor then
 * chooses between the scenario's raw bytes, nothing, a cut or padded status, or one part.
 * BuildStatusReply and BuildPartReply write every pair through Pair and close with the same final
 * and queryid pairs from Ending.
 */
#include "lab/reply.h"

namespace lab {

namespace {

// Each pair is \key\value. An empty value leaves two backslashes in a row before the next key, as
// in \final\\queryid.
void Pair(std::string& out, std::string_view key, std::string_view value)
{
    out += '\\';
    out += key;
    out += '\\';
    out += value;
}

const char* Flag(bool on) { return on ? "1" : "0"; }

void Ending(std::string& out)
{
    Pair(out, "final", "");
    Pair(out, "queryid", "1.1");
}

// Keys are grouped by field across all players, indexed from 0, then the two fixed team names and
// scores follow. With no players only the four team pairs are written.
void PlayerKeys(std::string& out, const LabServer& server)
{
    const std::size_t count = server.players.size();
    for (std::size_t i = 0; i < count; ++i)
        Pair(out, "player_" + std::to_string(i), server.players[i].name);
    for (std::size_t i = 0; i < count; ++i)
        Pair(out, "score_" + std::to_string(i), std::to_string(server.players[i].score));
    for (std::size_t i = 0; i < count; ++i)
        Pair(out, "ping_" + std::to_string(i), std::to_string(server.players[i].ping));
    for (std::size_t i = 0; i < count; ++i)
        Pair(out, "team_" + std::to_string(i), std::to_string(server.players[i].team));
    Pair(out, "team_t0", "Red");
    Pair(out, "team_t1", "Blue");
    Pair(out, "score_t0", std::to_string(server.teamScores[0]));
    Pair(out, "score_t1", std::to_string(server.teamScores[1]));
}

} // namespace

QueryKind ClassifyQuery(std::string_view datagram)
{
    // Comparisons are exact, so any extra byte, missing trailing backslash or change of case gives
    // None.
    if (datagram == "\\status" || datagram == "\\status\\" || datagram == "\\status\\xserverquery" ||
        datagram == "\\query" || datagram == "\\")
        return QueryKind::Status;
    if (datagram == "\\basic\\")
        return QueryKind::Basic;
    if (datagram == "\\info\\")
        return QueryKind::Info;
    if (datagram == "\\rules\\")
        return QueryKind::Rules;
    if (datagram == "\\players\\")
        return QueryKind::Players;
    return QueryKind::None;
}

bool IsStatusQuery(std::string_view datagram) { return ClassifyQuery(datagram) == QueryKind::Status; }

std::string BuildPartReply(const LabServer& server, QueryKind part)
{
    std::string out;
    switch (part) {
    case QueryKind::Basic:
        Pair(out, "gamename", "halom");
        Pair(out, "gamever", server.gamever);
        Pair(out, "location", "0");
        break;
    case QueryKind::Info:
        Pair(out, "hostname", server.name);
        Pair(out, "hostport", server.hostport);
        Pair(out, "mapname", server.map);
        Pair(out, "gametype", server.gametype);
        Pair(out, "numplayers", std::to_string(server.players.size()));
        Pair(out, "maxplayers", std::to_string(server.maxplayers));
        Pair(out, "gamemode", server.gamemode);
        break;
    case QueryKind::Rules:
        Pair(out, "password", Flag(server.password));
        Pair(out, "dedicated", Flag(server.dedicated));
        Pair(out, "game_classic", Flag(server.classic));
        Pair(out, "teamplay", Flag(server.teamplay));
        Pair(out, "gamevariant", server.variant.empty() ? server.gametype : server.variant);
        Pair(out, "fraglimit", std::to_string(server.fraglimit));
        Pair(out, "player_flags", server.playerFlags);
        Pair(out, "game_flags", server.gameFlags);
        break;
    case QueryKind::Players:
        PlayerKeys(out, server);
        break;
    case QueryKind::Status:
        // Status returns here rather than falling through to Ending, because BuildStatusReply
        // already appends the final pairs.
        return BuildStatusReply(server);
    case QueryKind::None:
        // None returns before Ending, so an unanswered query yields an empty string rather than a
        // lone final pair.
        return {};
    }
    Ending(out);
    return out;
}

std::string BuildStatusReply(const LabServer& server)
{
    std::string out;
    Pair(out, "hostname", server.name);
    Pair(out, "gamever", server.gamever);
    Pair(out, "hostport", server.hostport);
    Pair(out, "maxplayers", std::to_string(server.maxplayers));
    Pair(out, "password", Flag(server.password));
    Pair(out, "mapname", server.map);
    Pair(out, "dedicated", Flag(server.dedicated));
    Pair(out, "gamemode", server.gamemode);
    Pair(out, "game_classic", Flag(server.classic));
    Pair(out, "numplayers", std::to_string(server.players.size()));
    Pair(out, "gametype", server.gametype);
    Pair(out, "teamplay", Flag(server.teamplay));
    Pair(out, "gamevariant", server.variant.empty() ? server.gametype : server.variant);
    Pair(out, "fraglimit", std::to_string(server.fraglimit));
    Pair(out, "player_flags", server.playerFlags);
    Pair(out, "game_flags", server.gameFlags);
    PlayerKeys(out, server);
    Ending(out);
    return out;
}

std::string ReplyFor(const LabServer& server)
{
    // Scenario raw bytes override every mode but Silent, so a Malformed or Oversized server with
    // raw set sends the raw bytes instead.
    if (server.raw && server.mode != ServerMode::Silent)
        return *server.raw;
    switch (server.mode) {
    case ServerMode::Silent:
        return {};
    case ServerMode::Malformed: {
        // Cut inside a pair, then a few bytes no server should send.
        std::string reply = BuildStatusReply(server);
        // Keeping two thirds of the length cuts at whatever byte falls there, usually inside a
        // pair. For example, a 300-byte reply keeps 200 bytes and then gains 12. The explicit
        // length is needed because the literal starts with a null character, which would end a
        // plain char pointer conversion.
        reply.resize(reply.size() * 2 / 3);
        reply += std::string("\x00\xFF\\\\\x01numplay", 12);
        return reply;
    }
    case ServerMode::Oversized: {
        // Padding goes into the name, so the pair structure stays intact. The name appears once in
        // the status, so each added 'W' adds one byte. A 700-byte reply gets 64300 of them and
        // comes out at exactly kOversizedReplyBytes. A reply already that large is sent unchanged.
        LabServer padded = server;
        const std::size_t size = BuildStatusReply(server).size();
        if (size < kOversizedReplyBytes)
            padded.name.append(kOversizedReplyBytes - size, 'W');
        return BuildStatusReply(padded);
    }
    default:
        return BuildStatusReply(server);
    }
}

std::string ReplyFor(const LabServer& server, QueryKind kind)
{
    if (kind == QueryKind::Status)
        return ReplyFor(server);
    // Part replies ignore Malformed, Oversized and raw. Only Silent suppresses them.
    if (kind == QueryKind::None || server.mode == ServerMode::Silent)
        return {};
    return BuildPartReply(server, kind);
}

} // namespace lab
