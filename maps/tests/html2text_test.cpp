/*
 * Tests the HTML-to-text converter and its helpers against fixed pages and expected strings. One
 * parameterized test runs every Case through Convert and checks only the returned text. Separate
 * tests pin entity decoding, the two string helpers, writing the text to a file, and the progress
 * callback that the converter calls while it scans. The cases show that only the title and the
 * body produce output, which is why most fragments go through Body.
 */
#include "maps/html2text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using maps::DecodeHtmlEntity;
using maps::HTML2Text;

// Passes an empty output path, so these cases check only the returned text.
std::wstring Convert(const std::wstring& html) { return HTML2Text(html, L""); }

// A page body; the closing tags keep the last tag away from the end of the page, where a
// tag has no effect.
std::wstring Body(const std::wstring& inner) { return L"<html><body>" + inner + L"</body></html>"; }

// Joins `times` copies of `text`; a count of zero or less gives an empty string.
std::wstring Repeat(const std::wstring& text, int times)
{
    std::wstring result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// A paragraph break in the expected text is two CRLF pairs, against the single pair in L_.
const std::wstring P = L"\r\n\r\n";
const std::wstring L_ = L"\r\n";

struct Case {
    const char* what;
    std::wstring html;
    std::wstring text;
};

class Html2TextCases : public testing::TestWithParam<Case> {};

TEST_P(Html2TextCases, GivesTheExpectedText)
{
    EXPECT_EQ(Convert(GetParam().html), GetParam().text) << GetParam().what;
}

// The expected strings pin the layout rules by example. Fifteen "aaaa " groups fill 75 columns, so
// the line breaks after the fifteenth space. A word of 200 or 40000 letters is never split, and
// the break comes after the space that follows it. Table cells joined by three spaces stay on one
// line up to 64 characters (40 + 24). At 65 characters (40 + 25), or with a paragraph or nested
// table in the row, each cell goes on its own line. A seven-letter name stays as written, while
// the unknown five-letter name and &#0; vanish.
INSTANTIATE_TEST_SUITE_P(Pages, Html2TextCases, testing::Values(
    Case{"empty page", L"", L""},
    Case{"neither body nor title", L"<p>hello <b>world</b></p> and more", L""},
    Case{"title then body", L"<html><head><title>Maps</title></head><body>a.zip b.zip</body></html>",
         L"Maps" + P + L"a.zip b.zip"},
    Case{"title kept as written", L"<title>A  &amp;\tB</title><body>x</body></html>", L"A  &amp;\tB" + P + L"x"},
    Case{"text before the body dropped", L"<title>T</title>dropped<body>x</body></html>", L"T" + P + L"x"},
    Case{"whitespace runs fold", Body(L"a  \t\r\n b"), L"a b"},
    Case{"run after a tag ending in a space", Body(L"a<b>\n x</b>"), L"a x"},
    Case{"run after a tag ending in a line break", Body(L"a<b> \nx</b>"), L"ax"},
    Case{"run ending at a tag", Body(L"a<b> \n </b>x"), L"ax"},
    Case{"wrap at the space reaching column 75", Body(Repeat(L"aaaa ", 19) + L"aaaa"),
         Repeat(L"aaaa ", 15) + L_ + Repeat(L"aaaa ", 4) + L"aaaa"},
    Case{"long word stays whole", Body(Repeat(L"x", 200) + L" y"), Repeat(L"x", 200) + L" " + L_ + L"y"},
    Case{"word longer than a 16-bit count", Body(Repeat(L"x", 40000) + L" y"), Repeat(L"x", 40000) + L" " + L_ + L"y"},
    Case{"bare BR only, once, after text", Body(L"<br>a<BR><br>b<br/>c<br />d<br clear=all>e"), L"a" + L_ + L"bcde"},
    Case{"tag on the last position", L"<body>x<br>", L"x"},
    Case{"tag on the last but one position", L"<body>x<br>y", L"x"},
    Case{"tag earlier", L"<body>x<br>yz", L"x" + L_ + L"yz"},
    Case{"narrow row on one line", Body(L"<table><tr><td>a.zip</td><td>12 KB</td></tr></table>"),
         L_ + L"a.zip   12 KB"},
    Case{"row of 65 characters is wide", Body(L"<table><tr><td>" + Repeat(L"a", 40) + L"</td><td>" + Repeat(L"b", 25) + L"</td></tr></table>"),
         L_ + L_ + Repeat(L"a", 40) + L_ + Repeat(L"b", 25)},
    Case{"row of 64 characters is narrow", Body(L"<table><tr><td>" + Repeat(L"a", 40) + L"</td><td>" + Repeat(L"b", 24) + L"</td></tr></table>"),
         L_ + Repeat(L"a", 40) + L"   " + Repeat(L"b", 24)},
    Case{"paragraph in a cell makes the row wide", Body(L"<table><tr><td>a<p>b</td><td>c</td></tr></table>"),
         L_ + L_ + L"a" + P + L"b" + L_ + L"c"},
    Case{"table between cells makes the row wide", Body(L"<tr><td>a</td><table><tr><td>b</td></tr></table></tr>"),
         L_ + L_ + L"a" + L_ + L_ + L"b"},
    // Rows whose look-aheads run into each other: each row is decided on its own.
    Case{"row opened before the last one closes", Body(L"<table><tr><td>a</td><tr><td>b</td></tr></table>"),
         L_ + L"a" + L_ + L"b"},
    Case{"row opened inside a cell", Body(L"<table><tr><td>x<tr>y</td><td>z</td></tr></table>"), L_ + L"x" + L_ + L"yz"},
    Case{"paragraph before a later row counts only for the first", Body(L"<table><tr><td>a<p>b</td><tr><td>c</td></tr></table>"),
         L_ + L_ + L"a" + P + L"b" + L_ + L"c"},
    Case{"characters before a later row count only for the first",
         Body(L"<table><tr><td>" + Repeat(L"a", 40) + L"</td><tr><td>" + Repeat(L"b", 30) + L"</td></tr></table>"),
         L_ + L_ + Repeat(L"a", 40) + L_ + Repeat(L"b", 30)},
    Case{"nested table after a later row", Body(L"<table><tr><td>a</td><tr><td>b</td><table><tr><td>c</td></tr></table>"),
         L_ + L_ + L"a" + L_ + L_ + L"b" + L_ + L_ + L"c"},
    Case{"row that never closes ends the text", Body(L"<table><tr><td>a</td><tr><td>b"), L""},
    Case{"ordered lists numbered afresh, unordered with bullets", Body(L"<ol><li>a<li>b</ol><ol><li>c</ol><ul><li>d</ul>"),
         P + L_ + L"1. a" + L_ + L"2. b" + P + P + L_ + L"1. c" + P + P + L_ + L"\u2022 d" + P},
    Case{"options", Body(L"<select><option>a<option>b</select>"), L_ + L"\ta" + L_ + L"\tb"},
    Case{"ampersand without a reference", Body(L"AT&T rocks"), L"AT&T rocks"},
    Case{"name of seven letters is no reference", Body(L"Q&abcdefg;"), L"Q&abcdefg;"},
    Case{"ampersand before the semicolon", Body(L"a&b&amp;"), L"a&b&"},
    Case{"the four markup references", Body(L"&amp;&lt;&gt;&quot;"), L"&<>\""},
    Case{"capital and small E acute, copyright, unknown name", Body(L"&Eacute;&eacute;&#169;&bogus;."), L"\u00C9\u00E9\u00A9."},
    Case{"reference to code 0 gives nothing", Body(L"a&#0;b"), L"ab"},
    Case{"bytes 128 to 159 through Windows-1252", Body(L"&#149;&#128;"), L"\u2022\u20AC"},
    Case{"script gives only its dashes", Body(L"a<script>var x = 1 - 2;</script>b"), L"a-b"},
    Case{"comment dropped", Body(L"a<!-- hidden > still -->b"), L"ab"},
    Case{"comment end ignores spaces", Body(L"a<!-- x -- >z-->b"), L"az-->b"}
));

// The cases show numeric names taken with or without '#', with a fraction rounded half to even:
// 65.4 gives A, while 65.5 and 66.5 both give B (66). A hexadecimal form, 0, 55296 (the first
// surrogate, 0xD800), 1114112 (one past 0x10FFFF) and a negative number each give nothing, and 149
// maps through Windows-1252 to the bullet. Letter case picks capital or small for some names only:
// aGRAVE gives the capital, but YUML still gives the small letter.
TEST(DecodeHtmlEntity, Table)
{
    const struct {
        std::wstring name;
        std::wstring text;
    } cases[] = {
        {L"#65", L"A"}, {L"65", L"A"}, {L"65.4", L"A"}, {L"65.5", L"B"}, {L"66.5", L"B"},
        {L"nbsp", L"\u00A0"}, {L"NBSP", L"\u00A0"}, {L"agrave", L"\u00E0"}, {L"Agrave", L"\u00C0"},
        {L"aGRAVE", L"\u00C0"}, {L"eth", L"\u00F0"}, {L"ETH", L"\u00D0"}, {L"times", L"\u00D7"},
        {L"TIMES", L"\u00D7"}, {L"divide", L"\u00F7"}, {L"Divide", L"\u00F7"}, {L"szlig", L"\u00DF"},
        {L"yuml", L"\u00FF"}, {L"YUML", L"\u00FF"}, {L"frac34", L"\u00BE"}, {L"QUOT", L"\""},
        {L"#149", L"\u2022"}, {L"#8364", L"\u20AC"}, {L"#x41", L""}, {L"bogus", L""}, {L"", L""},
        {L"#0", L""}, {L"#55296", L""}, {L"#1114112", L""}, {L"#-5", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHtmlEntity(c.name), c.text) << std::string(c.name.begin(), c.name.end());

    // 128512 is 0x1F600, beyond 16 bits, so the expected text is a surrogate pair where wchar_t
    // has two bytes and a single unit where it has four.
    std::wstring emoji;
    if constexpr (sizeof(wchar_t) == 2)
        emoji = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    else
        emoji = {static_cast<wchar_t>(0x1F600)};
    EXPECT_EQ(DecodeHtmlEntity(L"#128512"), emoji);
}

TEST(Html2TextHelpers, RemoveSpacesAndBinaryCompare)
{
    // RemoveSpaces drops inner spaces as well as those at the ends, and StrEqualBinary below
    // compares with case.
    EXPECT_EQ(maps::RemoveSpaces(L" a b  c "), L"abc");
    EXPECT_EQ(maps::RemoveSpaces(L""), L"");
    EXPECT_TRUE(maps::StrEqualBinary(L"Map", L"Map"));
    EXPECT_FALSE(maps::StrEqualBinary(L"Map", L"map"));
}

TEST(Html2TextFile, WritesTheTextWithALineBreakInWindows1252)
{
    // The random suffix keeps runs that share the temporary directory from writing into the same
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("html2text-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "out.txt";
    // The returned text stays wide, while the file gets one byte per character in Windows-1252
    // plus a closing CRLF, as the byte comparison shows.
    EXPECT_EQ(HTML2Text(Body(L"caf&eacute; &#149;"), file.wstring()), L"caf\u00E9 \u2022");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "caf\xE9 \x95\r\n");
    // Closed before remove_all, since an open handle would keep Windows from deleting the file.
    in.close();

    // An output path whose folder does not exist still yields the text, and no folder is created
    // for it.
    EXPECT_EQ(HTML2Text(Body(L"x"), (folder / "missing" / "out.txt").wstring()), L"x");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    std::filesystem::remove_all(folder);
}

// Four hundred words make about 2000 characters of body. The bounds say the callback runs several
// times during the scan but not once per character. A callback that returns false cuts the output
// short.
TEST(Html2TextPump, CalledWhileScanningAndStopsWhenClosing)
{
    int calls = 0;
    const std::wstring page = Body(Repeat(L"word ", 400));
    const std::wstring whole = HTML2Text(page, L"", [&] { ++calls; return true; });
    EXPECT_GT(calls, 2);
    EXPECT_LT(calls, 100) << "not at every position";
    const std::wstring cut = HTML2Text(page, L"", [] { return false; });
    EXPECT_LT(cut.size(), whole.size());
}

} // namespace
