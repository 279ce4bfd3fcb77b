/*
 * Tests how a LabServer becomes reply datagrams. BuildStatusReply writes every key as
 * backslash-separated pairs, and BuildPartReply writes the subset for one QueryKind. ClassifyQuery
 * maps an incoming datagram to a kind, and ReplyFor chooses among these replies from the server's
 * mode and raw bytes. The expected strings fix the exact key order and the closing final and
 * queryid pair.
 */
#include "lab/reply.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Two players on different teams with nonzero team scores, so the status reply shows grouped
// player keys and both team scores; other fields keep their defaults.
lab::LabServer TwoPlayerServer()
{
    lab::LabServer server;
    server.name = "Alpha";
    server.playerFlags = "6,70";
    server.gameFlags = "1";
    server.players.resize(2);
    server.players[0].name = "A";
    server.players[0].score = 4;
    server.players[0].ping = 35;
    server.players[1].name = "B";
    server.players[1].score = 7;
    server.players[1].ping = 120;
    server.players[1].team = 1;
    server.teamScores[0] = 2;
    server.teamScores[1] = 1;
    return server;
}

TEST(BuildStatusReply, SendsTheKeysInTheServersOrderWithPlayersGroupedByKey)
{
    // Unset fields show their defaults: maxplayers 16, map bloodgulch and an empty hostport. Each
    // per-player key runs over all players before the next key starts: player_0, player_1, then
    // score_0, score_1.
    EXPECT_EQ(lab::BuildStatusReply(TwoPlayerServer()),
              "\\hostname\\Alpha\\gamever\\01.00.10.0621\\hostport\\\\maxplayers\\16\\password\\0"
              "\\mapname\\bloodgulch\\dedicated\\1\\gamemode\\openplaying\\game_classic\\1\\numplayers\\2"
              "\\gametype\\CTF\\teamplay\\1\\gamevariant\\CTF\\fraglimit\\3\\player_flags\\6,70\\game_flags\\1"
              "\\player_0\\A\\player_1\\B\\score_0\\4\\score_1\\7\\ping_0\\35\\ping_1\\120\\team_0\\0\\team_1\\1"
              "\\team_t0\\Red\\team_t1\\Blue\\score_t0\\2\\score_t1\\1\\final\\\\queryid\\1.1");
}

TEST(BuildStatusReply, WritesEmptyServersAndOwnSettings)
{
    lab::LabServer server;
    server.name = "Empty";
    server.password = true;
    server.teamplay = false;
    server.gametype = "Slayer";
    server.variant = "Rockets";
    server.hostport = "2310";
    // With no players every per-player key disappears, but the team names and zero team scores
    // remain; the bools are written as 1 and 0.
    EXPECT_EQ(lab::BuildStatusReply(server),
              "\\hostname\\Empty\\gamever\\01.00.10.0621\\hostport\\2310\\maxplayers\\16\\password\\1"
              "\\mapname\\bloodgulch\\dedicated\\1\\gamemode\\openplaying\\game_classic\\1\\numplayers\\0"
              "\\gametype\\Slayer\\teamplay\\0\\gamevariant\\Rockets\\fraglimit\\3\\player_flags\\6,70\\game_flags\\1"
              "\\team_t0\\Red\\team_t1\\Blue\\score_t0\\0\\score_t1\\0\\final\\\\queryid\\1.1");
}

TEST(BuildStatusReply, SendsHostileAndEightBitNamesByteForByte)
{
    lab::LabServer server = TwoPlayerServer();
    server.name = "<b>numplayers</b> \"|\"";
    // Names holding key words, markup, a line break and high bytes are copied unchanged, and
    // numplayers still counts three even though one player is named numplayers.
    server.players = {{"numplayers", 1, 2, 0}, {"two\r\nlines", 3, 4, 1}, {"J\xE9r\xF4me|<b>", 5, 6, 0}};
    const std::string reply = lab::BuildStatusReply(server);
    // rfind from position 0 checks that the reply starts with this prefix.
    EXPECT_EQ(reply.rfind("\\hostname\\<b>numplayers</b> \"|\"\\gamever\\", 0), 0u);
    EXPECT_NE(reply.find("\\numplayers\\3\\gametype\\"), std::string::npos);
    EXPECT_NE(reply.find("\\player_0\\numplayers\\player_1\\two\r\nlines\\player_2\\J\xE9r\xF4me|<b>\\score_0\\"),
              std::string::npos);
}

TEST(ClassifyQuery, AnswersTheProtocolsQueriesOnly)
{
    using K = lab::QueryKind;
    // Only exact forms count. Status may be bare, end in one backslash, or carry xserverquery, and
    // bare query and a lone backslash also mean Status. The other kinds need their trailing
    // backslash. Changed case, extra bytes, an embedded NUL or any other word gives None.
    const std::pair<std::string, K> cases[] = {
        {"\\status", K::Status},   {"\\status\\", K::Status},     {"\\status\\xserverquery", K::Status},
        {"\\query", K::Status},    {"\\", K::Status},              {"\\basic\\", K::Basic},
        {"\\info\\", K::Info},   {"\\rules\\", K::Rules},       {"\\players\\", K::Players},
        {"", K::None},              {"status", K::None},             {"\\STATUS", K::None},
        {"\\status\\\\", K::None}, {"\\query\\", K::None},       {"\\status\0"s, K::None},
        {"\\basic", K::None},      {"\\players\\x", K::None},     {"\\echo\\hi", K::None},
    };
    for (const auto& [datagram, kind] : cases) {
        EXPECT_EQ(lab::ClassifyQuery(datagram), kind) << datagram;
        EXPECT_EQ(lab::IsStatusQuery(datagram), kind == K::Status) << datagram;
    }
}

TEST(BuildPartReply, EachPartCarriesItsOwnKeysAndTheEnding)
{
    const lab::LabServer server = TwoPlayerServer();
    // Each part reply closes with this pair, which the loop below cuts off before splitting the
    // keys.
    const std::string ending = "\\final\\\\queryid\\1.1";
    EXPECT_EQ(lab::BuildPartReply(server, lab::QueryKind::Basic),
              "\\gamename\\halom\\gamever\\01.00.10.0621\\location\\0" + ending);
    EXPECT_EQ(lab::BuildPartReply(server, lab::QueryKind::Info),
              "\\hostname\\Alpha\\hostport\\\\mapname\\bloodgulch\\gametype\\CTF\\numplayers\\2\\maxplayers\\16"
              "\\gamemode\\openplaying" + ending);
    EXPECT_EQ(lab::BuildPartReply(server, lab::QueryKind::Rules),
              "\\password\\0\\dedicated\\1\\game_classic\\1\\teamplay\\1\\gamevariant\\CTF\\fraglimit\\3"
              "\\player_flags\\6,70\\game_flags\\1" + ending);
    EXPECT_EQ(lab::BuildPartReply(server, lab::QueryKind::Players),
              "\\player_0\\A\\player_1\\B\\score_0\\4\\score_1\\7\\ping_0\\35\\ping_1\\120\\team_0\\0\\team_1\\1"
              "\\team_t0\\Red\\team_t1\\Blue\\score_t0\\2\\score_t1\\1" + ending);

    // The full status is every part's keys in one datagram.
    const std::string status = lab::BuildStatusReply(server);
    for (lab::QueryKind part : {lab::QueryKind::Info, lab::QueryKind::Rules, lab::QueryKind::Players}) {
        std::string keys = lab::BuildPartReply(server, part);
        keys.resize(keys.size() - ending.size());
        size_t at = 0;
        while (at < keys.size()) {
            // From a pair's leading backslash, the inner find passes the key and the outer find
            // reaches the next pair's backslash. For \a\1\b\2 at 0, next is 4, so pair is \a\1.
            // For the last pair next is npos, so substr takes the rest and the loop ends.
            const size_t next = keys.find('\\', keys.find('\\', at + 1) + 1);
            const std::string pair = keys.substr(at, next - at);
            EXPECT_NE(status.find(pair), std::string::npos) << pair;
            at = next == std::string::npos ? keys.size() : next;
        }
    }
}

TEST(ReplyFor, PartsFromASilentServerAreNotSent)
{
    lab::LabServer server = TwoPlayerServer();
    // For a normal server ReplyFor returns the builders' output unchanged, and None yields an
    // empty reply.
    EXPECT_EQ(lab::ReplyFor(server, lab::QueryKind::Rules), lab::BuildPartReply(server, lab::QueryKind::Rules));
    EXPECT_EQ(lab::ReplyFor(server, lab::QueryKind::Status), lab::BuildStatusReply(server));
    EXPECT_EQ(lab::ReplyFor(server, lab::QueryKind::None), "");
    server.mode = lab::ServerMode::Silent;
    // Silent suppresses part replies as well as the status reply.
    EXPECT_EQ(lab::ReplyFor(server, lab::QueryKind::Players), "");
}

// The scenario's raw bytes stand for the status reply whatever they hold, an empty datagram
// too; a silent server still sends nothing, and the parts are the server's own.
TEST(ReplyFor, SendsRawBytesInPlaceOfTheStatusAsTheModeSays)
{
    lab::LabServer server = TwoPlayerServer();
    const std::string info = lab::BuildPartReply(server, lab::QueryKind::Info);
    // Raw values range from empty to bytes with a NUL and 0xFF. Every non-silent mode sends them
    // as they stand, while part queries ignore raw.
    for (const std::string& raw : {""s, "\\hostname"s, "hello, no pairs here"s, "\0\xFF\\\x01"s}) {
        server.raw = raw;
        for (lab::ServerMode mode : {lab::ServerMode::Normal, lab::ServerMode::Delayed, lab::ServerMode::Malformed,
                                     lab::ServerMode::Oversized, lab::ServerMode::Hostile}) {
            server.mode = mode;
            EXPECT_EQ(lab::ReplyFor(server), raw);
            EXPECT_EQ(lab::ReplyFor(server, lab::QueryKind::Info), info);
        }
    }
    server.raw = "never sent";
    server.mode = lab::ServerMode::Silent;
    EXPECT_EQ(lab::ReplyFor(server), "");
}

TEST(ReplyFor, FollowsTheServersMode)
{
    lab::LabServer server = TwoPlayerServer();
    const std::string normal = lab::BuildStatusReply(server);

    // Delayed and Hostile leave the status bytes exactly as Normal builds them.
    for (lab::ServerMode mode : {lab::ServerMode::Normal, lab::ServerMode::Delayed, lab::ServerMode::Hostile}) {
        server.mode = mode;
        EXPECT_EQ(lab::ReplyFor(server), normal);
    }

    server.mode = lab::ServerMode::Silent;
    EXPECT_EQ(lab::ReplyFor(server), "");

    server.mode = lab::ServerMode::Malformed;
    const std::string malformed = lab::ReplyFor(server);
    // A malformed reply matches at least the first two thirds of the normal one, lacks the final
    // marker and holds a NUL byte.
    EXPECT_EQ(malformed.compare(0, normal.size() * 2 / 3, normal, 0, normal.size() * 2 / 3), 0) << "a cut reply";
    EXPECT_EQ(malformed.find("\\final\\"), std::string::npos);
    EXPECT_NE(malformed.find('\0'), std::string::npos);

    server.mode = lab::ServerMode::Oversized;
    const std::string oversized = lab::ReplyFor(server);
    // The oversized reply has an exact length that still fits one IPv4 UDP payload. It keeps the
    // usual closing pair and the real player keys.
    EXPECT_EQ(oversized.size(), lab::kOversizedReplyBytes);
    EXPECT_LE(oversized.size(), 65507u) << "must fit one IPv4 datagram";
    EXPECT_EQ(oversized.substr(oversized.size() - 19), "\\final\\\\queryid\\1.1") << "still well formed";
    EXPECT_NE(oversized.find("\\player_1\\B\\score_0\\4"), std::string::npos);
}

} // namespace
