/*
 * Tests labservers.exe, which runs one fake game server per scenario entry on UDP ports the system
 * picks. Start writes kScenario to a file, launches the program with a log and a list output, and
 * waits for a listening line. It then reads the ports back from the list file in scenario order,
 * so port(i) addresses the i-th server. Queries go through labtest::UdpExchange, which gathers
 * every datagram within its wait. A reply count therefore checks both for missing answers and for
 * duplicates. The log is checked for the program's own reasons.
 */
#include "lab/reply.h"
#include "lab/tests/lab_client.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr unsigned kWaitMs = 10000;
// How long a test listens for a datagram that must not come (or must not come twice).
constexpr unsigned kQuietMs = 700;

// There are four servers: index 0 sets player and team fields, index 1 is silent, index 2 is
// delayed by 300 ms and index 3 is hostile. The tests reach them by that index through port().
const char kScenario[] = "# four servers\r\n"
                         "[server]\r\n"
                         "name = Alpha\r\n"
                         "gamever = 01.00.10.0621\r\n"
                         "player_flags = 6,70\r\n"
                         "game_flags = 1\r\n"
                         "player = A, 4, 35, 0\r\n"
                         "player = B, 7, 120, 1\r\n"
                         "team_scores = 2, 1\r\n"
                         "[server]\r\n"
                         "name = Quiet\r\n"
                         "mode = silent\r\n"
                         "[server]\r\n"
                         "name = Slow\r\n"
                         "mode = delayed 300\r\n"
                         "[server]\r\n"
                         "name = Nasty\r\n"
                         "mode = hostile\r\n";

// The keys of a reply, in order (every other field, starting after the leading "\").
std::vector<std::string> Keys(const std::string& reply)
{
    std::vector<std::string> fields;
    // Starting at 1 skips the leading backslash. When find returns npos, the last field runs to
    // the end of the reply. Empty values still count as fields, so the pairing holds: "\a\\b\2"
    // gives the fields a, "", b, 2 and the keys a, b.
    std::size_t start = 1;
    for (;;) {
        const auto end = reply.find('\\', start);
        fields.push_back(reply.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < fields.size(); i += 2)
        keys.push_back(fields[i]);
    return keys;
}

class LabServers : public testing::Test {
protected:
    void Start(const std::wstring& options)
    {
        FILE* file = _wfopen(scratch_.file(L"scenario.txt").c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fputs(kScenario, file);
        fclose(file);
        servers_ = std::make_unique<testsupport::LabProcess>(
            L"labservers.exe", L"--first-port 0 --log \"" + log() + L"\" --list-out \"" + scratch_.file(L"list.txt") +
                                   L"\" --seconds 60 " + options);
        ASSERT_TRUE(testsupport::WaitForFileText(log(), "listening on 127.0.0.1:", kWaitMs))
            << testsupport::ReadFileBytes(log());
        ports_ = testsupport::ListPorts(scratch_.file(L"list.txt"));
    }
    void StartScenario() { Start(L"--scenario \"" + scratch_.file(L"scenario.txt") + L"\""); }
    std::wstring log() const { return scratch_.file(L"servers.log"); }
    std::string logText() const { return testsupport::ReadFileBytes(log()); }

    labtest::WinsockSession winsock_;
    testsupport::ScratchFolder scratch_;
    std::unique_ptr<testsupport::LabProcess> servers_;
    std::vector<int> ports_; // of the servers in scenario order, picked by the system
    // An index past the list gives port 0 rather than throwing, so a short list makes the test
    // fail on its reply checks.
    int port(size_t server) const { return server < ports_.size() ? ports_[server] : 0; }
};

TEST_F(LabServers, AnswersEachStatusQueryWithOneDatagramInTheServersKeyOrder)
{
    StartScenario();
    // numplayers 2 comes from the two player lines. gamevariant is CTF because an empty variant
    // falls back to the game type. hostport is sent with an empty value.
    const std::string expected =
        "\\hostname\\Alpha\\gamever\\01.00.10.0621\\hostport\\\\maxplayers\\16\\password\\0"
        "\\mapname\\bloodgulch\\dedicated\\1\\gamemode\\openplaying\\game_classic\\1\\numplayers\\2"
        "\\gametype\\CTF\\teamplay\\1\\gamevariant\\CTF\\fraglimit\\3\\player_flags\\6,70\\game_flags\\1"
        "\\player_0\\A\\player_1\\B\\score_0\\4\\score_1\\7\\ping_0\\35\\ping_1\\120\\team_0\\0\\team_1\\1"
        "\\team_t0\\Red\\team_t1\\Blue\\score_t0\\2\\score_t1\\1\\final\\\\queryid\\1.1";
    const std::vector<std::string> keys = {
        "hostname", "gamever",  "hostport", "maxplayers", "password", "mapname",      "dedicated",  "gamemode",
        "game_classic", "numplayers", "gametype", "teamplay", "gamevariant", "fraglimit", "player_flags", "game_flags",
        "player_0", "player_1", "score_0",  "score_1",    "ping_0",   "ping_1",       "team_0",     "team_1",
        "team_t0",  "team_t1",  "score_t0", "score_t1",   "final",    "queryid"};
    // All four query forms must get exactly one reply. The kQuietMs wait also catches a second
    // reply.
    for (const char* query : {"\\status", "\\status\\", "\\query", "\\"}) {
        const auto replies = labtest::UdpExchange(port(0), query, kQuietMs);
        ASSERT_EQ(replies.size(), 1u) << query;
        EXPECT_EQ(replies[0], expected) << query;
        EXPECT_EQ(Keys(replies[0]), keys) << query;
    }
    EXPECT_NE(logText().find("from 127.0.0.1:"), std::string::npos) << "every query is logged";
}

TEST_F(LabServers, IgnoresOtherDatagramsAndSilentServersAnswerNothing)
{
    StartScenario();
    // A datagram that is not a status query gets no answer, and the log records why.
    EXPECT_TRUE(labtest::UdpExchange(port(0), "\\secure\\", kQuietMs).empty());
    EXPECT_TRUE(labtest::UdpExchange(port(1), "\\status", kQuietMs).empty());
    const std::string text = logText();
    EXPECT_NE(text.find("port " + std::to_string(port(0)) + ": not a query; ignored"), std::string::npos) << text;
    EXPECT_NE(text.find("port " + std::to_string(port(1)) + ": silent; no answer"), std::string::npos) << text;

    // A datagram far longer than any query is not answered, and the server goes on answering.
    EXPECT_TRUE(labtest::UdpExchange(port(0), "\\status" + std::string(5000, 'x'), kQuietMs).empty());
    EXPECT_EQ(labtest::UdpExchange(port(0), "\\status", kQuietMs).size(), 1u);
}

TEST_F(LabServers, DelayedAndHostileServersStillAnswerOnce)
{
    StartScenario();
    // The wait covers the 300 ms delay plus twice the quiet time, enough to receive the late reply
    // and to catch any repeat.
    const auto slow = labtest::UdpExchange(port(2), "\\status", 300 + kQuietMs * 2);
    ASSERT_EQ(slow.size(), 1u);
    // rfind with position 0 checks for a prefix only.
    EXPECT_EQ(slow[0].rfind("\\hostname\\Slow\\", 0), 0u);
    EXPECT_NE(logText().find("answer in 300 ms"), std::string::npos);

    const auto nasty = labtest::UdpExchange(port(3), "\\", kQuietMs);
    ASSERT_EQ(nasty.size(), 1u);
    // The first two hostile player names are the key words numplayers and password. They appear as
    // values of player_0 and player_1, while the reply keeps its own keys.
    EXPECT_NE(nasty[0].find("\\player_0\\numplayers\\player_1\\password\\"), std::string::npos) << nasty[0];
    EXPECT_NE(nasty[0].find("two\r\nlines"), std::string::npos);
    EXPECT_NE(nasty[0].find("<b>bold</b>"), std::string::npos);
}

TEST_F(LabServers, WritesTheListForTheMasterAndRepeatsTheScenarioForALargerCount)
{
    // With --count 6 and four scenario servers, the servers repeat the scenario from its start, so
    // index 4 is Alpha again.
    Start(L"--scenario \"" + scratch_.file(L"scenario.txt") + L"\" --count 6");
    ASSERT_EQ(ports_.size(), 6u);
    std::string expected;
    for (int given : ports_) {
        EXPECT_GT(given, 0);
        expected += "127.0.0.1:" + std::to_string(given) + "\r\n";
    }
    EXPECT_EQ(testsupport::ReadFileBytes(scratch_.file(L"list.txt")), expected);
    EXPECT_EQ(std::set<int>(ports_.begin(), ports_.end()).size(), 6u) << "a port each";
    const auto replies = labtest::UdpExchange(port(4), "\\status", kQuietMs);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].rfind("\\hostname\\Alpha\\", 0), 0u) << "server 5 is the scenario's first again";
}

TEST_F(LabServers, TheDefaultScenarioHasNormalAndOversizedServers)
{
    // Without --scenario the default set is used. 42 servers reach index 41, the fourth special
    // server (5, 17, 29, 41), which is the oversized one.
    Start(L"--count 42");
    const auto normal = labtest::UdpExchange(port(0), "\\status", kQuietMs);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(Keys(normal[0]).front(), "hostname");
    EXPECT_EQ(Keys(normal[0]).back(), "queryid");
    const auto oversized = labtest::UdpExchange(port(41), "\\status", kQuietMs);
    ASSERT_EQ(oversized.size(), 1u);
    EXPECT_EQ(oversized[0].size(), lab::kOversizedReplyBytes);
}

TEST_F(LabServers, RefusesABadScenario)
{
    FILE* file = _wfopen(scratch_.file(L"bad.txt").c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fputs("[server]\nmode = noisy\n", file);
    fclose(file);
    testsupport::LabProcess bad(L"labservers.exe", L"--scenario \"" + scratch_.file(L"bad.txt") + L"\" --log \"" + log() +
                                                       L"\" --first-port 0");
    // Exit code 2 marks a scenario that could not be read. The log line prefixes the parser's
    // "line N:" text with "scenario ".
    EXPECT_EQ(bad.wait(kWaitMs), 2);
    EXPECT_NE(logText().find("scenario line 2: unknown mode 'noisy'"), std::string::npos) << logText();
}

} // namespace
