// The join's command line, password look-up and order of work; the mIRC lines; the game
// folder's status.
#include "launch/gamefolder.h"
#include "launch/launchoptions.h"
#include "launch/mircline.h"
#include "core/serveraddress.h"
#include "launch/webaddress.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

using namespace launch;

namespace {

// Only the server boxes are filled; every other field keeps its default, which the "everything
// off" case expects to add no option.
LaunchChoices Server(std::wstring address = L"10.0.0.2", std::wstring port = L"2302")
{
    LaunchChoices c;
    c.address = std::move(address);
    c.port = std::move(port);
    return c;
}

// Only blank and tab separate arguments in the model below; other whitespace stays inside an
// argument.
bool IsBreak(wchar_t c) { return c == L' ' || c == L'\t'; }

// How the game's runtime splits its command line, written from the documented rules of
// CommandLineToArgvW: arguments are separated by blanks and tabs. The first one, the
// program's name, runs to the first blank or tab, or from a leading double quote to the next
// one, with no escapes. In the others a double quote starts or ends a quoted part, in which
// blanks and tabs belong to the argument; 2n backslashes before a double quote give n
// backslashes and the quote delimits, 2n+1 give n backslashes and a literal quote; other
// backslashes are literal.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    size_t at = 0;
    std::wstring program;
    // A leading quote makes the program name run to the next quote; with no closing one it takes
    // the rest of the line.
    if (!line.empty() && line[0] == L'"') {
        const size_t close = line.find(L'"', 1);
        program = line.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1);
        // Characters after the closing quote up to a break still join the program name, since the
        // loop below appends them.
        at = close == std::wstring_view::npos ? line.size() : close + 1;
    }
    while (at < line.size() && !IsBreak(line[at]))
        program += line[at++];
    arguments.push_back(program);
    for (;;) {
        // Runs of breaks are skipped; trailing breaks end the line without adding an empty
        // argument.
        while (at < line.size() && IsBreak(line[at]))
            ++at;
        if (at == line.size())
            return arguments;
        std::wstring argument;
        bool quoted = false;
        // A break ends the argument only outside quotes; inside, blanks and tabs are kept.
        while (at < line.size() && (quoted || !IsBreak(line[at]))) {
            size_t backslashes = 0;
            // Backslashes are counted first, because their meaning depends on whether a quote
            // follows them.
            while (at < line.size() && line[at] == L'\\')
                ++backslashes, ++at;
            if (at < line.size() && line[at] == L'"') {
                // Three backslashes and a quote give one backslash and a literal quote; two and a
                // quote give one backslash and toggle quoting.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1)
                    argument += L'"';
                else
                    quoted = !quoted;
                ++at;
                continue;
            }
            // Backslashes not before a quote are kept as typed, and the next character joins the
            // argument unless it is a break outside quotes.
            argument.append(backslashes, L'\\');
            if (at < line.size() && (quoted || !IsBreak(line[at])))
                argument += line[at++];
        }
        // A bare quote pair such as "" toggles quoting twice and is pushed as an empty argument.
        arguments.push_back(argument);
    }
}

// The arguments the game should see after its (empty) program name.
std::vector<std::wstring> ExpectedArguments(const LaunchChoices& c, const std::wstring& server)
{
    // The program name is expected empty because LaunchOptions' lines start with a blank.
    std::vector<std::wstring> expected = {L""};
    if (c.console)
        expected.push_back(L"-console");
    if (c.screenshot)
        expected.push_back(L"-screenshot");
    if (c.noVideo)
        expected.push_back(L"-novideo");
    if (c.noJoystick)
        expected.push_back(L"-nojoystick");
    // A password of only blanks and tabs is expected to add no pair; any other password, blanks
    // and all, is expected as one whole argument.
    if (c.password && c.password->find_first_not_of(L" \t") != std::wstring::npos) {
        expected.push_back(L"-password");
        expected.push_back(*c.password);
    }
    // A blank is put in front so the first video word is not read as the program name; empty
    // words, as from a bare quote pair, are dropped.
    for (const std::wstring& word : SplitCommandLine(L" " + c.videoText))
        if (!word.empty())
            expected.push_back(word);
    // The server always comes last, so nothing in the password or video text may reach past it.
    expected.push_back(L"-connect");
    expected.push_back(server);
    return expected;
}

// Renders text for failure messages: tabs as <TAB>, ASCII as is, and anything else as its decimal
// code, so blanks and tabs can be told apart.
std::string Shown(const std::wstring& text)
{
    std::string shown;
    for (const wchar_t c : text)
        shown += c == L'\t' ? std::string("<TAB>") : c < 0x80 ? std::string(1, static_cast<char>(c)) : "<U+" + std::to_string(c) + ">";
    return shown;
}

} // namespace

// Checks whole lines byte for byte, including the fixed runs of blanks the line keeps when options
// are off, so a change in spacing shows here even where the split would be the same.
TEST(LaunchOptions, PiecesInTheirFixedOrder)
{
    struct Case {
        const char* what;
        LaunchChoices choices;
        const wchar_t* expected;
    };
    LaunchChoices allOn = Server(L"10.0.0.2", L"2302");
    allOn.console = allOn.screenshot = allOn.noVideo = allOn.noJoystick = true;
    allOn.password = L"W";
    allOn.videoText = L"-use14";
    LaunchChoices videoWithBlanks = Server();
    videoWithBlanks.noJoystick = true;
    videoWithBlanks.videoText = L" -use14 -nojoystick ";
    LaunchChoices noPort = Server(L"10.0.0.2", L"");
    noPort.console = true;
    LaunchChoices noAddress = Server(L"", L"2302");
    LaunchChoices blankVideo = Server();
    blankVideo.videoText = L" ";
    LaunchChoices blankPassword = Server();
    blankPassword.password = L" \t ";
    LaunchChoices spacedPassword = Server();
    spacedPassword.password = L" a\"b ";
    const auto video = [](const wchar_t* text) {
        LaunchChoices c = Server();
        c.videoText = text;
        return c;
    };
    const Case cases[] = {
        {"everything off", Server(), L"       -connect 10.0.0.2:2302"},
        {"everything on", allOn, L" -console -screenshot -novideo -nojoystick -password W  -use14 -connect 10.0.0.2:2302"},
        {"video text trimmed, joystick twice", videoWithBlanks,
         L"    -nojoystick  -use14 -nojoystick -connect 10.0.0.2:2302"},
        {"no port: no connect part", noPort, L" -console     "},
        {"no address: a blank for the connect part", noAddress, L"       "},
        {"blank combo", blankVideo, L"       -connect 10.0.0.2:2302"},
        {"the server as the check reads it", Server(L" 10.0.0.2\t", L"\t 02302 "), L"       -connect 10.0.0.2:2302"},
        {"no server the check refuses", Server(L"10.0.0.2 -x", L"2302"), L"      "},
        {"a port the check refuses", Server(L"10.0.0.2", L"0"), L"      "},
        {"a password of blanks is none", blankPassword, L"       -connect 10.0.0.2:2302"},
        {"a password with blanks is quoted", spacedPassword, L"     -password \" a\\\"b \"   -connect 10.0.0.2:2302"},
        // The video options as typed, but a quote they leave open is closed before the server.
        {"an open quote is closed", video(L"-use14\""), L"      -use14\"\" -connect 10.0.0.2:2302"},
        {"an open quote around blanks", video(L"-use14 \"-a b"), L"      -use14 \"-a b\" -connect 10.0.0.2:2302"},
        {"backslashes before the closing quote doubled", video(L"\"c:\\x\\"),
         L"      \"c:\\x\\\\\" -connect 10.0.0.2:2302"},
        {"closed quotes stay", video(L"-a \"b c\" -d"), L"      -a \"b c\" -d -connect 10.0.0.2:2302"},
        {"an escaped quote opens nothing", video(L"-a\\\" b"), L"      -a\\\" b -connect 10.0.0.2:2302"},
        {"a doubled quote inside quotes ends them", video(L"\"a\"\""), L"      \"a\"\" -connect 10.0.0.2:2302"},
        {"a tripled quote inside quotes does not", video(L"\"a\"\"\""), L"      \"a\"\"\"\" -connect 10.0.0.2:2302"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchOptions(c.choices), c.expected) << c.what;
}

// Each value is checked twice: the exact quoting CommandLineArgument gives, and that the split
// model reads it back as one argument equal to the value.
TEST(LaunchOptions, EachValueIsOneArgument)
{
    struct Case {
        const wchar_t* value;
        const wchar_t* argument;
    };
    // Quotes are added only for an empty value or one with a blank, tab or quote; backslashes are
    // doubled only where they end up before a quote, as in the value ending "y\".
    const Case cases[] = {
        {L"s3cret", L"s3cret"},
        {L"back\\slash\\", L"back\\slash\\"}, // no quotes needed: backslashes stay literal
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"a\tb", L"\"a\tb\""},
        {L"a\"b", L"\"a\\\"b\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"c:\\x y\\", L"\"c:\\x y\\\\\""},
        {L"\\\\", L"\\\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLineArgument(c.value), c.argument) << Shown(c.value);
        // The leading blank gives an empty program name, so the value must come back as the only
        // argument after it.
        EXPECT_EQ(SplitCommandLine(std::wstring(L" ") + CommandLineArgument(c.value)),
                  (std::vector<std::wstring>{L"", c.value}))
            << Shown(c.value);
    }
}

// For any password, address and port the check accepts, the game reads back exactly the
// options, each value whole.
TEST(LaunchOptions, TheGameReadsBackExactlyTheOptions)
{
    // Passwords that look like options, carry quotes and backslashes, are blank, non-ASCII or
    // empty.
    const std::vector<std::wstring> nastyPasswords = {
        L"abc -console -connect 6.6.6.6:1", L"a\"b c\" -x", L"trailing\\", L"two \\\\", L"\\\"", L"\"", L"\\",
        L"   ", L"\t", L" \t ", L" x ", L"a\\\\\"b", L"\"\"", L"\" \"", L"-connect", L"%s %1", L"x\\ \\\"y\\",
        L"caf\u00E9 \u2022", L"",
    };
    // Servers the check accepts although written with padding, leading zeros or values at the ends
    // of their ranges.
    const std::vector<std::pair<std::wstring, std::wstring>> nastyServers = {
        {L"10.0.0.2 ", L" 2302"}, {L"\t10.0.0.2\t", L"2302\t"}, {L"010.000.0.2", L"02302"}, {L"255.255.255.255", L"65535"},
        {L"0.0.0.0", L"1"},
    };
    struct Case {
        LaunchChoices choices;
        std::wstring server; // what the game should be told to connect to
    };
    std::vector<Case> cases;
    // Every password meets every server: 19 passwords by 5 servers give 95 cases.
    for (const std::wstring& password : nastyPasswords)
        for (const auto& [address, port] : nastyServers) {
            LaunchChoices c = Server(address, port);
            c.password = password;
            c.console = true;
            const auto number = core::ParseIPv4(address);
            // The expected server is rebuilt from the parsed address and port, so padding and
            // zeros drop out; "02302" is expected as port 2302.
            cases.push_back({c, core::Endpoint{*number, *core::ParsePort(port)}.AddressText() + L":" +
                                    std::to_wstring(*core::ParsePort(port))});
        }

    // Generated cases: passwords of the characters that matter to the split, servers with
    // blanks, tabs and leading zeros around their numbers.
    std::mt19937 random(20261213);
    // The characters the split treats specially (blank, tab, quote, backslash) plus a dash, colon,
    // percent, letters and one non-ASCII letter.
    const std::wstring alphabet = L"ab -\"\\\t:%\u00E9";
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto padding = [&] {
        std::wstring pad;
        for (int i = pick(0, 2); i > 0; --i)
            pad += pick(0, 1) == 1 ? L' ' : L'\t';
        return pad;
    };
    // At most one leading zero, and only for parts below 100 and ports below 10000, so no number
    // grows past three or five digits.
    const auto zeros = [&] { return std::wstring(static_cast<size_t>(pick(0, 1)), L'0'); };
    const std::wstring videoTexts[] = {L"", L"-use14", L" -use20 -nojoystick "};
    for (int n = 0; n < 3000; ++n) {
        std::wstring password;
        for (int i = pick(0, 10); i > 0; --i)
            password += alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        const int parts[] = {pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255)};
        const int port = pick(1, 65535);
        std::wstring address = padding();
        for (int i = 0; i < 4; ++i)
            address += (i ? L"." : L"") + (parts[i] < 100 ? zeros() : L"") + std::to_wstring(parts[i]);
        address += padding();
        LaunchChoices c = Server(address, padding() + (port < 10000 ? zeros() : L"") + std::to_wstring(port) + padding());
        // A pick of 0 out of 0 to 7 leaves about one case in eight with no password at all.
        if (pick(0, 7) > 0)
            c.password = password;
        c.console = pick(0, 1) == 1, c.screenshot = pick(0, 1) == 1, c.noVideo = pick(0, 1) == 1, c.noJoystick = pick(0, 1) == 1;
        c.videoText = videoTexts[pick(0, 2)];
        // The expected server is the numbers printed plainly, without padding or zeros.
        cases.push_back({c, std::to_wstring(parts[0]) + L"." + std::to_wstring(parts[1]) + L"." +
                                std::to_wstring(parts[2]) + L"." + std::to_wstring(parts[3]) + L":" +
                                std::to_wstring(port)});
    }

    for (const Case& c : cases) {
        // The check must accept each case first; otherwise LaunchOptions leaves out the connect
        // part and the expected list would not apply.
        ASSERT_TRUE(core::IsJoinableServer(c.choices.address, c.choices.port))
            << Shown(c.choices.address) << " " << Shown(c.choices.port);
        const std::wstring line = LaunchOptions(c.choices);
        ASSERT_EQ(SplitCommandLine(line), ExpectedArguments(c.choices, c.server))
            << "password " << Shown(c.choices.password.value_or(L"(none)")) << ", server " << Shown(c.choices.address)
            << ":" << Shown(c.choices.port) << ", line " << Shown(line);
    }
}

// One backslash is added whatever the text ends with, so a folder already ending in one gets two,
// and a bare drive becomes its root.
TEST(LaunchOptions, WorkingFolderEndsWithOneBackslashPerPart)
{
    EXPECT_EQ(GameWorkingFolder(L"C:\\Games\\Halo"), L"C:\\Games\\Halo\\");
    EXPECT_EQ(GameWorkingFolder(L"C:\\Games\\Halo\\"), L"C:\\Games\\Halo\\\\");
    EXPECT_EQ(GameWorkingFolder(L"D:"), L"D:\\");
}

TEST(PreJoin, PasswordFromTheFirstMatchingFavouriteOfAProtectedServer)
{
    // The rows cover another server, an empty and a blank stored password that must be passed
    // over, a later duplicate that must lose, a loosely written address that must still match, and
    // an address that does not parse.
    const std::vector<core::FavoriteEntry> favourites = {
        {L"Other", L"10.0.0.9:2302", L"CTF", L"nope"},
        {L"Empty", L"10.0.0.2:2302", L"CTF", L""},
        {L"First", L"10.0.0.2:2302", L"CTF", L"secret"},
        {L"Second", L"10.0.0.2:2302", L"CTF", L"later"},
        {L"Blank", L"10.0.0.4:2302", L"CTF", L" \t "},
        {L"Real", L"10.0.0.4:2302", L"CTF", L"real"},
        {L"Written loosely", L" 010.000.000.005 : 02302 ", L"CTF", L"loose"},
        {L"No address", L"10.0.0:2302", L"CTF", L"odd"},
    };
    struct Case {
        const char* what;
        const wchar_t* datagram;
        const wchar_t* address;
        std::optional<std::wstring> password;
        const wchar_t* port = L"2302";
    };
    // Only the password key counts, and only when its value is not "0" or it comes last with no
    // value; "password" appearing as a player or host name, in a value position, is no key.
    const Case cases[] = {
        {"protected: first row with a password wins", L"\\hostname\\Alpha\\password\\1\\mapname\\x", L"10.0.0.2",
         L"secret"},
        {"\"0\" means no password", L"\\hostname\\Alpha\\password\\0", L"10.0.0.2", std::nullopt},
        {"a last \"password\" key counts as protected", L"\\hostname\\Alpha\\mapname\\x\\password", L"10.0.0.2",
         L"secret"},
        {"a player named password is no key", L"\\hostname\\Alpha\\player_0\\password\\score_0\\3", L"10.0.0.2",
         std::nullopt},
        {"a server named password is no key", L"\\hostname\\password\\password\\0", L"10.0.0.2", std::nullopt},
        {"no favourite for the server", L"\\hostname\\Alpha\\password\\1", L"10.0.0.3", std::nullopt},
        {"a stored password of blanks is none", L"\\hostname\\Alpha\\password\\1", L"10.0.0.4", L"real"},
        // The server the game is told to join, whatever the boxes hold around it.
        {"a blank before the address", L"\\hostname\\Alpha\\password\\1", L" 10.0.0.2", L"secret"},
        {"a blank after the port", L"\\hostname\\Alpha\\password\\1", L"10.0.0.2", L"secret", L"2302 "},
        {"tabs around both", L"\\hostname\\Alpha\\password\\1", L"\t10.0.0.2\t", L"secret", L"\t2302\t"},
        {"leading zeros", L"\\hostname\\Alpha\\password\\1", L"010.000.000.002", L"secret", L"02302"},
        {"a favourite written with zeros and blanks", L"\\hostname\\Alpha\\password\\1", L"10.0.0.5", L"loose"},
        {"another port is another server", L"\\hostname\\Alpha\\password\\1", L"10.0.0.2", std::nullopt, L"2303"},
        {"no server the game could join", L"\\hostname\\Alpha\\password\\1", L"10.0.0", std::nullopt},
    };
    for (const Case& c : cases) {
        PreJoinInput input;
        input.datagram = c.datagram;
        input.choices = Server(c.address, c.port);
        input.gameFolder = L"C:\\Halo";
        input.favourites = favourites;
        const PreJoinPlan plan = PlanPreJoin(input);
        LaunchChoices expected = Server(c.address, c.port);
        expected.password = c.password;
        // The plan is compared with LaunchOptions on the expected password, so these cases test
        // the look-up, while the tests above test the line itself.
        EXPECT_EQ(plan.commandLine, LaunchOptions(expected)) << c.what;
    }
}

// Each case feeds one reply or read error through PlanPreJoin and checks the four things the
// handler acts on.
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
    // The "server gone" error releases the switches, shows its message and still starts the game
    // when a folder is set; the other read error shows nothing and plans as an empty reply.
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
        // Program and folder are checked only when the game is to start, and the host only when an
        // announcement is planned; the host is the sender, not the address box.
        if (plan.launch) {
            EXPECT_EQ(plan.application, std::wstring(c.folder) + L"\\haloce.exe") << c.what;
            EXPECT_EQ(plan.workingFolder, std::wstring(c.folder) + L"\\") << c.what;
        }
        if (c.announce) {
            EXPECT_EQ(plan.announceHost, L"10.0.0.2:2302") << c.what;
        }
    }
    // A last plan checks UnableToLaunchText: the working folder with its added backslash between
    // fixed lines separated by CR LF.
    PreJoinInput input;
    input.datagram = L"\\hostname\\Alpha";
    input.gameFolder = L"C:\\Halo";
    input.choices = Server();
    EXPECT_EQ(UnableToLaunchText(PlanPreJoin(input).workingFolder),
              L"Unable to launch game \r\nDirectory: C:\\Halo\\\r\nExe: haloce.exe");
}

// A query lets through one reply from the queried host and port only; a failure uses up the query,
// the address is compared after parsing so blanks around it do not matter, and an address that
// does not parse leaves nothing waiting.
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

// Whole lines show the colour code, the order of fields, and that MircSafeName removes only "|"
// and control characters, keeping quotes, dollars and non-ASCII letters.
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
    // Only blanks are trimmed; a tab or line break is a control character and rejects the box, so
    // "\t#clan" fails.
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
    // 255 is the last length kept as the item name; one more switches to the fallback.
    const std::wstring fits(255, L'x'), tooLong(256, L'x');
    EXPECT_EQ(MircItemName(fits), fits);
    EXPECT_EQ(MircItemName(tooLong), kMircFallbackItem);
}

TEST(GameFolder, StatusForEachFolderText)
{
    // Only the text is read: "Not Found" and empty both ask to locate the game but differ in the
    // last field, and any other text counts as set without a look at the disk.
    EXPECT_EQ(ExePathStatusFor(L"Not Found"), (ExePathStatus{true, L"Please locate Halo CE", false}));
    EXPECT_EQ(ExePathStatusFor(L""), (ExePathStatus{true, L"Please locate Halo CE", true}));
    EXPECT_EQ(ExePathStatusFor(L"C:\\Games\\Halo"), (ExePathStatus{false, L"Set.", true}));
    EXPECT_EQ(ExePathStatusFor(L"Z:\\gone"), (ExePathStatus{false, L"Set.", true})) << "only compared, never tested";
}
