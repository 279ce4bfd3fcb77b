/*
 * Tests ParseDetailReply, which turns a server's full query reply into the detail window's
 * settings list, player rows, team scores, status line and labels. The tests also cover
 * DetailCaption, IsSafeMapName and the player-row comparison and sort built on those parts. Most
 * tests start from ExampleReply, which is a hostname pair, a fixed run of settings pairs and two
 * players. They then compare the parsed parts field by field with a reply built another way.
 * Parsed expects the reply to be readable and falls back to a default DetailReply, so a failed
 * parse shows up as a test failure and not as a crash.
 */
#include "core/detailreply.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Thirteen settings pairs in the order the settings list keeps them. player_flags comes last and
// is not listed as a setting: the first test finds it decoded into gameSettings instead.
const std::wstring kSettingsPairs =
    L"\\gamever\\01.00.07.0616\\hostport\\0\\maxplayers\\16\\password\\0\\mapname\\bloodgulch"
    L"\\dedicated\\1\\gamemode\\openplaying\\game_classic\\0\\numplayers\\2\\gametype\\CTF"
    L"\\teamplay\\1\\gamevariant\\CTF\\fraglimit\\3\\player_flags\\6,70";

// The player names are parameters so a test can put key-like text in value positions. Player
// scores 4 and 7, teams 0 and 1 and team scores 2 and 1 stay fixed.
std::wstring ExampleReply(std::wstring_view playerA = L"A", std::wstring_view playerB = L"B")
{
    return L"\\hostname\\Alpha" + kSettingsPairs + L"\\player_0\\" + std::wstring(playerA) +
           L"\\player_1\\" + std::wstring(playerB) +
           L"\\score_0\\4\\score_1\\7\\ping_0\\50\\ping_1\\60\\team_0\\0\\team_1\\1"
           L"\\score_t0\\2\\score_t1\\1";
}

// EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a value.
// value_or lets the test go on after the failure is recorded.
DetailReply Parsed(std::wstring_view datagram)
{
    auto reply = ParseDetailReply(datagram);
    EXPECT_TRUE(reply) << std::wstring(datagram);
    return reply.value_or(DetailReply{});
}

} // namespace

// Password 0 reads False, dedicated 1 and teamplay 1 read True, team 0 is Red and team 1 is Blue.
// Team scores 2 against 1 give the Red line and the red colour.
TEST(DetailReply, ExampleReplyFillsEveryPart)
{
    auto reply = Parsed(ExampleReply());
    const std::vector<DetailSetting> settings{
        {L"Game Version", L"01.00.07.0616"}, {L"Server Port", L"0", true},
        {L"Max. Players", L"16"},            {L"Password", L"False"},
        {L"Map Name", L"bloodgulch"},        {L"Dedicated", L"True"},
        {L"Game Mode", L"openplaying"},      {L"Classic Mode", L"False"},
        {L"Current Players", L"2"},          {L"Game Type", L"CTF"},
        {L"Team Play", L"True"},             {L"Game Variant", L"CTF"},
        {L"Frag Limit", L"3"}};
    EXPECT_EQ(reply.settings, settings);
    const std::vector<PlayerRow> players{{L"A", L"4", L"Red"}, {L"B", L"7", L"Blue"}};
    EXPECT_EQ(reply.players, players);
    EXPECT_EQ(reply.redScore, 2);
    EXPECT_EQ(reply.blueScore, 1);
    EXPECT_EQ(reply.statusLine, L"Red is winning: 2 - 1");
    EXPECT_EQ(reply.statusColour, kRed);
    EXPECT_EQ(reply.serverName, L"Alpha");
    EXPECT_EQ(reply.mapLabel, L"bloodgulch");
    EXPECT_EQ(reply.gameTypeLabel, L"CTF");
    EXPECT_EQ(reply.gameVariantLabel, L"CTF");
    EXPECT_EQ(reply.playersLabel, L"2 / 16 players");
    EXPECT_TRUE(reply.mapNameSafe);
    EXPECT_FALSE(reply.passwordRequired);
    ASSERT_TRUE(reply.gameSettings);
    EXPECT_EQ(reply.gameSettings->teamKilling, L"Not Allowed");
    // The caption is name, count/limit players, then the product name and the given version. With
    // true, no full-server note is added (see PasswordAndCaption).
    EXPECT_EQ(DetailCaption(reply, L"1.0.5", true),
              L" [ Alpha - 2/16 players ] Pellow's Torvane - Version 1.0.5");
}

// Each name is either a key the parser reads or a bare number. Put in as both players' names, it
// must leave everything but those two rows as in the plain reply, so keys are read only from key
// positions.
TEST(DetailReply, HostilePlayerNamesChangeNothingButTheirOwnRow)
{
    const auto plain = Parsed(ExampleReply());
    for (auto name : {L"numplayers", L"password", L"mapname", L"gametype", L"fraglimit",
                      L"score_t0", L"score_t1", L"player_flags", L"maxplayers", L"score_0",
                      L"team_0", L"player_5", L"1"}) {
        auto reply = Parsed(ExampleReply(name, name));
        EXPECT_EQ(reply.settings, plain.settings) << name;
        EXPECT_EQ(reply.redScore, plain.redScore) << name;
        EXPECT_EQ(reply.blueScore, plain.blueScore) << name;
        EXPECT_EQ(reply.statusLine, plain.statusLine) << name;
        EXPECT_EQ(reply.playersLabel, plain.playersLabel) << name;
        EXPECT_EQ(reply.mapLabel, plain.mapLabel) << name;
        EXPECT_EQ(reply.flagsText, plain.flagsText) << name;
        EXPECT_EQ(reply.passwordRequired, plain.passwordRequired) << name;
        const std::vector<PlayerRow> players{{name, L"4", L"Red"}, {name, L"7", L"Blue"}};
        EXPECT_EQ(reply.players, players) << name;
    }
}

TEST(DetailReply, StatusLineFromTheFinalScores)
{
    struct Case {
        const wchar_t* pairs;
        const wchar_t* line;
        Rgb colour;
    };
    // score_t0 is Red and score_t1 is Blue. Equal non-zero scores tie. No players, or no pairs at
    // all, give the empty-server line whatever the scores. A missing team score counts as 0, so -2
    // for Blue alone reads Red is winning: 0 - -2.
    const Case cases[] = {
        {L"\\numplayers\\4\\score_t0\\3\\score_t1\\3", L"Teams are Tied at 3", kStatusLineDesignColour},
        {L"\\numplayers\\0\\score_t0\\0\\score_t1\\0", L"This server is empty.", kStatusLineDesignColour},
        {L"\\numplayers\\0", L"This server is empty.", kStatusLineDesignColour},
        {L"", L"This server is empty.", kStatusLineDesignColour},
        {L"\\numplayers\\3\\score_t0\\1\\score_t1\\5", L"Blue is winning: 5 - 1", kBlueWinning},
        {L"\\numplayers\\3\\score_t1\\-2", L"Red is winning: 0 - -2", kRed},
    };
    for (const auto& c : cases) {
        auto reply = Parsed(std::wstring(L"\\hostname\\S") + c.pairs);
        EXPECT_EQ(reply.statusLine, c.line) << c.pairs;
        EXPECT_EQ(reply.statusColour, c.colour) << c.pairs;
    }
}

// No player keys at all: the player list is empty, both scores stay 0, and the label still shows
// the count against the limit.
TEST(DetailReply, EmptyServer)
{
    auto reply = Parsed(L"\\hostname\\Quiet\\maxplayers\\16\\numplayers\\0\\mapname\\x\\fraglimit\\3"
                        L"\\player_flags\\6,70");
    EXPECT_TRUE(reply.players.empty());
    EXPECT_EQ(reply.redScore, 0);
    EXPECT_EQ(reply.blueScore, 0);
    EXPECT_EQ(reply.statusLine, L"This server is empty.");
    EXPECT_EQ(reply.playersLabel, L"0 / 16 players");
}

TEST(DetailReply, SettingsListRules)
{
    // "1" reads as True only for yes/no keys and keys not in the table.
    auto reply = Parsed(L"\\hostname\\S\\numplayers\\1\\maxplayers\\1\\odd\\1\\teamplay\\0"
                        L"\\fraglimit\\1\\after\\1\\player_flags\\6,70");
    // The list ends at Frag Limit, so "after", which follows fraglimit, is not listed. The unknown
    // key "odd" keeps its own name, and numplayers 1 stays "1" because it is not a yes/no key.
    const std::vector<DetailSetting> settings{{L"Current Players", L"1"},
                                              {L"Max. Players", L"1"},
                                              {L"odd", L"True"},
                                              {L"Team Play", L"False"},
                                              {L"Frag Limit", L"1"}};
    EXPECT_EQ(reply.settings, settings);
    // The label is numplayers, " / ", maxplayers, " players", with no singular form for 1.
    EXPECT_EQ(reply.playersLabel, L"1 / 1 players");

    // No "fraglimit": nothing in the settings list, and the labels stay at their reset text.
    auto bare = Parsed(L"\\hostname\\S\\mapname\\bloodgulch\\gametype\\CTF\\numplayers\\2");
    EXPECT_TRUE(bare.settings.empty());
    EXPECT_EQ(bare.mapLabel, kEmptyInfo);
    EXPECT_EQ(bare.gameTypeLabel, kEmptyInfo);
    EXPECT_EQ(bare.gameVariantLabel, kEmptyInfo);
}

TEST(DetailReply, TeamsAndPlayers)
{
    // A team value other than 0 or 1 repeats the previous player's team.
    auto reply = Parsed(L"\\hostname\\S\\player_0\\A\\player_1\\B\\player_2\\C\\score_0\\1"
                        L"\\score_1\\-3\\score_2\\x\\team_0\\1\\team_1\\7\\team_2\\0");
    // Scores are kept as text, so "-3" and "x" pass through unchanged. B's team 7 repeats A's
    // Blue, and C's team 0 gives Red.
    const std::vector<PlayerRow> players{{L"A", L"1", L"Blue"}, {L"B", L"-3", L"Blue"},
                                         {L"C", L"x", L"Red"}};
    EXPECT_EQ(reply.players, players);

    // Without "score_0" there is no player list.
    EXPECT_TRUE(Parsed(L"\\hostname\\S\\player_0\\A\\team_0\\1").players.empty());
    // A first player with an odd team value has no team text.
    EXPECT_EQ(Parsed(L"\\hostname\\S\\player_0\\A\\score_0\\1\\team_0\\2").players,
              (std::vector<PlayerRow>{{L"A", L"1", L""}}));
}

TEST(DetailReply, UnreadableRepliesGiveNothing)
{
    // Each case fails the whole parse: separators with nothing readable, a player count that is
    // not a number, a team score with trailing text, and a team score of 40000, while small scores
    // such as 3 or -2 are read elsewhere.
    const std::wstring cases[] = {
        L"", // an empty datagram
        L"\\",
        L"\\\\\\",
        L"\\hostname\\S\\numplayers\\two",
        L"\\hostname\\S\\score_t0\\1.5x",
        L"\\hostname\\S\\score_t1\\40000",
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseDetailReply(c)) << c;

    // 16384 key/value pairs plus the name make 32769 fields, which is refused. Dropping one
    // four-character "\k\v" pair leaves 32767 fields, which is read.
    std::wstring huge = L"\\hostname\\S";
    for (int i = 0; i < 16384; ++i)
        huge += L"\\k\\v";
    EXPECT_FALSE(ParseDetailReply(huge)); // 32769 fields
    huge.resize(huge.size() - 4);
    EXPECT_TRUE(ParseDetailReply(huge)); // 32767 fields
}

// The name is the first pair's value whatever its key; the reply says whether that key was
// "hostname", as a server sends its own reply.
TEST(DetailReply, TheNameAndWhetherTheServerGaveItAsItsHostName)
{
    struct Case {
        std::wstring datagram;
        const wchar_t* name;
        bool hostName;
    };
    // Only a datagram that opens with exactly lower-case "\hostname\" sets opensWithHostName, and
    // a valueless last key after it does not change that. Otherwise the name is still the first
    // value: gamever's text for kSettingsPairs, or the whole text when there is no separator. A
    // lone "\hostname" gives an empty name and false, and upper case or leading text also give
    // false.
    const Case cases[] = {
        {ExampleReply(), L"Alpha", true},
        {L"\\hostname\\" + kSettingsPairs, L"", true},
        {L"\\hostname\\[...]" + kSettingsPairs, L"[...]", true},
        {L"\\hostname\\A\\fraglimit", L"A", true},
        {kSettingsPairs, L"01.00.07.0616", false},
        {L"hello, no pairs here", L"hello, no pairs here", false},
        {L"\\hostname", L"", false},
        {L"\\HOSTNAME\\Alpha" + kSettingsPairs, L"Alpha", false},
        {L"\\gamever\\1\\hostname\\Alpha", L"1", false},
        {L"xy\\hostname\\Alpha", L"Alpha", false},
    };
    for (const Case& c : cases) {
        const DetailReply reply = Parsed(c.datagram);
        EXPECT_EQ(reply.serverName, c.name) << c.datagram;
        EXPECT_EQ(reply.opensWithHostName, c.hostName) << c.datagram;
    }
}

TEST(DetailReply, ALastKeyWithoutItsValue)
{
    const DetailReply whole = Parsed(ExampleReply());
    struct Case {
        const wchar_t* key;
        bool readable;
    } cases[] = {
        // The reading needs these keys' values: cut off after one, the reply is not read.
        {L"player_flags", false},
        {L"score_t0", false},
        {L"score_t1", false},
        {L"numplayers", false},
        {L"maxplayers", false},
        // Any other key sets nothing: settings, players, scores and labels stay as without it.
        {L"fraglimit", true},
        {L"gamever", true},
        {L"mapname", true},
        {L"password", true},
        {L"player_2", true},
        {L"score_0", true},
        {L"team_1", true},
        {L"ping_0", true},
        {L"odd", true},
        {L"", true}, // a closing "\"
    };
    for (const Case& c : cases) {
        // Appending "\" and the key adds a last key with no value after the complete example.
        const std::wstring datagram = ExampleReply() + L"\\" + c.key;
        const auto reply = ParseDetailReply(datagram);
        ASSERT_EQ(reply.has_value(), c.readable) << c.key;
        if (!reply)
            continue;
        EXPECT_EQ(reply->settings, whole.settings) << c.key;
        EXPECT_EQ(reply->players, whole.players) << c.key;
        EXPECT_EQ(reply->redScore, whole.redScore) << c.key;
        EXPECT_EQ(reply->blueScore, whole.blueScore) << c.key;
        EXPECT_EQ(reply->statusLine, whole.statusLine) << c.key;
        EXPECT_EQ(reply->playersLabel, whole.playersLabel) << c.key;
        EXPECT_EQ(reply->mapLabel, whole.mapLabel) << c.key;
        EXPECT_EQ(reply->flagsText, whole.flagsText) << c.key;
        // The example's password is 0, so no valueless trailing key may turn passwordRequired on.
        EXPECT_FALSE(reply->passwordRequired) << c.key;
        EXPECT_TRUE(reply->gameSettings) << c.key;
    }
    // A reply of its name and a last key alone is read: nothing of it is set.
    const auto bare = ParseDetailReply(L"\\hostname\\S\\fraglimit");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->serverName, L"S");
    EXPECT_TRUE(bare->settings.empty());
    EXPECT_TRUE(bare->players.empty());
}

TEST(DetailReply, MalformedFlagsFailOnlyTheirDecoding)
{
    // A player_flags value without a comma empties only gameSettings. The label, the one player
    // row and the three settings before it still come through. The row count follows the player
    // keys, not numplayers 3.
    auto reply = Parsed(L"\\hostname\\S\\numplayers\\3\\maxplayers\\16\\fraglimit\\3"
                        L"\\player_flags\\6\\player_0\\A\\score_0\\2");
    EXPECT_FALSE(reply.gameSettings);
    EXPECT_EQ(reply.playersLabel, L"3 / 16 players");
    EXPECT_EQ(reply.players.size(), 1u);
    EXPECT_EQ(reply.settings.size(), 3u);
}

TEST(DetailReply, PasswordAndCaption)
{
    auto reply = Parsed(L"\\hostname\\Full\\password\\1\\maxplayers\\16\\numplayers\\16");
    EXPECT_TRUE(reply.passwordRequired);
    // With false, a count equal to the limit (16/16) adds "Server is full."; with true the note is
    // left out.
    EXPECT_EQ(DetailCaption(reply, L"1.0.5", false),
              L" [ Full - 16/16 players - Server is full. ] Pellow's Torvane - Version 1.0.5");
    EXPECT_EQ(DetailCaption(reply, L"1.0.5", true),
              L" [ Full - 16/16 players ] Pellow's Torvane - Version 1.0.5");
    // A limit that is not a number is shown as sent, and no full note is added.
    auto unknownLimit = Parsed(L"\\hostname\\X\\maxplayers\\lots\\numplayers\\3");
    EXPECT_EQ(DetailCaption(unknownLimit, L"1.0.5", false),
              L" [ X - 3/lots players ] Pellow's Torvane - Version 1.0.5");
}

TEST(DetailReply, SafeMapNames)
{
    // The 64-letter name passes and the same name with a 65th letter fails. Blanks, underscores,
    // hyphens, dots and parentheses are accepted.
    for (auto name : {L"bloodgulch", L"Danger Canyon", L"ice_fields-2", L"map (v1.2)", L"x",
                      L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"})
        EXPECT_TRUE(IsSafeMapName(name)) << name;
    // Refused: empty, "..", path separators, a drive colon, wildcards, quotes, percent, angle
    // brackets and tabs.
    for (auto name : {L"", L"..", L"a..b", L"..\\..\\evil", L"a/b", L"a\\b", L"c:x", L"*",
                      L"a?b", L"a\"b", L"a%2fb", L"a<b>", L"a\tb",
                      L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklm"})
        EXPECT_FALSE(IsSafeMapName(name)) << name;

    // The map value is only the text up to the next separator, "..", which is refused. "con" is
    // refused as a device name (next test).
    auto hostile = Parsed(L"\\hostname\\S\\mapname\\..\\..\\x\\fraglimit\\1");
    EXPECT_FALSE(hostile.mapNameSafe);
    EXPECT_FALSE(Parsed(L"\\hostname\\S\\mapname\\con").mapNameSafe);
}

TEST(DetailReply, DeviceNamesAreNoMapNames)
{
    // Refused alone, with an extension, in any case, with blanks before the dot.
    for (auto name : {L"CON", L"con", L"Prn", L"aux", L"NUL", L"nul.map", L"com1", L"COM9", L"lpt1",
                      L"LPT9.zip", L"con.tar.gz", L"aux .map", L"Con ", L"com5.x"})
        EXPECT_FALSE(IsSafeMapName(name)) << name;
    // Names that only begin or end like a device, and numbers outside 1 to 9.
    for (auto name : {L"cons", L"console", L"xcon", L"com", L"com0", L"com10", L"lpt", L"lpt0",
                      L"nullmap", L"auxiliary.map", L"prn2", L"my con", L"ctf1.con", L"com1x"})
        EXPECT_TRUE(IsSafeMapName(name)) << name;
}

TEST(DetailReply, ScoreColumnSortsByNumber)
{
    const PlayerRow nine{L"b", L"9", L"Red"}, ten{L"a", L"10", L"Blue"},
        minus{L"c", L"-2", L"Red"}, text{L"d", L"x", L"Red"};
    // When both scores are numbers the Score column compares them as numbers, so 9 comes before 10
    // and -2 before 9. Text comes before any number, and equal scores compare 0 whatever the other
    // cells hold. The Name and Team columns compare text: "b" after "a", "Blue" before "Red".
    EXPECT_LT(ComparePlayerRows(nine, ten, PlayerColumn::Score), 0);
    EXPECT_LT(ComparePlayerRows(minus, nine, PlayerColumn::Score), 0);
    EXPECT_LT(ComparePlayerRows(text, minus, PlayerColumn::Score), 0);
    EXPECT_EQ(ComparePlayerRows(nine, PlayerRow{L"z", L"9"}, PlayerColumn::Score), 0);
    EXPECT_GT(ComparePlayerRows(nine, ten, PlayerColumn::Name), 0);
    EXPECT_LT(ComparePlayerRows(ten, nine, PlayerColumn::Team), 0);

    // Sorted whole: descending by score, equal scores in their order, text below numbers.
    const PlayerRow alsoNine{L"e", L"9", L"Blue"};
    const std::vector<PlayerRow> rows{text, nine, minus, ten, alsoNine};
    // true sorts descending and keeps equal rows in input order: nine stays before alsoNine and
    // text goes last. Ascending by Name puts "e" last.
    EXPECT_EQ(SortedPlayerRows(rows, PlayerColumn::Score, true), (std::vector<PlayerRow>{ten, nine, alsoNine, minus, text}));
    EXPECT_EQ(SortedPlayerRows(rows, PlayerColumn::Name, false), (std::vector<PlayerRow>{ten, nine, minus, text, alsoNine}));
}
