/*
 * Tests the scenario reader and the built-in server list. ParseScenario reads text of [server]
 * sections with key = value lines into LabServer records, plus line-numbered errors; backslash
 * escapes in values give raw bytes. HostileNames supplies player names carrying key words, line
 * breaks, quotes, markup and pipes. DefaultScenario returns a fixed, varied list of
 * kDefaultServerCount servers with special modes at set indices.
 */
#include "lab/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

using namespace std::string_literals;

namespace {

TEST(ParseScenario, ReadsEveryKeyOfAServer)
{
    // CRLF endings, a # comment, spaces around = and blank lines are all accepted. The two bare
    // headers at the end give a defaults-only server and one whose raw is present but empty.
    const auto result = lab::ParseScenario("# two servers\r\n"
                                           "[server]\r\n"
                                           "name = Alpha \\x22one\\x22\r\n"
                                           "gamever = 01.00.07.0616\r\n"
                                           "hostport = 2302\r\n"
                                           "maxplayers = 12\r\n"
                                           "password = 1\r\n"
                                           "map = sidewinder\r\n"
                                           "dedicated = 0\r\n"
                                           "gamemode = closedplaying\r\n"
                                           "classic = no\r\n"
                                           "gametype = Slayer\r\n"
                                           "teamplay = 0\r\n"
                                           "variant = Team Slayer\r\n"
                                           "fraglimit = 50\r\n"
                                           "player_flags = 1896350275,1\r\n"
                                           "game_flags = 2\r\n"
                                           "team_scores = 7, 4\r\n"
                                           "player = A, b|c, 12, 48, 1\r\n"
                                           "player = J\\xE9r\\xF4me\\r\\nX, -2, 999, 0\r\n"
                                           "mode = delayed 750\r\n"
                                           "raw = \\\\hostname\\x00\\xFF\r\n"
                                           "\r\n"
                                           "[server]\r\n"
                                           "[server]\r\n"
                                           "raw =\r\n");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    ASSERT_EQ(result.servers.size(), 3u);
    const lab::LabServer& s = result.servers[0];
    // The \x22 escapes become quote bytes, so values are decoded before they are stored.
    EXPECT_EQ(s.name, "Alpha \"one\"");
    EXPECT_EQ(s.gamever, "01.00.07.0616");
    EXPECT_EQ(s.hostport, "2302");
    EXPECT_EQ(s.maxplayers, 12);
    EXPECT_TRUE(s.password);
    EXPECT_EQ(s.map, "sidewinder");
    EXPECT_FALSE(s.dedicated);
    EXPECT_EQ(s.gamemode, "closedplaying");
    EXPECT_FALSE(s.classic);
    EXPECT_EQ(s.gametype, "Slayer");
    EXPECT_FALSE(s.teamplay);
    EXPECT_EQ(s.variant, "Team Slayer");
    EXPECT_EQ(s.fraglimit, 50);
    EXPECT_EQ(s.playerFlags, "1896350275,1");
    EXPECT_EQ(s.gameFlags, "2");
    EXPECT_EQ(s.teamScores[0], 7);
    EXPECT_EQ(s.teamScores[1], 4);
    ASSERT_EQ(s.players.size(), 2u);
    // Only the last three fields are read as numbers: 12, 48 and 1 become score, ping and team,
    // and the comma and pipe stay in the name.
    EXPECT_EQ(s.players[0].name, "A, b|c") << "the numbers are taken from the right";
    EXPECT_EQ(s.players[0].score, 12);
    EXPECT_EQ(s.players[0].ping, 48);
    EXPECT_EQ(s.players[0].team, 1);
    // The \r\n escapes decode to CR and LF bytes inside the name, next to the two high bytes.
    EXPECT_EQ(s.players[1].name, "J\xE9r\xF4me\r\nX") << "escapes give raw bytes";
    EXPECT_EQ(s.players[1].score, -2);
    EXPECT_EQ(s.mode, lab::ServerMode::Delayed);
    EXPECT_EQ(s.delayMs, 750);
    // raw keeps the decoded NUL and 0xFF, so the expected value uses the s suffix to keep the
    // literal from ending at the NUL.
    EXPECT_EQ(s.raw, std::optional<std::string>("\\hostname\0\xFF"s));

    // A section with no keys takes every default, and raw stays absent, which differs from the
    // empty raw of the third server.
    const lab::LabServer& defaults = result.servers[1];
    EXPECT_EQ(defaults.gamever, "01.00.10.0621");
    EXPECT_EQ(defaults.map, "bloodgulch");
    EXPECT_EQ(defaults.mode, lab::ServerMode::Normal);
    EXPECT_TRUE(defaults.players.empty());
    EXPECT_EQ(defaults.raw, std::nullopt);
    EXPECT_EQ(result.servers[2].raw, std::optional<std::string>("")) << "an empty datagram";
}

TEST(ParseScenario, ReadsEachMode)
{
    const std::pair<const char*, lab::ServerMode> cases[] = {
        {"normal", lab::ServerMode::Normal},       {"silent", lab::ServerMode::Silent},
        {"delayed", lab::ServerMode::Delayed},     {"malformed", lab::ServerMode::Malformed},
        {"oversized", lab::ServerMode::Oversized}, {"hostile", lab::ServerMode::Hostile},
    };
    for (const auto& [word, mode] : cases) {
        const auto result = lab::ParseScenario("[server]\nmode = "s + word + "\n");
        ASSERT_TRUE(result.ok()) << word;
        EXPECT_EQ(result.servers.at(0).mode, mode) << word;
    }
    // Without a number, delayed falls back to 2000 milliseconds.
    EXPECT_EQ(lab::ParseScenario("[server]\nmode = delayed\n").servers.at(0).delayMs, 2000);
}

TEST(ParseScenario, ReportsTheLineOfEachFault)
{
    // Each text holds exactly one fault. Line numbers count from 1 and include blank and comment
    // lines, as the colour case shows. Too few player fields and a non-numeric ping give the same
    // message.
    const std::pair<const char*, const char*> cases[] = {
        {"name = early\n", "line 1: a key before the first [server]"},
        {"[server]\nmaxplayers = many\n", "line 2: maxplayers wants a number"},
        {"[server]\n\n# c\ncolour = red\n", "line 4: unknown key 'colour'"},
        {"[server]\npassword = maybe\n", "line 2: password wants 0 or 1"},
        {"[server]\nname = a\\qb\n", "line 2: unknown escape \\q"},
        {"[server]\nname = a\\x4\n", "line 2: \\x wants two hex digits"},
        {"[server]\nname = a\\\n", "line 2: a value ends with a lone backslash"},
        {"[server]\nplayer = Bob, 1, 2\n", "line 2: player wants: name, score, ping, team"},
        {"[server]\nplayer = Bob, 1, x, 0\n", "line 2: player wants: name, score, ping, team"},
        {"[server]\nmode = noisy\n", "line 2: unknown mode 'noisy'"},
        {"[server]\nmode = delayed soon\n", "line 2: delayed wants a delay in milliseconds"},
        {"[server]\nmode = silent 5\n", "line 2: mode silent takes no value"},
        {"[server]\nteam_scores = 3\n", "line 2: team_scores wants two numbers: red, blue"},
        {"[server]\njust words\n", "line 2: expected key = value or [server]"},
    };
    for (const auto& [text, error] : cases) {
        const auto result = lab::ParseScenario(text);
        // The test stops at the first text whose error count is not exactly one.
        ASSERT_EQ(result.errors.size(), 1u) << text;
        EXPECT_EQ(result.errors[0], error) << text;
    }
}

TEST(ParseScenario, GivesAHostileServerWithoutPlayersTheHostileNames)
{
    const auto result = lab::ParseScenario("[server]\nmode = hostile\n[server]\nmode = hostile\nplayer = Own, 1, 2, 0\n");
    ASSERT_TRUE(result.ok());
    std::vector<std::string> names;
    for (const auto& player : result.servers.at(0).players)
        names.push_back(player.name);
    // A hostile server without players receives the whole HostileNames list in order, while an
    // explicit player list is kept as written.
    EXPECT_EQ(names, lab::HostileNames());
    ASSERT_EQ(result.servers.at(1).players.size(), 1u);
    EXPECT_EQ(result.servers.at(1).players[0].name, "Own");
}

TEST(HostileNames, CarryKeyWordsLineBreaksQuotesHtmlAndPipes)
{
    const auto& names = lab::HostileNames();
    // Reports whether any hostile name contains the given fragment.
    const auto any = [&](const std::string& part) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    };
    for (const char* part : {"numplayers", "password", "mapname", "gametype", "fraglimit", "score_t0", "player_flags",
                             "\n", "\"", "<b>", "|"})
        EXPECT_TRUE(any(part)) << part;
    EXPECT_FALSE(any("\\")) << "a backslash would split the reply's pairs";
}

TEST(DefaultScenario, IsTheSameOnEveryRunAndVaried)
{
    const auto servers = lab::DefaultScenario();
    // Two calls must agree server by server, so no run-to-run randomness may enter the list.
    ASSERT_EQ(servers.size(), static_cast<std::size_t>(lab::kDefaultServerCount));
    const auto again = lab::DefaultScenario();
    for (std::size_t i = 0; i < servers.size(); ++i) {
        EXPECT_EQ(servers[i].name, again[i].name);
        EXPECT_EQ(servers[i].playerFlags, again[i].playerFlags);
        EXPECT_EQ(servers[i].players.size(), again[i].players.size());
    }

    std::set<std::string> maps, types;
    int full = 0, empty = 0, passworded = 0, highBytes = 0;
    std::size_t mostPlayers = 0;
    for (const auto& s : servers) {
        maps.insert(s.map);
        types.insert(s.gametype);
        // A server counts as full when its player count equals maxplayers; bools add 0 or 1 to the
        // tallies.
        full += static_cast<int>(s.players.size()) == s.maxplayers;
        empty += s.players.empty();
        passworded += s.password;
        mostPlayers = std::max(mostPlayers, s.players.size());
        EXPECT_LE(static_cast<int>(s.players.size()), s.maxplayers) << s.name;
        for (const auto& p : s.players)
            highBytes += std::any_of(p.name.begin(), p.name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // Two decimal numbers joined by ",".
        const auto comma = s.playerFlags.find(',');
        ASSERT_NE(comma, std::string::npos) << s.playerFlags;
        EXPECT_GT(comma, 0u);
        // These checks allow only digits with exactly one comma and a nonempty part before it:
        // 6,70 passes, while ,70 and 1,2,3 fail.
        EXPECT_EQ(s.playerFlags.find_first_not_of("0123456789,"), std::string::npos) << s.playerFlags;
        EXPECT_EQ(s.playerFlags.find(',', comma + 1), std::string::npos) << s.playerFlags;
    }
    EXPECT_EQ(maps.size(), 19u);
    EXPECT_EQ(types, (std::set<std::string>{"CTF", "Slayer", "King", "Oddball", "Race"}));
    EXPECT_GE(full, 5);
    EXPECT_GE(empty, 10);
    EXPECT_GE(passworded, 5);
    EXPECT_GE(mostPlayers, 16u);
    EXPECT_GT(highBytes, 0) << "some names carry 8-bit characters";
}

TEST(DefaultScenario, PutsTheSpecialModesWhereDocumented)
{
    const auto servers = lab::DefaultScenario();
    // The special modes fall every twelve servers, from index 5 to 65, and indices 0 and 6 stay
    // normal.
    const std::pair<int, lab::ServerMode> cases[] = {
        {5, lab::ServerMode::Silent},     {17, lab::ServerMode::Delayed}, {29, lab::ServerMode::Malformed},
        {41, lab::ServerMode::Oversized}, {53, lab::ServerMode::Hostile}, {65, lab::ServerMode::Silent},
        {0, lab::ServerMode::Normal},     {6, lab::ServerMode::Normal},
    };
    for (const auto& [index, mode] : cases)
        EXPECT_EQ(servers.at(index).mode, mode) << index;
    EXPECT_GT(servers[17].delayMs, 0);
    // The hostile server carries exactly one player per hostile name.
    EXPECT_EQ(servers[53].players.size(), lab::HostileNames().size());
}

} // namespace
