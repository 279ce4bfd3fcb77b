// A whole list refresh against the lab's master and game servers, with no window.
#include "core/refreshsession.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/listfiles.h"
#include "core/msgwait.h"
#include "testsupport/test_support.h"

namespace {

// Upper bound for starting the lab processes and for pumping until a refresh completes.
constexpr unsigned kWaitMs = 20000;
constexpr std::uint32_t kLoopback = 0x7F000001u;

// Polls done and pumps messages in 20 ms MsgWait slices, so socket and timer handlers run on this
// thread. Returns false once the deadline passes. MsgWait's result is ignored, so a posted quit
// just runs the loop to the deadline.
bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds = kWaitMs)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        core::MsgWait(20);
    }
    return true;
}

struct Row {
    core::StatusRow row;
    int number;
};

class RefreshSessionLab : public testing::Test {
protected:
    // Points the session's servers.ini at the scratch folder, so the records it writes stay out of
    // real settings. The row and listDone listeners feed rows and listsDone.
    void SetUp() override
    {
        session.serversIniPath = scratch.file(L"servers.ini");
        onRow = session.row.listen([this](const core::StatusRow& row, int number) { rows.push_back({row, number}); });
        onDone = session.listDone.listen([this] { ++listsDone; });
    }

    // Game servers from a scenario text, and a master listing them.
    void StartLab(const std::string& scenario)
    {
        // The lab servers are started from the scenario text. Their system-chosen ports are then
        // read back from list.txt in the scratch folder.
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        ports = testsupport::ListPorts(scratch.file(L"list.txt"));
        int masterPort = 0;
        ASSERT_TRUE(testsupport::StartLabMaster(scratch, master, masterPort, kWaitMs));
        // The session asks this callback for the master's address, so it reaches the lab master on
        // loopback.
        session.master.masterAddress = [masterPort] { return core::MasterServerAddress{L"127.0.0.1", masterPort}; };
    }

    // Waits for exactly one list-done and at least the expected row count. It then pumps 300 ms
    // more, so stray extra rows would show in rows.size().
    void Refresh(size_t expectedRows)
    {
        rows.clear();
        listsDone = 0;
        session.Start();
        ASSERT_TRUE(PumpUntil([&] { return listsDone == 1 && rows.size() >= expectedRows; }))
            << "rows: " << rows.size() << ", lists done: " << listsDone;
        core::MsgWait(300); // nothing more arrives
    }

    // The lab's servers' ports in scenario order, picked by the system.
    std::uint16_t Port(int index) const
    {
        const auto at = static_cast<size_t>(index);
        return index >= 0 && at < ports.size() ? static_cast<std::uint16_t>(ports[at]) : 0;
    }

    testsupport::ScratchFolder scratch;
    std::unique_ptr<testsupport::LabProcess> servers, master;
    std::vector<int> ports;
    core::RefreshSession session;
    core::Subscription onRow, onDone;
    std::vector<Row> rows;
    int listsDone = 0;
};

// Three servers: Alpha with 2 of 16 players, Bravo full at 2 of 2, and Charlie with none.
constexpr char kThree[] = "[server]\nname = Alpha\nmaxplayers = 16\nmap = bloodgulch\ngametype = ctf\n"
                          "player = P1, 1, 50, 0\nplayer = P2, 2, 50, 1\n"
                          "[server]\nname = Bravo\nmaxplayers = 2\ngametype = Slayer\n"
                          "player = A, 1, 1, 0\nplayer = B, 1, 1, 1\n"
                          "[server]\nname = Charlie\nmaxplayers = 16\ngametype = King\n";

TEST_F(RefreshSessionLab, EveryListedServerBecomesOneNumberedRowWithTotalsAndRecord)
{
    StartLab(kThree);
    Refresh(3);
    ASSERT_EQ(rows.size(), 3u);
    std::map<std::wstring, Row> byName;
    // Four slots, so row numbers 1 to 3 index the vector directly.
    std::vector<bool> numbered(4, false);
    for (const Row& r : rows) {
        byName.emplace(r.row.name, r);
        ASSERT_GE(r.number, 1);
        ASSERT_LE(r.number, 3);
        EXPECT_FALSE(numbered[static_cast<size_t>(r.number)]) << "each number once";
        numbered[static_cast<size_t>(r.number)] = true;
    }
    // The row carries the server as the list named it: numbers, not text.
    EXPECT_EQ(byName.at(L"Alpha").row.server, (core::Endpoint{kLoopback, Port(0)}));
    EXPECT_EQ(byName.at(L"Bravo").row.server, (core::Endpoint{kLoopback, Port(1)}));
    EXPECT_EQ(byName.at(L"Charlie").row.server, (core::Endpoint{kLoopback, Port(2)}));
    EXPECT_EQ(byName.at(L"Alpha").row.map, L"Bloodgulch");
    EXPECT_EQ(byName.at(L"Bravo").row.players, L"2/2");
    EXPECT_TRUE(byName.at(L"Bravo").row.full);
    // The first total, 4, is the player count: 2 from Alpha plus 2 from Bravo.
    EXPECT_EQ(session.totals(), (core::RefreshTotals{4, 1, 1, 1}));
    EXPECT_EQ(session.rows(), 3);
    EXPECT_FALSE(session.Sending());

    // Flush writes the records to disk before ReadIni reads the file.
    session.serversIni->Flush();
    const std::wstring ini = scratch.file(L"servers.ini");
    const Row& alpha = byName.at(L"Alpha");
    // Each server's record is stored in a section named after its row number.
    EXPECT_EQ(core::ReadIni(ini, std::to_wstring(alpha.number), L"name"), L"Alpha");
    EXPECT_EQ(core::ReadIni(ini, std::to_wstring(alpha.number), L"ip"), L"127.0.0.1");
    EXPECT_EQ(core::ReadIni(ini, std::to_wstring(alpha.number), L"port"), std::to_wstring(Port(0)));

    // The next refresh starts again from nothing.
    Refresh(3);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(session.totals(), (core::RefreshTotals{4, 1, 1, 1}));
}

TEST_F(RefreshSessionLab, OnlyServersAskedInThisRefreshMakeRowsOncePerServer)
{
    StartLab(kThree);
    Refresh(3);
    // The UDP port where the session receives status replies, which is where the forged datagram
    // is aimed.
    const long ws2Port = session.master.ws2.LocalPort();
    ASSERT_GT(ws2Port, 0);
    // A stranger's datagram, and the same server asked again within the refresh: no row.
    winsock::Socket forger(winsock::Protocol::Udp);
    // The datagram comes from a port that was never probed, so the refresh gate must reject it.
    forger.SendDatagram(kLoopback, static_cast<std::uint16_t>(ws2Port),
                        "\\hostname\\Forged\\maxplayers\\16\\numplayers\\9\\gametype\\CTF");
    // Alpha was already answered in this refresh, so its second reply must not add a row or add
    // its players again.
    session.master.QueryServer({kLoopback, Port(0)});
    core::MsgWait(500);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(session.totals().players, 4);
}

} // namespace
