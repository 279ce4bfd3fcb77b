// The main window's halo:// links, their registration, the plug-ins, the installed-map
// check, the two HTML exports and "Locate...", against the lab on 127.0.0.1. The file
// dialog, the shell, the message box and the mirror window are seams: no test opens a
// browser or a dialog.
#include "app/buddies.h"
#include "app/controls.h"
#include "app/filecommands.h"
#include "app/frmMain.h"
#include "app/gamelaunch.h"
#include "app/links.h"
#include "app/mapcheck.h"
#include "app/playersearch.h"
#include "app/plugins.h"
#include "app/refresh.h"
#include "app/services.h"
#include "app/theme.h"
#include "base/apperror.h"
#include "core/listfiles.h"
#include "core/registry.h"
#include "core/settings.h"
#include "lab/gamerecords.h"
#include "lab/options.h"
#include "launch/halourl.h"
#include "launch/htmlexport.h"
#include "launch/tools.h"
#include "platform/controls/msgbox.h"
#include "app/tests/windowtest.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace app;

namespace {

// This runs during static initialisation, before any test, and gives each test program its own
// colours key under the process id.
const bool kOwnColorsKey = [] {
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

// The handler's keys go below this program's own settings root: the test programs of a run
// share one user hive and its classes.
std::wstring HandlerKey() { return core::ClassesKey() + L"\\halo"; }

// Matches are taken left to right without overlap, and scanning resumes after the match, so
// replaced text is never searched again. For example, ("a:1:1", ":1", ":P") gives "a:P:P".
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with)
{
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out.append(with);
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

class LinksLab : public testing::Test {
protected:
    void SetUp() override
    {
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        SetShowPopupHandler(
            [this](const std::wstring& message, const std::wstring&) { balloons.push_back(message); });
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        // The list refresh writes its servers file into this test's scratch folder.
        refresh().session.serversIniPath = scratch.file(L"servers.ini");
        // The mirror window as the map check and the links see it.
        MirrorWindowUse& m = maps().mirror;
        // Each seam records its call, then updates the fake mirror state through the comma
        // operator. The tests can then check both the order of calls and the resulting map or
        // visibility.
        m.setMap = [this](const std::wstring& map) { mirrorCalls.push_back(L"map " + map), mirrorMap = map; };
        m.map = [this] { return mirrorMap; };
        m.cancelIt = [this] { mirrorCalls.push_back(L"cancelIt"), mirrorMap.clear(); };
        m.visible = [this] { return mirrorShown; };
        m.show = [this] { mirrorCalls.push_back(L"show"), mirrorShown = true; };
        m.hide = [this] { mirrorCalls.push_back(L"hide"), mirrorShown = false; };
        m.setFocus = [this] { mirrorCalls.push_back(L"focus"); };
        m.reloadMirrors = [this] { mirrorCalls.push_back(L"reload"); };
        toasts.clear();
    }
    void TearDown() override
    {
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    ListRefresh& refresh() { return *form.feature<ListRefresh>(); }
    Links& links() { return *form.feature<Links>(); }
    MapCheck& maps() { return *form.feature<MapCheck>(); }
    Plugins& plugins() { return *form.feature<Plugins>(); }
    FileCommands& files() { return *form.feature<FileCommands>(); }

    // Game servers from a scenario text, and a master listing them.
    void StartLab(const std::string& scenario, bool withMaster = false)
    {
        // The lab writes its servers' ports to list.txt in the scratch folder, and at least one
        // port is required.
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        ports = testsupport::ListPorts(scratch.file(L"list.txt"));
        ASSERT_FALSE(ports.empty());
        if (!withMaster)
            return;
        int masterPort = 0;
        ASSERT_TRUE(testsupport::StartLabMaster(scratch, master, masterPort, kWaitMs));
        refresh().session.master.masterAddress = [masterPort] {
            return core::MasterServerAddress{L"127.0.0.1", masterPort};
        };
    }
    std::wstring serversLog() const { return scratch.file(L"servers.log"); }
    // at() throws on a server index beyond those started, rather than reading past the list.
    std::wstring host(size_t server = 0) const { return L"127.0.0.1:" + std::to_wstring(ports.at(server)); }

    void QueryServer(size_t server)
    {
        // The detail list is emptied first, so the wait below sees rows from this query and not
        // from the previous one.
        ListView_DeleteAllItems(form.ListView3);
        frmMain::SetText(form.txtIP, L"127.0.0.1");
        frmMain::SetText(form.txtPort, std::to_wstring(ports.at(server)));
        form.clickIt(cmd::Query);
        ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(form.ListView3) > 0; }));
    }

    testsupport::ScratchFolder scratch;
    std::unique_ptr<testsupport::LabProcess> servers, master;
    std::vector<int> ports;
    frmMain form;
    std::vector<std::wstring> toasts, balloons, mirrorCalls;
    std::wstring mirrorMap;
    bool mirrorShown = false;
};

// ---------------------------------------------------------------------------------------
// Registration, in the throwaway prefix's own user classes.

class Registration : public LinksLab {
protected:
    void SetUp() override
    {
        LinksLab::SetUp();
        // The handler key is removed before each test, so every test starts with no halo handler
        // in the test classes.
        RegDeleteTreeW(HKEY_CURRENT_USER, HandlerKey().c_str());
        links().programPath = L"C:\\Program Files\\Torvane X\\torvanex.exe";
        // Every write is counted. Writes reach the registry only while writesWork is set, which
        // lets a test model writes that fail without an error.
        links().regSetValue = [this](HKEY hive, const std::wstring& key, const std::wstring& name, DWORD type,
                                     const std::wstring& value) {
            ++writes;
            if (writesWork)
                core::RegSetValue(hive, key, name, type, value);
        };
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, HandlerKey().c_str());
        LinksLab::TearDown();
    }
    static std::wstring Read(const std::wstring& key, const std::wstring& name)
    {
        return core::RegGetString(HKEY_CURRENT_USER, key, name);
    }
    int writes = 0;
    bool writesWork = true;
};

TEST_F(Registration, TheFirstStartWritesTheFiveValuesAndTellsOnceTheNextRewritesNothing)
{
    // The program's settings root gives the user's own classes; a test program's its own key.
    const std::wstring testRoot = core::SettingsRoot();
    core::SetSettingsRoot(core::kProgramSettingsRoot);
    const std::wstring programsClasses = Links(form).classesKey;
    core::SetSettingsRoot(testRoot);
    EXPECT_EQ(programsClasses, L"Software\\Classes");
    EXPECT_EQ(links().classesKey, testRoot + L"\\Classes");
    // Five values are written on first registration, and the command is stored with the program
    // path upper-cased, quoted and followed by "%1".
    links().InitUrlProtocol(L"\"C:\\Program Files\\Torvane X\\torvanex.exe\"");
    EXPECT_EQ(writes, 5);
    const std::wstring key = HandlerKey();
    EXPECT_EQ(Read(key, L""), L"URL: halo Protocol");
    EXPECT_EQ(Read(key, L"URL Protocol"), L"");
    EXPECT_EQ(Read(key + L"\\shell", L""), L"");
    EXPECT_EQ(Read(key + L"\\shell\\open", L""), L"");
    EXPECT_EQ(Read(key + L"\\shell\\open\\command", L""), L"\"C:\\PROGRAM FILES\\TORVANE X\\TORVANEX.EXE\" \"%1\"");
    EXPECT_EQ(toasts, std::vector<std::wstring>{launch::kProtocolAssociated});

    toasts.clear();
    // The handler is already registered for this program, so the second call writes nothing and
    // shows no toast.
    links().InitUrlProtocol(L"torvanex.exe");
    EXPECT_EQ(writes, 5);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(Registration, ACommandDifferingOnlyInCaseAndQuotesCountsAsThisProgram)
{
    // The stored command differs from programPath only in case and in lacking quotes. It must
    // still count as this program, with no rewrite.
    core::RegSetValue(HKEY_CURRENT_USER, HandlerKey() + L"\\shell\\open\\command", L"", REG_SZ,
                      L"c:\\program files\\torvane x\\TorvaneX.exe %1");
    EXPECT_TRUE(links().IsUrlProtocolRegistered(L"halo"));
    links().InitUrlProtocol(L"torvanex.exe");
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(toasts.empty());

    // A different program path turns the same stored command into someone else's registration.
    links().programPath = L"C:\\Elsewhere\\torvanex.exe";
    EXPECT_FALSE(links().IsUrlProtocolRegistered(L"halo"));
}

TEST_F(Registration, AWriteThatDoesNotTakeShowsNoToast)
{
    writesWork = false;
    links().InitUrlProtocol(L"torvanex.exe");
    // All five writes are attempted, but nothing is stored, so the success toast is not shown.
    EXPECT_EQ(writes, 5);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(Read(HandlerKey() + L"\\shell\\open\\command", L""), core::kNotFound);
}

TEST_F(Registration, TheHooksTrapGoesOnAfterErrorsZeroAnd424AndStopsAtOthers)
{
    struct Case {
        long number;
        bool goesOn;
    };
    // Errors 0 and 424 from checkPrevInstance let registration go on with its five writes. Any
    // other number stops it before the first write, with the toast "Error # n: text".
    for (const Case c : {Case{0, true}, Case{424, true}, Case{5, false}, Case{9, false}}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, HandlerKey().c_str());
        toasts.clear();
        writes = 0;
        links().checkPrevInstance = [number = c.number] { throw base::AppError(number, L"Went wrong"); };
        links().InitUrlProtocol(L"torvanex.exe");
        if (c.goesOn) {
            EXPECT_EQ(writes, 5) << c.number;
            EXPECT_EQ(toasts, std::vector<std::wstring>{launch::kProtocolAssociated}) << c.number;
        } else {
            EXPECT_EQ(writes, 0) << c.number;
            EXPECT_EQ(toasts, std::vector<std::wstring>{L"Error # " + std::to_wstring(c.number) + L": Went wrong"});
        }
    }
}

// ---------------------------------------------------------------------------------------
// Links end to end.

TEST_F(LinksLab, AServerLinkOnTheCommandLineQueriesThatServer)
{
    StartLab("[server]\nname = Alpha\n");
    // A link passed on the command line fills the quick-connect boxes and queries the server,
    // which registers the handler as well. The key is removed again at the end.
    links().InitUrlProtocol(L"\"C:\\Torvane X\\torvanex.exe\" \"halo://" + host() + L"/\"");
    EXPECT_EQ(frmMain::Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(frmMain::Text(form.txtPort), std::to_wstring(ports[0]));
    ASSERT_TRUE(PumpUntil([&] { return frmMain::Text(form.lblData) == L"Alpha"; }));
    const std::string log = testsupport::ReadFileBytes(serversLog());
    // The server's log shows the query datagram as two backslashes followed by a line end.
    EXPECT_NE(log.find(": \\\\\r\n"), std::string::npos) << log;
    RegDeleteTreeW(HKEY_CURRENT_USER, HandlerKey().c_str());
}

TEST_F(LinksLab, AServerLinkThatCannotBeQueriedShowsWhyTheQueryFailed)
{
    struct Case {
        std::wstring link;
        const wchar_t* toast;
    };
    // Error numbers are checked by prefix only. A 9994-character label fails the host lookup like
    // a bad octet does, and any port over 65535 overflows. Port 0 gives Winsock's invalid-argument
    // code 10022.
    const Case cases[] = {
        {L"halo://999.1.1.1:2302/", L"Error # 11001 Host not found"},
        {L"halo://1.1.1." + std::wstring(9994, L'1') + L":2302/", L"Error # 11001 Host not found"},
        {L"halo://127.0.0.1:65536/", L"Error # 6 Overflow"},
        {L"halo://127.0.0.1:" + std::wstring(20, L'9') + L"/", L"Error # 6 Overflow"},
        {L"halo://127.0.0.1:0/", L"Error # 10022 "},
    };
    for (const Case& c : cases) {
        toasts.clear();
        links().HandleUrlCommand(c.link);
        // The query's own failure is the last word, not the label's "Torvane X".
        ASSERT_EQ(toasts.size(), 1u) << lab::Utf8(c.link.substr(0, 40));
        EXPECT_EQ(toasts[0].substr(0, wcslen(c.toast)), c.toast) << lab::Utf8(toasts[0]);
    }
}

// The link waits for the queried server's reply and shows the name it gives, late or not,
// whatever the name; a name that shows nothing (none, or the detail view's own "[...]")
// gives the server's address and port instead. A server that keeps quiet is named as not
// answering. One toast each.
TEST_F(LinksLab, AServerLinkShowsTheNameOfTheServerThatAnswersOrSaysItDidNot)
{
    StartLab("[server]\nname = Alpha\n"
             "[server]\nname = Late\nmode = delayed 1500\n"
             "[server]\nname = Torvane X\n"
             "[server]\nname = Quiet\nmode = silent\n"
             "[server]\nname = [...]\n"
             "[server]\nname =\n");
    const std::wstring quietPort = std::to_wstring(ports.at(3));
    // The two fixed texts are followed by a line break and then the server's address and port.
    const std::wstring noAnswer = std::wstring(launch::kServerDidNotAnswer) + L"\r\n";
    const std::wstring noName = std::wstring(launch::kServerAnsweredWithoutName) + L"\r\n";
    struct Case {
        std::wstring link;
        std::wstring toast;
    };
    // "Torvane X" is also the label's default text; a server with that name must still count as an
    // answer. Both "[...]" and an empty name fall back to the address.
    const Case cases[] = {
        {L"halo://" + host(0) + L"/", L"Alpha"},
        {L"halo://" + host(1) + L"/", L"Late"},
        // The program's own name, from the server: an answer all the same.
        {L"halo://" + host(2) + L"/", L"Torvane X"},
        {L"halo://" + host(3) + L"/", noAnswer + host(3)},
        {L"halo://0.0.0.0:" + quietPort + L"/", noAnswer + L"0.0.0.0:" + quietPort},
        {L"halo://" + host(4) + L"/", noName + host(4)},
        {L"halo://" + host(5) + L"/", noName + host(5)},
    };
    for (const Case& c : cases) {
        toasts.clear();
        links().HandleUrlCommand(c.link);
        EXPECT_EQ(toasts, std::vector<std::wstring>{c.toast}) << lab::Utf8(c.link);
    }
    EXPECT_TRUE(balloons.empty());
}

// The link's answer is a reply of its own server that the detail view reads as one, its
// first key the server's "hostname". The reply to the player's own query of another server
// while the link waits, and replies of the linked server that cannot be read, leave the
// link saying after its wait that its server did not answer.
TEST_F(LinksLab, AServerLinkTakesNoOtherServersReplyAndNoUnreadableReplyForItsAnswer)
{
    // Because 73 is odd, (i*73+41) mod 256 steps through all 256 byte values once every 256 steps.
    // The 512 escapes therefore hold each value twice.
    std::string binary; // 512 bytes, each value twice, the backslash among them
    for (int i = 0; i < 512; ++i) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", (i * 73 + 41) & 0xFF);
        binary += escape;
    }
    StartLab("[server]\nname = Alpha\n"
             "[server]\nname = Quiet\nmode = silent\n"
             "[server]\nraw =\n"
             "[server]\nraw = " + binary + "\n"
             "[server]\nraw = hello, no pairs here\n" +
             R"([server]
raw = \\gamever\\01.00.10.0621\\hostport\\\\maxplayers\\16\\password\\0\\mapname\\bloodgulch\\numplayers\\0\\final\\\\queryid\\1.1
[server]
raw = \\hostname
)");
    const std::wstring noAnswer = std::wstring(launch::kServerDidNotAnswer) + L"\r\n";

    // The player queries Alpha while the link waits for Quiet.
    ASSERT_TRUE(form.runNextPass([&] {
        frmMain::SetText(form.txtIP, host(0));
        form.clickIt(cmd::Query);
    }));
    links().HandleUrlCommand(L"halo://" + host(1) + L"/");
    // The player's own query still updates the detail view, but its reply does not count as the
    // link's answer.
    EXPECT_EQ(frmMain::Text(form.lblData), L"Alpha") << "the player's query is answered during the link's wait";
    EXPECT_EQ(toasts, std::vector<std::wstring>{noAnswer + host(1)});

    struct Case {
        const char* reply;
        size_t server;
    };
    const Case cases[] = {
        {"an empty datagram", 2},        {"512 bytes of binary", 3}, {"text without pairs", 4},
        {"pairs without a hostname", 5}, {"a bare \\hostname", 6},
    };
    for (const Case& c : cases) {
        toasts.clear();
        links().HandleUrlCommand(L"halo://" + host(c.server) + L"/");
        EXPECT_EQ(toasts, std::vector<std::wstring>{noAnswer + host(c.server)}) << c.reply;
        // The servers log shows that a reply was sent. So the not-answering toast comes from the
        // reply being refused, not from silence.
        const std::string answered = "port " + std::to_string(ports.at(c.server)) + ": answered";
        EXPECT_NE(testsupport::ReadFileBytes(serversLog()).find(answered), std::string::npos) << c.reply;
    }
    EXPECT_TRUE(balloons.empty());
}

// A query link's port is whole digits: a fraction or a sign, which the query would read as
// a port nearby, names no server, and nothing is sent.
TEST_F(LinksLab, AServerLinkWhosePortIsNoWholeNumberSendsNothing)
{
    StartLab("[server]\nname = Alpha\n");
    const int port = ports.at(0);
    const std::wstring p = std::to_wstring(port);
    // Each would be read as the lab server's port (a half goes to the even neighbour).
    const std::wstring cases[] = {
        L"halo://127.0.0.1:" + std::to_wstring(port - 1) + (port % 2 == 0 ? L".5/" : L".6/"),
        L"halo://127.0.0.1:" + p + L".4/",
        L"halo://127.0.0.1:" + p + L"./",
        L"halo://127.0.0.1:+" + p + L"/",
    };
    for (const std::wstring& link : cases) {
        toasts.clear();
        links().HandleUrlCommand(link);
        EXPECT_EQ(toasts, std::vector<std::wstring>{std::wstring(launch::kNoServerAddress) + L"\r\n" + link})
            << lab::Utf8(link);
    }
    // The server's own link last: its query is the only one the server got.
    links().HandleUrlCommand(L"halo://" + host() + L"/");
    std::string log;
    ASSERT_TRUE(PumpUntil([&] {
        log = testsupport::ReadFileBytes(serversLog());
        return log.find(": answered") != std::string::npos;
    }));
    const std::string received = "port " + lab::Utf8(p) + ": from ";
    size_t datagrams = 0;
    // Each "from" line for the port is one datagram received, and exactly one is allowed.
    for (size_t at = log.find(received); at != std::string::npos; at = log.find(received, at + 1))
        ++datagrams;
    EXPECT_EQ(datagrams, 1u) << log;
}

TEST_F(LinksLab, AServerLinkWithoutAnAddressAndPortSaysSoOnce)
{
    struct Case {
        const wchar_t* link;
        bool told; // false: nothing at all (no link)
    };
    // A missing or empty port, hex, an empty label, three octets, a host name or a device name all
    // give one notice with the link. An empty text gives nothing.
    const Case cases[] = {
        {L"halo://127.0.0.1/", true},     {L"halo://127.0.0.1:/", true},   {L"halo://127.0.0.1:abc/", true},
        {L"halo://127.0.0.1:0x10/", true}, {L"halo://a..b:2302/", true},    {L"halo://1.2.3:2302/", true},
        {L"halo://localhost:2302/", true}, {L"halo://CON:2302/", true},     {L"halo://", true},
        {L"halo:///", true},               {L"", false},
    };
    for (const Case& c : cases) {
        toasts.clear();
        links().HandleUrlCommand(c.link);
        // The pump lets any delayed toast arrive before the count is checked.
        Pump(200);
        const std::vector<std::wstring> expected =
            c.told ? std::vector<std::wstring>{std::wstring(launch::kNoServerAddress) + L"\r\n" + c.link}
                   : std::vector<std::wstring>{};
        EXPECT_EQ(toasts, expected) << lab::Utf8(c.link);
    }
}

TEST_F(LinksLab, AJoinLinkStartsTheGameOnThatServerAndMinimisesTheWindow)
{
    StartLab("[server]\nname = Alpha\n");
    testsupport::ScratchFolder game;
    ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(), game.file(L"haloce.exe").c_str(), FALSE));
    // The fake game runs only 2 s, so the wait at the end of the test stays short.
    WriteFile(game.file(L"haloce.lab.ini"), "[lab]\r\nseconds=2\r\n");
    frmMain::SetText(form.txtHaloPath, game.path().substr(0, game.path().size() - 1));
    links().HandleUrlCommand(L"halo://" + host() + L"/join");
    ASSERT_TRUE(PumpUntil([&] { return !lab::GameStartRecords(testsupport::ReadFileBytes(game.file(L"haloce.run.txt"))).empty(); }));
    const auto record = lab::GameStartRecords(testsupport::ReadFileBytes(game.file(L"haloce.run.txt")))[0];
    EXPECT_NE(record.at("commandline").find("-connect " + lab::Utf8(host())), std::string::npos);
    // Joining through a link minimises the window, and the first toast names the server.
    EXPECT_TRUE(IsIconic(form.hwnd()));
    EXPECT_EQ(toasts.at(0), L"Joining Halo CE server " + host());
    // The test waits up to 5 s for the game to end before its scratch folder goes.
    if (GameLaunch* launch = form.feature<GameLaunch>(); launch && launch->game)
        WaitForSingleObject(launch->game->process.get(), 5000);
}

TEST_F(LinksLab, APlayerLinkSearchesTheListForTheDecodedName)
{
    StartLab("[server]\nname = Alpha\nplayer = Big Bob, 1, 50, 0\n", true);
    std::vector<std::wstring> searched;
    int refreshes = 0;
    core::Subscription onSearch =
        form.events().playerSearch.listen([&](const std::wstring& name) { searched.push_back(name); });
    core::Subscription onRefresh = form.events().refreshStarted.listen([&] { ++refreshes; });
    // The name is percent-decoded before it fills the search box and is sent to listeners. Exactly
    // one refresh starts, and the grid fills from the lab master.
    links().HandleUrlCommand(L"halo://x/player/Big%20Bob");
    EXPECT_EQ(frmMain::Text(form.txtPlayer), L"Big Bob");
    EXPECT_EQ(searched, std::vector<std::wstring>{L"Big Bob"});
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(form.feature<PlayerSearch>()->window().Visible());
    EXPECT_EQ(toasts, std::vector<std::wstring>{launch::kPlayerSearchNotice});
    ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() == 1; }));
}

TEST_F(LinksLab, ABuddyLinkAddsTheNameAsWrittenThroughTheBuddiesWindow)
{
    Buddies& buddies = *form.feature<Buddies>();
    buddies.path = scratch.file(L"buddies.ini");
    core::CreateBuddiesIni(buddies.path);
    // The buddy is stored exactly as written in the link, "%20" included, and the add box is
    // cleared afterwards.
    links().HandleUrlCommand(L"halo://x/buddy/Big%20Bob");
    EXPECT_NE(testsupport::ReadFileBytes(buddies.path).find("Big%20Bob"), std::string::npos);
    frmBuddies& window = buddies.window();
    ASSERT_EQ(window.myFaves1.ListCount(), 1);
    EXPECT_EQ(window.myFaves1.GetData(1).title, L"Big%20Bob");
    EXPECT_EQ(frmMain::Text(window.txtBuddy), L"");
}

TEST_F(LinksLab, AMapLinkOpensTheMirrorWindowOnTheMapAndABadNameTouchesNothing)
{
    links().HandleUrlCommand(L"halo://x/map/Bloodgulch");
    // The toast shows the map upper-cased, while the mirror window receives it lower-cased,
    // followed by show and then focus.
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"Attempting to download map BLOODGULCH", launch::kMapSearchNotice}));
    EXPECT_EQ(mirrorCalls, (std::vector<std::wstring>{L"map bloodgulch", L"show", L"focus"}));

    toasts.clear();
    mirrorCalls.clear();
    links().buddiesIni = scratch.file(L"buddies.ini");
    const std::wstring before = frmMain::Text(form.txtPlayer);
    // A path-like map name and empty names are refused. The buddy case gives its own toast text,
    // and none of them touches the mirror, the search box or the buddies file.
    for (const wchar_t* link : {L"halo://x/map/..\\x", L"halo://x/map/", L"halo://x/player/", L"halo://x/buddy/"})
        links().HandleUrlCommand(link);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{launch::kInvalidMapName, launch::kInvalidMapName,
                                                 launch::kInvalidPlayerName, L"Invalid player name:"}));
    EXPECT_TRUE(mirrorCalls.empty());
    EXPECT_EQ(frmMain::Text(form.txtPlayer), before);
    EXPECT_FALSE(core::PathExists(links().buddiesIni));
}

// ---------------------------------------------------------------------------------------
// Plug-ins.

class PluginsFolder : public LinksLab {
protected:
    void SetUp() override
    {
        LinksLab::SetUp();
        // path() ends in a backslash, which is cut before the folder is stored.
        plugins().programFolder = scratch.path().substr(0, scratch.path().size() - 1);
    }
    std::wstring pluginsFolder() const { return scratch.file(L"plugins\\"); }
    std::vector<std::wstring> listed() const
    {
        std::vector<std::wstring> names;
        const LRESULT count = SendMessageW(form.lstApps, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH] = L"";
            SendMessageW(form.lstApps, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            names.emplace_back(name);
        }
        return names;
    }
    void click(int row)
    {
        SendMessageW(form.lstApps, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        // LB_SETCURSEL sends no notification, so the selection change is posted by hand the way a
        // click would make it.
        SendMessageW(GetParent(form.lstApps), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form.lstApps));
    }
};

TEST_F(PluginsFolder, AChosenPluginStartsInItsFolderWithItsQuotedPathAndTheParameter)
{
    ASSERT_TRUE(CreateDirectoryW(pluginsFolder().c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(),
                          (pluginsFolder() + L"Map Tool.exe").c_str(), FALSE));
    // The fake game's settings file and the two other files sit beside the tool. Only the .exe is
    // listed; "old.exe.bak" does not end in .exe.
    WriteFile(pluginsFolder() + L"haloce.lab.ini", "[lab]\r\nseconds=1\r\n");
    WriteFile(pluginsFolder() + L"readme.txt", "");
    WriteFile(pluginsFolder() + L"old.exe.bak", "");
    // LaunchTool starts enabled, as after a start with the folder present, so the tests show what
    // LoadPluginList changes.
    form.cmdMenu[cmd::LaunchTool].Enabled(true); // as a start with the folder in place leaves it
    plugins().LoadPluginList();
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"Map Tool.exe"});

    // Nothing chosen yet: nothing starts.
    form.clickIt(cmd::LaunchTool);
    EXPECT_FALSE(IsIconic(form.hwnd()));
    // A zero lastProcessId means no plug-in was started.
    EXPECT_EQ(plugins().lastProcessId, 0u);

    click(0);
    const std::wstring exe = pluginsFolder() + L"Map Tool.exe";
    EXPECT_EQ(frmMain::Text(form.txtExe), exe);
    form.clickIt(cmd::LaunchTool);
    EXPECT_TRUE(IsIconic(form.hwnd()));
    EXPECT_TRUE(toasts.empty());
    ASSERT_TRUE(PumpUntil([&] { return !lab::GameStartRecords(testsupport::ReadFileBytes(pluginsFolder() + L"haloce.run.txt")).empty(); }));
    const auto record = lab::GameStartRecords(testsupport::ReadFileBytes(pluginsFolder() + L"haloce.run.txt"))[0];
    const std::string quotedPath = lab::Utf8(L"\"" + exe + L"\"");
    // The tool gets its own quoted path as the first argument, followed by " 1.00".
    EXPECT_EQ(record.at("commandline"), quotedPath + " 1.00");
    EXPECT_EQ(record.at("folder") + "\\", lab::Utf8(pluginsFolder()));
    EXPECT_EQ(record.at("pid"), std::to_string(plugins().lastProcessId));
    // The plug-in ends by itself; let it go before the folder is removed.
    Pump(2500);
}

TEST_F(PluginsFolder, WithoutTheFolderTheNoticeShowsAndLaunchToolIsOff)
{
    WriteFile(scratch.file(L"a.pellow"), "");
    WriteFile(scratch.file(L"b.exe"), "");
    form.cmdMenu[cmd::LaunchTool].Enabled(true);
    plugins().LoadPluginList();
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"a.pellow"});
    EXPECT_FALSE(form.cmdMenu[cmd::LaunchTool].Enabled());
    // The notice must be visible unless the whole tools panel is hidden.
    EXPECT_TRUE(IsWindowVisible(form.lblText2[9]) || !IsWindowVisible(form.picTools.hwnd));
    EXPECT_EQ(frmMain::Text(form.lblText2[9]), launch::kPluginsMissing);
}

TEST_F(PluginsFolder, AFolderThatCannotBeListedGivesTheSameNoticeAnEmptyOneNone)
{
    ASSERT_TRUE(CreateDirectoryW(pluginsFolder().c_str(), nullptr));
    WriteFile(pluginsFolder() + L"tool.exe", "");
    const std::wstring heading = frmMain::Text(form.lblText2[9]);
    form.cmdMenu[cmd::LaunchTool].Enabled(true);
    const Plugins::FindFirstFn real = plugins().findFirstFile;
    // The listing fails with access denied. It must be treated like a missing folder: an empty
    // list, the notice, and LaunchTool off.
    plugins().findFirstFile = [](const std::wstring&, WIN32_FIND_DATAW&) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    };
    plugins().LoadPluginList();
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(form.cmdMenu[cmd::LaunchTool].Enabled());
    EXPECT_EQ(frmMain::Text(form.lblText2[9]), launch::kPluginsMissing);

    // A folder with no program in it is listed: empty, without the notice.
    plugins().findFirstFile = real;
    ASSERT_TRUE(DeleteFileW((pluginsFolder() + L"tool.exe").c_str()));
    WriteFile(pluginsFolder() + L"readme.txt", "");
    // The heading is put back first, so the check shows that the empty listing leaves it alone.
    frmMain::SetText(form.lblText2[9], heading);
    form.cmdMenu[cmd::LaunchTool].Enabled(true);
    plugins().LoadPluginList();
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(form.cmdMenu[cmd::LaunchTool].Enabled());
    EXPECT_EQ(frmMain::Text(form.lblText2[9]), heading);
}

TEST_F(PluginsFolder, APluginDeletedAfterStartUpGivesTheToastNamingFolderAndFile)
{
    ASSERT_TRUE(CreateDirectoryW(pluginsFolder().c_str(), nullptr));
    WriteFile(pluginsFolder() + L"gone.exe", "");
    plugins().LoadPluginList();
    click(0);
    ASSERT_TRUE(DeleteFileW((pluginsFolder() + L"gone.exe").c_str()));
    form.clickIt(cmd::LaunchTool);
    // The toast names the folder and the file on separate lines, and the window is still
    // minimised.
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"Unable to launch plugin \r\nDirectory: " + pluginsFolder() +
                                                L"\r\nExe: gone.exe"});
    EXPECT_TRUE(IsIconic(form.hwnd()));
}

// ---------------------------------------------------------------------------------------
// The installed-map check and "Download".

TEST_F(LinksLab, InstalledMapTable)
{
    testsupport::ScratchFolder game;
    ASSERT_TRUE(CreateDirectoryW(game.file(L"maps").c_str(), nullptr));
    WriteFile(game.file(L"maps\\bloodgulch.map"), "");
    WriteFile(game.file(L"maps\\a.b.map"), "");
    const std::wstring folder = game.path().substr(0, game.path().size() - 1);
    HWND status = form.lblText2[11];
    struct Case {
        const char* what;
        const wchar_t* shown;    // the detail view's map
        std::wstring gameFolder;
        const wchar_t* name;
        bool download;            // "Download" afterwards
        const wchar_t* statusText;
        COLORREF statusBack;
        const wchar_t* mirror;    // the mirror window's map afterwards
    };
    // "[...]" means nothing has been queried, so nothing is checked. Only the absent map turns the
    // status red and enables Download. With no game folder the status still reads installed while
    // the mirror takes the map. A wildcard matches no file.
    const Case cases[] = {
        {"nothing queried", L"[...]", folder, L"bloodgulch.map", false, L"Map Download:", RGB(0, 0, 0), L""},
        {"absent", L"Beaver Creek", folder, L"Beaver Creek.map", true, L" Map is not installed: ", RGB(255, 0, 0),
         L"Beaver Creek"},
        {"present", L"Bloodgulch", folder, L"BloodGulch.map", false, L" Map is installed. ", RGB(0, 0, 0), L""},
        {"a dot in the name", L"a.b", folder, L"a.b.map", false, L" Map is installed. ", RGB(0, 0, 0), L""},
        {"no game folder", L"sidewinder", core::kNotFound, L"sidewinder.map", false, L" Map is installed. ",
         RGB(0, 0, 0), L"sidewinder"},
        {"a wildcard: no map, and the status as designed", L"blood*", folder, L"blood*.map", false, L"Map Download:",
         RGB(0, 0, 0), L""},
    };
    // The mirror map starts as "earlier", so a case expecting it empty shows that it was cleared.
    mirrorMap = L"earlier";
    for (const Case& c : cases) {
        frmMain::SetText(form.lblText[6], c.shown);
        frmMain::SetText(form.txtHaloPath, c.gameFolder);
        maps().CheckMapInstalled(c.name);
        EXPECT_EQ(form.cmdMenu[cmd::DownloadMap].Enabled(), c.download) << c.what;
        EXPECT_EQ(frmMain::Text(status), c.statusText) << c.what;
        EXPECT_EQ(ControlBackColor(status), std::optional<COLORREF>(c.statusBack)) << c.what;
        EXPECT_EQ(mirrorMap, c.mirror) << c.what;
    }
    frmMain::SetText(form.txtHaloPath, folder);
    // A dot inside the name does not cut the name short.
    EXPECT_TRUE(maps().MapFileExists(L"a.b.map"));
    frmMain::SetText(form.txtHaloPath, L"");
    EXPECT_FALSE(maps().MapFileExists(L"bloodgulch.map"));
}

TEST_F(LinksLab, TheDetailViewsMapIsCheckedAndDownloadReloadsAndShowsTheMirrorWindow)
{
    StartLab("[server]\nname = Alpha\nmap = beavercreek\n");
    testsupport::ScratchFolder game;
    frmMain::SetText(form.txtHaloPath, game.path().substr(0, game.path().size() - 1));
    // The map of the queried server is checked at once. It is missing from the empty game folder,
    // so Download is enabled and the mirror holds the map.
    QueryServer(0);
    EXPECT_EQ(mirrorMap, L"beavercreek");
    EXPECT_TRUE(form.cmdMenu[cmd::DownloadMap].Enabled());
    EXPECT_EQ(frmMain::Text(form.lblText2[11]), launch::kMapNotInstalled);
    mirrorCalls.clear();
    // Each Download click hides the mirror window, reloads it and shows it again, in that order.
    form.clickIt(cmd::DownloadMap);
    form.clickIt(cmd::DownloadMap);
    EXPECT_EQ(mirrorCalls, (std::vector<std::wstring>{L"hide", L"reload", L"show", L"hide", L"reload", L"show"}));
}

// ---------------------------------------------------------------------------------------
// HTML exports and "Locate...".

class Exports : public LinksLab {
protected:
    void SetUp() override
    {
        LinksLab::SetUp();
        files().programFolder = scratch.path().substr(0, scratch.path().size() - 1);
        // The file dialog is faked. It records its owner, mode and texts, and returns chosen,
        // where empty means cancelled.
        files().cd = [this](HWND owner, bool save, const std::wstring& title, const std::wstring& filter,
                            const std::wstring& name, const std::wstring& extension, const std::wstring& folder) {
            dialogs.push_back({owner == form.hwnd() ? L"owner" : L"?", save ? L"save" : L"open", title, filter, name,
                               extension, folder});
            return chosen;
        };
        files().shellOpen = [this](const std::wstring& file) { opened.push_back(file); };
        // Fixed date and time keep the exported pages byte-identical to the golden files.
        files().today = [] { return launch::ExportDate{3, 9, 2026}; };
        files().now = [] { return std::wstring(L"12/13/2026 04:05:06"); };
    }
    std::string golden(const wchar_t* name) const
    {
        return testsupport::ReadFileBytes(testsupport::ProgramFolder() + L"golden\\" + name);
    }
    void addRow(const std::wstring& name, const std::wstring& address, const std::wstring& port)
    {
        grid::vbalGrid& grid = form.grdServers;
        // Grid rows are numbered from 1, so the new row takes the current count plus one.
        const int row = grid.rows() + 1;
        grid.setRows(row);
        grid.setCellText(row, grid.model().columnIndex(L"cName"), name);
        grid.setCellText(row, grid.model().columnIndex(L"cIP"), address);
        grid.setCellText(row, grid.model().columnIndex(L"cPort"), port);
    }
    // The page written for a queried lab server, its port made "PORT".
    std::string summaryPage(size_t server)
    {
        const std::string port = std::to_string(ports.at(server));
        std::string page = testsupport::ReadFileBytes(scratch.file(L"gameinfo\\1234.html"));
        // The lab port changes every run. Its percent-encoded form, the form between tags, and the
        // form after a colon are each replaced with PORT so the page can match the golden file.
        page = ReplaceAll(page, lab::Utf8(launch::EncodeLinkValue(L":" + std::to_wstring(ports.at(server)))), "%3APORT");
        page = ReplaceAll(page, ">" + port + "<", ">PORT<");
        return ReplaceAll(page, ":" + port, ":PORT");
    }
    void copyTemplate()
    {
        // The template is copied beside the scratch program folder. The directory may already
        // exist, so its result is not checked.
        CreateDirectoryW(scratch.file(L"gameinfo").c_str(), nullptr);
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"gameinfo\\export.htm").c_str(),
                              scratch.file(L"gameinfo\\export.htm").c_str(), FALSE));
    }

    std::vector<std::vector<std::wstring>> dialogs;
    std::vector<std::wstring> opened;
    std::wstring chosen;
};

TEST_F(Exports, TheServerListPageForThreeRowsByteForByte)
{
    addRow(L"Alpha", L"127.0.0.1", L"2302");
    // Names holding markup and an ampersand show that the page escapes cell text.
    addRow(L"<script>", L"127.0.0.1", L"2303");
    addRow(L"Gamma & Co", L"127.0.0.1", L"2304");
    chosen = scratch.file(L"list.html");
    form.clickIt(cmd::ExportList);
    EXPECT_EQ(dialogs, (std::vector<std::vector<std::wstring>>{{L"owner", L"save", L"Save As ...",
                                                                 L"HTML Favorites (.HTML) Files|*.html|All Files [*.*]|*.*",
                                                                 L"", L"html", L""}}));
    EXPECT_EQ(testsupport::ReadFileBytes(chosen), golden(L"serverlist.html"));
    EXPECT_EQ(opened, std::vector<std::wstring>{chosen});
    EXPECT_TRUE(toasts.empty());

    // Cancelled: nothing written, nothing opened.
    chosen.clear();
    DeleteFileW(scratch.file(L"list.html").c_str());
    form.clickIt(cmd::ExportList);
    EXPECT_FALSE(core::PathExists(scratch.file(L"list.html")));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Exports, AnEmptyGridAsksForTheMasterServerFirst)
{
    controls::RecordedMessageBoxes boxes;
    form.clickIt(cmd::ExportList);
    // With an empty grid only the message box appears, and no file dialog is opened.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, launch::kQueryMasterFirst);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(Exports, TheGameSummaryFromOurTemplateForTheUsualServers)
{
    StartLab("[server]\nname = Two Red\ngametype = CTF\nmap = bloodgulch\nplayer = Big Bob, 10, 50, 0\n"
             "player = Al, 3, 60, 0\nteam_scores = 2, 1\n"
             "[server]\nname = Blue Only\ngametype = Slayer\nmap = sidewinder\nplayer = Cy, 7, 40, 1\n"
             "[server]\nname = Empty\ngametype = King\nmap = Beaver Creek\n");
    copyTemplate();
    const struct {
        size_t server;
        const wchar_t* golden;
    } cases[] = {{0, L"summary-two-red.html"}, {1, L"summary-blue-only.html"}, {2, L"summary-empty.html"}};
    for (const auto& c : cases) {
        QueryServer(c.server);
        opened.clear();
        form.clickIt(cmd::ExportSummary);
        // The summary is always written as gameinfo\1234.html in the program folder and then
        // opened.
        EXPECT_EQ(opened, std::vector<std::wstring>{scratch.file(L"gameinfo\\1234.html")});
        EXPECT_EQ(summaryPage(c.server), golden(c.golden)) << c.server;
    }
    EXPECT_TRUE(toasts.empty());
}

TEST_F(Exports, SixteenPlayersNamedLikeTheRowMarkerGiveABoundedPage)
{
    // The server and player names are template markers themselves. Sixteen copies must neither
    // expand again nor grow the page past 40000 bytes.
    std::string scenario = "[server]\nname = <b>%SERVER_NAME</b>\ngametype = CTF\n";
    for (int i = 0; i < 16; ++i)
        scenario += "player = %SERVER_RPLAYERS, " + std::to_string(i) + ", 50, 0\n";
    StartLab(scenario);
    copyTemplate();
    QueryServer(0);
    form.clickIt(cmd::ExportSummary);
    const std::string page = testsupport::ReadFileBytes(scratch.file(L"gameinfo\\1234.html"));
    EXPECT_LT(page.size(), 40000u);
    // The name is escaped into the title and never appears as raw markup.
    EXPECT_NE(page.find("<title>&lt;b&gt;%SERVER_NAME&lt;/b&gt; - Game Summary</title>"), std::string::npos);
    size_t rows = 0;
    for (size_t at = page.find("class=redteam>"); at != std::string::npos; at = page.find("class=redteam>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 16u);
    EXPECT_NE(page.find(">%SERVER_RPLAYERS</a>"), std::string::npos);
    EXPECT_EQ(page.find("<b>%SERVER_NAME"), std::string::npos);
    EXPECT_NE(page.find("<li> <b>%SERVER_RPLAYERS</b>"), std::string::npos);
}

TEST_F(Exports, LongValuesReachThePageWhole)
{
    StartLab("[server]\nname = Long\ngametype = CTF\nmap = bloodgulch\nplayer = Al, 3, 60, 0\n");
    copyTemplate();
    QueryServer(0);
    // A game variant and a player's name far longer than a list cell usually holds.
    const std::wstring variant = L"V" + std::wstring(3000, L'v');
    const std::wstring player = L"P" + std::wstring(2000, L'p');
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = L"Game Variant";
    const int item = ListView_FindItem(form.ListView1, -1, &find);
    ASSERT_GE(item, 0);
    ListView_SetItemText(form.ListView1, item, 1, const_cast<wchar_t*>(variant.c_str()));
    ListView_SetItemText(form.ListView2, 0, 0, const_cast<wchar_t*>(player.c_str()));
    form.clickIt(cmd::ExportSummary);
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = testsupport::ReadFileBytes(scratch.file(L"gameinfo\\1234.html"));
    EXPECT_NE(page.find(lab::Utf8(variant + L"<")), std::string::npos);
    EXPECT_NE(page.find(lab::Utf8(L">" + player + L"<")), std::string::npos);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(Exports, NoQueryGivesTheBalloonAndAShortListFailsWithoutTouchingTheLastPage)
{
    copyTemplate();
    form.clickIt(cmd::ExportSummary);
    // Without a query the export shows a balloon and does not open the template.
    EXPECT_EQ(balloons, std::vector<std::wstring>{launch::kQueryServerFirst});
    EXPECT_TRUE(opened.empty());

    StartLab("[server]\nname = Alpha\n");
    QueryServer(0);
    WriteFile(scratch.file(L"gameinfo\\1234.html"), "earlier");
    // Removing the last summary row makes the export fail with error 9. The earlier page must stay
    // untouched.
    ListView_DeleteItem(form.ListView4, ListView_GetItemCount(form.ListView4) - 1);
    form.clickIt(cmd::ExportSummary);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].rfind(L"Error # 9 ", 0), 0u) << toasts[0];
    EXPECT_EQ(testsupport::ReadFileBytes(scratch.file(L"gameinfo\\1234.html")), "earlier");
    EXPECT_TRUE(opened.empty());
    // The template was closed: the next export opens it again.
    QueryServer(0);
    form.clickIt(cmd::ExportSummary);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Exports, AFailedSaveOrOpenOfEitherPageReachesTheDispatcher)
{
    StartLab("[server]\nname = Alpha\n");
    copyTemplate();
    QueryServer(0);
    addRow(L"Alpha", L"127.0.0.1", L"2302");
    // The summary's page cannot be written where a folder of its name stands.
    ASSERT_TRUE(CreateDirectoryW(scratch.file(L"gameinfo\\1234.html").c_str(), nullptr));
    chosen = scratch.file(L"no such folder\\list.html");
    for (const CommandIndex command : {cmd::ExportList, cmd::ExportSummary}) {
        toasts.clear();
        form.clickIt(command);
        EXPECT_EQ(toasts, std::vector<std::wstring>{L"Error # 75 Path/file access error"}) << command;
    }
    EXPECT_TRUE(opened.empty());

    // Written, but the shell cannot open it.
    ASSERT_TRUE(RemoveDirectoryW(scratch.file(L"gameinfo\\1234.html").c_str()));
    chosen = scratch.file(L"list.html");
    // Both pages are written, but the faked shell open fails, and its error reaches the toast.
    files().shellOpen = [](const std::wstring&) { throw base::AppError(53, L"File not found"); };
    for (const CommandIndex command : {cmd::ExportList, cmd::ExportSummary}) {
        toasts.clear();
        form.clickIt(command);
        EXPECT_EQ(toasts, std::vector<std::wstring>{L"Error # 53 File not found"}) << command;
    }
    EXPECT_TRUE(core::PathExists(chosen));
    EXPECT_TRUE(core::PathExists(scratch.file(L"gameinfo\\1234.html")));
}

TEST_F(Exports, LocateStoresTheFolderOfHaloceInAnyCaseAndIgnoresOtherFiles)
{
    frmMain::SetText(form.txtHaloPath, core::kNotFound);
    form.cmdMenu[cmd::Launch].Enabled(false);
    // Cancel and files that are not the game leave the folder and Launch as they were.
    for (const wchar_t* ignored : {L"", L"C:\\Games\\Halo\\readme.txt"}) {
        chosen = ignored;
        form.clickIt(cmd::LocateGame);
        EXPECT_EQ(frmMain::Text(form.txtHaloPath), core::kNotFound) << ignored;
        EXPECT_FALSE(form.cmdMenu[cmd::Launch].Enabled()) << ignored;
    }
    // The chosen file name is matched in any case. Its folder is stored in the box and in the
    // settings, and Launch is enabled.
    chosen = L"C:\\Games\\Halo\\HALOCE.EXE";
    form.clickIt(cmd::LocateGame);
    EXPECT_EQ(dialogs.back(), (std::vector<std::wstring>{L"owner", L"open", L"Locate Halo.exe",
                                                          L"Gearbox Halo CE (haloce.exe)|haloce.exe", L"", L"",
                                                          L"E:\\Halo"}));
    EXPECT_EQ(frmMain::Text(form.txtHaloPath), L"C:\\Games\\Halo");
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir), L"C:\\Games\\Halo");
    EXPECT_TRUE(form.cmdMenu[cmd::Launch].Enabled());
    EXPECT_EQ(frmMain::Text(form.lblText[44]), L"Set.");
}

} // namespace
