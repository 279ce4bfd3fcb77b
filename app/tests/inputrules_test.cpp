// Key rules of the five boxes, the favourite editor's lines and Update's target, the player
// list's sort and the player-search row's server.
#include "app/inputrules.h"

#include <gtest/gtest.h>

#include <map>

using namespace app;

namespace {

// Each case gives KeyPressRule a box, a key and the box's current text, and compares the whole
// outcome. The box and key are streamed as integers so that a failing case can be identified, and
// a mismatch does not stop the loop.
TEST(KeyRules, EachBoxTakesRefusesOrActsOnItsKeys)
{
    // A value-initialised KeyOutcome is what a key that the box lets through untouched must
    // produce.
    const KeyOutcome pass{};
    // Of these five non-default expectations, only search sets the last field. swallowOnly carries
    // neither a balloon nor a command, so the key is just taken.
    const KeyOutcome query{true, std::nullopt, cmd::Query, false};
    const KeyOutcome badIp{true, Balloon{L"Only 0-9 and \".\" is allowed", L"Invalid IP!"}, std::nullopt, false};
    const KeyOutcome badPort{true, Balloon{L"Only 0-9 is allowed", L"Invalid key!"}, std::nullopt, false};
    const KeyOutcome search{true, std::nullopt, cmd::ListRefresh, true};
    const KeyOutcome swallowOnly{true, std::nullopt, std::nullopt, false};
    struct Case {
        InputBox box;
        wchar_t key;
        const wchar_t* text;
        KeyOutcome expected;
    };
    // Keys are raw character codes: 13 is Enter, 8 Backspace, 9 Tab and 22 Ctrl+V. The
    // quick-connect boxes and the two editor boxes treat the same keys differently. For example,
    // ':' passes in txtIP but is refused in txtIP2.
    const Case cases[] = {
        // Quick-connect boxes: Enter queries, everything else goes in (no filter).
        {InputBox::txtIP, 13, L"10.0.0.2", query},
        {InputBox::txtPort, 13, L"", query},
        {InputBox::txtIP, L'a', L"", pass},
        {InputBox::txtIP, L':', L"10.0.0.2", pass},
        {InputBox::txtPort, L'x', L"", pass},
        // Editor address: digits, ".", Tab and Backspace; anything else, Enter and ":" too, refused.
        {InputBox::txtIP2, L'0', L"", pass},
        {InputBox::txtIP2, L'9', L"", pass},
        {InputBox::txtIP2, L'.', L"", pass},
        {InputBox::txtIP2, 8, L"", pass},
        {InputBox::txtIP2, 9, L"", pass},
        {InputBox::txtIP2, 13, L"", badIp},
        {InputBox::txtIP2, L'/', L"", badIp},
        {InputBox::txtIP2, L':', L"", badIp},
        {InputBox::txtIP2, L'a', L"", badIp},
        {InputBox::txtIP2, 22, L"", badIp}, // Ctrl+V is a character below "0"
        // Editor port: digits, Tab and Backspace only.
        {InputBox::txtPort2, L'5', L"", pass},
        {InputBox::txtPort2, 8, L"", pass},
        {InputBox::txtPort2, 9, L"", pass},
        {InputBox::txtPort2, L'.', L"", badPort},
        {InputBox::txtPort2, L'a', L"", badPort},
        {InputBox::txtPort2, 13, L"", badPort},
        // Player search: Enter searches for a non-empty text, and is swallowed either way.
        {InputBox::txtPlayer, 13, L"bob", search},
        {InputBox::txtPlayer, 13, L"", swallowOnly},
        {InputBox::txtPlayer, L'b', L"", pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPressRule(c.box, c.key, c.text), c.expected)
            << static_cast<int>(c.box) << " key " << static_cast<int>(c.key);
}

TEST(FaveEditor, InformationLinesMaskThePassword)
{
    EXPECT_EQ(FaveInfoLines(L"Lan", L"10.0.0.2:2302", L"CTF", L"secret"),
              (std::vector<std::wstring>{L"Lan", L"halo://10.0.0.2:2302/", L"GameType: CTF",
                                         L"Stored Password: ********"}));
    EXPECT_EQ(FaveInfoLines(L"", L"", L"", L""),
              (std::vector<std::wstring>{L"", L"halo:///", L"GameType: ", L"Stored Password: "}));
}

TEST(FaveEditor, UpdateWritesOnlyARowThatStillHoldsTheRememberedHost)
{
    // The map stands in for list rows 1 to 3, keyed by row number. hostOf gives nullopt for any
    // number not in the map, which is how row 4 and row 0 below count as gone.
    const std::map<int, std::wstring> rows{{1, L"10.0.0.1:2302"}, {2, L"10.0.0.2:2302"}, {3, L"10.0.0.3:2302"}};
    const auto hostOf = [&rows](int n) -> std::optional<std::wstring> {
        const auto found = rows.find(n);
        return found == rows.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    };
    struct Case {
        const wchar_t* txtID;
        std::optional<std::wstring> remembered;
        UpdateTarget::Kind kind;
        int row;
    };
    // txtID is read as a number and rounded, so "2.6" names row 3 and " 3 " is trimmed to 3. The
    // row then counts only if it still holds the remembered host. "40000" is expected as
    // NotANumber rather than as a missing row.
    const Case cases[] = {
        {L"3", L"10.0.0.3:2302", UpdateTarget::Row, 3},
        {L" 3 ", L"10.0.0.3:2302", UpdateTarget::Row, 3},
        {L"2.6", L"10.0.0.3:2302", UpdateTarget::Row, 3}, // rounds as the program's numbers do
        {L"3", L"10.0.0.4:2302", UpdateTarget::Stale, 0}, // the row now holds another favourite
        {L"3", std::nullopt, UpdateTarget::Stale, 0},
        {L"4", L"10.0.0.3:2302", UpdateTarget::Stale, 0}, // the row is gone
        {L"0", L"", UpdateTarget::Stale, 0},
        {L"", L"10.0.0.3:2302", UpdateTarget::NotANumber, 0},
        {L"three", L"10.0.0.3:2302", UpdateTarget::NotANumber, 0},
        {L"40000", L"10.0.0.3:2302", UpdateTarget::NotANumber, 0},
    };
    for (const Case& c : cases) {
        const UpdateTarget target = FaveUpdateTarget(c.txtID, c.remembered, hostOf);
        // The text's length is streamed because the wide text itself does not print readably in
        // the failure message.
        EXPECT_EQ(target.kind, c.kind) << std::wstring(c.txtID).size();
        // The row number is checked only for the Row outcome. For Stale and NotANumber the test
        // leaves target.row unchecked.
        if (c.kind == UpdateTarget::Row) {
            EXPECT_EQ(target.row, c.row);
        }
    }
}

TEST(PlayerList, HeadersNameTheirColumn)
{
    // The three known headers map to columns 0 to 2. The match is case-sensitive, so "score" falls
    // back to its position less one: ("score", 2) gives 1, and ("", 5) gives 4.
    EXPECT_EQ(PlayerSortColumn(L"Player", 1), 0);
    EXPECT_EQ(PlayerSortColumn(L"Score", 2), 1);
    EXPECT_EQ(PlayerSortColumn(L"Team", 3), 2);
    EXPECT_EQ(PlayerSortColumn(L"score", 2), 1); // not a known header: its position
    EXPECT_EQ(PlayerSortColumn(L"", 5), 4);
}

TEST(PlayerSearchRow, TheServerIsTheTextAfterTheLastTab)
{
    // Only the text after the last tab is the server. A name that itself holds a tab and an
    // address, as in the second case, cannot choose the server. Text with no tab gives an empty
    // server.
    EXPECT_EQ(PlayerSearchRowServer(L"xXBoBXx\t10.0.0.2:2302"), L"10.0.0.2:2302");
    EXPECT_EQ(PlayerSearchRowServer(L"evil\t6.6.6.6:1\t127.0.0.1:2302"), L"127.0.0.1:2302");
    EXPECT_EQ(PlayerSearchRowServer(L"no tab"), L"");
    EXPECT_EQ(PlayerSearchRowServer(L""), L"");
}

} // namespace
