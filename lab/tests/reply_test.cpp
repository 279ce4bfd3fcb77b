#include "lab/reply.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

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
    server.players = {{"numplayers", 1, 2, 0}, {"two\r\nlines", 3, 4, 1}, {"J\xE9r\xF4me|<b>", 5, 6, 0}};
    const std::string reply = lab::BuildStatusReply(server);
    EXPECT_EQ(reply.rfind("\\hostname\\<b>numplayers</b> \"|\"\\gamever\\", 0), 0u);
    EXPECT_NE(reply.find("\\numplayers\\3\\gametype\\"), std::string::npos);
    EXPECT_NE(reply.find("\\player_0\\numplayers\\player_1\\two\r\nlines\\player_2\\J\xE9r\xF4me|<b>\\score_0\\"),
              std::string::npos);
}

TEST(IsStatusQuery, AcceptsTheFourQueriesOnly)
{
    const std::pair<std::string, bool> cases[] = {
        {"\\status", true},  {"\\status\\", true}, {"\\query", true},     {"\\", true},
        {"", false},         {"status", false},    {"\\STATUS", false},   {"\\status\\\\", false},
        {"\\basic\\", false}, {"\\query\\", false}, {"\\status\0"s, false},
    };
    for (const auto& [datagram, answered] : cases)
        EXPECT_EQ(lab::IsStatusQuery(datagram), answered) << datagram;
}

TEST(ReplyFor, FollowsTheServersMode)
{
    lab::LabServer server = TwoPlayerServer();
    const std::string normal = lab::BuildStatusReply(server);

    for (lab::ServerMode mode : {lab::ServerMode::Normal, lab::ServerMode::Delayed, lab::ServerMode::Hostile}) {
        server.mode = mode;
        EXPECT_EQ(lab::ReplyFor(server), normal);
    }

    server.mode = lab::ServerMode::Silent;
    EXPECT_EQ(lab::ReplyFor(server), "");

    server.mode = lab::ServerMode::Malformed;
    const std::string malformed = lab::ReplyFor(server);
    EXPECT_EQ(malformed.compare(0, normal.size() * 2 / 3, normal, 0, normal.size() * 2 / 3), 0) << "a cut reply";
    EXPECT_EQ(malformed.find("\\final\\"), std::string::npos);
    EXPECT_NE(malformed.find('\0'), std::string::npos);

    server.mode = lab::ServerMode::Oversized;
    const std::string oversized = lab::ReplyFor(server);
    EXPECT_EQ(oversized.size(), lab::kOversizedReplyBytes);
    EXPECT_LE(oversized.size(), 65507u) << "must fit one IPv4 datagram";
    EXPECT_EQ(oversized.substr(oversized.size() - 19), "\\final\\\\queryid\\1.1") << "still well formed";
    EXPECT_NE(oversized.find("\\player_1\\B\\score_0\\4"), std::string::npos);
}

} // namespace
