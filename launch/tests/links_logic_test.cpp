// halo:// links, the handler's registry values, the plug-in start, the installed-map check,
// the game's location and the two HTML pages.
#include "base/error.h"
#include "launch/halourl.h"
#include "launch/htmlexport.h"
#include "launch/tools.h"

#include <gtest/gtest.h>

using namespace launch;

// Each link is parsed and its kind and value are compared, and no case may be refused. For server
// links, the trailing slash and any surrounding quotes are dropped, and an empty link still gives
// Server with an empty value. Player values turn %20 into blanks and trim the outer ones, so
// "%20Big%20Bob%20" gives "Big Bob". Buddy values keep %20 as written.
TEST(HaloUrl, EachFormInItsOrderOfPrecedence)
{
    // A link, the kind ParseHaloUrl must pick for it and the value that action must carry.
    struct Case {
        const wchar_t* link;
        LinkKind kind;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"halo://10.0.0.2:2302/", LinkKind::Server, L"10.0.0.2:2302"},
        {L"halo://10.0.0.2:2302", LinkKind::Server, L"10.0.0.2:2302"},
        {L"\"halo://10.0.0.2:2302/\"", LinkKind::Server, L"10.0.0.2:2302"},
        {L"", LinkKind::Server, L""},
        {L"halo://10.0.0.2:2302/join", LinkKind::Join, L"10.0.0.2:2302"},
        {L"\"halo://10.0.0.2:2302/join/\"", LinkKind::Join, L"10.0.0.2:2302"},
        {L"halo://x/player/Big%20Bob", LinkKind::Player, L"Big Bob"},
        {L"halo://x/player/%20Big%20Bob%20", LinkKind::Player, L"Big Bob"},
        {L"halo://x/buddy/Big%20Bob", LinkKind::Buddy, L"Big%20Bob"},
        {L"halo://x/map/Bloodgulch", LinkKind::Map, L"Bloodgulch"},
        {L"halo://x/map/a/map/Big Map", LinkKind::Map, L"Big Map"},
        // Map beats join and player; player beats join and buddy.
        {L"halo://10.0.0.2:2302/join/map/dangercanyon", LinkKind::Map, L"dangercanyon"},
        {L"halo://x/player/Bob/map/b30", LinkKind::Map, L"b30"},
        {L"halo://10.0.0.2:2302/join/player/Bob", LinkKind::Player, L"Bob"},
        {L"halo://x/buddy/Al/player/Bob", LinkKind::Player, L"Bob"},
        // Quotes inside the link go too.
        {L"halo://x/player/Big\"%20\"Bob", LinkKind::Player, L"Big Bob"},
        {L"halo://x/buddy/\"Al\"", LinkKind::Buddy, L"Al"},
    };
    // Streaming the link after each expectation names the failing case in the gtest report.
    for (const Case& c : cases) {
        const LinkAction action = ParseHaloUrl(c.link);
        EXPECT_EQ(action.kind, c.kind) << c.link;
        EXPECT_EQ(action.value, c.value) << c.link;
        EXPECT_FALSE(action.refused()) << c.link;
    }
}

// A map name is refused when it is empty or holds a path part, a drive colon, a wildcard, a device
// name (even with an extension), an encoded blank or a trailing slash, or when it passes 64
// characters. Player names are refused when nothing is left after decoding and trimming. Buddy
// refusals add the raw name after the text, so "  " yields "Invalid player name:  ".
TEST(HaloUrl, EmptyNamesAndUnsafeMapNamesAreRefusedWithTheirTexts)
{
    // One character more than the longest map name, which is accepted after the loop.
    const std::wstring longName(65, L'a');
    struct Case {
        std::wstring link;
        std::wstring refusal;
    };
    const Case cases[] = {
        {L"halo://x/map/", kInvalidMapName},
        {L"halo://x/map/..\\x", kInvalidMapName},
        {L"halo://x/map/..", kInvalidMapName},
        {L"halo://x/map/c:x", kInvalidMapName},
        {L"halo://x/map/ctf*", kInvalidMapName},
        {L"halo://x/map/CON", kInvalidMapName},
        {L"halo://x/map/lpt1.old", kInvalidMapName},
        {L"halo://x/map/big%20map", kInvalidMapName},
        {L"halo://x/map/b30/", kInvalidMapName},
        {L"halo://x/map/" + longName, kInvalidMapName},
        {L"halo://x/player/", kInvalidPlayerName},
        {L"halo://x/player/%20%20", kInvalidPlayerName},
        {L"halo://x/buddy/", L"Invalid player name:"},
        {L"halo://x/buddy/  ", L"Invalid player name:  "},
    };
    // Only the refusal text is compared here; kind and value of refused links are not checked.
    for (const Case& c : cases)
        EXPECT_EQ(ParseHaloUrl(c.link).refusal, c.refusal) << c.link;
    // Sixty-four characters is the boundary: this passes while the 65-character name above is
    // refused.
    EXPECT_FALSE(ParseHaloUrl(L"halo://x/map/" + std::wstring(64, L'a')).refused());
}

// A server link goes on only with an address and port the query can send to; any other
// text says so once, naming the link on one short line.
TEST(HaloUrl, AServerLinkWithoutAnAddressAndPortSaysSo)
{
    // Every refusal starts with kNoServerAddress and a CRLF, followed by the link as cut to one
    // line.
    const std::wstring noServer = std::wstring(kNoServerAddress) + L"\r\n";
    struct Case {
        std::wstring link;
        std::wstring refusal; // empty: the query goes ahead
    };
    // The out-of-range octet 999 and the ports 65536 and 0 pass, because only the form is judged
    // here. Refused forms include a missing or empty port, non-decimal or signed ports, a second
    // colon, short or doubled-dot addresses and host names. A quoted link is shown without its
    // quotes.
    const Case cases[] = {
        {L"halo://10.0.0.2:2302/", L""},
        {L"halo:// 10.0.0.2 : 2302 /", L""},
        {L"", L""},
        // The query itself tells why these fail.
        {L"halo://999.1.1.1:2302/", L""},
        {L"halo://127.0.0.1:65536/", L""},
        {L"halo://127.0.0.1:0/", L""},
        {L"halo://127.0.0.1/", noServer + L"halo://127.0.0.1/"},
        {L"halo://127.0.0.1:/", noServer + L"halo://127.0.0.1:/"},
        {L"halo://127.0.0.1:abc/", noServer + L"halo://127.0.0.1:abc/"},
        {L"halo://127.0.0.1:0x10/", noServer + L"halo://127.0.0.1:0x10/"},
        // The port is whole decimal digits, as a join link's: the query would read a fraction
        // or a sign as another port. Leading zeros, blanks and tabs around leave the number.
        {L"halo://127.0.0.1:02302/", L""},
        {L"halo://127.0.0.1:\t2302 /", L""},
        {L"halo://127.0.0.1:46101.5/", noServer + L"halo://127.0.0.1:46101.5/"},
        {L"halo://127.0.0.1:2302.0/", noServer + L"halo://127.0.0.1:2302.0/"},
        {L"halo://127.0.0.1:2302./", noServer + L"halo://127.0.0.1:2302./"},
        {L"halo://127.0.0.1:.5/", noServer + L"halo://127.0.0.1:.5/"},
        {L"halo://127.0.0.1:2302e0/", noServer + L"halo://127.0.0.1:2302e0/"},
        {L"halo://127.0.0.1:2.302E3/", noServer + L"halo://127.0.0.1:2.302E3/"},
        {L"halo://127.0.0.1:+2302/", noServer + L"halo://127.0.0.1:+2302/"},
        {L"halo://127.0.0.1: -2302/", noServer + L"halo://127.0.0.1: -2302/"},
        {L"halo://127.0.0.1:23 02/", noServer + L"halo://127.0.0.1:23 02/"},
        {L"halo://127.0.0.1:0x8FE/", noServer + L"halo://127.0.0.1:0x8FE/"},
        {L"halo://127.0.0.1:\xFF12\xFF13\xFF10\xFF12/", noServer + L"halo://127.0.0.1:\xFF12\xFF13\xFF10\xFF12/"},
        {L"halo://127.0.0.1:2302:1/", noServer + L"halo://127.0.0.1:2302:1/"},
        {L"halo://a..b:2302/", noServer + L"halo://a..b:2302/"},
        {L"halo://1.2.3:2302/", noServer + L"halo://1.2.3:2302/"},
        {L"halo://localhost:2302", noServer + L"halo://localhost:2302"},
        {L"halo://CON:2302/", noServer + L"halo://CON:2302/"},
        {L"halo://", noServer + L"halo://"},
        {L"halo:///", noServer + L"halo:///"},
        {L"\"halo://x\"", noServer + L"halo://x"},
        // Cut to one line: at a line break, or after 32 characters.
        {L"halo://x\r\nmore", noServer + L"halo://x..."},
        {L"halo://" + std::wstring(25, L'1'), noServer + L"halo://" + std::wstring(25, L'1')},
        {L"halo://" + std::wstring(26, L'1'), noServer + L"halo://" + std::wstring(25, L'1') + L"..."},
        // A character of two UTF-16 units is not split.
        {L"halo://" + std::wstring(24, L'a') + L"\xD83D\xDE00", noServer + L"halo://" + std::wstring(24, L'a') + L"..."},
    };
    // Refused or not, every link in this table must still be classed as Server.
    for (const Case& c : cases) {
        const LinkAction action = ParseHaloUrl(c.link);
        EXPECT_EQ(action.kind, LinkKind::Server);
        EXPECT_EQ(action.refusal, c.refusal) << c.link;
    }
}

// CommandLineArguments drops the program's name, quoted or not, and the blanks after it, while the
// arguments keep their own quotes. A line holding only the program gives empty text.
TEST(HaloUrl, ArgumentsFollowTheProgramsName)
{
    EXPECT_EQ(CommandLineArguments(L"\"C:\\Program Files\\Torvane X\\torvanex.exe\" \"halo://1.2.3.4:2302/\""),
              L"\"halo://1.2.3.4:2302/\"");
    EXPECT_EQ(CommandLineArguments(L"torvanex.exe   halo://x/map/b30"), L"halo://x/map/b30");
    EXPECT_EQ(CommandLineArguments(L"C:\\torvanex.exe"), L"");
    EXPECT_EQ(CommandLineArguments(L"\"C:\\torvanex.exe\""), L"");
}

// UrlEncodeSpaces writes each blank as %20, keeping leading, trailing and doubled blanks. A name
// holding "%SERVER_RPLAYERS" encodes to empty text. UrlDecodeSpaces trims outer blanks after
// decoding and leaves an incomplete code such as "%2" as it stands.
TEST(HaloUrl, BlankCodesOfPlayerNames)
{
    EXPECT_EQ(UrlEncodeSpaces(L"Big Bob"), L"Big%20Bob");
    EXPECT_EQ(UrlEncodeSpaces(L" Big  Bob "), L"%20Big%20%20Bob%20");
    EXPECT_EQ(UrlEncodeSpaces(L"x%SERVER_RPLAYERS"), L"");
    EXPECT_EQ(UrlDecodeSpaces(L"%20Big%20Bob%20"), L"Big Bob");
    EXPECT_EQ(UrlDecodeSpaces(L"100%2"), L"100%2");
}

// UrlProtocolValues gives five key, value-name and data entries in writing order: the display
// name, the empty "URL Protocol" marker, the shell and open keys, and the command that quotes the
// program and %1. The scheme "ha lo:" comes out as "halo", so the blank and the colon are removed,
// and OpenCommandKey drops the colon too.
TEST(UrlProtocolRegistration, TheFiveValuesInTheirOrder)
{
    const std::vector<RegistryText> expected = {
        {L"halo", L"", L"URL: halo Protocol"},
        {L"halo", L"URL Protocol", L""},
        {L"halo\\shell", L"", L""},
        {L"halo\\shell\\open", L"", L""},
        {L"halo\\shell\\open\\command", L"", L"\"C:\\GAMES\\TORVANEX.EXE\" \"%1\""},
    };
    EXPECT_EQ(UrlProtocolValues(L"ha lo:", L"C:\\GAMES\\TORVANEX.EXE"), expected);
    EXPECT_EQ(OpenCommandKey(L"halo:"), L"halo\\shell\\open\\command");
}

// The registered program path is compared with this program without regard to case or quotes. In
// these cases only %1, quoted or bare, or nothing at all may follow it. An extra argument, another
// folder, "Not Found" and empty text all fail.
TEST(UrlProtocolRegistration, ARegisteredCommandNamesThisProgramWhateverItsCaseAndQuotes)
{
    const std::wstring program = L"C:\\GAMES\\TORVANEX.EXE";
    struct Case {
        const wchar_t* registered;
        bool names;
    };
    const Case cases[] = {
        {L"\"C:\\GAMES\\TORVANEX.EXE\" \"%1\"", true},
        {L"c:\\games\\torvanex.exe %1", true},
        {L"\"c:\\Games\\TorvaneX.exe\"", true},
        {L"C:\\GAMES\\TORVANEX.EXE \"%1\" extra", false},
        {L"\"C:\\OTHER\\TORVANEX.EXE\" \"%1\"", false},
        {L"Not Found", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandNamesProgram(c.registered, program), c.names) << c.registered;
}

// IsPluginName accepts a name ending in ".exe" in any case with something before the dot, and
// rejects anything after that ending or a bare ".exe". PluginPath puts the name under the
// "plugins" folder of the given folder.
TEST(Plugins, OnlyLongNamesEndingInExeAndTheStartsCommandLine)
{
    EXPECT_TRUE(IsPluginName(L"tool.exe"));
    EXPECT_TRUE(IsPluginName(L"Tool.EXE"));
    EXPECT_FALSE(IsPluginName(L"tool.exe.bak"));
    EXPECT_FALSE(IsPluginName(L"tool.exe1"));
    EXPECT_FALSE(IsPluginName(L".exe"));
    EXPECT_EQ(PluginPath(L"C:\\Torvane", L"tool.exe"), L"C:\\Torvane\\plugins\\tool.exe");

    // The plan splits the path into a working folder that keeps its trailing backslash and a
    // program name. The command line is the quoted full path, a blank and kPluginParameter.
    const PluginStart start = PlanPluginStart(L"C:\\Torvane X\\plugins\\tool.exe", kPluginParameter);
    EXPECT_EQ(start.workingFolder, L"C:\\Torvane X\\plugins\\");
    EXPECT_EQ(start.programName, L"tool.exe");
    EXPECT_EQ(start.commandLine, L"\"C:\\Torvane X\\plugins\\tool.exe\" 1.00");
    // The failure text puts the folder and the exe on their own CRLF lines, with a blank before
    // the first break.
    EXPECT_EQ(UnableToLaunchPluginText(start),
              L"Unable to launch plugin \r\nDirectory: C:\\Torvane X\\plugins\\\r\nExe: tool.exe");
}

// The shown text "[...]" means no map was queried, which gives an empty first field and no check.
// The file path is built in lower case ("Big Gulch" becomes "big gulch.map"). For "a.b" the first
// field keeps only "a" while the path uses the whole name. A wildcard, a path or a device sets the
// fourth field and cancels the check. A folder of "Not Found", empty or blank still checks but
// gets no path.
TEST(InstalledMapCheck, WhatIsLookedForAndWhatTheMirrorWindowGets)
{
    struct Case {
        const char* what;
        const wchar_t* shownMap;
        const wchar_t* gameFolder;
        const wchar_t* name;
        MapCheckPlan plan;
    };
    const Case cases[] = {
        {"nothing queried", L"[...]", L"C:\\Halo", L"bloodgulch.map", {L"", false, std::nullopt}},
        {"capitals and a blank", L"Big Gulch", L"C:\\Halo", L"Big Gulch.map",
         {L"Big Gulch", true, L"C:\\Halo\\maps\\big gulch.map"}},
        {"a dot before the extension", L"a.b", L"C:\\Halo", L"a.b.map", {L"a", true, L"C:\\Halo\\maps\\a.b.map"}},
        {"no game folder", L"b30", L"Not Found", L"b30.map", {L"b30", true, std::nullopt}},
        {"an empty game folder", L"b30", L"", L"b30.map", {L"b30", true, std::nullopt}},
        {"a wildcard", L"ctf*", L"C:\\Halo", L"ctf*.map", {L"", false, std::nullopt, true}},
        {"a path", L"..\\x", L"C:\\Halo", L"..\\x.map", {L"", false, std::nullopt, true}},
        {"a device", L"nul", L"C:\\Halo", L"nul.map", {L"", false, std::nullopt, true}},
        {"a blank game folder", L"b30", L"  ", L"b30.map", {L"b30", true, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanMapCheck(c.shownMap, c.gameFolder, c.name), c.plan) << c.what;
}

// The parent folder is returned only when the chosen file itself is haloce.exe in any case. A
// folder of that name further up the path does not count, and other files or empty text give
// nullopt.
TEST(LocateGame, TheParentFolderOfHaloceInAnyCaseAndNothingForOtherFiles)
{
    EXPECT_EQ(GameFolderFromChosenFile(L"C:\\Games\\Halo\\haloce.exe"), L"C:\\Games\\Halo");
    EXPECT_EQ(GameFolderFromChosenFile(L"C:\\Games\\Halo\\HALOCE.EXE"), L"C:\\Games\\Halo");
    EXPECT_EQ(GameFolderFromChosenFile(L"D:\\haloce.exe old\\HaloCE.exe"), L"D:\\haloce.exe old");
    EXPECT_EQ(GameFolderFromChosenFile(L"C:\\Games\\Halo\\halo.exe"), std::nullopt);
    EXPECT_EQ(GameFolderFromChosenFile(L"C:\\Games\\haloce.exe\\readme.txt"), std::nullopt);
    EXPECT_EQ(GameFolderFromChosenFile(L""), std::nullopt);
}

// Angle brackets, ampersand and both quote marks become entities. With the second argument true,
// blanks and tabs also become numeric codes so an unquoted attribute value cannot end early, while
// digits and dots stay as they are.
TEST(HtmlExport, EscapingLeavesOrdinaryTextAloneAndEndsNoAttribute)
{
    EXPECT_EQ(HtmlEscape(L"Big Bob's [CTF] 2302"), L"Big Bob&#39;s [CTF] 2302");
    EXPECT_EQ(HtmlEscape(L"<a href=\"x\">&</a>"), L"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
    EXPECT_EQ(HtmlEscape(L"a b\tc>d", true), L"a&#32;b&#9;c&gt;d");
    EXPECT_EQ(HtmlEscape(L"10.0.0.2", true), L"10.0.0.2");
}

TEST(HtmlExport, ServerListRowsAlternateTheirBackgroundAndLinkEachServer)
{
    const std::wstring page = ServerListPage(
        {{L"Alpha", L"10.0.0.2", L"2302"}, {L"<script>", L"10.0.0.3", L"2303"}, {L"Gamma", L"10.0.0.4", L"2304"}},
        {3, 9, 2026}, L"http://w/", L"1.2.3");
    EXPECT_NE(page.find(L"<tr><td width=5% bgcolor=#999999><font face=verdana size=2><b>1.</b></font></td><td width=20% "
                        L"bgcolor=#999999><font face=verdana size=2><b> Alpha</b></font></td><td width=75% "
                        L"bgcolor=#999999><a href=halo://10.0.0.2:2302>halo://10.0.0.2:2302</a></td></tr>\r\n"),
              std::wstring::npos);
    EXPECT_NE(page.find(L"<b>2.</b>"), std::wstring::npos);
    EXPECT_NE(page.find(L"bgcolor=#333333><font face=verdana size=2><b> &lt;script&gt;</b>"), std::wstring::npos);
    // An unescaped "<script>" could only come from the second name, so its absence proves the name
    // was escaped.
    EXPECT_EQ(page.find(L"<script>"), std::wstring::npos);
    EXPECT_NE(page.find(L"<b>3.</b></font></td><td width=20% bgcolor=#999999>"), std::wstring::npos);
    // The date {3, 9, 2026} is written as 03-09-2026, with each part in that order and the first
    // two padded to two digits. The version is followed by a blank.
    const std::wstring end = L"Generated by <a href=http://w/>Torvane X</a> on 03-09-2026 (version 1.2.3 "
                             L")</i></b></font></body></html>";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

namespace {

// A detail view as a CTF server fills it, with the given players.
GameSummary Summary(std::vector<SummaryPlayer> players, const std::wstring& gameType = L"CTF")
{
    // Index 4 holds the map name and index 9 the game type that picks the score words in the tests
    // below.
    GameSummary s;
    s.serverSettings = {L"01.00.09.0620", L"2302", L"16",  L"False", L"bloodgulch", L"True", L"Team Play",
                        L"False",         L"2",    gameType, L"True", L"CTF",  L"3"};
    s.players = std::move(players);
    s.teamScores = {L"1", L"0"};
    // Sixteen game settings, with index 3 read by %SERVER_TKPEN. Removing one makes any "%" line
    // throw.
    s.gameSettings = {L"0", L"Normal", L"False", L"Kill Penalty", L"Default", L"Yes", L"On", L"On",
                      L"On", L"100%", L"Off", L"Generic", L"Off", L"On", L"Off", L"Off"};
    s.vehicles = {L"Default", L"Default", L"Default"};
    s.serverName = L"Alpha";
    s.playersText = L"2 / 16 players";
    s.address = L"10.0.0.2";
    s.port = L"2302";
    s.date = L"12/13/2026 4:05:06 AM";
    s.version = L"0.1";
    s.makerSite = L"http://w/";
    return s;
}

// The page is built from a single template line, checked to end in CRLF and returned without it.
std::wstring Fill(const std::wstring& line, const GameSummary& s)
{
    std::wstring page = BuildGameSummaryHtml({line}, s);
    EXPECT_EQ(page.substr(page.size() - 2), L"\r\n");
    return page.substr(0, page.size() - 2);
}

} // namespace

// Red rows wrap the name in plain blanks, while blue rows use &nbsp;. Rows alternate evenrow and
// oddrow within each team, starting with evenrow. A red CTF score is padded with two blanks, a
// blue one with none.
TEST(GameSummaryHtml, TeamBlocksForTwoRedPlayersBlueOnlyAndAnEmptyServer)
{
    const GameSummary ctf = Summary({{L"A", L"10", L"Red"}, {L"B", L"3", L"Red"}, {L"C", L"4", L"Blue"}});
    EXPECT_EQ(Fill(L"%SERVER_RPLAYERS", ctf),
              L"<table><tr class=evenrow><td class=redteam> <a href=halo://player/A title='Add A to your Torvane X "
              L"Buddy List!'>A</a> </td><td class=redscore>&nbsp;&nbsp; <b>  10 Flag Captures</b> &nbsp;</td></tr>\r\n"
              L"<tr class=oddrow><td class=redteam> <a href=halo://player/B title='Add B to your Torvane X Buddy "
              L"List!'>B</a> </td><td class=redscore>&nbsp;&nbsp; <b>  3 Flag Captures</b> &nbsp;</td></tr>\r\n"
              L"</table>");
    EXPECT_EQ(Fill(L"%SERVER_BPLAYERS", ctf),
              L"<table><tr class=evenrow><td class=blueteam>&nbsp; <a href=halo://player/C title='Add C to your "
              L"Torvane X Buddy List!'>C</a> &nbsp;</td><td class=bluescore>&nbsp;&nbsp; <b>4 Flag Captures</b> "
              L"&nbsp;</td></tr>\r\n</table>");
    EXPECT_EQ(Fill(L"<p>%SERVER_RCOUNT / %SERVER_BCOUNT / %SERVER_NUMPLAYERS</p>", ctf), L"<p>2 / 1 / 3</p>");
    EXPECT_EQ(Fill(L"%SERVER_PLAYERS", ctf),
              L"<ul> <li> <b>A</b> - (10 Flag Captures) </li><li> <b>B</b> - (3 Flag Captures) </li><li> <b>C</b> - "
              L"(4 Flag Captures) </li></ul>");

    const GameSummary blueOnly = Summary({{L"C", L"4", L"Blue"}}, L"Slayer");
    EXPECT_EQ(Fill(L"%SERVER_RPLAYERS", blueOnly), L"<table></table>");
    EXPECT_NE(Fill(L"%SERVER_BPLAYERS", blueOnly).find(L"<b>  4 Kills</b>"), std::wstring::npos);

    // A lone player named "0 Players" with empty score and team stands for an empty server. It
    // replaces the whole line, <td> included, with the team's "No players" text.
    const GameSummary empty = Summary({{L"0 Players", L"", L""}});
    EXPECT_EQ(Fill(L"<td>%SERVER_RPLAYERS</td>", empty), L"No players on red team.");
    EXPECT_EQ(Fill(L"%SERVER_BPLAYERS", empty), L"No players on blue team.");
    EXPECT_EQ(Fill(L"%SERVER_NUMPLAYERS %SERVER_RCOUNT %SERVER_BCOUNT", empty), L"0 0 0");
    EXPECT_EQ(Fill(L"%SERVER_PLAYERS", empty), L"<ul> No players are connected.</ul>");
}

TEST(GameSummaryHtml, LaterRowsFollowTheFirstWhereverTheTemplatePutIt)
{
    // Builds one expected red CTF row, given its parity, shown name, link code and score.
    const auto row = [](bool even, const std::wstring& name, const std::wstring& link, const std::wstring& score) {
        return std::wstring(even ? L"<tr class=evenrow>" : L"<tr class=oddrow>") +
               L"<td class=redteam> <a href=halo://player/" + link + L" title='Add " + name +
               L" to your Torvane X Buddy List!'>" + name + L"</a> </td><td class=redscore>&nbsp;&nbsp; <b>  " + score +
               L" Flag Captures</b> &nbsp;</td></tr>\r\n";
    };
    const GameSummary s = Summary({{L"A", L"1", L"Red"}, {L"B", L"2", L"Blue"}, {L"C", L"3", L"Red"}});
    // The template's own player placeholders take the first player, the first row goes to
    // every place, and the later rows follow the last.
    EXPECT_EQ(Fill(L"%PLAYER_NAME %SERVER_RPLAYERS|%SERVER_RPLAYERS", s),
              L"<table>A " + row(true, L"A", L"A", L"1") + L"|" + row(true, L"A", L"A", L"1") +
                  row(false, L"C", L"C", L"3") + L"</table>");
    // A name without a link code joins the two halves of a placeholder around it, and the
    // next row goes there as well.
    const GameSummary joined = Summary({{L"%SERVER_", L"1", L"Red"}, {L"B", L"2", L"Red"}});
    // Traced: the first player's link code is empty, so "%SERVER_" and "RPLAYERS" meet and the
    // joined placeholder takes B's row. The written placeholder gets the first row and then B's.
    EXPECT_EQ(Fill(L"%SERVER_%URL_PLAYER_NAMERPLAYERS|%SERVER_RPLAYERS", joined),
              L"<table>" + row(false, L"B", L"B", L"2") + L"|" + row(true, L"%SERVER_", L"", L"1") +
                  row(false, L"B", L"B", L"2") + L"</table>");
    const std::wstring all = L"<ul> <li> <b>A</b> - (1 Flag Captures) </li><li> <b>B</b> - (2 Flag Captures) </li>"
                             L"<li> <b>C</b> - (3 Flag Captures) </li></ul>";
    // %SERVER_PLAYERS puts the full list at every place it occurs, unlike the team placeholders.
    EXPECT_EQ(Fill(L"%SERVER_PLAYERS and %SERVER_PLAYERS", s), all + L" and " + all);
}

// The game type picks the word after each score: CTF and Assault give Flag Captures, Slayer Kills,
// King and Oddball Seconds, Race Points. Blue scores get no padding for CTF and one blank for
// Race. The full list keeps the word only for CTF, Assault and Slayer.
TEST(GameSummaryHtml, ScoreTextsByGameType)
{
    struct Case {
        const wchar_t* gameType;
        const wchar_t* red;
        const wchar_t* blue;
        const wchar_t* all;
    };
    const Case cases[] = {
        {L"CTF", L"<b>  7 Flag Captures</b>", L"<b>7 Flag Captures</b>", L"(7 Flag Captures) </li>"},
        {L"Assault", L"<b>  7 Flag Captures</b>", L"<b>  7 Flag Captures</b>", L"(7 Flag Captures) </li>"},
        {L"Slayer", L"<b>  7 Kills</b>", L"<b>  7 Kills</b>", L"(7 Kills) </li>"},
        {L"King", L"<b>  7 Seconds</b>", L"<b>  7 Seconds</b>", L"(7) </li>"},
        {L"Oddball", L"<b>  7 Seconds</b>", L"<b>  7 Seconds</b>", L"(7) </li>"},
        {L"Race", L"<b>  7 Points</b>", L"<b> 7 Points</b>", L"(7) </li>"},
    };
    // One red and one blue player, each scoring 7, make every score text comparable across game
    // types.
    for (const Case& c : cases) {
        const GameSummary s = Summary({{L"R", L"7", L"Red"}, {L"B", L"7", L"Blue"}}, c.gameType);
        EXPECT_NE(Fill(L"%SERVER_RPLAYERS", s).find(c.red), std::wstring::npos) << c.gameType;
        EXPECT_NE(Fill(L"%SERVER_BPLAYERS", s).find(c.blue), std::wstring::npos) << c.gameType;
        EXPECT_NE(Fill(L"%SERVER_PLAYERS", s).find(c.all), std::wstring::npos) << c.gameType;
    }
}

TEST(GameSummaryHtml, PlainPlaceholdersLongerOnesFirstAndLinksKeepTheirForms)
{
    // The blank in the map name shows the map link using attribute escaping (&#32;), while player
    // links use %20.
    GameSummary s = Summary({{L"Big Bob", L"1", L"Red"}});
    s.serverSettings[4] = L"Big Gulch";
    // Longer placeholders are replaced before their prefixes, so %SERVER_TKPEN gives "Kill
    // Penalty" while %SERVER_TK gives "False".
    EXPECT_EQ(Fill(L"%SERVER_TKPEN|%SERVER_TK|%SERVER_DEDICATED|%SERVER_DED", s), L"Kill Penalty|False|True|True");
    // The server link ends in a slash and shows the server name, and the join link adds "join"
    // after it.
    EXPECT_EQ(Fill(L"%SERVER_URL %SERVER_JOIN_URL", s),
              L"<a href=halo://10.0.0.2:2302/>Alpha</a> <a href=halo://10.0.0.2:2302/join>[Join Server]</a>");
    EXPECT_EQ(Fill(L"%SERVER_MAP", s), L"<a href=halo://map/Big&#32;Gulch>Big Gulch</a>");
    EXPECT_NE(Fill(L"%SERVER_RPLAYERS", s).find(L"href=halo://player/Big%20Bob title='Add Big Bob to"),
              std::wstring::npos);
    // The name and address:port go to the maker site as EncodeLinkValue byte codes.
    EXPECT_EQ(Fill(L"%SERVER_BUTTON", s),
              L"<a href=http://w/?pellowname=%41%6C%70%68%61&pellowserver=%31%30%2E%30%2E%30%2E%32%3A%32%33%30%32><img "
              L"src=images/tvnex-button.gif alt='Download Torvane X!' border=0 vspacing=4 hspacing=4 align=left></a>");
    EXPECT_EQ(Fill(L"%SERVER_GAMEVER %SERVER_PORT %SERVER_PMAX %SERVER_PW %SERVER_GMODE %SERVER_CMODE %SERVER_PCOUNT "
                   L"%SERVER_GTYPE %SERVER_TPLAY %SERVER_GVAR %SERVER_MAXFRAGS %SERVER_TVNEVER %SERVER_DATE",
                   s),
              L"01.00.09.0620 2302 16 False Team Play False 2 / 16 players CTF True CTF 3 0.1 12/13/2026 4:05:06 AM");
}

TEST(GameSummaryHtml, InsertedValuesAreEscapedAndNeverReadForPlaceholders)
{
    // Sixteen players whose names are placeholders would grow the page without bound if inserted
    // text were scanned again.
    GameSummary s = Summary({});
    for (int i = 0; i < 16; ++i)
        s.players.push_back({L"%SERVER_RPLAYERS", L"0", L"Red"});
    s.serverName = L"<i>%PLAYER_NAME</i> %SERVER_NAME";
    const std::wstring rows = Fill(L"%SERVER_RPLAYERS", s);
    // One row a player, each naming the player as written.
    size_t count = 0;
    // Counts row openings, searching again one character past each match.
    for (size_t at = rows.find(L"<tr class="); at != std::wstring::npos; at = rows.find(L"<tr class=", at + 1))
        ++count;
    EXPECT_EQ(count, 16u);
    // Sixteen rows fit well under this bound only if no inserted name is expanded again.
    EXPECT_LT(rows.size(), 16u * 300u);
    EXPECT_NE(rows.find(L"title='Add %SERVER_RPLAYERS to your"), std::wstring::npos);
    // A name holding the marker gets no player link (its blank code is empty).
    EXPECT_NE(rows.find(L"href=halo://player/ title="), std::wstring::npos);
    // %SERVER_NAME in the template is filled once, with "Alpha", while the same text inside a
    // player name stays literal, and its quotes are escaped.
    const std::wstring named = Fill(L"%SERVER_NAME %SERVER_RPLAYERS", Summary({{L"%SERVER_NAME\"'", L"<1>", L"Red"}}));
    EXPECT_EQ(named.find(L"<table>Alpha <tr class=evenrow>"), 0u);
    EXPECT_NE(named.find(L">%SERVER_NAME&quot;&#39;</a>"), std::wstring::npos);
    // "Alpha" occurs only once, so the %SERVER_NAME inside the player's name was not replaced.
    EXPECT_EQ(named.find(L"Alpha", 1), named.find(L"Alpha"));
    // A server name holding placeholders is escaped and copied literally, never expanded.
    EXPECT_EQ(Fill(L"[%SERVER_NAME]", s), L"[&lt;i&gt;%PLAYER_NAME&lt;/i&gt; %SERVER_NAME]");
    // A single quote in a name becomes &#39; in both the title and the link, so the quoted title
    // cannot be closed from inside the name. The score is escaped as well.
    const std::wstring quoted = Fill(L"%SERVER_RPLAYERS", Summary({{L"x' onmouseover='y", L"<1>", L"Red"}}));
    EXPECT_NE(quoted.find(L"title='Add x&#39; onmouseover=&#39;y to"), std::wstring::npos);
    EXPECT_NE(quoted.find(L"href=halo://player/x&#39;%20onmouseover=&#39;y "), std::wstring::npos);
    EXPECT_NE(quoted.find(L"<b>  &lt;1&gt; Flag Captures</b>"), std::wstring::npos);
}

TEST(GameSummaryHtml, LinesWithoutPercentAreCopiedAndShortListsFailTheExport)
{
    GameSummary s = Summary({{L"A", L"1", L"Red"}});
    s.gameSettings.pop_back();
    // Lines without "%" are copied with CRLF even when the summary's lists are short.
    EXPECT_EQ(BuildGameSummaryHtml({L"<html>", L"</html>"}, s), L"<html>\r\n</html>\r\n");
    // Any line with "%" reads every plain value, even one it does not show.
    EXPECT_THROW(BuildGameSummaryHtml({L"<html>", L"%SERVER_NAME"}, s), base::Error);
    // With no players at all, plain placeholders still work, but player placeholders throw, so an
    // empty server needs the "0 Players" entry.
    GameSummary noPlayers = Summary({});
    EXPECT_EQ(Fill(L"%SERVER_NAME", noPlayers), L"Alpha");
    EXPECT_THROW(Fill(L"%SERVER_RPLAYERS", noPlayers), base::Error);
    EXPECT_THROW(Fill(L"%SERVER_NUMPLAYERS", noPlayers), base::Error);
}

TEST(GameSummaryHtml, TemplateLinesEndAtAnyLineBreak)
{
    // A CRLF, a lone LF or a lone CR each end a line.
    EXPECT_EQ(SplitLines(L"a\r\nb\nc\rd"), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
    // A final break adds no empty line, but a blank line before it stays, and empty text gives no
    // lines.
    EXPECT_EQ(SplitLines(L"a\r\n\r\n"), (std::vector<std::wstring>{L"a", L""}));
    EXPECT_TRUE(SplitLines(L"").empty());
}

TEST(GameSummaryHtml, LinkValuesWriteTwoHexDigitsForEveryByte)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* encoded;
    };
    // Each byte becomes "%" and two uppercase hex digits. Outer blanks are trimmed and inner runs
    // of blanks are cut to two, so both four and three blanks give %20%20, and empty text gives
    // empty text.
    const Case cases[] = {
        {L"Big Bob", L"%42%69%67%20%42%6F%62"},
        {L"a\tb", L"%61%09%62"},
        {L"\x01", L"%01"},
        {L"  a    b  ", L"%61%20%20%62"},
        {L"a   b", L"%61%20%20%62"},
        {L"\xE9", L"%E9"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeLinkValue(c.text), c.encoded) << c.text;
    // The optional second argument turns the text into bytes, and here a stub returning one byte
    // gives "%80".
    EXPECT_EQ(EncodeLinkValue(L"\x20AC", [](const std::wstring&) { return std::string("\x80"); }), L"%80");
    // IsEven holds for zero and for negative even numbers.
    EXPECT_TRUE(IsEven(0));
    EXPECT_TRUE(IsEven(-2));
    EXPECT_FALSE(IsEven(3));
}
