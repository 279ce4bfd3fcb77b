// The join through the main window against the lab: a game server, the fake game in a
// scratch game folder and the mIRC stand-in, all on this machine.
#include "lab/gamerecords.h"
#include "app/faveslist.h"
#include "app/favorites.h"
#include "app/frmMain.h"
#include "app/gamelaunch.h"
#include "app/links.h"
#include "app/services.h"
#include "core/codepage.h"
#include "lab/options.h"
#include "launch/launchoptions.h"
#include "launch/mircline.h"
#include "app/tests/windowtest.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace app;

namespace {

// BM_SETCHECK sets the box's state directly, without the click notification that a user's click
// would send.
void Tick(HWND box, bool ticked) { SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0); }

// The arguments as the system splits a command line recorded in UTF-8.
std::vector<std::wstring> SystemSplit(const std::string& utf8)
{
    // The buffer starts at the UTF-8 byte count, which is never less than the UTF-16 units those
    // bytes decode to. It is then cut to the count that MultiByteToWideChar returns, which is zero
    // on failure.
    std::wstring line(utf8.size(), L'\0');
    line.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                        line.data(), static_cast<int>(line.size()))));
    int count = 0;
    // The recorded command line starts with a blank, so the system's split gives an empty first
    // argument. That is why every expected list below begins with "".
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    // A null result from CommandLineToArgvW gives an empty vector. The array is released with
    // LocalFree either way.
    std::vector<std::wstring> split(arguments, arguments + (arguments ? count : 0));
    LocalFree(arguments);
    return split;
}

class JoinLab : public testing::Test {
protected:
    void SetUp() override
    {
        // Toasts are collected for the checks, and popups are swallowed so that no window appears
        // during a run.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        SetShowPopupHandler([](const std::wstring&, const std::wstring&) {});
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        launch().announcer.target.service = L"mirc_join_" + std::to_wstring(GetCurrentProcessId());
        // The lambda reads the member favourites when it is called, so a test can set favourites
        // after SetUp and before launching.
        launch().favourites = [this] { return favourites; };
        // The fake game is copied into a scratch folder, and SetUp fails if the copy does.
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(),
                              gameFolder.file(L"haloce.exe").c_str(), FALSE));
        // By default a started game runs 30 s. Tests that need the game to end call GameLivesFor
        // again before launching.
        GameLivesFor(30);
        // The game folder as the settings hold it: no trailing backslash.
        const std::wstring folder = gameFolder.path();
        // path() ends in a backslash and the settings hold the folder without one, so one
        // character is cut.
        frmMain::SetText(form.txtHaloPath, folder.substr(0, folder.size() - 1));
        Tick(form.chkOptions[1], true);  // -console
        Tick(form.chkOptions[5], true);  // mIRC announcements
        frmMain::SetText(form.mircChan, L" #clan ");
        // Toasts raised while loading and setting up the form are dropped, so each test sees only
        // its own.
        toasts.clear();
    }
    void TearDown() override
    {
        // A game still running is stopped (its time would run out anyway).
        if (launch().game) {
            // A game still running is killed, and the fixture waits at most 5 s for it to exit
            // before going on to clear the handlers.
            TerminateProcess(launch().game->process.get(), 0);
            WaitForSingleObject(launch().game->process.get(), 5000);
        }
        // The handlers capture this fixture. They are cleared so that a later toast cannot reach
        // the vectors of a fixture already destroyed.
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    // The form is expected to hold a GameLaunch feature; the pointer is dereferenced unchecked.
    GameLaunch& launch() { return *form.feature<GameLaunch>(); }
    std::wstring version() { return launch().announcer.version; }

    void GameLivesFor(int seconds)
    {
        // The fake game reads its lifetime from this file in its own folder. Rewriting the file
        // before a launch changes only games started after it.
        WriteFile(gameFolder.file(L"haloce.lab.ini"), "[lab]\r\nseconds=" + std::to_string(seconds) + "\r\n");
    }

    void StartServers(const std::string& scenario)
    {
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        const std::vector<int> ports = testsupport::ListPorts(scratch.file(L"list.txt"));
        ASSERT_FALSE(ports.empty());
        // Only the first port from the lab's list is used; every test here queries that one
        // server.
        serverPort = ports.front();
    }
    void StartMirc()
    {
        mirc = std::make_unique<testsupport::LabProcess>(
            L"labmirc.exe", L"--service " + launch().announcer.target.service + L" --log \"" + mircLog() +
                                L"\" --seconds 120");
        ASSERT_TRUE(testsupport::WaitForFileText(mircLog(), "listening", kWaitMs));
    }

    std::wstring mircLog() const { return scratch.file(L"mirc.log"); }
    // The announcer's thread asks every window, ours too, for mIRC: wait with the messages
    // flowing.
    bool AnnouncementsSent()
    {
        // WaitIdle(0) only polls. The waiting happens in PumpUntil, so window messages keep being
        // handled while the announcer asks the windows.
        return PumpUntil([&] { return launch().announcer.WaitIdle(0); });
    }
    bool MircLogged(const std::string& text)
    {
        return PumpUntil([&] { return mircText().find(text) != std::string::npos; });
    }
    std::string mircText() const { return testsupport::ReadFileBytes(mircLog()); }
    std::string runText() const { return testsupport::ReadFileBytes(gameFolder.file(L"haloce.run.txt")); }
    std::wstring host() const { return L"127.0.0.1:" + std::to_wstring(serverPort); }
    bool toastShown(const std::wstring& text) const
    {
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }

    // Launch on the lab server; waits for the reply to be handled (a toast or a start).
    void Launch(size_t startsBefore = 0)
    {
        frmMain::SetText(form.txtIP, L"127.0.0.1");
        frmMain::SetText(form.txtPort, std::to_wstring(serverPort));
        toasts.clear();
        form.clickIt(cmd::Launch);
        // The last game ending greets the player back on its own; that is no answer.
        ASSERT_TRUE(PumpUntil([&] {
            return std::any_of(toasts.begin(), toasts.end(),
                               [](const std::wstring& toast) { return toast != launch::kWelcomeBack; }) ||
                   lab::GameStartRecords(runText()).size() > startsBefore;
        })) << state();
    }

    // What a failed wait shows: the toasts, the game's records and state, the servers' log.
    std::string state() const
    {
        std::string text = "toasts:";
        for (const std::wstring& toast : toasts)
            text += " [" + lab::Utf8(toast) + "]";
        // The exit code is added only when a game handle exists and its exit code can be read.
        const GameLaunch& watch = *form.feature<GameLaunch>();
        DWORD exitCode = 0;
        if (watch.game && GetExitCodeProcess(watch.game->process.get(), &exitCode))
            text += "\ngame " + std::to_string(watch.game->processId) + " exit code " + std::to_string(exitCode);
        return text + "\nrecords:\n" + runText() + "\nservers:\n" +
               testsupport::ReadFileBytes(scratch.file(L"servers.log"));
    }

    // The stand-in's log line of a poked announcement.
    static std::string Poked(const std::wstring& line)
    {
        return "format CF_TEXT: " + lab::EscapeBytes(core::ToCodePage(line) + std::string(1, '\0'));
    }
    std::wstring JoinLine(const std::wstring& name)
    {
        // The box holds " #clan ", but the expected line uses "#clan". The channel is therefore
        // expected to be trimmed before it is announced.
        return launch::MircJoinLine(L"#clan", name, host(), version(), L"http://torvanex.example/");
    }

    // Members are destroyed in reverse order, so the form goes before the lab processes and the
    // scratch folders.
    testsupport::ScratchFolder scratch, gameFolder;
    std::unique_ptr<testsupport::LabProcess> servers, mirc;
    int serverPort = 0;
    std::vector<core::FavoriteEntry> favourites;
    frmMain form;
    std::vector<std::wstring> toasts;
};

} // namespace

TEST_F(JoinLab, LaunchStartsTheGameAnnouncesItAndGreetsThePlayerBack)
{
    StartServers("[server]\nname = Alpha\npassword = 1\n");
    StartMirc();
    // A favourite whose address matches the queried host supplies the password for the join.
    favourites = {{L"Alpha", host(), L"CTF", L"s3cret"}};
    GameLivesFor(3);
    // The window starts minimised so that the end of the test can show that the game's end
    // restores it.
    ShowWindow(form.hwnd(), SW_MINIMIZE);
    Launch();
    // The wait needs both one start record and the "seconds=" text in the run file before the
    // record is read.
    ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == 1 && runText().find("seconds=") != std::string::npos; }));
    auto record = lab::GameStartRecords(runText())[0];
    // The command line is compared byte for byte here, blanks included. Later tests compare the
    // split arguments instead.
    EXPECT_EQ(record["commandline"], " -console    -password s3cret   -connect " + lab::Utf8(host()));
    // The recorded folder has no trailing backslash, so one is added before comparing with path().
    EXPECT_EQ(record["folder"] + "\\", lab::Utf8(gameFolder.path()));
    EXPECT_EQ(record["priority"], "high");
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"Joining: Alpha"});
    // The labels show the launched game's process and thread ids, and the watch timer runs every
    // 2000 ms.
    EXPECT_EQ(frmMain::Text(form.lblProcessID), std::to_wstring(launch().game->processId));
    EXPECT_EQ(frmMain::Text(form.lblThreadID), std::to_wstring(launch().game->threadId));
    EXPECT_FALSE(frmMain::Text(form.lblProcess).empty());
    EXPECT_FALSE(frmMain::Text(form.lblThread).empty());
    EXPECT_TRUE(form.tmrRunning.Enabled());
    EXPECT_EQ(form.tmrRunning.Interval(), 2000);
    ASSERT_TRUE(MircLogged(Poked(JoinLine(L"Alpha")))) << mircText();

    // The game ends by itself after 3 s; the next watch tick notices.
    ASSERT_TRUE(PumpUntil([&] { return toastShown(L"Welcome back."); }));
    const std::wstring back = launch::MircBackLine(L"#clan", version(), L"http://torvanex.example/");
    EXPECT_TRUE(MircLogged(Poked(back))) << mircText();
    // After the game ends, all four process and thread labels are cleared and the watch timer
    // stops.
    for (HWND label : {form.lblProcess, form.lblProcessID, form.lblThread, form.lblThreadID})
        EXPECT_EQ(frmMain::Text(label), L"");
    EXPECT_FALSE(form.tmrRunning.Enabled());
    EXPECT_FALSE(launch().game.has_value());
    EXPECT_FALSE(IsIconic(form.hwnd())) << "the window is restored";
    // The game's end starts nothing new: the run file still holds one start.
    EXPECT_EQ(lab::GameStartRecords(runText()).size(), 1u);
}

// The favourite's password goes with the server the game joins, whatever blanks or zeros
// the boxes or a join link hold around it, each value one argument.
TEST_F(JoinLab, AFavouritesPasswordGoesWithTheServerTheGameJoins)
{
    StartServers("[server]\nname = Alpha\npassword = 1\n");
    GameLivesFor(2);
    // The password holds blanks, a quote, backslashes and text shaped like options. The split must
    // still return it as a single argument after -password.
    const std::wstring password = L"abc -console -connect 6.6.6.6:1 \"x\\\" y\\";
    favourites = {{L"Alpha", host(), L"CTF", password}};
    const std::wstring port = std::to_wstring(serverPort);
    struct Case {
        std::wstring address, port; // the boxes; the link below when both are empty
        std::wstring link;
    };
    const Case cases[] = {
        {L" 127.0.0.1", port, {}},
        {L"127.0.0.1", port + L" ", {}},
        {L"127.000.000.001", port, {}},
        {L"127.0.0.1\t", L"\t" + port, {}},
        {{}, {}, L"halo://127.0.0.1:" + port + L" /join"},
    };
    size_t starts = 0;
    for (const Case& c : cases) {
        // The case label joins address, port and link, so a failure names which form of the server
        // was being tried.
        const std::string what = lab::Utf8(c.address + L":" + c.port + c.link);
        if (c.link.empty()) {
            frmMain::SetText(form.txtIP, c.address);
            frmMain::SetText(form.txtPort, c.port);
            form.clickIt(cmd::Launch);
        } else {
            form.feature<Links>()->HandleUrlCommand(c.link);
        }
        // starts counts the records so far, so each case waits for its own new record and does not
        // accept an earlier one.
        ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == starts + 1; })) << what << "\n"
                                                                                                      << state();
        EXPECT_EQ(SystemSplit(lab::GameStartRecords(runText())[starts]["commandline"]),
                  (std::vector<std::wstring>{L"", L"-console", L"-password", password, L"-connect", host()}))
            << what;
        ++starts;
    }
}

// Options typed in the video box stay as typed, but a quote they leave open never takes
// the server with it.
TEST_F(JoinLab, AQuoteLeftOpenInTheVideoBoxLeavesTheServerWhole)
{
    StartServers("[server]\nname = Alpha\n");
    GameLivesFor(2);
    struct Case {
        const wchar_t* video;
        std::vector<std::wstring> options;
    };
    // Each video text leaves a quote open or nests one. The expected options keep their inner
    // blanks, and -connect with the host still follows as two separate arguments.
    const Case cases[] = {
        {L"-use14\"", {L"-use14"}},
        {L"-use14 \"-vidmode 800,600", {L"-use14", L"-vidmode 800,600"}},
        {L"-use20 \"C:\\my maps\\", {L"-use20", L"C:\\my maps\\"}},
        {L"-use11 \"-a b\" -c", {L"-use11", L"-a b", L"-c"}},
    };
    size_t starts = 0;
    for (const Case& c : cases) {
        frmMain::SetText(form.cmbVid, c.video);
        // Passing starts lets Launch accept a new record as the answer even though earlier cases
        // already wrote some.
        Launch(starts);
        ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == starts + 1; })) << state();
        std::vector<std::wstring> expected = {L"", L"-console"};
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        expected.push_back(L"-connect");
        expected.push_back(host());
        EXPECT_EQ(SystemSplit(lab::GameStartRecords(runText())[starts]["commandline"]), expected) << lab::Utf8(c.video);
        ++starts;
    }
}

TEST_F(JoinLab, APasswordBeyondTheCodePageComesBackFromTheFavouritesFileToTheGame)
{
    StartServers("[server]\nname = Alpha\npassword = 1\n");
    // Two CJK characters that a single-byte code page cannot hold; the round trip through the
    // favourites file must keep them intact.
    const std::wstring password = L"\u4E2D\u6587";
    // Saved from the favourites list and loaded into it again, as at the next start.
    const std::wstring file = scratch.file(L"favorites.ini");
    // The favourite is saved to the scratch file, the list is cleared, and the list is loaded
    // again. The password that reaches the game therefore comes only from the file.
    form.myFaves1.AddItem(L"CTF", password, host(), L"Alpha");
    saveFaves(form.myFaves1, file);
    form.myFaves1.Clear();
    LoadFavorites(form.myFaves1, file);
    // The launch now reads favourites from the reloaded list rather than from the fixture's
    // vector.
    launch().favourites = [this] { return FavoriteRows(form.myFaves1); };
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == 1; })) << state();
    EXPECT_EQ(SystemSplit(lab::GameStartRecords(runText())[0]["commandline"]),
              (std::vector<std::wstring>{L"", L"-console", L"-password", password, L"-connect", host()}));
}

TEST_F(JoinLab, OnlyTheFirstReplyOfTheQueriedServerStartsTheGame)
{
    StartServers("[server]\nname = Alpha\n");
    StartMirc();
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == 1; }));
    const DWORD firstGame = launch().game->processId;

    // The server answers a second time, and a stranger on another port sends a reply too.
    launch().wsPass.SendData("\\");
    // A second socket sends a reply with a different hostname to the launch's local port.
    winsock::Socket stranger(winsock::Protocol::Udp);
    stranger.SetRemoteHost("127.0.0.1");
    stranger.SetRemotePort(launch().wsPass.LocalPort());
    stranger.SendData("\\hostname\\Evil\\password\\0");
    // The fixed 1.5 s pump gives both extra replies time to arrive before the checks.
    Pump(1500);
    EXPECT_EQ(lab::GameStartRecords(runText()).size(), 1u) << runText();
    EXPECT_EQ(launch().game->processId, firstGame);
    AnnouncementsSent();
    const std::string log = mircText();
    // find equals rfind only when "poke" appears at most once, so a second join announcement fails
    // this check.
    EXPECT_EQ(log.find("poke"), log.rfind("poke")) << "one join line:\n" << log;
    EXPECT_EQ(log.find("Evil"), std::string::npos) << log;
}

TEST_F(JoinLab, NoGameFolderOrNoGameStartsAndAnnouncesNothing)
{
    StartServers("[server]\nname = Alpha\n");
    StartMirc();
    struct Case {
        const wchar_t* folder; // nullptr: the scratch folder without the game
        std::wstring toast;
    };
    testsupport::ScratchFolder empty;
    // This folder exists but holds no game. The trailing backslash is cut as the settings hold it.
    const std::wstring emptyFolder = empty.path().substr(0, empty.path().size() - 1);
    const Case cases[] = {
        {L"Not Found", launch::kLocateGameFirst},
        {L"", launch::kLocateGameFirst},
        {L"  ", launch::kLocateGameFirst},
        {emptyFolder.c_str(), launch::UnableToLaunchText(empty.path())},
    };
    for (const Case& c : cases) {
        frmMain::SetText(form.txtHaloPath, c.folder);
        Launch();
        // The extra 300 ms pump lets any late toast arrive, so toasts.back() is the final word of
        // the case.
        Pump(300);
        EXPECT_EQ(toasts.back(), c.toast) << lab::Utf8(c.folder);
        EXPECT_FALSE(launch().game.has_value());
        // The watch timer may be enabled only with a zero interval; either state counts as not
        // watching.
        EXPECT_FALSE(form.tmrRunning.Enabled() && form.tmrRunning.Interval() > 0);
    }
    AnnouncementsSent();
    EXPECT_EQ(mircText().find("poke"), std::string::npos) << mircText();
    // No case may write even one record to the run file.
    EXPECT_EQ(runText(), "");
}

TEST_F(JoinLab, AResetConnectionReleasesTheSwitchesAndStartsTheGameAnyway)
{
    // A silent server never replies, so only the injected error ends the query.
    StartServers("[server]\nname = Gone\nmode = silent\n");
    StartMirc();
    form.cmdMenu[cmd::AutoJoinOn].Value(true);
    form.cmdMenu[cmd::BuddiesToggle].Value(true);
    frmMain::SetText(form.txtIP, L"127.0.0.1");
    frmMain::SetText(form.txtPort, std::to_wstring(serverPort));
    form.clickIt(cmd::Launch);
    // 10054 is the Winsock connection-reset code. The test expects it to be treated as a dead
    // server that is joined anyway.
    launch().wsPass.InjectReadError(10054);
    ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == 1; }));
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"Server may not be up anymore. Launching Halo CE."});
    EXPECT_FALSE(form.cmdMenu[cmd::AutoJoinOn].Value());
    EXPECT_FALSE(form.cmdMenu[cmd::BuddiesToggle].Value());
    // No favourite matches, so no password appears, and the blanks of the empty option slots stay
    // in the line.
    EXPECT_EQ(lab::GameStartRecords(runText())[0]["commandline"], " -console      -connect " + lab::Utf8(host()));
    // A second failure answers nothing: the query was answered.
    launch().wsPass.InjectReadError(10054);
    Pump(500);
    EXPECT_EQ(lab::GameStartRecords(runText()).size(), 1u);
    AnnouncementsSent();
    EXPECT_EQ(mircText().find("poke"), std::string::npos) << "no name, no announcement:\n" << mircText();
}

TEST_F(JoinLab, AnnouncementsFollowTheSwitchAndTheChannelAndCarryNoCommands)
{
    // The server name holds a pipe and an escaped line break. The final check expects the
    // announced name to come out as A/quitB.
    StartServers("[server]\nname = A|/quit\\r\\nB\n");
    StartMirc();
    GameLivesFor(2);
    struct Case {
        bool switchOn;
        const wchar_t* channel;
        bool announced;
    };
    const Case cases[] = {
        {false, L"#clan", false}, {true, L"", false}, {true, L"Not Found", false}, {true, L" #clan ", true},
    };
    size_t starts = 0;
    for (const Case& c : cases) {
        Tick(form.chkOptions[5], c.switchOn);
        frmMain::SetText(form.mircChan, c.channel);
        Launch(starts);
        ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == starts + 1; })) << state();
        ++starts;
        // Each case waits for the announcer to go idle, so the check sees everything that case
        // could send.
        AnnouncementsSent();
        const bool poked = mircText().find("poke") != std::string::npos;
        EXPECT_EQ(poked, c.announced) << lab::Utf8(c.channel) << "\n" << mircText();
    }
    EXPECT_NE(mircText().find(Poked(JoinLine(L"A/quitB"))), std::string::npos) << mircText();
}

TEST_F(JoinLab, WithoutMircTheJoinGoesOnAndShowsNothing)
{
    StartServers("[server]\nname = Alpha\n");
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return lab::GameStartRecords(runText()).size() == 1; }));
    EXPECT_TRUE(AnnouncementsSent());
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"Joining: Alpha"});
}

TEST_F(JoinLab, GameFolderStatusOnTheSettingsView)
{
    struct Case {
        const wchar_t* folder;
        bool boxShown;
        const wchar_t* label;
        bool launchEnabled;
    };
    // An empty folder shows the status box and the prompt yet leaves Launch enabled. "Not Found"
    // is the case that disables Launch.
    const Case cases[] = {
        {L"Not Found", true, L"Please locate Halo CE", false},
        {L"C:\\Games\\Halo", false, L"Set.", true},
        {L"", true, L"Please locate Halo CE", true},
    };
    for (const Case& c : cases) {
        ShowExePathStatus(form, c.folder);
        EXPECT_EQ(frmMain::IsShown(form.picExeStatus.hwnd), c.boxShown) << lab::Utf8(c.folder);
        EXPECT_EQ(frmMain::Text(form.lblText[44]), c.label) << lab::Utf8(c.folder);
        EXPECT_EQ(form.cmdMenu[cmd::Launch].Enabled(), c.launchEnabled) << lab::Utf8(c.folder);
    }
}

TEST_F(JoinLab, StartUpAsksForTheGameAboutASecondInWhenNoFolderIsKnown)
{
    // The window is hidden so that the start-up check runs as it would before the form is shown.
    ShowWindow(form.hwnd(), SW_HIDE);
    frmMain::SetText(form.txtHaloPath, L"Not Found");
    const ULONGLONG before = GetTickCount64();
    CheckExeLocated(form);
    const ULONGLONG waited = GetTickCount64() - before;
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"Please locate the Halo CE executable."});
    // The prompt comes after a wait of about a second; 950 ms allows for the tick counter's coarse
    // steps.
    EXPECT_GE(waited, 950u);
    EXPECT_FALSE(form.cmdMenu[cmd::Launch].Enabled());

    toasts.clear();
    frmMain::SetText(form.txtHaloPath, L"C:\\Games\\Halo");
    bool queuedRan = false;
    // runNextPass queues a call. CheckExeLocated must run that call even when a folder is known
    // and there is nothing to wait for.
    ASSERT_TRUE(form.runNextPass([&] { queuedRan = true; }));
    CheckExeLocated(form);
    EXPECT_TRUE(queuedRan) << "what was queued runs first, also with nothing to wait for";
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(form.cmdMenu[cmd::Launch].Enabled());
}
