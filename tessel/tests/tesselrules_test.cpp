/*
 * Checks the tessel drop rules. A path's kind and lowercased last three characters are tested,
 * then the unsupported-file message, the file name taken from a path, the archiver command line
 * with its quoting, and the unquoting of a configured archiver path.
 */
#include "tessel/tesselrules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TesselRules, LastThreeCharactersDecide)
{
    using tessel::DropKind;
    // Each case pairs a path with its expected kind and last three characters, lowercased.
    // "roadmap" has no dot and still counts as a map. "pack.tar.gz" yields ".gz" because exactly
    // three characters are taken, dot included, and "ab", shorter than three, gives itself.
    const struct {
        std::wstring path;
        DropKind kind;
        std::wstring lastThree;
    } cases[] = {
        {L"C:\\x\\bloodgulch.map", DropKind::Map, L"map"},
        {L"C:\\x\\TEST.MAP", DropKind::Map, L"map"},
        {L"C:\\x\\roadmap", DropKind::Map, L"map"},
        {L"C:\\x\\pack.RAR", DropKind::Rar, L"rar"},
        {L"C:\\x\\pack.tar.gz", DropKind::Gzip, L".gz"},
        {L"C:\\x\\pack.tgz", DropKind::Gzip, L"tgz"},
        {L"C:\\x\\pack.Zip", DropKind::Zip, L"zip"},
        {L"C:\\x\\notes.txt", DropKind::Unsupported, L"txt"},
        {L"C:\\x\\shot.jpeg", DropKind::Unsupported, L"peg"},
        {L"ab", DropKind::Unsupported, L"ab"},
    };
    for (const auto& c : cases) {
        // The narrow copy of the path only labels a failed case, which stays readable for these
        // ASCII paths.
        EXPECT_EQ(tessel::ClassifyDrop(c.path), c.kind) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(tessel::LastThree(c.path), c.lastThree);
    }
    // The message quotes the last three characters after a dot, so a .jpeg file reads as ".peg".
    EXPECT_EQ(tessel::UnsupportedText(L"C:\\shot.jpeg"), L"This file is a .peg & is not supported.");
}

TEST(TesselRules, NamesAndTheArchiverCommandLine)
{
    EXPECT_EQ(tessel::FileNameOf(L"C:\\Users\\me\\Desktop\\TEST.MAP"), L"TEST.MAP");
    EXPECT_EQ(tessel::FileNameOf(L"TEST.MAP"), L"TEST.MAP");
    EXPECT_EQ(tessel::WinZipCommandLine(L"C:\\Program Files\\WinZip\\WINZIP32.EXE", L"C:\\a b\\m.zip",
                                        L"C:\\Games\\Halo CE\\maps"),
              L"\"C:\\Program Files\\WinZip\\WINZIP32.EXE\" -e \"C:\\a b\\m.zip\" \"C:\\Games\\Halo CE\\maps\"");
    EXPECT_EQ(tessel::UnquotedPath(L"\"C:\\Program Files\\WinZip\\WINZIP32.EXE\""), L"C:\\Program Files\\WinZip\\WINZIP32.EXE");
    // A trailing space is trimmed, just as surrounding quotes are removed above.
    EXPECT_EQ(tessel::UnquotedPath(L"C:\\WinZip\\WINZIP32.EXE "), L"C:\\WinZip\\WINZIP32.EXE");
}

} // namespace
