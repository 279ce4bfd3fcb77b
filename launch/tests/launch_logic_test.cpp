// The join's command line, password look-up and order of work; the mIRC lines; the game
// folder's status.
#include "launch/gamefolder.h"
#include "launch/launchoptions.h"
#include "launch/mircline.h"
#include "launch/webaddress.h"

#include <gtest/gtest.h>

using namespace launch;

namespace {

LaunchChoices Server(std::wstring address = L"10.0.0.2", std::wstring port = L"2302")
{
    LaunchChoices c;
    c.address = std::move(address);
    c.port = std::move(port);
    return c;
}

} // namespace

TEST(LaunchOptions, PiecesInTheirFixedOrder)
{
    struct Case {
        const char* what;
        LaunchChoices choices;
        const wchar_t* expected;
    };
    LaunchChoices allOn = Server(L"A", L"P");
    allOn.console = allOn.screenshot = allOn.noVideo = allOn.noJoystick = true;
    allOn.password = L"W";
    allOn.videoText = L"-use14";
    LaunchChoices videoWithBlanks = Server(L"A", L"P");
    videoWithBlanks.noJoystick = true;
    videoWithBlanks.videoText = L" -use14 -nojoystick ";
    LaunchChoices noPort = Server(L"A", L"");
    noPort.console = true;
    LaunchChoices noAddress = Server(L"", L"P");
    LaunchChoices blankVideo = Server(L"A", L"P");
    blankVideo.videoText = L" ";
    const Case cases[] = {
        {"everything off", Server(L"A", L"P"), L"       -connect A:P"},
        {"everything on", allOn, L" -console -screenshot -novideo -nojoystick -password W  -use14 -connect A:P"},
        {"video text trimmed, joystick twice", videoWithBlanks, L"    -nojoystick  -use14 -nojoystick -connect A:P"},
        {"no port: no connect part", noPort, L" -console     "},
        {"no address: a blank for the connect part", noAddress, L"       "},
        {"blank combo", blankVideo, L"       -connect A:P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchOptions(c.choices), c.expected) << c.what;
}

TEST(LaunchOptions, WorkingFolderEndsWithOneBackslashPerPart)
{
    EXPECT_EQ(GameWorkingFolder(L"C:\\Games\\Halo"), L"C:\\Games\\Halo\\");
    EXPECT_EQ(GameWorkingFolder(L"C:\\Games\\Halo\\"), L"C:\\Games\\Halo\\\\");
    EXPECT_EQ(GameWorkingFolder(L"D:"), L"D:\\");
}

TEST(PreJoin, PasswordFromTheFirstMatchingFavouriteOfAProtectedServer)
{
    const std::vector<core::FavoriteEntry> favourites = {
        {L"Other", L"10.0.0.9:2302", L"CTF", L"nope"},
        {L"Empty", L"10.0.0.2:2302", L"CTF", L""},
        {L"First", L"10.0.0.2:2302", L"CTF", L"secret"},
        {L"Second", L"10.0.0.2:2302", L"CTF", L"later"},
    };
    struct Case {
        const char* what;
        const wchar_t* datagram;
        const wchar_t* address;
        std::optional<std::wstring> password;
    };
    const Case cases[] = {
        {"protected: first row with a password wins", L"\\hostname\\Alpha\\password\\1\\mapname\\x", L"10.0.0.2",
         L"secret"},
        {"\"0\" means no password", L"\\hostname\\Alpha\\password\\0", L"10.0.0.2", std::nullopt},
        {"a last \"password\" key counts as protected", L"\\hostname\\Alpha\\mapname\\x\\password", L"10.0.0.2",
         L"secret"},
        {"a player named password is no key", L"\\hostname\\Alpha\\player_0\\password\\score_0\\3", L"10.0.0.2",
         std::nullopt},
        {"a server named password is no key", L"\\hostname\\password\\password\\0", L"10.0.0.2", std::nullopt},
        {"the box as it stands: a leading blank matches nothing", L"\\hostname\\Alpha\\password\\1", L" 10.0.0.2",
         std::nullopt},
        {"no favourite for the server", L"\\hostname\\Alpha\\password\\1", L"10.0.0.3", std::nullopt},
    };
    for (const Case& c : cases) {
        PreJoinInput input;
        input.datagram = c.datagram;
        input.choices = Server(c.address);
        input.gameFolder = L"C:\\Halo";
        input.favourites = favourites;
        const PreJoinPlan plan = PlanPreJoin(input);
        LaunchChoices expected = Server(c.address);
        expected.password = c.password;
        EXPECT_EQ(plan.commandLine, LaunchOptions(expected)) << c.what;
    }
}

TEST(PreJoin, WhatTheHandlerDoesForEachKindOfReply)
{
    struct Case {
        const char* what;
        std::optional<std::wstring> datagram;
        long readError;
        const wchar_t* folder;
        const wchar_t* address;
        bool release;
        std::vector<std::wstring> toasts;
        bool launch;
        std::optional<std::wstring> announce;
    };
    const std::wstring locate = kLocateGameFirst, gone = kServerGone;
    const Case cases[] = {
        {"a reply", L"\\hostname\\Alpha\\password\\0", 0, L"C:\\Halo", L"10.0.0.2", false, {L"Joining: Alpha"}, true,
         L"Alpha"},
        {"an empty name still joins", L"\\hostname\\\\password\\0", 0, L"C:\\Halo", L"10.0.0.2", false, {L"Joining: "},
         true, L""},
        {"Not Found", L"\\hostname\\Alpha", 0, L"Not Found", L"10.0.0.2", false, {locate}, false, std::nullopt},
        {"empty folder", L"\\hostname\\Alpha", 0, L"", L"10.0.0.2", false, {locate}, false, std::nullopt},
        {"blank folder", L"\\hostname\\Alpha", 0, L"  ", L"10.0.0.2", false, {locate}, false, std::nullopt},
        {"server gone: buttons released, started anyway", std::nullopt, 10054, L"C:\\Halo", L"10.0.0.2", true, {gone},
         true, std::nullopt},
        {"server gone and no folder", std::nullopt, 10054, L"Not Found", L"10.0.0.2", true, {gone, locate}, false,
         std::nullopt},
        {"another read error: an empty reply", std::nullopt, 10040, L"C:\\Halo", L"10.0.0.2", false, {}, true,
         std::nullopt},
        {"a reply with nothing after its first key", L"\\hostname\\", 0, L"C:\\Halo", L"10.0.0.2", false, {}, true,
         std::nullopt},
        {"no address in the box", L"\\hostname\\Alpha", 0, L"C:\\Halo", L"", false, {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        PreJoinInput input;
        input.datagram = c.datagram;
        input.readError = c.readError;
        input.sender = L"10.0.0.2:2302";
        input.choices = Server(c.address);
        input.gameFolder = c.folder;
        const PreJoinPlan plan = PlanPreJoin(input);
        EXPECT_EQ(plan.releaseSwitches, c.release) << c.what;
        EXPECT_EQ(plan.toasts, c.toasts) << c.what;
        EXPECT_EQ(plan.launch, c.launch) << c.what;
        EXPECT_EQ(plan.announceName, c.announce) << c.what;
        if (plan.launch) {
            EXPECT_EQ(plan.application, std::wstring(c.folder) + L"\\haloce.exe") << c.what;
            EXPECT_EQ(plan.workingFolder, std::wstring(c.folder) + L"\\") << c.what;
        }
        if (c.announce) {
            EXPECT_EQ(plan.announceHost, L"10.0.0.2:2302") << c.what;
        }
    }
    PreJoinInput input;
    input.datagram = L"\\hostname\\Alpha";
    input.gameFolder = L"C:\\Halo";
    input.choices = Server();
    EXPECT_EQ(UnableToLaunchText(PlanPreJoin(input).workingFolder),
              L"Unable to launch game \r\nDirectory: C:\\Halo\\\r\nExe: haloce.exe");
}

TEST(PreJoin, GateTakesOneReplyFromTheQueriedServerPerQuery)
{
    PreJoinGate gate;
    EXPECT_FALSE(gate.Accept(L"10.0.0.2", 2302)) << "nothing asked yet";
    EXPECT_FALSE(gate.AcceptFailure());
    gate.Queried(L"10.0.0.2", 2302);
    EXPECT_FALSE(gate.Accept(L"10.0.0.2", 2303)) << "another port";
    EXPECT_FALSE(gate.Accept(L"10.0.0.3", 2302)) << "another host";
    EXPECT_TRUE(gate.Accept(L"10.0.0.2", 2302));
    EXPECT_FALSE(gate.Accept(L"10.0.0.2", 2302)) << "a second reply";
    gate.Queried(L"10.0.0.2", 2302);
    EXPECT_TRUE(gate.AcceptFailure());
    EXPECT_FALSE(gate.Accept(L"10.0.0.2", 2302)) << "the failure answered the query";
    gate.Queried(L" 10.0.0.2 ", 2302);
    EXPECT_TRUE(gate.Accept(L"10.0.0.2", 2302)) << "the same address written otherwise";
    gate.Queried(L"not an address", 2302);
    EXPECT_FALSE(gate.Waiting());
}

TEST(Mirc, LinesByteForByte)
{
    const std::wstring tail = L" -=] Torvane X 1.2 http://torvanex.example/ [=-";
    EXPECT_EQ(MircJoinLine(L"#clan", L"Alpha", L"10.0.0.2:2302", L"1.2", kWebAddress),
              L"/msg #clan \x03" L"2,0 I have joined Halo CE: Alpha SERVER: halo://10.0.0.2:2302/join" + tail);
    EXPECT_EQ(MircBackLine(L"#clan", L"1.2", kWebAddress), L"/msg #clan \x03" L"2,0 I am back from playing Halo CE." + tail);
    // A name may not add commands: no "|", no line breaks or other control characters.
    EXPECT_EQ(MircJoinLine(L"#c", L"A|/quit\r\nB\x03\x7F\x85", L"h:1", L"1.2", kWebAddress),
              L"/msg #c \x03" L"2,0 I have joined Halo CE: A/quitB SERVER: halo://h:1/join" + tail);
    // Other text of the name stays as it is.
    EXPECT_EQ(MircSafeName(L" J\xE9r\xF4me's $server "), L" J\xE9r\xF4me's $server ");
}

TEST(Mirc, ChannelMustBeOneWord)
{
    struct Case {
        const wchar_t* box;
        std::optional<std::wstring> channel;
    };
    const Case cases[] = {
        {L" #clan ", L"#clan"}, {L"#clan", L"#clan"}, {L"", std::nullopt},         {L"   ", std::nullopt},
        {L"Not Found", std::nullopt}, {L"#a b", std::nullopt}, {L"#a|b", std::nullopt}, {L"#a\tb", std::nullopt},
        {L"#clan\r\n", std::nullopt}, {L"\t#clan", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MircChannel(c.box), c.channel) << testing::PrintToString(std::wstring(c.box));
}

TEST(Mirc, ItemNameIsTheLineOnlyWhenItFits)
{
    const std::wstring fits(255, L'x'), tooLong(256, L'x');
    EXPECT_EQ(MircItemName(fits), fits);
    EXPECT_EQ(MircItemName(tooLong), kMircFallbackItem);
}

TEST(GameFolder, StatusForEachFolderText)
{
    EXPECT_EQ(ExePathStatusFor(L"Not Found"), (ExePathStatus{true, L"Please locate Halo CE", false}));
    EXPECT_EQ(ExePathStatusFor(L""), (ExePathStatus{true, L"Please locate Halo CE", true}));
    EXPECT_EQ(ExePathStatusFor(L"C:\\Games\\Halo"), (ExePathStatus{false, L"Set.", true}));
    EXPECT_EQ(ExePathStatusFor(L"Z:\\gone"), (ExePathStatus{false, L"Set.", true})) << "only compared, never tested";
}
