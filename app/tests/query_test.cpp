// The main window's list refresh, detail query, pings and auto switches, against the lab's
// master server and game servers on 127.0.0.1.
#include "app/autoswitch.h"
#include "app/frmMain.h"
#include "app/icons.h"
#include "app/theme.h"
#include "app/mapdownloads.h"
#include "app/ping.h"
#include "app/playerlist.h"
#include "app/controls.h"
#include "app/query.h"
#include "app/refresh.h"
#include "app/services.h"
#include "base/apperror.h"
#include "core/registry.h"
#include "core/settings.h"
#include "app/tests/windowtest.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <memory>

using namespace app;

namespace {

// The window's colour theme lives under a key of this program's own.
const bool kOwnColorsKey = [] {
    // The lambda runs during static initialisation, before any test creates a window, so every
    // frmMain in this process reads and writes its colours under a key that ends in this process's
    // id. Two test processes running at the same time therefore never share or overwrite each
    // other's theme.
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

} // namespace

namespace {

// Reads one cell into a zeroed 512-character buffer. Longer text comes back cut to fit, and a
// missing item or column gives an empty string.
std::wstring ItemText(HWND list, int item, int column)
{
    wchar_t text[512] = {};
    ListView_GetItemText(list, item, column, text, 512);
    return text;
}

// Every item of a list view as "text|sub1|sub2...".
std::vector<std::wstring> Items(HWND list, int columns)
{
    // The count given as columns includes column 0. For example, Items(list, 3) on a player row
    // gives "B|7|Blue", while Items(list, 1) gives just the names.
    std::vector<std::wstring> items;
    // The item count is read again on each pass. This is harmless here because the list is not
    // changed while it is read.
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        std::wstring line = ItemText(list, i, 0);
        for (int c = 1; c < columns; ++c)
            line += L"|" + ItemText(list, i, c);
        items.push_back(line);
    }
    return items;
}

// Each test gets a fresh frmMain, a scratch folder and empty capture vectors. Toasts and balloons
// go to these vectors instead of the screen, and pings never leave the process because echo is
// replaced.
class QueryLab : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from no stored options: the window's load restores them.
        RegDeleteTreeW(HKEY_CURRENT_USER, core::ParametersKey().c_str());
        // The handlers are installed before Load, so anything shown while loading is also caught.
        // Both capture this, which is why TearDown removes them.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        SetShowPopupHandler([this](const std::wstring& message, const std::wstring& title) {
            balloons.push_back(title + L": " + message);
            // onBalloon runs from inside the popup handler, so a test can act while the balloon is
            // notionally still open. The connection-reset test relies on this to fail a second
            // time inside it.
            if (onBalloon)
                onBalloon();
        });
        ASSERT_TRUE(form.Load());
        // servers.ini is pointed at the scratch folder after Load and before any refresh, so
        // records written by a refresh land in a file this test owns and can read back.
        refresh().session.serversIniPath = scratch.file(L"servers.ini");
        // The echo stub records every address it is asked to ping and returns echoTime. With the
        // default of 42, a pinged row reads "42 ms".
        pings().echo = [this](const std::wstring& address) -> core::EchoTime {
            echoed.push_back(address);
            return echoTime;
        };
        form.Show(SW_SHOWNOACTIVATE);
        // This drops whatever Load and Show announced, so each test's toast checks start from an
        // empty list.
        toasts.clear();
    }
    void TearDown() override
    {
        // The handlers capture this, so they are removed here before the fixture is destroyed.
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    // Each accessor dereferences feature<T>() without a check, so it assumes the window was built
    // with that feature.
    ListRefresh& refresh() { return *form.feature<ListRefresh>(); }
    Pings& pings() { return *form.feature<Pings>(); }
    DetailQuery& query() { return *form.feature<DetailQuery>(); }
    AutoSwitches& switches() { return *form.feature<AutoSwitches>(); }

    // Game servers from a scenario text, and a master listing them.
    void StartLab(const std::string& scenario)
    {
        // The lab servers write their ports to list.txt, and ports is read from that file in
        // scenario order. labPort(i) then names the i-th [server] section of the scenario.
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        ports = testsupport::ListPorts(scratch.file(L"list.txt"));
        int masterPort = 0;
        // The master also gets a port the system picks. masterAddress is replaced with a lambda
        // returning loopback and that port, so the next refresh asks this lab master.
        ASSERT_TRUE(testsupport::StartLabMaster(scratch, master, masterPort, kWaitMs));
        refresh().session.master.masterAddress = [masterPort] { return core::MasterServerAddress{L"127.0.0.1", masterPort}; };
    }

    void Refresh(int expectedRows)
    {
        // Pressing Refresh starts the list query. The wait only ends once at least expectedRows
        // rows exist, and it fails with the row count in the message.
        form.clickIt(cmd::ListRefresh);
        ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() >= expectedRows; }))
            << "rows: " << form.grdServers.rows();
        // The extra pump lets any late or duplicate reply arrive. That way callers comparing exact
        // row counts or totals see the final state, not a partial one.
        Pump(300); // nothing more arrives
    }

    // Grid rows start at 1. Columns 1 to 8 hold name, ping, IP, port, map, players, game type and
    // password, as the first test's expected row shows.
    std::vector<std::wstring> Row(int r)
    {
        std::vector<std::wstring> cells;
        for (int c = 1; c <= 8; ++c)
            cells.push_back(form.grdServers.cellText(r, c));
        return cells;
    }

    // The wait ends once the team list (ListView3) has an item. That list is filled from the same
    // reply as the other detail panes.
    void QueryServer(size_t index)
    {
        frmMain::SetText(form.txtIP, L"127.0.0.1");
        frmMain::SetText(form.txtPort, std::to_wstring(labPort(index)));
        form.clickIt(cmd::Query);
        ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView3) > 0; }));
    }

    testsupport::ScratchFolder scratch;
    std::unique_ptr<testsupport::LabProcess> servers, master;
    // The ports stay empty until StartLab runs, and labPort gives 0 for an index past the end
    // rather than failing.
    std::vector<int> ports; // of the lab's servers in scenario order, picked by the system
    int labPort(size_t server) const { return server < ports.size() ? ports[server] : 0; }
    frmMain form;
    std::vector<std::wstring> toasts, balloons, echoed;
    std::function<void()> onBalloon;
    // This is the value each stubbed ping returns unless a test sets its own.
    core::EchoTime echoTime = 42;
};

// Five players on a 16-slot ctf server. The row must read "5/16", the CTF total must be 1, and the
// detail player list gets five items. The last field of each player line picks the team: 0 is
// shown as Red and 1 as Blue.
constexpr char kAlpha[] = "[server]\nname = Alpha\nmaxplayers = 16\npassword = 0\nmap = bloodgulch\n"
                          "gametype = ctf\nplayer = P1, 1, 50, 0\nplayer = P2, 2, 50, 1\nplayer = P3, 3, 50, 0\n"
                          "player = P4, 4, 50, 1\nplayer = P5, 5, 50, 0\n";

} // namespace

TEST_F(QueryLab, ExampleReplyBecomesTheRowWithItsTotalsAndRecord)
{
    // The row shows the map and game type with a capital first letter ("bloodgulch" becomes
    // "Bloodgulch", "ctf" becomes "Ctf"). "..." in the ping column marks a row not yet pinged.
    StartLab(kAlpha);
    Refresh(1);
    ASSERT_EQ(form.grdServers.rows(), 1);
    const std::wstring port = std::to_wstring(labPort(0));
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"Alpha", L"...", L"127.0.0.1", port, L"Bloodgulch", L"5/16",
                                                 L"Ctf", L"No"}));
    // A server that is not full gets a white player count. The game-types test checks that a full
    // one turns red.
    EXPECT_EQ(form.grdServers.model().cell(1, 6).foreColor, std::optional<uint32_t>(RGB(255, 255, 255)));
    EXPECT_EQ(frmMain::Text(form.txtPlayers), L"5");
    EXPECT_EQ(frmMain::Text(form.txtCTF), L"1");
    EXPECT_EQ(frmMain::Text(form.txtSlayer), L"0");
    EXPECT_EQ(frmMain::Text(form.txtOther), L"0");
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 1");
    // New rows turn the ping timer on, so a later tick fills the "..." cells.
    EXPECT_TRUE(form.tmrPing.Enabled());
    // Flush writes the waiting record right away, so the file can be read back within the test.
    refresh().session.serversIni->Flush();
    const std::string ini = testsupport::ReadFileBytes(scratch.file(L"servers.ini"));
    EXPECT_NE(ini.find("name=Alpha"), std::string::npos) << ini;
    EXPECT_NE(ini.find("port=" + std::to_string(labPort(0))), std::string::npos) << ini;

    // A second refresh starts from nothing.
    Refresh(1);
    EXPECT_EQ(form.grdServers.rows(), 1);
    EXPECT_EQ(frmMain::Text(form.txtPlayers), L"5");
}

TEST_F(QueryLab, RecordsStillWaitingReachServersIniWhenTheWindowCloses)
{
    StartLab(kAlpha);
    const std::wstring ini = scratch.file(L"servers.ini");
    // The quiet time is far longer than the test, so no timed write can happen. The record can
    // only reach the file through the window's close handling.
    refresh().session.serversIni = std::make_unique<core::ServersIni>(ini, 3600000); // no quiet time ends
    Refresh(1);
    ASSERT_TRUE(refresh().session.serversIni->dirty()) << "the record waits for a write";
    // SendMessageW returns only after WM_CLOSE has been handled, so the file read on the next line
    // sees whatever closing wrote.
    SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_NE(testsupport::ReadFileBytes(ini).find("name=Alpha"), std::string::npos);
}

TEST_F(QueryLab, EveryRowReachesEachStatusRowListenerUntilItLeaves)
{
    // Three servers with only names. Their replies arrive in any order, so the checks compare
    // names to grid rows rather than to a fixed order.
    StartLab("[server]\nname = S0\n[server]\nname = S1\n[server]\nname = S2\n");
    // The player search and the buddies list both follow the rows; the second leaves from
    // inside the event, after its second row.
    std::vector<std::pair<std::wstring, int>> search;
    std::vector<std::wstring> buddies;
    int starts = 0, listsDone = 0;
    // buddiesListener is declared before its lambda is built, so the lambda can capture it by
    // reference and reset it from inside the event.
    core::Subscription buddiesListener;
    core::Subscription searchListener = form.events().statusRow.listen(
        [&](const core::StatusRow& row, int r) { search.emplace_back(row.name, r); });
    buddiesListener = form.events().statusRow.listen([&](const core::StatusRow& row, int) {
        buddies.push_back(row.name);
        if (buddies.size() == 2)
            buddiesListener.reset();
    });
    core::Subscription started = form.events().refreshStarted.listen([&] {
        ++starts;
        // refreshStarted fires after the grid has been cleared. The check inside the event proves
        // that order.
        EXPECT_EQ(form.grdServers.rows(), 0) << "the grid is empty when a refresh starts";
    });
    core::Subscription done = form.events().listDone.listen([&] { ++listsDone; });

    Refresh(3);
    ASSERT_EQ(search.size(), 3u);
    for (const auto& [name, r] : search)
        EXPECT_EQ(form.grdServers.cellText(r, 1), name) << "the row number names the grid row";
    EXPECT_EQ(buddies.size(), 2u);
    // active() is false once the listener has reset itself.
    EXPECT_FALSE(buddiesListener.active());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(listsDone, 1);

    searchListener.reset();
    Refresh(3);
    // After the second refresh, search still holds three entries, buddies still two and starts is
    // 2. Only listeners that are still subscribed hear the event.
    EXPECT_EQ(search.size(), 3u) << "a removed listener hears nothing more";
    EXPECT_EQ(buddies.size(), 2u);
    EXPECT_EQ(starts, 2);
}

TEST_F(QueryLab, GameTypesCountInTheirTotalsAndFullServersAreRed)
{
    // Each case is one [server] section. Every server has the same name "S", so results are keyed
    // by port below.
    struct Case {
        const char* gametype;
        const char* players; // scenario player lines
        const char* maxplayers;
    };
    // Counted by the checks below: "CTF" and "ctf" make the CTF total 2. Only the exact "Slayer"
    // counts as Slayer. The lowercase slayer, King, Oddball and Race give an other total of 4.
    // Race's two players on two slots make the single full row.
    const Case cases[] = {
        {"CTF", "", "16"},     {"ctf", "", "16"},  {"Slayer", "", "16"}, {"slayer", "", "16"},
        {"King", "", "16"},    {"Oddball", "", "16"},
        {"Race", "player = A, 1, 1, 0\nplayer = B, 1, 1, 1\n", "2"}, // 2/2: full
    };
    std::string scenario;
    for (const Case& c : cases)
        scenario += std::string("[server]\nname = S\ngametype = ") + c.gametype + "\nmaxplayers = " + c.maxplayers +
                    "\n" + c.players;
    StartLab(scenario);
    Refresh(7);
    // Replies arrive in any order, so each row's game type is looked up by its port, column 4.
    std::map<std::wstring, std::wstring> typeByPort;
    for (int r = 1; r <= form.grdServers.rows(); ++r)
        typeByPort[form.grdServers.cellText(r, 4)] = form.grdServers.cellText(r, 7);
    EXPECT_EQ(typeByPort[std::to_wstring(labPort(0))], L"Ctf");
    // labPort(3) is the lowercase "slayer" server. Its cell still shows "Slayer", so the display
    // is capitalised even though the total does not count it as Slayer.
    EXPECT_EQ(typeByPort[std::to_wstring(labPort(3))], L"Slayer");
    EXPECT_EQ(frmMain::Text(form.txtCTF), L"2");
    EXPECT_EQ(frmMain::Text(form.txtSlayer), L"1");  // only "Slayer" exactly
    EXPECT_EQ(frmMain::Text(form.txtOther), L"4");   // slayer, King, Oddball, Race
    EXPECT_EQ(frmMain::Text(form.txtPlayers), L"2");
    for (int r = 1; r <= form.grdServers.rows(); ++r) {
        // The only 2/2 row is the Race server, and only that row is expected in red.
        const bool full = form.grdServers.cellText(r, 6) == L"2/2";
        EXPECT_EQ(form.grdServers.model().cell(r, 6).foreColor,
                  std::optional<uint32_t>(full ? RGB(255, 0, 0) : RGB(255, 255, 255)))
            << r;
    }
}

TEST_F(QueryLab, DatagramsFromUnprobedSendersAddNoRow)
{
    StartLab(kAlpha);
    Refresh(1);
    // This is the local port of the socket that sent this refresh's server probes. The forged
    // datagram below is aimed at it.
    const long ws2Port = refresh().session.master.ws2.LocalPort();
    ASSERT_GT(ws2Port, 0);
    // A forger on a port nobody probed, and a second answer in the name of the listed server
    // cannot come from its port: both are refused.
    winsock::Socket forger(winsock::Protocol::Udp);
    forger.SetRemoteHost("127.0.0.1");
    forger.SetRemotePort(ws2Port);
    // A backslash-separated key/value reply with nine players. If it were accepted, it would add a
    // row or raise the player total from 5 to 14.
    forger.SendData("\\hostname\\Forged\\maxplayers\\16\\numplayers\\9\\gametype\\CTF");
    Pump(500);
    EXPECT_EQ(form.grdServers.rows(), 1);
    EXPECT_EQ(frmMain::Text(form.txtPlayers), L"5");
    // The same server asked again within the refresh answers again: still one row.
    refresh().session.master.QueryServer({0x7F000001u, static_cast<std::uint16_t>(labPort(0))});
    Pump(500);
    // The second answer from that server still leaves one row, so a repeated answer does not add a
    // duplicate.
    EXPECT_EQ(form.grdServers.rows(), 1);
}

TEST_F(QueryLab, HostileNamesChangeNoCellAndNoDetail)
{
    // The scenario's mode line is passed to the lab server as given. The checks below fix what the
    // window must still show for it.
    StartLab("[server]\nname = Trap\nmaxplayers = 16\nmap = sidewinder\ngametype = Slayer\nmode = hostile\n");
    Refresh(1);
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"Trap", L"...", L"127.0.0.1", std::to_wstring(labPort(0)),
                                                 L"Sidewinder", L"12/16", L"Slayer", L"No"}));
    EXPECT_EQ(frmMain::Text(form.txtSlayer), L"1");
    EXPECT_EQ(frmMain::Text(form.txtOther), L"0");
    QueryServer(0);
    // The detail panes hold fixed counts: 13 settings, 12 players (the row's 12/16) and 16 game
    // settings. Whatever the names contain adds or removes no items.
    EXPECT_EQ(ListView_GetItemCount(form.ListView1), 13);
    EXPECT_EQ(ListView_GetItemCount(form.ListView2), 12);
    EXPECT_EQ(ListView_GetItemCount(form.ListView4), 16);
    EXPECT_EQ(frmMain::Text(form.lblText[6]), L"sidewinder");
    EXPECT_EQ(frmMain::Text(form.lblText[9]), L"12 / 16 players");
}

TEST_F(QueryLab, DetailViewOfTheExampleReply)
{
    // Two servers: the first fills every pane, the second only needs its password flag. The lab
    // server's default values fill the fields this scenario leaves out, such as "Max. Players|16".
    StartLab("[server]\nname = Alpha\ngamever = 01.00.07.0616\nhostport = 0\nclassic = 0\nmap = bloodgulch\n"
             "player_flags = 6,70\nplayer = A, 4, 35, 0\nplayer = B, 7, 120, 1\nteam_scores = 2, 1\n"
             "[server]\nname = Padlocked\npassword = 1\n");
    // This ping result must appear in txtPing as "79 ms".
    echoTime = 79;
    QueryServer(0);
    const std::wstring port = std::to_wstring(labPort(0));
    EXPECT_EQ(Items(form.ListView1, 2),
              (std::vector<std::wstring>{L"Game Version|01.00.07.0616", L"Server Port|" + port, L"Max. Players|16",
                                         L"Password|False", L"Map Name|bloodgulch", L"Dedicated|True",
                                         L"Game Mode|openplaying", L"Classic Mode|False", L"Current Players|2",
                                         L"Game Type|CTF", L"Team Play|True", L"Game Variant|CTF",
                                         L"Frag Limit|3"}));
    // Players are sorted by score, highest first, so B with 7 comes before A with 4. Team 1 is
    // shown as Blue and team 0 as Red.
    EXPECT_EQ(Items(form.ListView2, 3), (std::vector<std::wstring>{L"B|7|Blue", L"A|4|Red"}));
    EXPECT_EQ(Items(form.ListView3, 2), (std::vector<std::wstring>{L"Red|2", L"Blue|1"}));
    // With team scores 2 and 1, Red leads, and the status label gives both scores.
    EXPECT_EQ(frmMain::Text(form.lblText[4]), L"Red is winning: 2 - 1");
    EXPECT_EQ(frmMain::Text(form.lblText[6]), L"bloodgulch");
    EXPECT_EQ(frmMain::Text(form.lblText[7]), L"CTF");
    EXPECT_EQ(frmMain::Text(form.lblText[8]), L"CTF");
    EXPECT_EQ(frmMain::Text(form.lblText[9]), L"2 / 16 players");
    EXPECT_EQ(frmMain::Text(form.lblText[10]), L"Not Allowed");
    EXPECT_EQ(frmMain::Text(form.lblData), L"Alpha");
    // The caption must begin with the server name and player count in brackets. rfind at position
    // 0 tests for a prefix.
    EXPECT_EQ(form.Caption().rfind(L" [ Alpha - 2/16 players ] Pellow's Torvane - Version ", 0), 0u) << form.Caption();
    EXPECT_EQ(Items(form.ListView4, 2),
              (std::vector<std::wstring>{
                  L"Max. Lives|3 Lives", L"Weapon Set|Regular Map Weapons", L"Team Killing|Not Allowed",
                  L"Team Killing Penalty|None", L"Max. Respawn Time|Instantaneous", L"Suicide Penalty|None",
                  L"Radar|No", L"Friendly Indicators|No", L"Flag Indicators|Motion Tracker", L"Max. Health|100%",
                  L"Invisibility|No", L"Player Equipment|Custom Equipment", L"Infinite Grenades|No", L"Shield|Yes",
                  L"Max. Respawn Growth|None", L"Odd Man Out|No"}));
    EXPECT_EQ(Items(form.ListView5, 2), (std::vector<std::wstring>{L"Vehicle Respawn|5 Minutes",
                                                                   L"Red Vehicles|Custom",
                                                                   L"Blue Vehicles|Default"}));
    // The query showed the stored tab, enabled Launch and pinged the server.
    EXPECT_TRUE(form.cmdMenu[cmd::PlayersTab].Value());
    EXPECT_TRUE(form.cmdMenu[cmd::Launch].Enabled());
    // The echo got only the IP box's text, and got it once.
    EXPECT_EQ(echoed, (std::vector<std::wstring>{L"127.0.0.1"}));
    EXPECT_EQ(frmMain::Text(form.txtPing), L"79 ms");
    EXPECT_TRUE(toasts.empty());

    // A passworded server says so; "clear" empties the boxes and the panes and disables Launch.
    QueryServer(1);
    // Querying the passworded server announces it in one toast.
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"Password required on this server."}));
    form.clickIt(cmd::ClearServer);
    EXPECT_EQ(frmMain::Text(form.txtIP), L"");
    EXPECT_EQ(ListView_GetItemCount(form.ListView1), 0);
    // "[...]" is the empty state of the detail labels. The empty-reply test expects the same text.
    EXPECT_EQ(frmMain::Text(form.lblText[6]), L"[...]");
    EXPECT_FALSE(form.cmdMenu[cmd::Launch].Enabled());
}

TEST_F(QueryLab, EachReplySortsThePlayersDescendingByTheChosenColumn)
{
    // Scores 2, 3 and 1, so the first reply's default score order is Bo, Al, Cy.
    StartLab("[server]\nname = Alpha\nplayer = Al, 2, 50, 0\nplayer = Bo, 3, 50, 1\nplayer = Cy, 1, 50, 0\n");
    PlayerList& list = *form.feature<PlayerList>();
    QueryServer(0);
    EXPECT_EQ(Items(form.ListView2, 1), (std::vector<std::wstring>{L"Bo", L"Al", L"Cy"})) << "by score at first";
    // The first click on the name column sorts by name ascending.
    list.ListView2_ColumnClick(0);
    EXPECT_EQ(Items(form.ListView2, 1), (std::vector<std::wstring>{L"Al", L"Bo", L"Cy"}));

    // A re-query keeps the player's column, descending; the first click then ascends.
    // Twice round, so that an odd and an even number of earlier clicks both count.
    for (int round = 0; round < 2; ++round) {
        QueryServer(0);
        // Each new reply shows the names in descending order, whatever direction the last click
        // left. The next click then gives ascending order again.
        EXPECT_EQ(Items(form.ListView2, 1), (std::vector<std::wstring>{L"Cy", L"Bo", L"Al"})) << round;
        list.ListView2_ColumnClick(0);
        EXPECT_EQ(Items(form.ListView2, 1), (std::vector<std::wstring>{L"Al", L"Bo", L"Cy"})) << round;
    }
    // Scores sort as numbers after a reply too.
    list.ListView2_ColumnClick(1);
    QueryServer(0);
    EXPECT_EQ(Items(form.ListView2, 2), (std::vector<std::wstring>{L"Bo|3", L"Al|2", L"Cy|1"}));
}

namespace {

// A left click on the list's column header, as the mouse gives it to the header control.
void ClickHeader(HWND list, int column)
{
    // Real button messages go to the header at the centre of the column, so the list sorts through
    // its own header-click path rather than by a direct call.
    HWND header = ListView_GetHeader(list);
    RECT r{};
    ASSERT_TRUE(Header_GetItemRect(header, column, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
}

} // namespace

TEST_F(QueryLab, ClickingEachHeaderOrdersTheRowsTheListShows)
{
    // Eight players with mixed-case names and scores ranging from 1 to 100. The mixed case shows
    // name sorting ignores case, and the wide score range shows scores sort as numbers.
    StartLab("[server]\nname = Alpha\nplayer = Kat, 12, 50, 0\nplayer = ace, 100, 50, 1\nplayer = Zed, 9, 50, 1\n"
             "player = Bo, 40, 50, 0\nplayer = mia, 3, 50, 0\nplayer = Cy, 7, 50, 1\nplayer = Lu, 25, 50, 0\n"
             "player = Dan, 1, 50, 1\n");
    QueryServer(0);
    // The first reply sorts by score descending: ace 100, Bo 40, Lu 25, Kat 12, Zed 9, Cy 7, mia
    // 3, Dan 1.
    EXPECT_EQ(Items(form.ListView2, 1),
              (std::vector<std::wstring>{L"ace", L"Bo", L"Lu", L"Kat", L"Zed", L"Cy", L"mia", L"Dan"}));
    // Every click turns the order; equal teams keep the order they had.
    const struct {
        int column;
        std::vector<std::wstring> names;
    } clicks[] = {
        {0, {L"ace", L"Bo", L"Cy", L"Dan", L"Kat", L"Lu", L"mia", L"Zed"}},
        {0, {L"Zed", L"mia", L"Lu", L"Kat", L"Dan", L"Cy", L"Bo", L"ace"}},
        {1, {L"Dan", L"mia", L"Cy", L"Zed", L"Kat", L"Lu", L"Bo", L"ace"}},
        {2, {L"mia", L"Kat", L"Lu", L"Bo", L"Dan", L"Cy", L"Zed", L"ace"}},
        {2, {L"Dan", L"Cy", L"Zed", L"ace", L"mia", L"Kat", L"Lu", L"Bo"}},
    };
    int step = 0;
    for (const auto& click : clicks) {
        ClickHeader(form.ListView2, click.column);
        EXPECT_EQ(Items(form.ListView2, 1), click.names) << "click " << ++step;
    }
    // Each row keeps its own score and team.
    EXPECT_EQ(Items(form.ListView2, 3),
              (std::vector<std::wstring>{L"Dan|1|Blue", L"Cy|7|Blue", L"Zed|9|Blue", L"ace|100|Blue", L"mia|3|Red",
                                         L"Kat|12|Red", L"Lu|25|Red", L"Bo|40|Red"}));
}

TEST_F(QueryLab, TheStatusLineTakesTheLeadersColourAndAnEmptyListShowsThePlaceholder)
{
    // An empty server, a server where Red leads 2 to 1, and one where Blue leads 5 to 0.
    StartLab("[server]\nname = Empty\n"
             "[server]\nname = Red\nplayer = A, 4, 50, 0\nteam_scores = 2, 1\n"
             "[server]\nname = Blue\nplayer = B, 4, 50, 1\nteam_scores = 0, 5\n");
    struct Case {
        size_t server;
        const wchar_t* status;
        COLORREF back;
        std::vector<std::wstring> players;
    } cases[] = {
        {0, L"This server is empty.", RGB(64, 64, 64), {L"0 Players|"}}, // the design's grey
        {1, L"Red is winning: 2 - 1", RGB(255, 0, 0), {L"A|4"}},
        {0, L"This server is empty.", RGB(64, 64, 64), {L"0 Players|"}}, // no lead: no team's colour
        {2, L"Blue is winning: 5 - 0", RGB(0, 0, 255), {L"B|4"}},
    };
    for (const Case& c : cases) {
        QueryServer(c.server);
        EXPECT_EQ(frmMain::Text(form.lblText[4]), c.status) << c.server;
        EXPECT_EQ(ControlBackColor(form.lblText[4]), std::optional<COLORREF>(c.back)) << c.status;
        // An empty server's player list holds one placeholder item, "0 Players", with an empty
        // score cell.
        EXPECT_EQ(Items(form.ListView2, 2), c.players) << c.status;
    }
}

TEST_F(QueryLab, QueryAndLaunchRefuseWhatTheyCannotSend)
{
    // Our own server notes every datagram.
    winsock::Socket server(winsock::Protocol::Udp);
    // Port 0 lets the system choose a free port. Each datagram that reaches this socket is
    // recorded, so a test can see exactly what Query and Launch send.
    server.Bind(0, "127.0.0.1");
    std::vector<std::string> got;
    server.onDataArrival = [&](long) { got.push_back(server.GetData()); };
    const std::wstring port = std::to_wstring(server.LocalPort());

    struct Case {
        const wchar_t* ip;
        const wchar_t* port;
        CommandIndex command;
        const wchar_t* toast; // nullptr: sends "\"
    };
    const Case cases[] = {
        {L"", port.c_str(), cmd::Query, L"Please enter a server IP to query."},
        {L"", port.c_str(), cmd::Launch, L"Please select a server to join."},
        {L"127.0.0.1", L"0", cmd::Launch, L"Please select a server to join."},
        {L"127.0.0.1", L"70000", cmd::Launch, L"Please select a server to join."},
        {L"127.0.0.1", L"70000", cmd::Query, L"Error # 6 Overflow"}, // through the dispatcher's trap
        {L"127.0.0.1", L"-1", cmd::Query, L"Error # 6 Overflow"},
        {L"127.0.0.256", port.c_str(), cmd::Launch, L"Please select a server to join."},
        {L"127.0.1", port.c_str(), cmd::Query, nullptr}, // not dotted: nothing sent, no toast
        {L"127.0.0.1", port.c_str(), cmd::Query, nullptr},
        {L"127.0.0.1", port.c_str(), cmd::Launch, nullptr},
    };
    for (const Case& c : cases) {
        toasts.clear();
        got.clear();
        frmMain::SetText(form.txtIP, c.ip);
        frmMain::SetText(form.txtPort, c.port);
        form.clickIt(c.command);
        // Only loopback cases without a toast can reach this socket. Every other case must leave
        // got empty after a short pump.
        const bool sends = !c.toast && std::wstring(c.ip) == L"127.0.0.1";
        if (sends) {
            EXPECT_TRUE(PumpUntil([&] { return !got.empty(); }, 3000)) << c.ip << " " << c.command;
        } else {
            Pump(200);
        }
        EXPECT_EQ(got, sends ? std::vector<std::string>{"\\"} : std::vector<std::string>{}) << c.ip << " " << c.command;
        EXPECT_EQ(toasts, c.toast ? std::vector<std::wstring>{c.toast} : std::vector<std::wstring>{})
            << c.ip << " " << c.command;
    }

    // A press through clickIt runs Launch while its button is disabled.
    got.clear();
    // The button is disabled by hand. clickIt still runs the command, so it must send anyway.
    form.cmdMenu[cmd::Launch].Enabled(false);
    form.clickIt(cmd::Launch);
    EXPECT_TRUE(PumpUntil([&] { return !got.empty(); }, 3000));
    EXPECT_EQ(got, std::vector<std::string>{"\\"});
}

TEST_F(QueryLab, QueryOfAHostNameFillsTheViewAndPendingMessagesRunBeforeThePing)
{
    StartLab(kAlpha);
    // The system's resolver reads this text as 127.0.0.1 by itself, asking no name server;
    // our own address reader does not: it stands for a host name.
    frmMain::SetText(form.txtIP, L"0x7f.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(labPort(0)));
    bool pendingRan = false, ranBeforePing = false;
    // runNextPass queues a callback for the window's next pass. The echo stub then records whether
    // that callback had already run when the ping started.
    ASSERT_TRUE(form.runNextPass([&] { pendingRan = true; }));
    pings().echo = [&](const std::wstring& address) -> core::EchoTime {
        echoed.push_back(address);
        ranBeforePing = pendingRan;
        return echoTime;
    };
    form.clickIt(cmd::Query);
    EXPECT_TRUE(ranBeforePing) << "what was queued runs once before the ping";
    // The wait ends once the five kAlpha players appear. A host-name lookup may take longer than a
    // direct address, so it gets a longer wait.
    ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView2) == 5; }, 5000));
    EXPECT_EQ(frmMain::Text(form.lblData), L"Alpha");
    EXPECT_EQ(frmMain::Text(form.lblText[6]), L"bloodgulch");
    // The ping got the text exactly as typed, not the address it resolves to.
    EXPECT_EQ(echoed, (std::vector<std::wstring>{L"0x7f.0.0.1"}));
}

TEST_F(QueryLab, GoSearchesOnlyWithANameAndRefreshesFirst)
{
    StartLab(kAlpha);
    std::vector<std::wstring> order;
    const core::Subscription started = form.events().refreshStarted.listen([&] { order.push_back(L"refresh"); });
    const core::Subscription search =
        form.events().playerSearch.listen([&](const std::wstring& name) { order.push_back(L"search " + name); });

    // With an empty name the search command must do nothing at all: no refresh and no grid rows.
    frmMain::SetText(form.txtPlayer, L"");
    form.clickIt(cmd::PlayerSearch);
    Pump(300);
    EXPECT_TRUE(order.empty()) << "no name: no refresh and no search window";
    EXPECT_EQ(form.grdServers.rows(), 0);

    frmMain::SetText(form.txtPlayer, L"bob");
    form.clickIt(cmd::PlayerSearch);
    // Both events fire within the click itself, refresh first and then search, before any list
    // reply has been pumped.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"refresh", L"search bob"}));
    ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() == 1; }));
    EXPECT_EQ(form.grdServers.cellText(1, 1), L"Alpha");
}

TEST_F(QueryLab, ARefreshPressedWhileTheListIsStillSentStartsOver)
{
    std::string scenario;
    // Twelve servers make the sending run long enough to wait several times, so a second press can
    // come in its middle.
    for (int i = 0; i < 12; ++i)
        scenario += "[server]\nname = S" + std::to_string(i) + "\ngametype = ctf\nmaxplayers = 16\n";
    StartLab(scenario);
    int starts = 0, listsDone = 0, rowsWhenPressed = -1;
    // Both presses must start from a cleared grid and a CTF total of 0.
    const core::Subscription started = form.events().refreshStarted.listen([&] {
        ++starts;
        EXPECT_EQ(form.grdServers.rows(), 0) << "the grid is empty when a refresh starts";
        EXPECT_EQ(frmMain::Text(form.txtCTF), L"0");
    });
    const core::Subscription done = form.events().listDone.listen([&] { ++listsDone; });
    // In the second wait of the sending run (it waits at least after every fourth send),
    // the user presses the refresh again.
    int waits = 0;
    // The original wait is kept and called by the wrapper, so sending still pauses as it would
    // without the test.
    const auto wait = refresh().session.master.wait;
    refresh().session.master.wait = [&](int milliseconds) {
        if (++waits == 2) {
            rowsWhenPressed = form.grdServers.rows();
            // This press runs inside the first refresh's sending run, so the window must restart
            // the refresh from within its own wait.
            form.clickIt(cmd::ListRefresh);
        }
        return wait(milliseconds);
    };
    form.clickIt(cmd::ListRefresh);
    // The wait ends only after at least one list is done and the grid holds all twelve servers.
    ASSERT_TRUE(PumpUntil([&] { return listsDone > 0 && form.grdServers.rows() == 12; }));
    Pump(500);
    EXPECT_EQ(starts, 2);
    // rowsWhenPressed stays at -1 unless the wrapper reached its second wait, so this proves the
    // nested press happened.
    EXPECT_GE(rowsWhenPressed, 0) << "the second press came inside the sending run";
    // Every server once, counted once.
    std::set<std::wstring> portsShown;
    // Counting distinct ports catches a server shown twice, which the row count alone could miss
    // if another server were absent.
    for (int r = 1; r <= form.grdServers.rows(); ++r)
        portsShown.insert(form.grdServers.cellText(r, 4));
    EXPECT_EQ(form.grdServers.rows(), 12);
    EXPECT_EQ(portsShown.size(), 12u);
    EXPECT_EQ(frmMain::Text(form.txtCTF), L"12");
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 12");
    // The second refresh asked the master again on a connection of its own.
    const std::string log = testsupport::ReadFileBytes(scratch.file(L"master.log"));
    size_t lists = 0;
    // Each search resumes one character past the last match. The count is the number of times the
    // log contains that text, expected once per list the master sent.
    for (size_t at = log.find(" servers in "); at != std::string::npos; at = log.find(" servers in ", at + 1))
        ++lists;
    EXPECT_EQ(lists, 2u) << log;
}

namespace {
// A full reply: Alpha on bloodgulch with one player.
const std::string kAlphaReply =
    "\\hostname\\Alpha\\mapname\\bloodgulch\\numplayers\\1\\maxplayers\\16\\gametype\\CTF\\fraglimit\\3"
    "\\player_flags\\6,70\\player_0\\A\\score_0\\4\\team_0\\0\\score_t0\\1\\score_t1\\0";

// A server of our own on loopback: each query it gets is answered with the next of `answers`
// while any are left; `asked` counts the queries.
struct ScriptedServer {
    // The socket takes a system-chosen loopback port. Each query is read off, and once the
    // scripted answers run out, queries are still counted but get no reply.
    explicit ScriptedServer(std::vector<std::string> replies) : answers(std::move(replies))
    {
        server.Bind(0, "127.0.0.1");
        server.onDataArrival = [this](long) {
            server.GetData();
            if (asked < static_cast<int>(answers.size()))
                server.SendDatagram(server.PeerAddress(), static_cast<std::uint16_t>(server.PeerPort()),
                                    answers[static_cast<size_t>(asked)]);
            ++asked;
        };
    }
    const std::vector<std::string> answers;
    int asked = 0;
    // Members are destroyed in reverse order, so the socket, whose callback uses answers and
    // asked, is destroyed before either of them.
    winsock::Socket server{winsock::Protocol::Udp}; // last: it goes first
};
} // namespace

TEST_F(QueryLab, AReplyWithoutFieldsResetsThePanesAndChangesNothingElse)
{
    // Our own server answers the first query in full and the second with an empty datagram.
    ScriptedServer scripted({kAlphaReply, ""});
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(scripted.server.LocalPort()));
    form.clickIt(cmd::Query);
    ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView2) > 0; }));
    ASSERT_EQ(frmMain::Text(form.lblText[9]), L"1 / 16 players");

    form.clickIt(cmd::Query);
    // The wait is for the server to be asked twice, because an empty reply changes nothing that
    // could be waited on.
    ASSERT_TRUE(PumpUntil([&] { return scripted.asked == 2; }));
    Pump(300); // the empty reply is handled
    for (HWND list : {form.ListView1, form.ListView2, form.ListView3, form.ListView4, form.ListView5})
        EXPECT_EQ(ListView_GetItemCount(list), 0);
    // These are the labels the full reply filled. Each must go back to "[...]".
    for (size_t i : {4, 6, 7, 8, 9, 10})
        EXPECT_EQ(frmMain::Text(form.lblText[i]), L"[...]") << i;
    EXPECT_EQ(frmMain::Text(form.lblData), L"Torvane X");
    // The caption keeps its plain prefix and loses the bracketed player count.
    EXPECT_EQ(form.Caption().rfind(L"Pellow's Torvane - ", 0), 0u) << form.Caption();
    EXPECT_EQ(form.Caption().find(L"players"), std::wstring::npos) << form.Caption();
    // The boxes, the launch button and the toasts stay as the query left them.
    EXPECT_EQ(frmMain::Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(frmMain::Text(form.txtPort), std::to_wstring(scripted.server.LocalPort()));
    EXPECT_TRUE(form.cmdMenu[cmd::Launch].Enabled());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(balloons.empty());
}

TEST_F(QueryLab, AMapNameTheRuleRefusesOffersNoMap)
{
    // The first reply names a map the game lacks; the second a name that is no file name.
    ScriptedServer scripted(
        {kAlphaReply,
         "\\hostname\\Beta\\mapname\\ctf*\\numplayers\\1\\maxplayers\\16\\gametype\\CTF\\fraglimit\\3"
         "\\player_flags\\6,70\\player_0\\A\\score_0\\4\\team_0\\0\\score_t0\\1\\score_t1\\0"});
    // An empty maps folder under the game path, so no map counts as installed.
    const std::wstring game = scratch.file(L"game");
    CreateDirectoryW(game.c_str(), nullptr);
    CreateDirectoryW((game + L"\\maps").c_str(), nullptr);
    frmMain::SetText(form.txtHaloPath, game);
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(scripted.server.LocalPort()));
    MapDownloads& downloads = *form.feature<MapDownloads>();

    form.clickIt(cmd::Query);
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblText[6]) == L"bloodgulch"; })) << scripted.asked;
    // bloodgulch is a usable name that is missing from maps, so downloading is offered and the
    // download label names it.
    EXPECT_TRUE(form.cmdMenu[cmd::DownloadMap].Enabled());
    EXPECT_EQ(downloads.lblMap(), L"bloodgulch");
    EXPECT_EQ(frmMain::Text(form.lblText2[11]), L" Map is not installed: ");

    form.clickIt(cmd::Query);
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblText[6]) == L"ctf*"; }));
    // "ctf*" cannot be a file name, so no download is offered. The map label is cleared and the
    // pane shows its plain heading again.
    EXPECT_FALSE(form.cmdMenu[cmd::DownloadMap].Enabled());
    EXPECT_EQ(downloads.lblMap(), L"");
    EXPECT_EQ(frmMain::Text(form.lblText2[11]), L"Map Download:");
}

namespace {
// The tip a list's tip window holds for the list.
std::wstring ToolText(HWND tip, HWND list)
{
    // TTM_GETTEXTW copies into lpszText, with wParam giving the buffer size. The tool is found by
    // the list window with an id equal to the list's handle. If no such tool exists, the zeroed
    // buffer comes back empty.
    wchar_t text[1024] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = list;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

int FindItem(HWND list, const std::wstring& text)
{
    // Returns the first item whose column-0 text matches exactly, or -1 if there is none.
    for (int i = 0; i < ListView_GetItemCount(list); ++i)
        if (ItemText(list, i, 0) == text)
            return i;
    return -1;
}
} // namespace

TEST_F(QueryLab, ValueCellsShowTheirWholeValueAsTheirTip)
{
    // The variant text is longer than its column can show, so its tip is the only place the whole
    // text appears.
    const std::string variant = "Capture the flag with rockets, snipers and a name far too long for its column";
    StartLab("[server]\nname = Alpha\nmap = bloodgulch\ngametype = CTF\nvariant = " + variant +
             "\nplayer = A, 4, 35, 0\n");
    QueryServer(0);
    // The variant is plain ASCII, so widening it byte by byte gives the text the list shows.
    const std::wstring wideVariant(variant.begin(), variant.end());
    struct Case {
        HWND list;
        ValueCellTips& tips;
        const wchar_t* item;
        int column;
        std::wstring tip;
    } cases[] = {
        {form.ListView1, query().settingsTips, L"Game Variant", 1, wideVariant},
        {form.ListView1, query().settingsTips, L"Game Variant", 0, L""}, // the name cell has none
        {form.ListView1, query().settingsTips, L"Map Name", 1, L"bloodgulch"},
        {form.ListView4, query().gameTips, L"Weapon Set", 1, L"Regular Map Weapons"},
        {form.ListView5, query().vehicleTips, L"Vehicle Respawn", 1, L"5 Minutes"},
    };
    for (const Case& c : cases) {
        const int item = FindItem(c.list, c.item);
        ASSERT_GE(item, 0) << c.item;
        RECT cell{};
        // LVIR_LABEL gives the cell's text area. The mouse move below goes to its centre.
        ListView_GetSubItemRect(c.list, item, c.column, LVIR_LABEL, &cell);
        SendMessageW(c.list, WM_MOUSEMOVE, 0, MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        // Both the tip helper's text and the tip window's own tool text must match. The name cell
        // (column 0) must give an empty tip.
        EXPECT_EQ(c.tips.text(), c.tip) << c.item << " column " << c.column;
        EXPECT_EQ(ToolText(c.tips.tipWindow(), c.list), c.tip) << c.item << " column " << c.column;
    }
}

TEST_F(QueryLab, ConnectionResetStopsTheRequeryWithOneBalloon)
{
    winsock::Socket server(winsock::Protocol::Udp);
    // The socket is bound but never answers. The read error injected below is the only failure.
    server.Bind(0, "127.0.0.1");
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(server.LocalPort()));
    // Auto refresh, auto join and the buddies toggle are all switched on, so the test can show one
    // connection error turning every one of them off.
    form.clickIt(cmd::AutoRefreshOn);
    form.clickIt(cmd::AutoJoinOn);
    form.cmdMenu[cmd::BuddiesToggle].Value(true);
    ASSERT_TRUE(form.tmrRefresh.Enabled());
    // While the balloon is open the next re-query fails the same way.
    onBalloon = [&] {
        onBalloon = nullptr;
        // 10054 is Winsock's connection-reset error code. It is injected as the result of the next
        // read.
        query().wsHaloData.InjectReadError(10054);
        switches().tmrRefresh_Timer();
        Pump(300);
    };
    query().wsHaloData.InjectReadError(10054);
    switches().tmrRefresh_Timer();
    ASSERT_TRUE(PumpUntil([&] { return !balloons.empty(); }, 3000));
    Pump(300);
    // The second failure, made while the first balloon was open, must not add a second balloon.
    EXPECT_EQ(balloons, (std::vector<std::wstring>{
                            L"Error Querying Server: The connection with the server was reset by remote host."}));
    EXPECT_FALSE(form.tmrRefresh.Enabled());
    EXPECT_FALSE(form.cmdMenu[cmd::AutoJoinOn].Value());
    EXPECT_FALSE(form.cmdMenu[cmd::BuddiesToggle].Value());
}

namespace {
// Rows with addresses as the sweep finds them.
void FillRows(frmMain& form, const std::vector<std::wstring>& addresses)
{
    // Append mode adds rows at rows()+1. "..." in column 2 marks each row as not yet pinged.
    form.grdServers.setAppendMode(true);
    for (const std::wstring& address : addresses) {
        const int r = form.grdServers.rows() + 1;
        form.grdServers.setCellText(r, 1, L"Server");
        form.grdServers.setCellText(r, 2, L"...");
        form.grdServers.setCellText(r, 3, address);
    }
}
} // namespace

TEST_F(QueryLab, PingSweepShowsBandsNoAnswerAndLaterRows)
{
    // The times are chosen on both sides of each colour change: 79 and 80 fall in different bands,
    // as do 130 and 131. nullopt stands for no answer.
    const std::map<std::wstring, core::EchoTime> times = {
        {L"10.0.0.1", 79}, {L"10.0.0.2", 80}, {L"10.0.0.3", 130}, {L"10.0.0.4", 131}, {L"10.0.0.5", std::nullopt},
        {L"10.0.0.6", 5},
    };
    bool addDuringSweep = true;
    pings().echo = [&](const std::wstring& address) -> core::EchoTime {
        echoed.push_back(address);
        // The first echo of the sweep adds a row and fires a nested tick. The nested tick must not
        // start a second sweep.
        if (addDuringSweep) {
            addDuringSweep = false;
            FillRows(form, {L"10.0.0.6"}); // a reply that comes during the sweep
            pings().tmrPing_Timer();          // and a tick: ignored
        }
        return times.at(address);
    };
    FillRows(form, {L"10.0.0.1", L"10.0.0.2", L"10.0.0.3", L"10.0.0.4", L"10.0.0.5", L""});
    form.tmrPing.setEnabled(true);
    pings().tmrPing_Timer();
    const auto ping = [&](int r) { return form.grdServers.cellText(r, 2); };
    const auto colour = [&](int r) { return form.grdServers.model().cell(r, 2).foreColor; };
    EXPECT_EQ(ping(1), L"79 ms");
    EXPECT_EQ(colour(1), std::optional<uint32_t>(RGB(0, 255, 0)));
    EXPECT_EQ(colour(2), std::optional<uint32_t>(RGB(255, 255, 0)));
    EXPECT_EQ(colour(3), std::optional<uint32_t>(RGB(255, 128, 0)));
    EXPECT_EQ(colour(4), std::optional<uint32_t>(RGB(255, 0, 0)));
    EXPECT_EQ(ping(5), L"firewall");
    EXPECT_EQ(colour(5), std::optional<uint32_t>(RGB(255, 0, 0)));
    // A row with no answer also gets picture 5 in its ping cell.
    EXPECT_EQ(form.grdServers.model().cell(5, 2).picture, 5);
    EXPECT_EQ(ping(6), L"???");
    EXPECT_EQ(ping(7), L"...");
    // Row 7 was added after the sweep had begun. It stays "..." and the timer stays on for it.
    EXPECT_TRUE(form.tmrPing.Enabled()); // the late row waits for the next tick
    pings().tmrPing_Timer();
    EXPECT_EQ(ping(7), L"5 ms");
    // With no "..." row left, the tick turns the timer off.
    EXPECT_FALSE(form.tmrPing.Enabled());
    // Six echoes: rows 1 to 5 and row 7. The empty-address row is never echoed, and the nested
    // tick added none.
    EXPECT_EQ(echoed.size(), 6u); // each row once

    // The query pane's box: a silent server times out in red.
    frmMain::SetText(form.txtIP, L"10.0.0.5");
    pings().PingSelectedServer();
    // A lone ping with no answer shows " timeout", with a leading space.
    EXPECT_EQ(frmMain::Text(form.txtPing), L" timeout");
}

TEST_F(QueryLab, PingTicksWhileTheListIsSentWaitForItsEndThenPingEveryRowOnce)
{
    std::string scenario;
    for (int i = 0; i < 12; ++i)
        scenario += "[server]\nname = S" + std::to_string(i) + "\ngametype = ctf\nmaxplayers = 16\n";
    StartLab(scenario);
    // A tick of the ping timer in every wait of the sending run, with the rows so far.
    size_t echoedWhileSending = 0;
    int rowsAtTicks = 0;
    const auto wait = refresh().session.master.wait;
    // Each wait of the sending run reads the row count and fires a ping tick. The echo count is
    // added to a running sum, which stays 0 only if no echo ever happened before a wait.
    refresh().session.master.wait = [&](int milliseconds) {
        rowsAtTicks = form.grdServers.rows();
        pings().tmrPing_Timer();
        echoedWhileSending += echoed.size();
        return wait(milliseconds);
    };
    bool listSent = false;
    const auto listQueried = refresh().session.master.onListQueried;
    // The original callback still runs after the flag is set, so the end of the list is handled as
    // usual.
    refresh().session.master.onListQueried = [&] {
        listSent = true;
        listQueried();
    };
    form.clickIt(cmd::ListRefresh);
    ASSERT_TRUE(PumpUntil([&] { return listSent && form.grdServers.rows() == 12; }));
    Pump(300);
    EXPECT_GT(rowsAtTicks, 0) << "ticks came with rows waiting";
    EXPECT_EQ(echoedWhileSending, 0u) << "no echo inside the sending run";
    // Rows that came before the list's end were pinged then; the rest at the next tick.
    if (form.tmrPing.Enabled())
        pings().tmrPing_Timer();
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(form.grdServers.cellText(r, 2), L"42 ms") << r;
    // Twelve echoes in total: ticks inside the sending run pinged nothing, and no row was pinged
    // twice.
    EXPECT_EQ(echoed.size(), 12u) << "each row once";
    EXPECT_FALSE(form.tmrPing.Enabled());
}

namespace {

// The switch picture a panel shows at its top left, as pixels.
std::vector<COLORREF> PictureShown(HWND panel, int size)
{
    // The panel draws its client area, background included, into a memory bitmap through
    // WM_PRINTCLIENT. A size-by-size block is then read starting at (4, 4), where the picture is
    // expected.
    RECT client;
    GetClientRect(panel, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<COLORREF> pixels;
    for (int y = 4; y < 4 + size; ++y)
        for (int x = 4; x < 4 + size; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    // The old bitmap is put back before the new one is deleted, because a bitmap still selected
    // into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The same picture drawn on its own over the panel's colour.
std::vector<COLORREF> PictureDrawn(HIMAGELIST images, const wchar_t* key, COLORREF back, int size)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The square is filled with the panel's colour first. Pixels that ILD_TRANSPARENT leaves
    // undrawn then match the panel's background, so the two reads can be compared pixel for pixel.
    HBRUSH brush = CreateSolidBrush(back);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(images, ListImageIndex(key), dc, 0, 0, ILD_TRANSPARENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

TEST_F(QueryLab, AutoSwitchesWriteTheirSettingAndDriveTheRequeryTimer)
{
    const auto stored = [](const wchar_t* name) {
        return core::RegGetString(HKEY_CURRENT_USER, core::ParametersKey(), name);
    };
    int size = 0, height = 0;
    // Both pictures are read at the image list's icon size, so they cover the same area.
    ASSERT_TRUE(ImageList_GetIconSize(form.ImageList1.get(), &size, &height));
    const auto shows = [&](Panel& panel, const wchar_t* key) {
        return PictureShown(panel.hwnd, size) == PictureDrawn(form.ImageList1.get(), key, panel.backColor(), size);
    };
    // This check ensures the two pictures really differ, so a match below proves which picture is
    // shown.
    ASSERT_NE(PictureDrawn(form.ImageList1.get(), L"on", form.picJoin.backColor(), size),
              PictureDrawn(form.ImageList1.get(), L"off", form.picJoin.backColor(), size));
    struct Step {
        CommandIndex press;
        const wchar_t* autoJoin; // nullptr: not written by this step
        const wchar_t* autoRefresh;
        bool timer;
        // button10 and button30 are the selected states of the AutoJoinOn and AutoRefreshOn
        // commands.
        bool button10, button30;       // "Full Servers" and "On" selected
        const wchar_t* joinPicture;    // on picJoin
        const wchar_t* refreshPicture; // on picRefresh
    };
    // Each press is checked against the registry, the requery timer, both buttons and both
    // pictures. A nullptr setting means that press must not be judged on that value. Switching
    // tabs writes AutoRefresh as 0 and stops the timer, but leaves AutoJoin and its picture on.
    const Step steps[] = {
        {cmd::AutoJoinOn, L"1", nullptr, true, true, false, L"on", L"off"},
        {cmd::AutoJoinOff, L"0", nullptr, false, false, false, L"off", L"off"},
        {cmd::AutoRefreshOn, nullptr, L"1", true, false, true, L"off", L"on"},
        {cmd::AutoRefreshOff, nullptr, L"0", false, false, false, L"off", L"off"}, // releases "On"
        {cmd::AutoRefreshOn, nullptr, L"1", true, false, true, L"off", L"on"},
        // The settings tab switches auto-refresh off first.
        {cmd::SettingsTab, nullptr, L"0", false, false, false, L"off", L"off"},
        {cmd::AutoJoinOn, L"1", nullptr, true, true, false, L"on", L"off"},
        // The servers tab too: the timer stops, AutoJoin and its picture stay.
        {cmd::ServersTab, L"1", L"0", false, true, false, L"on", L"off"},
    };
    for (const Step& s : steps) {
        form.clickIt(s.press);
        if (s.autoJoin) {
            // SetUp deleted the parameters key, so any value read here was written by the presses
            // of this test.
            EXPECT_EQ(stored(core::setting::AutoJoin), s.autoJoin) << s.press;
        }
        if (s.autoRefresh) {
            EXPECT_EQ(stored(core::setting::AutoRefresh), s.autoRefresh) << s.press;
        }
        EXPECT_EQ(form.tmrRefresh.Enabled(), s.timer) << s.press;
        EXPECT_EQ(form.cmdMenu[cmd::AutoJoinOn].Value(), s.button10) << s.press;
        EXPECT_EQ(form.cmdMenu[cmd::AutoRefreshOn].Value(), s.button30) << s.press;
        EXPECT_TRUE(shows(form.picJoin, s.joinPicture)) << s.press;
        EXPECT_TRUE(shows(form.picRefresh, s.refreshPicture)) << s.press;
    }
}

TEST_F(QueryLab, RequeryTickQueriesOnlyWhileADetailViewIsShown)
{
    StartLab(kAlpha);
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(labPort(0)));
    // With the servers view showing, a tick must send no query, so the team list stays empty after
    // a pump.
    form.clickIt(cmd::ServersTab); // servers view: the tick does nothing
    switches().tmrRefresh_Timer();
    Pump(500);
    EXPECT_EQ(ListView_GetItemCount(form.ListView3), 0);
    form.clickIt(cmd::PlayersTab); // players view
    switches().tmrRefresh_Timer();
    // On the players view the same tick queries the boxes' server. The wait ends once its five
    // players appear.
    ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView2) == 5; }, 5000));
    EXPECT_EQ(frmMain::Text(form.lblData), L"Alpha");
}
