/*
 * Checks the mirror helpers in maps. They find a map's archive as a whole ".zip" word in a
 * server's index text, list the archive names on such a page, and judge and complete a typed
 * mirror address. They also move a row in the mirror list and build a percent-encoded archive
 * address. Each test runs a table of literal inputs through one function, so the tables state the
 * rules these functions keep.
 */
#include "maps/mirrorlogic.h"

#include "lab/mirror.h"
#include "maps/cp1252.h"
#include "maps/html2text.h"

#include <gtest/gtest.h>

namespace {

using maps::IndexListsMap;
using maps::IndexMapNames;

TEST(MirrorIndex, SearchFindsTheExactArchiveWord)
{
    // A word counts only when it equals the map name plus ".zip" exactly. So "ctf" and "CTF1"
    // miss, and a search for "ctf1.zip" would need a word "ctf1.zip.zip".
    const std::wstring text = L"Index of /maps  ctf1.zip 12-Mar-2004  slayer2.zip\r\n  last.zip";
    struct Case {
        const wchar_t* map;
        bool found;
    } cases[] = {
        {L"ctf1", true},    {L"slayer2", true}, {L"last", true},
        {L"CTF1", false},   // case counts
        {L"ctf", false},    {L"ctf1.zip", false}, {L"maps", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexListsMap(text, c.map), c.found) << c.map;
    // A name at the start of a line with no blank before it joins the last word of the line above.
    EXPECT_FALSE(IndexListsMap(L"size 12K\r\nctf1.zip 3K", L"ctf1"));
    EXPECT_TRUE(IndexListsMap(L"size 12K \r\nctf1.zip 3K", L"ctf1"));
}

TEST(MirrorIndex, SearchReadsWordsAcrossLineBreaksAndAtTheEnds)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* map;
        bool found;
    } cases[] = {
        {L"", L"ctf1", false},
        {L"ctf1.zip", L"ctf1", true},             // the whole text
        {L"ctf1.zip 3K", L"ctf1", true},          // at the very start
        {L"3K ctf1.zip", L"ctf1", true},          // at the very end
        {L"  ctf1.zip  ", L"ctf1", true},         // blanks around
        {L"3K c\r\ntf1.z\rip\n 4K", L"ctf1", true}, // line breaks inside the word go
        {L"\r\n\r\nctf1.zip", L"ctf1", true},
        {L"ctf1.zipx xctf1.zip ctf1.zi", L"ctf1", false},
        {L"ctf1.zip\t3K", L"ctf1", false},        // only a blank ends a word
        {L"a b.zip", L"a b", false},              // a word holds no blank
        {L"a\r\nb.zip", L"a\r\nb", false},        // nor a line break
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexListsMap(c.text, c.map), c.found) << c.text;
}

// The page goes from the lab server's preformatted listing through code page 1252 decoding and
// HTML-to-text conversion, so the search is tested on the spacing that conversion leaves.
TEST(MirrorIndex, SearchReadsTheLabIndexPage)
{
    const std::string page = lab::PreformattedIndex({{"ctf1.zip", 4000}, {"beavercreek.zip", 12000}});
    const std::wstring text = maps::HTML2Text(maps::DecodeCp1252(page), L"");
    EXPECT_TRUE(IndexListsMap(text, L"ctf1"));
    EXPECT_TRUE(IndexListsMap(text, L"beavercreek"));
    EXPECT_FALSE(IndexListsMap(text, L"bloodgulch"));
}

TEST(MirrorIndex, PickerListsArchivesInPageOrder)
{
    // The first word is never listed; duplicates stay; every ".zip" goes, the rest stays.
    EXPECT_EQ(IndexMapNames(L"first.zip ctf1.zip slayer2.zip x ctf1.zip ctf1.zip.bak"),
              (std::vector<std::wstring>{L"ctf1", L"slayer2", L"ctf1", L"ctf1.bak"}));
    // A double blank and a trailing line break give no empty names: "a" is the skipped first word
    // and "ctf1" is the only archive.
    EXPECT_EQ(IndexMapNames(L"a  ctf1.zip\r\n"), (std::vector<std::wstring>{L"ctf1"}));
    EXPECT_TRUE(IndexMapNames(L"").empty());
    EXPECT_TRUE(IndexMapNames(L"only.zip").empty());
    // Words that are no map name are left out.
    EXPECT_EQ(IndexMapNames(L"x ..\\..\\x.zip a/b.zip c:x.zip x?y.zip con.zip COM3.zip ok.zip " +
                            std::wstring(300, L'a') + L".zip"),
              (std::vector<std::wstring>{L"ok"}));
}

TEST(MirrorList, AddMirrorAnswers)
{
    using maps::MirrorAnswer;
    struct Case {
        const wchar_t* answer;
        MirrorAnswer result;
    } cases[] = {
        {L"", MirrorAnswer::Nothing},
        {L"http://", MirrorAnswer::TooShort},
        {L"abc", MirrorAnswer::TooShort},
        {L"http://x", MirrorAnswer::Accepted},
        {L"see http://x/", MirrorAnswer::Accepted},
        {L"HTTP://mirror/", MirrorAnswer::NoScheme},
        {L"https://mirror/", MirrorAnswer::NoScheme},
        {L"ftp://mirror/", MirrorAnswer::NoScheme},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maps::CheckMirrorAnswer(c.answer), c.result) << c.answer;
    EXPECT_EQ(maps::WithTrailingSlash(L"http://x"), L"http://x/");
    EXPECT_EQ(maps::WithTrailingSlash(L"http://x/"), L"http://x/");
}

// MoveRow swaps the selected row with its neighbour and returns where it went. For example,
// selected 1 moving up swaps with row 0, returns 0 and leaves {1, 0, 2}. At the edge in that
// direction, or with an index outside 0..2, it returns nullopt and leaves the rows as they were.
TEST(MirrorList, RowMoves)
{
    struct Case {
        int selected;
        bool up;
        std::optional<int> moved;
        std::vector<int> order;
    } cases[] = {
        {1, true, 0, {1, 0, 2}},     {1, false, 2, {0, 2, 1}},  {0, true, std::nullopt, {0, 1, 2}},
        {2, false, std::nullopt, {0, 1, 2}}, {-1, true, std::nullopt, {0, 1, 2}}, {3, false, std::nullopt, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int> rows{0, 1, 2};
        EXPECT_EQ(maps::MoveRow(rows, c.selected, c.up), c.moved) << c.selected << c.up;
        EXPECT_EQ(rows, c.order) << c.selected << c.up;
    }
}

TEST(MirrorList, WebSitesAndArchiveAddresses)
{
    // Any letter case of http or https counts as a web site, but a leading blank, a single slash
    // or another scheme does not.
    for (auto site : {L"http://x/", L"https://x/", L"HTTP://X/", L"Https://x"})
        EXPECT_TRUE(maps::IsWebSiteAddress(site)) << site;
    for (auto site : {L"", L"file:///c:/windows/", L"javascript:alert(1)", L"ftp://x/", L"c:\\x.exe", L" http://x/",
                      L"http:/x"})
        EXPECT_FALSE(maps::IsWebSiteAddress(site)) << site;

    struct Case {
        const wchar_t* name;
        const wchar_t* encoded;
    } cases[] = {
        {L"ctf1", L"ctf1"},           {L"map (v1.2)", L"map%20%28v1.2%29"}, {L"x?y#z", L"x%3Fy%23z"},
        {L"a/b\\c", L"a%2Fb%5Cc"},    {L"100%", L"100%25"},                 {L"\u00e9", L"%C3%A9"},
        {L"~_-.", L"~_-."},
    };
    // Letters, digits and "~_-." stay as they are. Every other character is encoded as the bytes
    // of its UTF-8 form, so "é" gives "%C3%A9" and "%" itself gives "%25".
    for (const auto& c : cases)
        EXPECT_EQ(maps::PercentEncode(c.name), c.encoded) << c.name;
    // ArchiveUrl appends the encoded name plus ".zip" to the mirror address as given, so the blank
    // in "Danger Canyon" becomes "%20".
    EXPECT_EQ(maps::ArchiveUrl(L"http://127.0.0.1:8/maps/", L"Danger Canyon"),
              L"http://127.0.0.1:8/maps/Danger%20Canyon.zip");
}

} // namespace
