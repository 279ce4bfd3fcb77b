/*
 * Tests the in-memory side of the list files: IniDocument's reading and writing of profile text,
 * the builders and readers for favourites, buddies, mirrors and server records, and the conversion
 * between file bytes and text. IniDocument is the shared form: the creators and the ...IniFor
 * functions produce one, the ...From functions read rows out of one, and appends and updates
 * change one in place. DecodeListText and EncodeListText sit between bytes and that text and take
 * the code-page conversion as a function, for which these tests pass Latin-1 helpers.
 * HoldsWholeList and StartEmptyList judge and prepare a document's count.
 */
#include "core/listformat.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/apperror.h"
#include "base/error.h"

namespace {

TEST(IniDocument, FollowsTheProfileRules)
{
    // Section and key names match in any case, blanks around a value are trimmed, surrounding
    // quotes are removed, and lines may end in LF alone.
    core::IniDocument doc(L"[Marker]\r\n[A]\r\nkey = value \r\nother=\"quoted\"\r\n\r\n[B]\nx=1\n");
    EXPECT_EQ(doc.Read(L"a", L"KEY"), L"value");
    EXPECT_EQ(doc.Read(L"A", L"other"), L"quoted");
    EXPECT_EQ(doc.Read(L"B", L"x"), L"1");
    // A missing key or a missing section reads as an empty text.
    EXPECT_EQ(doc.Read(L"B", L"missing"), L"");
    EXPECT_EQ(doc.Read(L"Nope", L"x"), L"");

    // The rewritten line keeps the stored key spelling "key" but loses the blanks around "=".
    doc.Write(L"A", L"KEY", L"new");  // in place
    doc.Write(L"A", L"added", L"2");  // end of its section, before the blank line
    doc.Write(L"C", L"z", L"3");      // new section at the end
    // Text() ends every line with CRLF, including the LF-only lines of section B.
    EXPECT_EQ(doc.Text(), L"[Marker]\r\n[A]\r\nkey=new\r\nother=\"quoted\"\r\nadded=2\r\n\r\n[B]\r\nx=1\r\n[C]\r\nz=3\r\n");
}

TEST(IniDocument, KeysByTheirFirstLineAndNewKeysBeforeTheBlankLinesAtTheEnd)
{
    // Section A has keys spelt k and K, with blank and whitespace-only lines between them and
    // after them.
    core::IniDocument doc(L"[A]\r\nk=1\r\n\r\n \r\nK=2\r\n\t\r\n\r\n[B]\r\n");
    // The first matching line wins.
    EXPECT_EQ(doc.Read(L"a", L"K"), L"1");
    doc.Write(L"A", L"K", L"3");
    // Keys are not checked for "=": the line written reads back as key "a", so the next write of
    // "a=b" finds no match and adds another line.
    doc.Write(L"A", L"a=b", L"4"); // its line's key reads "a", so a second write adds a line
    doc.Write(L"A", L"a=b", L"5");
    // New keys go after the section's last key line and ahead of its trailing blank lines; the
    // blank lines between k and K stay where they are.
    doc.Write(L"A", L"new", L"6");
    EXPECT_EQ(doc.Read(L"A", L"a"), L"b=4");
    EXPECT_EQ(doc.Text(), L"[A]\r\nk=3\r\n\r\n \r\nK=2\r\na=b=4\r\na=b=5\r\nnew=6\r\n\t\r\n\r\n[B]\r\n");
}

TEST(IniDocument, ASectionOfManyKeysFindsEachByItsFirstLineInAnyCase)
{
    // Enough keys for the key index to grow many times; every key is also in the text a
    // second time, in capitals, with another value.
    std::wstring text = L"[S]\r\n";
    // 3000 keys in lower case, then the same keys again in capitals with other values; for each
    // key the first occurrence must win.
    for (int n = 0; n < 3000; ++n)
        text += L"key" + std::to_wstring(n) + L"=" + std::to_wstring(n) + L"\r\n";
    for (int n = 0; n < 3000; ++n)
        text += L"KEY" + std::to_wstring(n) + L"=again\r\n";
    core::IniDocument doc(text);
    // `written` starts empty, so its first write creates section S.
    core::IniDocument written;
    for (int n = 0; n < 3000; ++n)
        written.Write(L"S", L"Key" + std::to_wstring(n), std::to_wstring(n));
    // The copy must keep its own lookups and lines after the original changes.
    const core::IniDocument copy = doc;
    for (int n = 0; n < 3000; ++n) {
        // Odd keys are looked up in mixed case and even ones in capitals.
        const std::wstring key = (n % 2 ? L"kEy" : L"KEY") + std::to_wstring(n);
        ASSERT_EQ(doc.Read(L"s", key), std::to_wstring(n)) << n;
        ASSERT_EQ(copy.Read(L"S", key), std::to_wstring(n)) << n;
        ASSERT_EQ(written.Read(L"S", key), std::to_wstring(n)) << n;
    }
    // Neither a key past the end nor the prefix shared by every key matches.
    EXPECT_FALSE(doc.HasKey(L"S", L"key3000"));
    EXPECT_FALSE(doc.HasKey(L"S", L"key"));
    // A write replaces the first line and keeps its spelling; the copy keeps its own lines.
    doc.Write(L"S", L"KEY2999", L"new");
    EXPECT_NE(doc.Text().find(L"\r\nkey2999=new\r\n"), std::wstring::npos);
    EXPECT_EQ(copy.Read(L"S", L"key2999"), L"2999");
    std::wstring writtenText = L"[S]\r\n";
    for (int n = 0; n < 3000; ++n)
        writtenText += L"Key" + std::to_wstring(n) + L"=" + std::to_wstring(n) + L"\r\n";
    // Writes into a new section append lines in call order and keep the spelling given.
    EXPECT_EQ(written.Text(), writtenText);
}

TEST(IniDocument, ValuesReadBackUnchanged)
{
    // Values with leading or trailing blanks, quotes of either kind, "=" or nothing at all must
    // survive a write followed by a reparse.
    const std::wstring values[] = {L" pw ", L"pw ", L"  ", L"\"", L"\"quoted\"", L"'single'", L"a \"b\" c",
                                   L"it's", L"=", L"x=y", L"", std::wstring(300, L'p')};
    for (const std::wstring& value : values) {
        core::IniDocument doc;
        doc.Write(L"1", L"password", value);
        EXPECT_EQ(core::IniDocument(doc.Text()).Read(L"1", L"password"), value) << doc.Text();
    }
    core::IniDocument plain;
    plain.Write(L"1", L"password", L"pw");
    // Only values that need it are quoted: plain "pw" is written bare and " pw " inside double
    // quotes.
    EXPECT_EQ(plain.Text(), L"[1]\r\npassword=pw\r\n") << "plain values are written as the profile functions write them";
    core::IniDocument quoted;
    quoted.Write(L"1", L"password", L" pw ");
    EXPECT_EQ(quoted.Text(), L"[1]\r\npassword=\" pw \"\r\n");
}

TEST(IniDocument, LineBreaksAndNulsCannotAddLinesOrSections)
{
    core::IniDocument doc;
    // Each CR, LF and NUL in a value becomes one blank, so CRLF gives two blanks.
    doc.Write(L"1", L"name", L"evil\r\n[FAVECOUNT]\r\nFavorites=99" + std::wstring(1, L'\0') + L"x");
    // Section and key names get the same treatment, so this section is written as "2 [X]" inside a
    // single pair of brackets.
    doc.Write(L"2\n[X]", L"k\ry", L"v");
    EXPECT_EQ(doc.Text(), std::wstring(L"[1]\r\nname=evil  [FAVECOUNT]  Favorites=99 x\r\n[2 [X]]\r\nk y=v\r\n"));
    const core::IniDocument read(doc.Text());
    // The smuggled count line is only part of the name's value, so no FAVECOUNT section exists.
    EXPECT_EQ(read.Read(L"FAVECOUNT", L"Favorites"), L"");
    EXPECT_EQ(read.Read(L"1", L"name"), L"evil  [FAVECOUNT]  Favorites=99 x");
}

TEST(IniDocument, NamesWithLineBreaksReadBackUnderTheSameNames)
{
    struct Case {
        std::wstring section, key;
    };
    // The cases put CR, LF or NUL at the start, middle or end of section and key names.
    const Case cases[] = {
        {L"2\n[X]", L"k\ry"},
        {L"a\r", L"\nkey"},
        {std::wstring(L"nul") + L'\0' + L"s", std::wstring(L"k") + L'\0'},
        {L"Plain", L"key\r\n"},
    };
    for (const Case& c : cases) {
        core::IniDocument doc;
        doc.Write(c.section, c.key, L"value");
        // Read and HasKey must find the key under the name as passed, both before and after a
        // reparse of the text.
        EXPECT_EQ(doc.Read(c.section, c.key), L"value") << doc.Text();
        EXPECT_TRUE(doc.HasKey(c.section, c.key));
        const core::IniDocument reread(doc.Text());
        EXPECT_EQ(reread.Read(c.section, c.key), L"value") << doc.Text();
        // Writing again replaces the key instead of adding a second one.
        doc.Write(c.section, c.key, L"second");
        EXPECT_EQ(core::IniDocument(doc.Text()).Read(c.section, c.key), L"second");
        // The first value must be gone from the text, which shows the second write replaced the
        // line.
        EXPECT_EQ(doc.Text().find(L"value"), std::wstring::npos) << doc.Text();
    }
}

// Keeps the low 8 bits of each code unit; the texts compared with it here are expected to be
// ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ListFiles, CreatorsWriteTheirDefaultContent)
{
    // Each new file holds its heading, its count section and a zero count; the mirrors file can
    // instead start with the default mirror and its site URL.
    EXPECT_EQ(Narrow(core::NewFavoritesIni().Text()), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=0\r\n");
    EXPECT_EQ(Narrow(core::NewBuddiesIni().Text()), "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=0\r\n");
    EXPECT_EQ(Narrow(core::NewSettingsIni().Text()), "[SETTINGS]\r\n[FAVESPIC]\r\npicture=\r\n");
    EXPECT_EQ(Narrow(core::NewMirrorsIni(false).Text()), "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=0\r\n");
    EXPECT_EQ(Narrow(core::NewMirrorsIni(true).Text()),
              "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=1\r\n[1]\r\nmirror=" + Narrow(core::kDefaultMirrorUrl) +
                  "\r\nmirrorurl=" + Narrow(core::kDefaultMirrorSiteUrl) + "\r\n");
}

TEST(ListFiles, TwoFavouritesMatchTheLayoutByteForByte)
{
    const std::vector<core::FavoriteEntry> rows{{L"Home", L"127.0.0.1:2302", L"CTF", L""},
                                                {L"Lan Box", L"192.168.0.9:2305", L"Slayer", L"secret"}};
    // The count comes first, then one numbered section per row with the keys name, hostname,
    // gametype and password.
    EXPECT_EQ(Narrow(core::FavoritesIniFor(rows).Text()),
              "[TORVANE FAVORITES]\r\n"
              "[FAVECOUNT]\r\n"
              "Favorites=2\r\n"
              "[1]\r\n"
              "name=Home\r\n"
              "hostname=127.0.0.1:2302\r\n"
              "gametype=CTF\r\n"
              "password=\r\n"
              "[2]\r\n"
              "name=Lan Box\r\n"
              "hostname=192.168.0.9:2305\r\n"
              "gametype=Slayer\r\n"
              "password=secret\r\n");
    // Reading back gives the same rows, and an empty list gives exactly the new-file text.
    EXPECT_EQ(core::FavoritesFrom(core::FavoritesIniFor(rows)), rows);
    EXPECT_EQ(Narrow(core::FavoritesIniFor({}).Text()), Narrow(core::NewFavoritesIni().Text()));
}

TEST(ListFiles, BuddiesRoundTrip)
{
    const std::vector<core::BuddyEntry> rows{{L"Chief", L"127.0.0.1:2302"}, {L"Arbiter", L""}};
    EXPECT_EQ(Narrow(core::BuddiesIniFor(rows).Text()),
              "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=2\r\n[1]\r\nbuddyname=Chief\r\nlastserver=127.0.0.1:2302\r\n"
              "[2]\r\nbuddyname=Arbiter\r\nlastserver=\r\n");
    EXPECT_EQ(core::BuddiesFrom(core::BuddiesIniFor(rows)), rows);
}

TEST(ListFiles, AppendGoesAfterTheCountEvenOverAStaleSection)
{
    // The count says 5, so the append writes section 6 even though a stale section 6 exists, and
    // overwrites its name and hostname.
    core::IniDocument doc(L"[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=5\r\n[6]\r\nname=stale\r\nhostname=old\r\n");
    core::AppendFavorite(doc, {L"New", L"10.0.0.1:2302", L"Undefined", L""});
    EXPECT_EQ(doc.Read(L"FAVECOUNT", L"Favorites"), L"6");
    EXPECT_EQ(doc.Read(L"6", L"name"), L"New");
    EXPECT_EQ(doc.Read(L"6", L"hostname"), L"10.0.0.1:2302");
    EXPECT_EQ(doc.Read(L"6", L"password"), L"");

    core::IniDocument missing; // a missing file: the count is no number
    try {
        // The empty document has no count that reads as a number, so the append fails with error
        // 13 before writing anything.
        core::AppendBuddy(missing, {L"x", L""});
        FAIL() << "expected a type mismatch";
    } catch (const base::Error& error) {
        EXPECT_EQ(base::ToAppError(error).number(), 13);
    }
    EXPECT_EQ(missing.Text(), L"") << "nothing is written before the count is known";
}

TEST(ListFiles, CountsReadAsTheProgramReadsNumbers)
{
    struct Case {
        const wchar_t* count;
        size_t loaded;   // rows a load reads
        const wchar_t* after; // the count after an append; empty when the append fails
    };
    // Counts are read as whole numbers from -32768 to 32767 with halves rounding to even: 1.6 and
    // 2.5 both give 2, and 1.4 gives 1. A load reads only as many entries as the count says. -1
    // loads none and an append turns it into 0, while 40000 and non-numbers load nothing and
    // refuse the append.
    const Case cases[] = {
        {L"2", 2, L"3"},    {L" 2 ", 2, L"3"}, {L"1.6", 2, L"3"}, {L"2.5", 2, L"3"}, {L"1.4", 1, L"2"},
        {L"0", 0, L"1"},    {L"-1", 0, L"0"},  {L"abc", 0, L""},  {L"", 0, L""},     {L"40000", 0, L""},
    };
    for (const Case& c : cases) {
        core::IniDocument doc(std::wstring(L"[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=") + c.count +
                              L"\r\n[1]\r\nbuddyname=A\r\n[2]\r\nbuddyname=B\r\n[3]\r\nbuddyname=C\r\n");
        EXPECT_EQ(core::BuddiesFrom(doc).size(), c.loaded) << c.count;
        // An append that throws is only correct for a case whose expected count is empty.
        try {
            core::AppendBuddy(doc, {L"New", L""});
            EXPECT_EQ(doc.Read(L"MOFOCOUNT", L"Buddies"), c.after) << c.count;
        } catch (const base::Error&) {
            EXPECT_EQ(std::wstring(c.after), L"") << c.count;
        }
    }
}

TEST(ListFiles, UpdateRewritesOneSectionInPlace)
{
    core::IniDocument doc = core::FavoritesIniFor({{L"A", L"1.1.1.1:1", L"CTF", L"p"}, {L"B", L"2.2.2.2:2", L"CTF", L""}});
    // Only section 1 is rewritten; the second row comes back unchanged.
    core::UpdateFavorite(doc, L"1", {L"A2", L"3.3.3.3:3", L"Slayer", L" pw "});
    EXPECT_EQ(core::FavoritesFrom(doc), (std::vector<core::FavoriteEntry>{{L"A2", L"3.3.3.3:3", L"Slayer", L" pw "},
                                                                          {L"B", L"2.2.2.2:2", L"CTF", L""}}));
}

TEST(ListFiles, MirrorsKeepTheDefaultSiteUrlAndShowTrailingSlashes)
{
    const core::IniDocument created = core::NewMirrorsIni(true);
    // MirrorsFrom adds a missing trailing slash for display, as the added mirror below shows.
    std::vector<std::wstring> shown = core::MirrorsFrom(created);
    ASSERT_EQ(shown, (std::vector<std::wstring>{core::kDefaultMirrorUrl}));

    // The user adds one, then moves it above the default and saves.
    core::IniDocument added = created;
    core::AppendMirror(added, L"http://127.0.0.1/maps");
    shown = core::MirrorsFrom(added);
    ASSERT_EQ(shown, (std::vector<std::wstring>{core::kDefaultMirrorUrl, L"http://127.0.0.1/maps/"}));
    // MirrorsIniFor takes the previous document so each site URL can follow the mirror it belonged
    // to; the user's mirror has none.
    const core::IniDocument saved = core::MirrorsIniFor({shown[1], shown[0]}, added);
    EXPECT_EQ(Narrow(saved.Text()), "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=2\r\n"
                                    "[1]\r\nMirror=http://127.0.0.1/maps/\r\n"
                                    "[2]\r\nMirror=" + Narrow(core::kDefaultMirrorUrl) +
                                        "\r\nmirrorurl=" + Narrow(core::kDefaultMirrorSiteUrl) + "\r\n");
    EXPECT_EQ(saved.Read(L"2", L"Mirrorurl"), core::kDefaultMirrorSiteUrl);
    EXPECT_EQ(saved.Read(L"1", L"Mirrorurl"), L"");

    // Removing the last mirror writes the default again.
    EXPECT_EQ(core::MirrorsIniFor({}, saved).Text(), core::NewMirrorsIni(true).Text());

    // Stored values: one character other than "/" is not shown.
    const core::IniDocument odd(L"[M]\r\n[MIRRORCOUNT]\r\nMirrors=3\r\n[1]\r\nMirror=x\r\n[2]\r\nMirror=/\r\n[3]\r\nMirror=ab\r\n");
    // A single stored character other than "/" is dropped, "/" is shown unchanged, and "ab" gains
    // a slash.
    EXPECT_EQ(core::MirrorsFrom(odd), (std::vector<std::wstring>{L"/", L"ab/"}));
}

namespace {
core::StatusRow ServerRow(std::wstring name, std::uint16_t port, std::wstring map, std::wstring players,
                          std::wstring gameType, std::wstring password)
{
    core::StatusRow row;
    row.name = std::move(name);
    row.server = {0x7F000001u, port};
    row.map = std::move(map);
    row.players = std::move(players);
    row.gameType = std::move(gameType);
    row.password = std::move(password);
    return row;
}
} // namespace

TEST(ListFiles, ServerRecordsOverwriteByRowAndKeepStaleOnes)
{
    core::IniDocument doc;
    // Forty records come first, then ten that overwrite rows 1-10, each with a different time.
    for (int row = 1; row <= 40; ++row)
        core::WriteServerRecord(doc, row, ServerRow(L"first" + std::to_wstring(row), 2302, L"Bloodgulch", L"1/16", L"CTF", L"0"),
                                L"t1");
    for (int row = 1; row <= 10; ++row)
        core::WriteServerRecord(doc, row, ServerRow(L"second" + std::to_wstring(row), 2303, L"Sidewinder", L"0/16", L"Slayer", L"1"),
                                L"t2-" + std::to_wstring(row));
    // The count and time follow the last write, even though rows 11-40 remain in the text.
    EXPECT_EQ(doc.Read(L"SERVERCOUNT", L"Servers"), L"10");
    EXPECT_EQ(doc.Read(L"SERVERCOUNT", L"Time"), L"t2-10");
    EXPECT_EQ(doc.Read(L"10", L"name"), L"second10");
    EXPECT_EQ(doc.Read(L"11", L"name"), L"first11");
    EXPECT_EQ(doc.Read(L"40", L"mapname"), L"Bloodgulch");
    const std::wstring text = doc.Text();
    // Section 1 comes first and the count section right after it, because new sections go at the
    // end and the count was first written after record 1.
    EXPECT_EQ(text.substr(0, text.find(L"[2]")),
              L"[1]\r\nname=second1\r\nip=127.0.0.1\r\nport=2303\r\nmapname=Sidewinder\r\nplayers=0/16\r\ngametype=Slayer\r\n"
              L"password=1\r\n[SERVERCOUNT]\r\nServers=10\r\nTime=t2-10\r\n");
}

TEST(ListFiles, FavouriteLookupIsExact)
{
    const std::vector<core::FavoriteEntry> rows{{L"a", L"10.0.0.1:2302", L"", L""}, {L"b", L"Host:2302", L"", L""},
                                                {L"c", L"10.0.0.1:2303", L"", L""}};
    // The result is the 1-based position of an exact, case-sensitive match, or 0 when there is
    // none.
    EXPECT_EQ(core::FindFavoriteHost(rows, L"10.0.0.1:2303"), 3);
    EXPECT_EQ(core::FindFavoriteHost(rows, L"host:2302"), 0);
    EXPECT_EQ(core::FindFavoriteHost(rows, L"10.0.0.1:2304"), 0);
    EXPECT_EQ(core::AlreadyFavoriteMessage(3), L"It's in your faves already. Favorite # 3");
}

} // namespace

namespace {

// 8-bit text as the tests' code page gives it: Latin-1.
std::wstring Latin1(std::string_view bytes)
{
    // Maps each byte to the code unit of the same value.
    std::wstring text;
    for (char c : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

// Latin-1 bytes of the text, or nothing when it holds a character beyond it.
std::optional<std::string> ToLatin1(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text) {
        // Any code unit above 0xFF, surrogate halves included, has no Latin-1 byte.
        if (static_cast<char32_t>(c) > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(c);
    }
    return bytes;
}

std::string Utf16(std::wstring_view text)
{
    // The UTF-16 little-endian mark comes first, then each code unit low byte first.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

const wchar_t kTwoFaves[] = L"[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=2\r\n"
                            L"[1]\r\nname=Home\r\nhostname=127.0.0.1:2302\r\ngametype=CTF\r\npassword=\r\n"
                            L"[2]\r\nname=Lan\r\nhostname=10.0.0.9:2305\r\ngametype=Slayer\r\npassword=pw\r\n";

// Swaps each CRLF for `end`. Every line of the texts passed here ends in CRLF, so the loop stops
// right after the last one.
std::wstring WithLineEnds(std::wstring_view text, std::wstring_view end)
{
    std::wstring out;
    for (size_t at = 0; at < text.size();) {
        const size_t crlf = text.find(L"\r\n", at);
        out += text.substr(at, crlf - at);
        out += end;
        at = crlf + 2;
    }
    return out;
}

} // namespace

TEST(ListFileText, EveryFormOfTheProfileFunctionsReadsAsTheSameList)
{
    const std::vector<core::FavoriteEntry> expected{{L"Home", L"127.0.0.1:2302", L"CTF", L""},
                                                    {L"Lan", L"10.0.0.9:2305", L"Slayer", L"pw"}};
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Line endings of CRLF, LF or CR alone, and UTF-16 little-endian or UTF-8 text with its mark,
    // must all give the same two favourites.
    const std::vector<Case> cases{
        {"CR LF", Narrow(kTwoFaves)},
        {"LF", Narrow(WithLineEnds(kTwoFaves, L"\n"))},
        {"CR alone", Narrow(WithLineEnds(kTwoFaves, L"\r"))},
        {"UTF-16 LE with its mark", Utf16(kTwoFaves)},
        {"UTF-16 with CR alone", Utf16(WithLineEnds(kTwoFaves, L"\r"))},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Narrow(WithLineEnds(kTwoFaves, L"\n"))},
    };
    for (const Case& c : cases) {
        const auto text = core::DecodeListText(c.bytes, Latin1);
        ASSERT_TRUE(text) << c.name;
        const core::IniDocument doc(*text);
        // Each form must also count as a whole list.
        EXPECT_TRUE(core::HoldsWholeList(doc, core::kFavoritesList)) << c.name;
        EXPECT_EQ(core::FavoritesFrom(doc), expected) << c.name;
        // Written back in the program's own form.
        EXPECT_EQ(core::FavoritesIniFor(core::FavoritesFrom(doc)).Text(), kTwoFaves) << c.name;
    }
}

TEST(ListFileText, BytesThatAreNoTextOfTheirFormGiveNothing)
{
    const std::string utf8Mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    } cases[] = {
        {"8-bit with a NUL", std::string("[A]\r\nx=1\0\r\n", 12), false},
        {"UTF-16 of an odd length", Utf16(L"[A]") + "x", false},
        {"UTF-16 with a lone low half", Utf16(L"[A]") + std::string("\x00\xDC", 2), false},
        {"UTF-16 with a NUL", Utf16(L"[A]") + std::string("\0\0", 2), false},
        {"UTF-8 cut short", utf8Mark + "name=\xC3", false},
        {"UTF-8 too long a form", utf8Mark + "\xC0\xAF", false},
        {"UTF-8 of a surrogate", utf8Mark + "\xED\xA0\x80", false},
        {"UTF-8 two and three bytes", utf8Mark + "\xC3\xA9\xE2\x82\xAC", true},
        {"8-bit high letters", "name=\xE9\xFF", true},
        {"empty", "", true},
    };
    // A NUL, an odd UTF-16 length, a lone low half, a cut-short or overlong UTF-8 form and an
    // encoded surrogate all give nothing. High 8-bit letters and an empty input decode. Literals
    // holding NULs are passed with their lengths so the strings keep those bytes.
    for (const Case& c : cases)
        EXPECT_EQ(core::DecodeListText(c.bytes, Latin1).has_value(), c.text) << c.name;
    EXPECT_EQ(*core::DecodeListText(utf8Mark + "\xC3\xA9\xE2\x82\xAC", Latin1), L"\u00E9\u20AC");
}

TEST(ListFileText, TextTheCodePageCannotCarryIsWrittenAsUtf16AndReadsBackWhole)
{
    // A high surrogate with no low half after it.
    std::wstring loneHalf = L"x=";
    loneHalf += static_cast<wchar_t>(0xD800);
    loneHalf += L"y";
    std::wstring beyondThePlane = L"name=";
    // AppendCodePoint adds a character beyond the 16-bit range, which takes a pair of halves.
    base::AppendCodePoint(beyondThePlane, 0x1F600);
    struct Case {
        const char* name;
        std::wstring text;
        std::string bytes;
        std::wstring readBack;
    } cases[] = {
        {"plain", L"[1]\r\npassword=pw\r\n", "[1]\r\npassword=pw\r\n", L"[1]\r\npassword=pw\r\n"},
        {"letters of the code page", L"name=caf\u00E9", "name=caf\xE9", L"name=caf\u00E9"},
        {"beyond the code page", L"[1]\r\npassword=\u4E2D\u6587\r\n",
         std::string("\xFF\xFE[\x00" "1\x00]\x00\r\x00\n\x00p\x00" "a\x00s\x00s\x00w\x00o\x00r\x00" "d\x00=\x00"
                     "\x2D\x4E\x87\x65\r\x00\n\x00", 38),
         L"[1]\r\npassword=\u4E2D\u6587\r\n"},
        {"a pair of halves", beyondThePlane, Utf16(L"name=") + std::string("\x3D\xD8\x00\xDE", 4), beyondThePlane},
        {"half a pair", loneHalf, Utf16(L"x=\uFFFDy"), L"x=\uFFFDy"},
    };
    for (const Case& c : cases) {
        // Text the code page can carry stays 8-bit with no mark. Anything else makes the whole
        // file UTF-16 with its mark: a valid pair of halves is kept and a lone half becomes
        // U+FFFD. The expected bytes are given with their length because they contain NULs.
        const std::string bytes = core::EncodeListText(c.text, ToLatin1);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // Decoding the written bytes gives the text back, apart from the lone half that was
        // replaced.
        EXPECT_EQ(core::DecodeListText(bytes, Latin1), std::optional<std::wstring>(c.readBack)) << c.name;
    }

    // A favourite's password, a buddy's name and a mirror come back from their files.
    const auto reread = [](const core::IniDocument& doc) {
        // Encodes and then decodes a document's text, as a save followed by a load would.
        return core::IniDocument(*core::DecodeListText(core::EncodeListText(doc.Text(), ToLatin1), Latin1));
    };
    const std::vector<core::FavoriteEntry> faves{{L"\u4E2D\u6587", L"127.0.0.1:2302", L"CTF", L"\u4E2D\u6587"}};
    // Text outside Latin-1 in a password, a buddy name and a mirror must come back unchanged.
    EXPECT_EQ(core::FavoritesFrom(reread(core::FavoritesIniFor(faves))), faves);
    const std::vector<core::BuddyEntry> buddies{{L"\u0416\u0443\u043A", L""}};
    EXPECT_EQ(core::BuddiesFrom(reread(core::BuddiesIniFor(buddies))), buddies);
    const std::vector<std::wstring> mirrors{L"http://\u043F\u0440\u0438\u043C\u0435\u0440.example/maps/"};
    EXPECT_EQ(core::MirrorsFrom(reread(core::MirrorsIniFor(mirrors, {}))), mirrors);
}

TEST(ListFileText, OnlyAWholeListCounts)
{
    const std::wstring head = L"[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\n";
    // Builds sections 1 to n, each with a buddy name and an empty last server.
    auto sections = [](int n) {
        std::wstring text;
        for (int i = 1; i <= n; ++i)
            text += L"[" + std::to_wstring(i) + L"]\r\nbuddyname=B" + std::to_wstring(i) + L"\r\nlastserver=\r\n";
        return text;
    };
    struct Case {
        const char* name;
        std::wstring text;
        bool whole;
    } cases[] = {
        {"count and its sections", head + L"Buddies=3\r\n" + sections(3), true},
        {"stale sections after the count", head + L"Buddies=2\r\n" + sections(3), true},
        {"count 0", head + L"Buddies=0\r\n", true},
        {"an empty file", L"", true},
        {"blank lines only", L"\r\n  \r\n\t\r\n", true},
        {"count beyond the sections", head + L"Buddies=5\r\n" + sections(3), false},
        {"a section missing in between", head + L"Buddies=2\r\n[2]\r\nbuddyname=x\r\n", false},
        {"count above 32767", head + L"Buddies=40000\r\n" + sections(3), false},
        {"negative count", head + L"Buddies=-1\r\n", false},
        {"count no number", head + L"Buddies=many\r\n", false},
        {"empty count", head + L"Buddies=\r\n", false},
        {"text with no count", L"[TORVANE MOFOS]\r\nsomething\r\n", false},
        {"another list's count", L"[FAVECOUNT]\r\nFavorites=0\r\n", false},
    };
    // A list is whole when its count is a number from 0 to 32767 and every section from 1 to the
    // count exists; extra sections are allowed. An empty or blank-only text counts as a whole
    // empty list.
    for (const Case& c : cases)
        EXPECT_EQ(core::HoldsWholeList(core::IniDocument(c.text), core::kBuddiesList), c.whole) << c.name;
}

TEST(ListFileText, AnEmptyFileIsAnEmptyListThatTakesAnEntry)
{
    struct Case {
        const char* name;
        const core::CountedIniList& list;
        std::function<void(core::IniDocument&)> append;
        std::wstring appended;
    };
    const Case cases[] = {
        {"favourites", core::kFavoritesList,
         [](core::IniDocument& doc) { core::AppendFavorite(doc, {L"Home", L"127.0.0.1:2302", L"CTF", L""}); },
         L"[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=1\r\n"
         L"[1]\r\nname=Home\r\nhostname=127.0.0.1:2302\r\ngametype=CTF\r\npassword=\r\n"},
        {"buddies", core::kBuddiesList, [](core::IniDocument& doc) { core::AppendBuddy(doc, {L"Bob", L""}); },
         L"[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=1\r\n[1]\r\nbuddyname=Bob\r\nlastserver=\r\n"},
        {"mirrors", core::kMirrorsList, [](core::IniDocument& doc) { core::AppendMirror(doc, L"http://x.example/"); },
         L"[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=1\r\n[1]\r\nMirror=http://x.example/\r\n"},
    };
    for (const Case& c : cases) {
        // Both the empty text and the blank-only text get the heading and a zero count, without
        // the blank lines, so the first append gives entry 1.
        for (const wchar_t* found : {L"", L"\r\n \r\n"}) {
            core::IniDocument doc(found);
            core::StartEmptyList(doc, c.list);
            c.append(doc);
            EXPECT_EQ(doc.Text(), c.appended) << c.name;
        }
        // Anything else stays as it is: a count that is no number still refuses an entry.
        core::IniDocument other(L"[TORVANE MOFOS]\r\nsomething\r\n");
        // Other text is left untouched, and because its count is still no number the append
        // throws.
        core::StartEmptyList(other, c.list);
        EXPECT_EQ(other.Text(), L"[TORVANE MOFOS]\r\nsomething\r\n") << c.name;
        EXPECT_THROW(c.append(other), base::Error) << c.name;
    }
}

TEST(ListFileText, TheNoticeNamesEveryUnreadableFile)
{
    // One name takes "is"; two names are joined by "and"; three or more use commas with "and"
    // before the last.
    EXPECT_EQ(core::UnreadableListsMessage({L"favorites.ini"}), L"favorites.ini could not be read and is left unchanged.");
    EXPECT_EQ(core::UnreadableListsMessage({L"favorites.ini", L"buddies.ini"}),
              L"favorites.ini and buddies.ini could not be read and are left unchanged.");
    EXPECT_EQ(core::UnreadableListsMessage({L"a.ini", L"b.ini", L"c.ini"}),
              L"a.ini, b.ini and c.ini could not be read and are left unchanged.");
}

TEST(ListFileText, SaveTemporaryNames)
{
    // A save temporary is "tvx", one to four hex digits and ".tmp", matched in any case.
    for (const wchar_t* name : {L"tvx1.tmp", L"tvx1A2B.tmp", L"TVXFFFF.TMP", L"tvxbeef.Tmp"})
        EXPECT_TRUE(core::IsSaveTempName(name)) << static_cast<const void*>(name);
    // No digits, five digits, non-hex letters, an extra extension, a leading character and another
    // extension each fail.
    for (const wchar_t* name : {L"tvx.tmp", L"tvx12345.tmp", L"tvxnote.tmp", L"tvx1A2B.tmp.bak", L"atvx1.tmp",
                                L"tvx1A2B.txt", L"favorites.ini"})
        EXPECT_FALSE(core::IsSaveTempName(name)) << static_cast<const void*>(name);
}
