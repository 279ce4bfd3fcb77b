/*
 * Tests how a status reply datagram of backslash-separated keys and values is split into a server
 * name and key/value pairs. It also tests how MakeStatusRow turns those pairs and the sender's
 * endpoint into a list row: proper-cased map and game type, a players text with a full flag, a
 * Yes/No password and per-row totals. Totals of many rows are summed with +=. The row also feeds
 * the INI record, while search entries and buddy matching are checked alongside.
 */
#include "core/statusreply.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

StatusRow RowOf(std::wstring_view datagram)
{
    // Every row in these tests comes from port 2302 at 0x0A000002, which AddressText prints as
    // 10.0.0.2.
    return MakeStatusRow(SplitStatusReply(datagram), Endpoint{0x0A000002u, 2302});
}

} // namespace

TEST(StatusReply, SplitsNameAndPairsAfterTheFirstKey)
{
    struct Case {
        const wchar_t* datagram;
        const wchar_t* name;
        std::vector<ReplyPair> pairs;
    };
    // Only a last key with nothing after it gets false as the third member; "\\password\\\\" is an
    // empty value that is still present.
    const Case cases[] = {
        {L"\\hostname\\Alpha\\mapname\\bloodgulch", L"Alpha", {{L"mapname", L"bloodgulch"}}},
        {L"\\hostname\\Alpha\\password\\\\final\\", L"Alpha",
         {{L"password", L""}, {L"final", L""}}},
        // Whatever the first key is called, its value is the name.
        {L"\\x\\y\\Alpha\\k\\v", L"Alpha", {{L"k", L"v"}}},
        // A last key without its value.
        {L"\\hostname\\Alpha\\gametype", L"Alpha", {{L"gametype", L"", false}}},
        // No "\" from the fifth character on: the whole text is split, the name is empty.
        {L"\\ab", L"", {{L"ab", L"", false}}},
        {L"", L"", {}},
    };
    for (const auto& c : cases) {
        auto reply = SplitStatusReply(c.datagram);
        EXPECT_EQ(reply.name, c.name) << c.datagram;
        EXPECT_EQ(reply.pairs, c.pairs) << c.datagram;
    }
}

TEST(StatusReply, PlayerKeysArePlayerUnderscoreDigits)
{
    // A player key is "player_" followed by at least one digit and nothing else; the match is
    // case-sensitive, so "Player_1" fails.
    for (auto key : {L"player_0", L"player_15", L"player_123"})
        EXPECT_TRUE(IsPlayerKey(key)) << key;
    for (auto key : {L"player_", L"player_flags", L"player_1x", L"Player_1", L"xplayer_1", L"score_0"})
        EXPECT_FALSE(IsPlayerKey(key)) << key;
}

TEST(StatusRow, ExampleReplyBecomesItsRow)
{
    // The totals read as {players, CTF, Slayer, other}: here 5 players on one CTF server. Map and
    // game type are proper-cased, password "0" shows No, and a new row's ping reads "...".
    auto row = RowOf(L"\\hostname\\Alpha\\maxplayers\\16\\password\\0\\mapname\\bloodgulch"
                     L"\\numplayers\\5\\gametype\\ctf");
    EXPECT_EQ(row.name, L"Alpha");
    EXPECT_EQ(row.ping, L"...");
    EXPECT_EQ(row.server, (Endpoint{0x0A000002u, 2302}));
    EXPECT_EQ(row.server.AddressText(), L"10.0.0.2");
    EXPECT_EQ(row.map, L"Bloodgulch");
    EXPECT_EQ(row.players, L"5/16");
    EXPECT_EQ(row.PlayersColour(), kWhite);
    EXPECT_EQ(row.gameType, L"Ctf");
    EXPECT_EQ(row.password, L"No");
    EXPECT_EQ(row.counts, (RefreshTotals{5, 1, 0, 0}));
}

TEST(StatusRow, ReplyAsTheServersSendIt)
{
    // Empty values such as hostport and final are kept in step, and keys the row does not use are
    // skipped. Password "1" shows Yes. Player names come in order from the player_N keys only, so
    // player_flags is not one.
    auto row = RowOf(L"\\hostname\\Lab One\\gamever\\01.00.10.0621\\hostport\\\\maxplayers\\16"
                     L"\\password\\1\\mapname\\dangercanyon\\dedicated\\1\\gamemode\\openplaying"
                     L"\\game_classic\\1\\numplayers\\2\\gametype\\Slayer\\teamplay\\0"
                     L"\\gamevariant\\Slayer\\fraglimit\\25\\player_flags\\6,70\\game_flags\\0"
                     L"\\player_0\\Bob\\player_1\\Ann\\score_0\\3\\score_1\\4\\ping_0\\50"
                     L"\\ping_1\\60\\team_0\\0\\team_1\\1\\team_t0\\Red\\team_t1\\Blue"
                     L"\\score_t0\\0\\score_t1\\0\\final\\\\queryid\\1.1");
    EXPECT_EQ(row.name, L"Lab One");
    EXPECT_EQ(row.map, L"Dangercanyon");
    EXPECT_EQ(row.players, L"2/16");
    EXPECT_EQ(row.gameType, L"Slayer");
    EXPECT_EQ(row.password, L"Yes");
    EXPECT_EQ(row.counts, (RefreshTotals{2, 0, 1, 0}));
    EXPECT_EQ(row.playerNames, (std::vector<std::wstring>{L"Bob", L"Ann"}));
}

TEST(StatusRow, PlayersTextColourAndGameTypeCounting)
{
    struct Case {
        const wchar_t* pairs; // after the name
        const wchar_t* players;
        bool full;
        const wchar_t* gameType;
        RefreshTotals counts;
    };
    // Players count toward the total only when numplayers parses. CTF counts in any letter case,
    // Slayer only when spelled exactly "Slayer", and any other present gametype, even an empty
    // one, counts as Other. Full means a known limit reached or passed, as 16/12.
    const Case cases[] = {
        {L"\\maxplayers\\16\\numplayers\\16\\gametype\\CTF", L"16/16", true, L"Ctf", {16, 1, 0, 0}},
        {L"\\maxplayers\\8\\numplayers\\8\\gametype\\Slayer", L"8/8", true, L"Slayer", {8, 0, 1, 0}},
        {L"\\maxplayers\\16\\numplayers\\15\\gametype\\slayer", L"15/16", false, L"Slayer", {15, 0, 0, 1}},
        {L"\\maxplayers\\12\\numplayers\\16\\gametype\\King", L"16/12", true, L"King", {16, 0, 0, 1}},
        // The limit is not known: never red.
        {L"\\numplayers\\16\\gametype\\Oddball", L"16/", false, L"Oddball", {16, 0, 0, 1}},
        {L"\\maxplayers\\x\\numplayers\\3", L"3/x", false, L"", {3, 0, 0, 0}},
        // "numplayers" before "maxplayers": the players text is the limit alone.
        {L"\\numplayers\\5\\maxplayers\\16\\gametype\\race", L"16", false, L"Race", {5, 0, 0, 1}},
        // A count that is not a number enters the text but not the total.
        {L"\\maxplayers\\16\\numplayers\\many", L"many/16", false, L"", {0, 0, 0, 0}},
        // A trailing "gametype" without its value still counts as Other.
        {L"\\maxplayers\\16\\numplayers\\1\\gametype", L"1/16", false, L"", {1, 0, 0, 1}},
        {L"\\maxplayers\\16\\numplayers\\0\\gametype\\cTf", L"0/16", false, L"Ctf", {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto row = RowOf(std::wstring(L"\\hostname\\S") + c.pairs);
        EXPECT_EQ(row.players, c.players) << c.pairs;
        EXPECT_EQ(row.full, c.full) << c.pairs;
        EXPECT_EQ(row.PlayersColour(), c.full ? kRed : kWhite) << c.pairs;
        EXPECT_EQ(row.gameType, c.gameType) << c.pairs;
        EXPECT_EQ(row.counts, c.counts) << c.pairs;
    }
}

TEST(StatusRow, TotalsAddUpOverARefresh)
{
    RefreshTotals totals;
    for (auto pairs : {L"\\numplayers\\5\\gametype\\ctf", L"\\numplayers\\2\\gametype\\Slayer",
                       L"\\numplayers\\1\\gametype\\slayer", L"\\numplayers\\0\\gametype\\CTF",
                       L"\\numplayers\\3", L"\\numplayers\\4\\gametype\\King"})
        totals += RowOf(std::wstring(L"\\hostname\\S") + pairs).counts;
    // Worked total: players 5+2+1+0+3+4 = 15. "ctf" and "CTF" give CTF 2, only "Slayer" counts as
    // Slayer 1, and "slayer" and "King" give Other 2. The row without gametype counts in no game
    // type.
    EXPECT_EQ(totals, (RefreshTotals{15, 2, 1, 2}));
}

TEST(StatusRow, HostilePlayerNamesChangeNoCell)
{
    // Each name tried below is also a key, a value or a number seen elsewhere in the reply. A
    // player's value must never be read back as one of those, so every cell must match the row
    // whose player is Bob.
    const std::wstring before = L"\\hostname\\Alpha\\maxplayers\\16\\password\\0\\mapname\\bloodgulch"
                                L"\\numplayers\\5\\gametype\\ctf\\player_0\\";
    const std::wstring after = L"\\score_0\\4\\team_0\\0";
    const auto plain = RowOf(before + L"Bob" + after);
    for (auto name : {L"numplayers", L"maxplayers", L"password", L"mapname", L"gametype",
                      L"fraglimit", L"score_t0", L"player_flags", L"player_1", L"ctf", L"16"}) {
        auto row = RowOf(before + name + after);
        EXPECT_EQ(row.name, plain.name) << name;
        EXPECT_EQ(row.map, plain.map) << name;
        EXPECT_EQ(row.players, plain.players) << name;
        EXPECT_EQ(row.full, plain.full) << name;
        EXPECT_EQ(row.gameType, plain.gameType) << name;
        EXPECT_EQ(row.password, plain.password) << name;
        EXPECT_EQ(row.counts, plain.counts) << name;
        EXPECT_EQ(row.playerNames, std::vector<std::wstring>{name}) << name;
    }
}

TEST(StatusRow, ServersIniRecord)
{
    auto row = RowOf(L"\\hostname\\Alpha\\maxplayers\\16\\password\\0\\mapname\\bloodgulch"
                     L"\\numplayers\\5\\gametype\\ctf");
    const std::vector<std::pair<std::wstring, std::wstring>> expected{
        {L"name", L"Alpha"},        {L"ip", L"10.0.0.2"},  {L"port", L"2302"},
        {L"mapname", L"Bloodgulch"}, {L"players", L"5/16"}, {L"gametype", L"Ctf"},
        {L"password", L"No"}};
    // The INI record lists name, address, port and the row's display texts in this fixed order.
    EXPECT_EQ(ServerIniFields(row), expected);
    EXPECT_EQ(ServerCountText(12), L"Server Count: 12");
    EXPECT_EQ(ServersQueriedText(7), L"7 servers queried.");
}

TEST(StatusRow, ProperCase)
{
    // Only the first letter at the start or after a blank, tab or newline goes upper, and every
    // other letter goes lower; '_' and '-' do not start a word.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"bloodgulch", L"Bloodgulch"}, {L"CTF", L"Ctf"},          {L"king of the hill", L"King Of The Hill"},
        {L"a\tb\nc", L"A\tB\nC"},       {L"ice_fields-2", L"Ice_fields-2"}, {L"", L""},
        {L"  two  blanks", L"  Two  Blanks"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(ProperCase(in), out) << in;
}

TEST(PlayerSearch, CaseInsensitiveContains)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* search;
        bool found;
    };
    // Matching is a case-insensitive substring test. An empty search matches nothing, and blanks
    // count as characters, so "Bo b" does not contain "bob".
    const Case cases[] = {
        {L"xXBoBXx", L"bob", true}, {L"xXBoBXx", L"BOB", true}, {L"Bo b", L"bob", false},
        {L"anything", L"", false},  {L"", L"a", false},         {L"[TAG]Ann", L"tag]a", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerSearchMatches(c.name, c.search), c.found) << c.name << L" / " << c.search;
    // A search entry is the name, a tab, then address:port.
    EXPECT_EQ(PlayerSearchEntry(L"xXBoBXx", Endpoint{0x0A000002u, 2302}), L"xXBoBXx\t10.0.0.2:2302");
}

TEST(Buddies, CaseInsensitiveEqualsNonEmptyTitles)
{
    const std::vector<std::wstring> titles{L"Alice", L"", L"bob", L"alice"};
    const std::vector<std::wstring> players{L"ALICE", L"Alice2", L"", L"Bob"};
    // Matches are index pairs, player first, in player order: ALICE matches titles 0 and 3, and
    // Bob matches title 2. Empty names and titles never match, and equality covers the whole name,
    // so "Alice2" does not match.
    const std::vector<BuddyMatch> expected{{0, 0}, {0, 3}, {3, 2}};
    EXPECT_EQ(MatchBuddies(players, titles), expected);
    EXPECT_FALSE(BuddyMatches(L"", L""));
    EXPECT_EQ(BuddyOnlineMessage(L"Alice"), L"Alice is online.\r\nCheck your buddy list.");
}
