/*
 * Checks the name rules for unzipping. maps::IsPlainFileName decides whether one name can be a
 * Windows file name. maps::ResolveEntryTarget turns an entry path into folders and a file name, or
 * refuses it. The mUnzip helpers split, rejoin and slash-convert entry paths.
 */
#include "maps/munzipnames.h"
#include "maps/zipnames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Refused names are: empty, "." and "..", colons, control characters, the reserved punctuation,
// slashes, a trailing dot or blank, and device names in any case with or without an extension,
// including "Nul .map". Names that only begin like a device, such as CONSOLE, COM0 or LPT10, pass.
// Superscript one to three count as digits; superscript four, subscripts and two superscripts in a
// row do not.
TEST(ZipNames, PlainFileNames)
{
    const struct {
        std::wstring name;
        bool plain;
    } cases[] = {
        {L"bloodgulch.map", true}, {L"a b.map", true}, {L"\u00e9t\u00e9.map", true}, {L".hidden", true},
        {L"CONSOLE.map", true}, {L"COM0", true}, {L"LPT10", true}, {L"nul_file", true},
        {L"", false}, {L".", false}, {L"..", false}, {L"a:b", false}, {L"C:", false},
        {L"tab\there", false}, {std::wstring(L"nul\0x", 5), false}, {L"del\x7f", false},
        {L"a<b", false}, {L"a>b", false}, {L"a\"b", false}, {L"a|b", false}, {L"a?b", false}, {L"a*b", false},
        {L"a/b", false}, {L"a\\b", false},
        {L"trailing.", false}, {L"trailing ", false},
        {L"CON", false}, {L"con", false}, {L"PRN.txt", false}, {L"aux.map", false}, {L"NUL", false},
        {L"Nul .map", false}, {L"COM1", false}, {L"com9.map", false}, {L"LPT1", false}, {L"lpt9.tar.gz", false},
        // The system reads the superscript digits one to three as digits in device names.
        {L"COM\u00b2.map", false}, {L"com\u00b9", false}, {L"LPT\u00b3 .txt", false}, {L"lpt\u00b2", false},
        {L"COM\u00b2x.map", true}, {L"COM\u2074.map", true}, {L"LPT\u00b9\u00b9", true}, {L"COM\u2082", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maps::IsPlainFileName(c.name), c.plain) << std::string(c.name.begin(), c.name.end());
}

// Without folder names, only the last part is kept, so parent steps and roots vanish. That part
// must still be plain, so "C:evil.map", "maps/.." and "x.map." are refused. With folder names,
// every part must be plain and none may be empty. A trailing slash leaves an empty file name,
// which marks a folder entry.
TEST(ZipNames, TargetsWithAndWithoutFolderNames)
{
    using Folders = std::vector<std::wstring>;
    const struct {
        std::wstring entry;
        bool useFolderNames;
        bool refused;
        Folders folders;
        std::wstring file;
    } cases[] = {
        {L"maps/x.map", false, false, {}, L"x.map"},
        {L"maps/x.map", true, false, {L"maps"}, L"x.map"},
        {L"a\\b\\x.map", true, false, {L"a", L"b"}, L"x.map"},
        {L"../../evil.map", false, false, {}, L"evil.map"},
        {L"../../evil.map", true, true, {}, L""},
        {L"/etc/evil.map", false, false, {}, L"evil.map"},
        {L"/etc/evil.map", true, true, {}, L""},
        {L"C:/evil.map", true, true, {}, L""},
        {L"C:evil.map", false, true, {}, L""},
        {L"a//x.map", true, true, {}, L""},
        {L"a/./x.map", true, true, {}, L""},
        {L"a/CON/x.map", true, true, {}, L""},
        {L"a/CON/x.map", false, false, {}, L"x.map"},
        {L"maps/..", false, true, {}, L""},
        {L"folder/", false, false, {}, L""},
        {L"folder/", true, false, {L"folder"}, L""},
        {L"/", true, true, {}, L""},
        {L"x.map.", false, true, {}, L""},
    };
    for (const auto& c : cases) {
        const auto target = maps::ResolveEntryTarget(c.entry, c.useFolderNames, false);
        const std::string what(c.entry.begin(), c.entry.end());
        ASSERT_EQ(!target, c.refused) << what << " folders " << c.useFolderNames;
        if (target) {
            EXPECT_EQ(target->folders, c.folders) << what;
            EXPECT_EQ(target->file, c.file) << what;
        }
    }
    // The third argument turns blanks into underscores in every part, folders and file alike.
    const auto spaced = maps::ResolveEntryTarget(L"my maps/big map.map", true, true);
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->folders, Folders{L"my_maps"});
    EXPECT_EQ(spaced->file, L"big_map.map");
}

TEST(MUnzipNames, SplitReplaceAndBuild)
{
    const struct {
        std::wstring entry;
        std::wstring folder;
        std::wstring name;
        std::wstring includeName;
    } cases[] = {
        {L"x.map", L"", L"x.map", L"x.map"},
        {L"maps/x.map", L"maps", L"x.map", L"maps/x.map"},
        {L"a/b/c/x.map", L"a\\b\\c", L"x.map", L"a/b/c/x.map"},
        {L"/x.map", L"", L"x.map", L"x.map"},
        {std::wstring(L"cut.map\0junk/y", 14), L"", L"cut.map", L"cut.map"},
    };
    // SplitZipName cuts the name at its first NUL, splits at the last slash and gives the folder
    // with backslashes; a leading slash leaves an empty folder. BuildZipEntryPath rejoins with
    // "/", and treats a folder holding one NUL as empty.
    for (const auto& c : cases) {
        std::wstring name = c.entry, folder;
        maps::mUnzip::SplitZipName(name, folder);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(maps::mUnzip::BuildZipEntryPath(folder, name), c.includeName);
    }
    std::wstring text = L"a/b\\c/d";
    EXPECT_EQ(maps::mUnzip::ReplaceSlashes(text), 7);
    EXPECT_EQ(text, L"a\\b\\c\\d");
    std::wstring none = L"abc";
    EXPECT_EQ(maps::mUnzip::ReplaceSlashes(none), 1);
    EXPECT_EQ(maps::mUnzip::BuildZipEntryPath(std::wstring(1, L'\0'), L"n"), L"n");
}

} // namespace
