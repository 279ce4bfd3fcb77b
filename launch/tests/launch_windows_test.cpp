// The mIRC announcements against the lab's DDE stand-in, the game's start and watch with
// the lab's fake game in a scratch game folder, and the game's command line as the system
// splits it.
#include "lab/gamerecords.h"
#include "core/codepage.h"
#include "lab/options.h"
#include "launch/gameprocess.h"
#include "launch/launchoptions.h"
#include "launch/mircdde.h"
#include "launch/mircline.h"
#include "testsupport/test_support.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace launch;

namespace {

// One upper bound for every wait on another process or file.
constexpr unsigned kWaitMs = 15000;

// UTF-8 via lab::Utf8, for comparing with what the lab programs write to their logs.
std::string Narrow(const std::wstring& text) { return lab::Utf8(text); }

// A mIRC stand-in under a service name of this test's own (tests may run side by side).
class MircLab : public testing::Test {
protected:
    // Fixed version and web address so the expected lines can be rebuilt with MircJoinLine and
    // MircBackLine.
    void SetUp() override
    {
        announcer.version = L"0.1";
        announcer.webAddress = L"http://torvanex.example/";
    }
    void Start(const std::wstring& mode = L"accept", const std::wstring& extra = {})
    {
        // The service name carries the process id, so test processes running side by side never
        // reach each other's server.
        announcer.target.service = L"mirc_test_" + std::to_wstring(GetCurrentProcessId());
        StartNamed(announcer.target.service, mode, extra);
    }
    void StartNamed(const std::wstring& service, const std::wstring& mode, const std::wstring& extra)
    {
        mirc = std::make_unique<testsupport::LabProcess>(
            L"labmirc.exe", L"--service " + service + L" --mode " + mode + L" --log \"" + log() +
                                L"\" --seconds 60 " + extra);
        // No poke is made before the log says "listening", since a poke before that would find no
        // server.
        ASSERT_TRUE(testsupport::WaitForFileText(log(), "listening", kWaitMs)) << logText();
    }
    std::wstring log() const { return scratch.file(L"mirc.log"); }
    std::string logText() const { return testsupport::ReadFileBytes(log()); }
    // The stand-in's log line for a poke of `line` under `item`.
    static std::string PokeLine(const std::wstring& item, const std::wstring& line)
    {
        // The expected log entry: the item as escaped UTF-8 and the data as the code-page bytes
        // with the terminating zero that DdePoke adds.
        return "poke item \"" + lab::EscapeBytes(Narrow(item)) + "\" format CF_TEXT: " +
               lab::EscapeBytes(core::ToCodePage(line) + std::string(1, '\0'));
    }

    testsupport::ScratchFolder scratch;
    // Owns the lab process; reset ends it, which the tests below use to make the service go away.
    std::unique_ptr<testsupport::LabProcess> mirc;
    // Declared last, so it is destroyed first, before the lab process and the scratch folder.
    MircAnnouncer announcer;
};

} // namespace

// Both lines fit 255 characters, so each is poked with the line itself as item name.
TEST_F(MircLab, JoinAndReturnLinesArePokedAsText)
{
    Start();
    ASSERT_TRUE(announcer.MircAnnounceJoin(true, L" #clan ", L"Alpha", L"10.0.0.2:2302"));
    ASSERT_TRUE(announcer.MircAnnounceBack(true, L" #clan "));
    ASSERT_TRUE(announcer.WaitIdle(kWaitMs));
    const std::wstring join = MircJoinLine(L"#clan", L"Alpha", L"10.0.0.2:2302", L"0.1", L"http://torvanex.example/");
    const std::wstring back = MircBackLine(L"#clan", L"0.1", L"http://torvanex.example/");
    const std::string text = logText();
    EXPECT_NE(text.find("connect topic \"command\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(PokeLine(join, join) + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(PokeLine(back, back) + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("conversation closed"), std::string::npos) << text;
}

TEST_F(MircLab, ALongLineGoesWholeUnderAShortItemName)
{
    Start();
    // A 300-character name makes the line longer than an item name may be, so the item is
    // kMircFallbackItem while the data still holds the whole line.
    const std::wstring name(300, L'N');
    ASSERT_TRUE(announcer.MircAnnounceJoin(true, L"#clan", name, L"10.0.0.2:2302"));
    ASSERT_TRUE(announcer.WaitIdle(kWaitMs));
    const std::wstring line = MircJoinLine(L"#clan", name, L"10.0.0.2:2302", L"0.1", L"http://torvanex.example/");
    EXPECT_NE(logText().find(PokeLine(kMircFallbackItem, line)), std::string::npos) << logText();
}

TEST_F(MircLab, NothingIsSentWithoutTheSwitchOrAChannel)
{
    Start();
    EXPECT_FALSE(announcer.MircAnnounceJoin(false, L"#clan", L"Alpha", L"10.0.0.2:2302"));
    EXPECT_FALSE(announcer.MircAnnounceJoin(true, L"", L"Alpha", L"10.0.0.2:2302"));
    EXPECT_FALSE(announcer.MircAnnounceJoin(true, L"Not Found", L"Alpha", L"10.0.0.2:2302"));
    EXPECT_FALSE(announcer.MircAnnounceBack(false, L"#clan"));
    EXPECT_FALSE(announcer.MircAnnounceBack(true, L"  "));
    // A last line that does go out shows the ones before it would have been logged by now.
    ASSERT_TRUE(announcer.MircAnnounceBack(true, L"#last"));
    ASSERT_TRUE(announcer.WaitIdle(kWaitMs));
    const std::string text = logText();
    EXPECT_EQ(text.find("#clan"), std::string::npos) << text;
    // find and rfind meet only when "poke" appears once or not at all; the WaitIdle above makes
    // sure the one line has been handled.
    EXPECT_EQ(text.find("poke"), text.rfind("poke")) << "one poke only:\n" << text;
}

// DdePoke is called directly on the test thread to see each outcome, which the announcer itself
// never reports.
TEST_F(MircLab, RefusedOrSlowOrMissingMircIsNotDelivered)
{
    const std::wstring line = MircBackLine(L"#clan", L"0.1", L"http://torvanex.example/");
    const std::string data = core::ToCodePage(line);
    Start(L"refuse");
    EXPECT_EQ(DdePoke(announcer.target, line, data, kMircTimeoutMs), PokeOutcome::Refused);
    EXPECT_TRUE(testsupport::WaitForFileText(log(), "poke refused", kWaitMs)) << logText();
    mirc.reset();

    // The stand-in answers after 5 s; the client gives up after 1 s.
    DeleteFileW(log().c_str());
    // With the earlier log deleted, the wait for "listening" inside Start can only see the new
    // process's line.
    Start(L"slow", L"--delay 5000");
    EXPECT_EQ(DdePoke(announcer.target, line, data, 1000), PokeOutcome::TimedOut);
    // Meanwhile the announcer hands its line over at once: the window never waits for mIRC.
    const ULONGLONG before = GetTickCount64();
    EXPECT_TRUE(announcer.MircAnnounceBack(true, L"#clan"));
    // The bound is below the 5 s delay, so only a call that did not wait for the answer passes.
    EXPECT_LT(GetTickCount64() - before, 4000u) << "it waited for the stand-in's late answer";
    mirc.reset();

    // The process has ended, so no server answers and connect yields NoServer.
    EXPECT_EQ(DdePoke(announcer.target, line, data, kMircTimeoutMs), PokeOutcome::NoServer);
}

TEST_F(MircLab, MircsOwnServiceAndTopic)
{
    // Registered under the default service name, so DdeService{} is checked with its default
    // service and topic.
    StartNamed(L"mirc", L"accept", {});
    const std::wstring line = L"/echo hello";
    EXPECT_EQ(DdePoke(DdeService{}, line, core::ToCodePage(line), kMircTimeoutMs), PokeOutcome::Delivered);
    EXPECT_NE(logText().find(PokeLine(line, line)), std::string::npos) << logText();
}

namespace {

// Each test gets a scratch folder holding a copy of the lab's haloce.exe, which records how it was
// started in haloce.run.txt.
class GameFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(), folder.file(L"haloce.exe").c_str(),
                              FALSE));
    }
    // Sets seconds in the [lab] section of haloce.lab.ini in the game folder, the time the lab
    // game is told to keep running.
    void LiveFor(int seconds)
    {
        const std::string ini = "[lab]\r\nseconds=" + std::to_string(seconds) + "\r\n";
        HANDLE file = CreateFileW(folder.file(L"haloce.lab.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string runText() const { return testsupport::ReadFileBytes(folder.file(L"haloce.run.txt")); }

    testsupport::ScratchFolder folder;
};

} // namespace

TEST_F(GameFolder, GameStartsWithItsCommandLineFolderAndHighPriorityAndIsWatched)
{
    LiveFor(2);
    // The line starts with a blank and has no program name, and is expected back unchanged in the
    // record.
    const std::wstring commandLine = L" -console        -connect 127.0.0.1:2302";
    std::optional<LaunchedGame> game = StartGame(folder.file(L"haloce.exe"), commandLine, folder.path());
    ASSERT_TRUE(game.has_value());
    EXPECT_NE(game->processId, 0u);
    EXPECT_NE(game->threadId, 0u);
    EXPECT_FALSE(GameEnded(*game));
    ASSERT_TRUE(testsupport::WaitForFileText(folder.file(L"haloce.run.txt"), "seconds=", kWaitMs));
    const auto records = lab::GameStartRecords(runText());
    ASSERT_EQ(records.size(), 1u);
    auto record = records[0];
    EXPECT_EQ(record["commandline"], Narrow(commandLine)) << "the line as given, no program name in front";
    // folder.path() ends with a backslash and the recorded folder does not, so one is added before
    // comparing.
    EXPECT_EQ(record["folder"] + "\\", Narrow(folder.path()));
    EXPECT_EQ(record["priority"], "high");
    EXPECT_EQ(record["pid"], std::to_string(game->processId));
    // Polls every 100 ms, up to kWaitMs, for the two-second lifetime to end.
    const ULONGLONG end = GetTickCount64() + kWaitMs;
    while (!GameEnded(*game) && GetTickCount64() < end)
        Sleep(100);
    EXPECT_TRUE(GameEnded(*game));
}

TEST_F(GameFolder, GameInheritsNoHandleOfTheBrowser)
{
    LiveFor(20);
    // An inheritable handle that keeps its file from being opened while it is open anywhere.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::wstring locked = folder.file(L"locked.txt");
    HANDLE file = CreateFileW(locked.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::optional<LaunchedGame> game = StartGame(folder.file(L"haloce.exe"), L" -console", folder.path());
    ASSERT_TRUE(game.has_value());
    // The game is known to be running before the handle is closed, so a handle it had inherited
    // would still be open.
    ASSERT_TRUE(testsupport::WaitForFileText(folder.file(L"haloce.run.txt"), "seconds=", kWaitMs));
    CloseHandle(file);
    // Opening with no sharing succeeds only if no other process still holds the file.
    HANDLE again = CreateFileW(locked.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "the running game holds the browser's file open";
    if (again != INVALID_HANDLE_VALUE)
        CloseHandle(again);
    // The game was told to live 20 seconds, so it is ended here and not waited for.
    TerminateProcess(game->process.get(), 0);
    WaitForSingleObject(game->process.get(), kWaitMs);
}

TEST_F(GameFolder, MissingProgramStartsNothing)
{
    EXPECT_FALSE(StartGame(folder.file(L"nothere.exe"), L" -console", folder.path()).has_value());
    // A folder that does not exist fails the start too, even with the program present.
    EXPECT_FALSE(StartGame(folder.file(L"haloce.exe"), L" -console", folder.file(L"no such folder\\")).has_value());
    // Neither attempt ran the game, so the run file reads as empty.
    EXPECT_EQ(runText(), "");
}

TEST(LaunchedGameRecord, ReplacingTheRecordClosesTheOldHandles)
{
    LaunchedGame game;
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    game.process = KernelHandle(first);
    // Assigning a new KernelHandle must close the one it replaces, which GetHandleInformation
    // failing on the old value shows.
    game.process = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(first, &flags)) << "the first handle is still open";
    LaunchedGame ended;
    // A record with no process counts as ended.
    EXPECT_TRUE(GameEnded(ended)) << "no process: counts as ended";
}

namespace {

// The arguments as the system splits a command line (the game's runtime splits it alike).
std::vector<std::wstring> SystemSplit(const std::wstring& line)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    // CommandLineToArgvW returns null on failure, which gives an empty list here; LocalFree
    // releases the whole array at once.
    std::vector<std::wstring> split(arguments, arguments + (arguments ? count : 0));
    LocalFree(arguments);
    return split;
}

// Only tabs are marked; other characters are narrowed to one byte, which is enough since the
// alphabet below is ASCII.
std::string Shown(const std::wstring& text)
{
    std::string shown;
    for (const wchar_t c : text)
        shown += c == L'\t' ? std::string("<TAB>") : std::string(1, static_cast<char>(c));
    return shown;
}

} // namespace

// Whatever the video box holds (quotes left open, backslashes before them), the game reads
// the options as they would read on their own, and the server after them whole.
TEST(GameCommandLine, TheVideoOptionsNeverReachTheArgumentsAfterThem)
{
    std::mt19937 random(20261214);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The quote appears twice, so quotes are drawn twice as often as any other character.
    const std::wstring alphabet = L"a- \t\"\"\\";
    const auto text = [&](int longest) {
        std::wstring made;
        for (int i = pick(0, longest); i > 0; --i)
            made += alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        return made;
    };
    for (int n = 0; n < 4000; ++n) {
        LaunchChoices c;
        c.address = L"127.0.0.1";
        c.port = L"2302";
        c.console = pick(0, 1) == 1;
        c.noJoystick = pick(0, 1) == 1;
        c.videoText = text(12);
        // The password always starts with "p", so it is never blank and its pair is always
        // expected when set.
        if (pick(0, 1) == 1)
            c.password = L"p" + text(6);

        std::vector<std::wstring> expected = {L""};
        if (c.console)
            expected.push_back(L"-console");
        if (c.noJoystick)
            expected.push_back(L"-nojoystick");
        if (c.password) {
            expected.push_back(L"-password");
            expected.push_back(*c.password);
        }
        // The options as the system reads them alone (the box's blanks around them dropped).
        const size_t first = c.videoText.find_first_not_of(L' ');
        // Only blanks around the typed text are dropped; tabs stay part of it.
        const std::wstring typed =
            first == std::wstring::npos ? L"" : c.videoText.substr(first, c.videoText.find_last_not_of(L' ') - first + 1);
        // A placeholder program name "x" makes the system split the typed text by its argument
        // rules; the first element is then skipped.
        const std::vector<std::wstring> alone = SystemSplit(L"x " + typed);
        expected.insert(expected.end(), alone.begin() + 1, alone.end());
        expected.push_back(L"-connect");
        expected.push_back(L"127.0.0.1:2302");

        const std::wstring line = LaunchOptions(c);
        // The whole line must split into exactly the expected list, so a quote left open in the
        // video text that swallowed -connect fails here.
        ASSERT_EQ(SystemSplit(line), expected)
            << "video [" << Shown(c.videoText) << "], password [" << Shown(c.password.value_or(L"")) << "], line ["
            << Shown(line) << "]";
    }
}
