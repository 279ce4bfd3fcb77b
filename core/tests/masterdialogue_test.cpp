/*
 * Drives MasterDialogue against a lab master process that serves a list of game servers written to
 * a scratch file. Each test starts the master, reads its listening port from its log, points the
 * dialogue at it (or at a registry setting), calls ReconnectMaster and pumps window messages until
 * onListQueried fires and the expected probes arrive. The game servers are local UDP sockets that
 * record each datagram. The dialogue's clock and wait hooks are replaced, so the tests see and
 * steer the timing of the probe schedule without real delays.
 */
#include "core/masterdialogue.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gssec.h"
#include "core/msgwait.h"
#include "core/registry.h"
#include "testsupport/test_support.h"

namespace {

constexpr unsigned kWaitMs = 10000;

// Runs window messages until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds = kWaitMs)
{
    // GetTickCount64 is used so the deadline cannot wrap during a run.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        // Short waits keep socket and process notifications flowing while `done` is checked about
        // every 20 ms.
        core::MsgWait(20);
    }
    return true;
}

using GameServers = std::vector<std::unique_ptr<winsock::Socket>>;

// `count` game servers of our own: UDP sockets on 127.0.0.1, each handing every datagram to
// `heard` with its number; their addresses are added to `listed` in that order.
GameServers OwnGameServers(size_t count, const std::function<void(size_t, winsock::Socket&)>& heard,
                           std::vector<std::string>& listed)
{
    GameServers servers;
    for (size_t i = 0; i < count; ++i) {
        auto server = std::make_unique<winsock::Socket>(winsock::Protocol::Udp);
        server->Bind(0, "127.0.0.1");
        winsock::Socket* s = server.get();
        // The handler keeps a raw pointer to its own socket; it stays valid while the returned
        // vector owns the socket.
        server->onDataArrival = [heard, s, i](long) { heard(i, *s); };
        listed.push_back("127.0.0.1:" + std::to_string(server->LocalPort()));
        servers.push_back(std::move(server));
    }
    return servers;
}

class MasterDialogueLab : public testing::Test {
protected:
    void StartMaster(const std::vector<std::string>& servers, const std::wstring& options)
    {
        // One address per line, ended with CRLF, which is how the lab master reads its list.
        std::string list;
        for (const std::string& server : servers)
            list += server + "\r\n";
        // Binary mode keeps the CRLF endings from being changed on write.
        FILE* file = _wfopen(scratch_.file(L"list.txt").c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fwrite(list.data(), 1, list.size(), file);
        fclose(file);
        master_ = std::make_unique<testsupport::LabProcess>(
            L"labmaster.exe", L"--port 0 --list \"" + scratch_.file(L"list.txt") + L"\" --log \"" + log() +
                                  L"\" --seconds 60 " + options);
        // The master is started with port 0, so the port it actually took is read back from its
        // log; zero means it never came up in time.
        port_ = testsupport::WaitForListeningPort(log(), kWaitMs);
        ASSERT_NE(port_, 0) << testsupport::ReadFileBytes(log());
    }
    std::wstring log() const { return scratch_.file(L"master.log"); }
    std::string logText() const { return testsupport::ReadFileBytes(log()); }

    testsupport::ScratchFolder scratch_;
    std::unique_ptr<testsupport::LabProcess> master_;
    int port_ = 0;
};

TEST_F(MasterDialogueLab, OddChunksProbeEveryListedServerOnceInOrderTenMillisecondsApart)
{
    // Our own game servers: UDP sockets on 127.0.0.1 that note each datagram.
    struct Received {
        size_t server;
        std::string bytes;
        long fromPort;
    };
    std::vector<Received> received;
    std::vector<std::string> listed;
    const GameServers servers = OwnGameServers(
        6, [&received](size_t i, winsock::Socket& s) { received.push_back({i, s.GetData(), s.PeerPort()}); }, listed);
    // 43 bytes in pieces of 5, 7 and 11: entries and "\final\" are cut across arrivals.
    StartMaster(listed, L"--challenge ABCDEF --chunks 5,7,11");

    core::MasterDialogue dialogue;
    dialogue.masterAddress = [this] { return core::MasterServerAddress{L"127.0.0.1", port_}; };
    // Binding ws2 up front fixes its local port, which is then checked as the source port of every
    // probe.
    dialogue.ws2.Bind(0, "127.0.0.1");
    std::vector<int> waits;
    std::vector<size_t> receivedAtWait;
    // A clock that moves only by the waits: every round on time.
    std::uint64_t now = 1000000;
    dialogue.clock = [&] { return now; };
    dialogue.wait = [&](int milliseconds) {
        now += static_cast<std::uint64_t>(milliseconds) * 1000;
        waits.push_back(milliseconds);
        receivedAtWait.push_back(received.size());
        return core::MsgWait(milliseconds);
    };
    bool queried = false;
    dialogue.onListQueried = [&] { queried = true; };
    dialogue.ReconnectMaster();

    ASSERT_TRUE(PumpUntil([&] { return queried && received.size() >= listed.size(); })) << logText();
    core::MsgWait(200); // anything sent twice would show up now
    // The master must have logged the dialogue's request and not refused it, which shows the
    // validate answer was accepted.
    EXPECT_NE(logText().find("request"), std::string::npos);
    EXPECT_EQ(logText().find("refused"), std::string::npos) << logText();
    // The master reports six entries, in its own words, once the whole list has gone out despite
    // the cut chunks.
    EXPECT_NE(logText().find("6 servers in"), std::string::npos) << logText();

    ASSERT_EQ(received.size(), listed.size());
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].server, i) << "probes go in list order";
        EXPECT_EQ(received[i].bytes, "\\status");
        EXPECT_EQ(received[i].fromPort, dialogue.ws2.LocalPort());
    }
    // With a clock that never runs late, the schedule gives the full 10 ms after each of the six
    // probes, including the last.
    EXPECT_EQ(waits, std::vector<int>(listed.size(), 10)) << "one 10 ms wait after each probe";
}

TEST_F(MasterDialogueLab, AServerListedFiveTimesIsProbedOnce)
{
    std::vector<size_t> probed;
    std::vector<std::string> once;
    const GameServers servers = OwnGameServers(
        4,
        [&probed](size_t i, winsock::Socket& s) {
            s.GetData();
            probed.push_back(i);
        },
        once);
    // The whole list again and again, in pieces that cut entries.
    std::vector<std::string> listed;
    // Twenty entries in all, each server five times, with the 5, 7, 11 chunking cutting entries at
    // different places.
    for (int round = 0; round < 5; ++round)
        listed.insert(listed.end(), once.begin(), once.end());
    StartMaster(listed, L"--challenge ABCDEF --chunks 5,7,11");

    core::MasterDialogue dialogue;
    dialogue.masterAddress = [this] { return core::MasterServerAddress{L"127.0.0.1", port_}; };
    std::vector<std::uint16_t> told;
    // onQueryServer is told once per distinct server, in first-listed order, with the port the
    // probe goes to.
    dialogue.onQueryServer = [&](core::Endpoint server) { told.push_back(server.port); };
    bool queried = false;
    dialogue.onListQueried = [&] { queried = true; };
    dialogue.ReconnectMaster();

    ASSERT_TRUE(PumpUntil([&] { return queried && probed.size() >= once.size(); })) << logText();
    core::MsgWait(200); // a second probe would show up now
    EXPECT_NE(logText().find("20 servers in"), std::string::npos) << logText();
    // Only four probes despite twenty entries, so duplicates are dropped before probing, not
    // merely spaced out.
    EXPECT_EQ(probed, (std::vector<size_t>{0, 1, 2, 3})) << "one probe each, in the order first listed";
    ASSERT_EQ(told.size(), once.size());
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(told[i], servers[i]->LocalPort());
}

TEST_F(MasterDialogueLab, WaitsAreTakenFromTheScheduleSoLateRoundsDoNotAddUp)
{
    std::vector<std::unique_ptr<winsock::Socket>> servers;
    std::vector<std::string> listed;
    size_t probes = 0;
    for (size_t i = 0; i < 6; ++i) {
        auto server = std::make_unique<winsock::Socket>(winsock::Protocol::Udp);
        server->Bind(0, "127.0.0.1");
        winsock::Socket* s = server.get();
        server->onDataArrival = [&probes, s](long) {
            s->GetData();
            ++probes;
        };
        listed.push_back("127.0.0.1:" + std::to_string(server->LocalPort()));
        servers.push_back(std::move(server));
    }
    StartMaster(listed, L"--challenge ABCDEF");

    core::MasterDialogue dialogue;
    dialogue.masterAddress = [this] { return core::MasterServerAddress{L"127.0.0.1", port_}; };
    // Each wait ends late by this much (handlers that ran inside it, a slow wake-up).
    const std::uint64_t lateBy[] = {0, 4000, 0, 25000, 0, 0};
    std::uint64_t now = 1000000;
    std::vector<int> waits;
    dialogue.clock = [&] { return now; };
    dialogue.wait = [&](int milliseconds) {
        // Each wait moves the clock by its length plus that round's lateness, imitating a wait
        // that overran.
        now += static_cast<std::uint64_t>(milliseconds) * 1000 + lateBy[waits.size() % 6];
        waits.push_back(milliseconds);
        return core::MsgWait(milliseconds);
    };
    bool queried = false;
    dialogue.onListQueried = [&] { queried = true; };
    dialogue.ReconnectMaster();

    ASSERT_TRUE(PumpUntil([&] { return queried && probes >= listed.size(); })) << logText();
    // 4 ms late -> the next wait is 6 ms; 25 ms late -> the two sends that fell due in
    // the meantime go out at once, with no wait between them.
    EXPECT_EQ(waits, (std::vector<int>{10, 10, 6, 10}));
}

TEST_F(MasterDialogueLab, TakesTheMasterFromTheSetting)
{
    // An empty list: only the request and the challenge answer are under test.
    StartMaster({}, L"--challenge QWERTY");
    // The test program's own settings root (see testsupport's main).
    core::RegSetValue(HKEY_CURRENT_USER, core::ParametersKey(), core::setting::MasterServer, REG_SZ,
                      L"127.0.0.1:" + std::to_wstring(port_));
    // No masterAddress is set, so the dialogue must take the master from the MasterServer setting
    // just written.
    core::MasterDialogue dialogue;
    bool queried = false;
    dialogue.onListQueried = [&] { queried = true; };
    dialogue.ReconnectMaster();

    ASSERT_TRUE(PumpUntil([&] { return queried; })) << logText();
    // The expected answer is GsSecKey over the master's challenge with the game key; in the
    // literal below each separator is two backslash characters.
    const std::string answer = core::GsSecKey("QWERTY", core::kGameKey);
    EXPECT_NE(logText().find("\\\\validate\\\\" + answer + "\\\\final\\\\queryid\\\\1.1\\\\\\\\list"), std::string::npos)
        << logText();
}

} // namespace
