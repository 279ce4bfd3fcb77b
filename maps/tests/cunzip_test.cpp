/*
 * Drives maps::cUnzip end to end over small archives built in memory by lab::BuildZip and written
 * into a scratch folder. The fixture extracts into a "maps" subfolder, so filesWritten, which
 * lists every non-.zip file relative to the scratch root, also catches any file written beside
 * that subfolder. The tests cover extraction and the file list, password prompts, the overwrite
 * and cancel handlers, damaged and unsafe archives, and name encodings. One test covers the rule
 * that only one run happens at a time.
 */
#include <windows.h>

#include "base/apperror.h"
#include "lab/zipwriter.h"
#include "maps/cunzip.h"
#include "maps/munzip.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class CUnzip : public ::testing::Test {
protected:
    testsupport::ScratchFolder scratch;
    // The unzip folder lies one level down, so anything written beside it shows.
    std::wstring folder() const { return scratch.file(L"maps"); }

    std::wstring writeZip(const std::vector<lab::ZipEntrySpec>& entries, const std::wstring& name = L"map.zip")
    {
        return writeBytes(lab::BuildZip(entries), name);
    }
    std::wstring writeBytes(const std::string& bytes, const std::wstring& name)
    {
        const std::wstring path = scratch.file(name);
        std::ofstream(fs::path(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Every file below the scratch folder other than the archives, as "maps\x.map".
    std::set<std::wstring> filesWritten() const
    {
        std::set<std::wstring> out;
        // The walk starts at the scratch root, not the unzip folder, so anything written above
        // "maps" shows up in the set too.
        for (const auto& item : fs::recursive_directory_iterator(fs::path(scratch.path()))) {
            if (item.is_regular_file() && item.path().extension() != L".zip")
                out.insert(fs::relative(item.path(), fs::path(scratch.path())).wstring());
        }
        return out;
    }
    std::string read(const std::wstring& relative) const { return testsupport::ReadFileBytes(scratch.file(relative)); }
};

TEST_F(CUnzip, ExtractsStoredDeflatedAndEncryptedEntriesByteForByteUnderTheirBareNames)
{
    // One large map-like payload is shared by a stored entry, a deflated entry and an encrypted
    // entry, so every extraction path is compared against the same bytes.
    const std::string map = lab::MapLikeBytes(400000, 5);
    maps::cUnzip unzip;
    unzip.ZipFile(writeZip({{.name = "bloodgulch/", .data = ""},
                            {.name = "bloodgulch/bloodgulch.map", .data = map},
                            {.name = "stored.map", .data = map, .method = 0},
                            {.name = "secret/locked.map", .data = map, .password = "open sesame"}}));
    unzip.UnzipFolder(folder());
    int asked = 0;
    // The reply has blanks at both ends; extraction succeeding shows they are trimmed before use.
    unzip.PasswordRequest = [&](std::wstring& password, bool&) {
        ++asked;
        password = L"  open sesame ";
    };
    std::vector<std::wstring> progress;
    unzip.Progress = [&](long count, const std::wstring& text) {
        EXPECT_EQ(count, 1);
        progress.push_back(text);
    };
    EXPECT_TRUE(unzip.Unzip());
    // Both encrypted entries use one password, but the handler is asked only once: the accepted
    // password serves the rest of the run.
    EXPECT_EQ(asked, 1);
    // Without folder names, every entry lands under its bare name, and the directory entry
    // produces no file.
    EXPECT_EQ(filesWritten(), (std::set<std::wstring>{L"maps\\bloodgulch.map", L"maps\\stored.map", L"maps\\locked.map"}));
    for (const wchar_t* name : {L"maps\\bloodgulch.map", L"maps\\stored.map", L"maps\\locked.map"})
        EXPECT_TRUE(read(name) == map);
    // Each progress line comes with a count of 1. The first two lines show the word differs for
    // deflated ("inflating") and stored ("extracting") entries.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[0], L"  inflating: " + folder() + L"\\bloodgulch.map");
    EXPECT_EQ(progress[1], L" extracting: " + folder() + L"\\stored.map");
}

TEST_F(CUnzip, ExistingFileIsKeptAndSelectionDecidesWhatComesOut)
{
    const std::wstring zip = writeZip({{.name = "a.map", .data = "A"}, {.name = "sub/b.map", .data = "B"},
                                       {.name = "c.map", .data = "C"}});
    fs::create_directories(fs::path(folder()));
    std::ofstream(fs::path(folder() + L"\\a.map")) << "mine";

    maps::cUnzip unzip;
    unzip.ZipFile(zip);
    unzip.UnzipFolder(folder());
    // Directory() fills the file list without extracting; indexes start at 1, so entry 2 is
    // sub/b.map split into folder and bare name.
    ASSERT_EQ(unzip.Directory(), 0);
    ASSERT_EQ(unzip.FileCount(), 3);
    EXPECT_EQ(unzip.FileDirectory(2), L"sub");
    EXPECT_EQ(unzip.Filename(2), L"b.map");
    // Deselecting entry 3 keeps c.map out; a.map is already present, and without an overwrite
    // prompt it keeps its own content.
    unzip.FileSelected(3, false);
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_EQ(read(L"maps\\a.map"), "mine");
    EXPECT_EQ(read(L"maps\\b.map"), "B");
    EXPECT_EQ(filesWritten(), (std::set<std::wstring>{L"maps\\a.map", L"maps\\b.map"}));

    // None selected: nothing at all, and that is no failure.
    maps::cUnzip none;
    none.ZipFile(zip);
    none.UnzipFolder(scratch.file(L"other"));
    none.Directory();
    for (long i = 1; i <= none.FileCount(); ++i)
        none.FileSelected(i, false);
    EXPECT_TRUE(none.Unzip());
    // With nothing selected, the unzip folder is not even created.
    EXPECT_FALSE(fs::exists(fs::path(scratch.file(L"other"))));
}

TEST_F(CUnzip, DamagedArchivesFailAndLeaveNoFile)
{
    const std::string map = lab::MapLikeBytes(200000, 8);
    const std::string whole = lab::BuildZip({{.name = "x.map", .data = map}});
    // Each case must make Unzip return false, print at least one problem line at message level 1,
    // and leave no file behind, not even a partial one.
    const struct {
        const wchar_t* what;
        std::string bytes;
    } cases[] = {
        {L"bad CRC", lab::BuildZip({{.name = "x.map", .data = map, .crc = 99u}})},
        {L"truncated", whole.substr(0, whole.size() / 2)},
        {L"inflates past its size", lab::BuildZip({{.name = "x.map", .data = map, .statedSize = 150000u}})},
        {L"unsupported method", lab::BuildZip({{.name = "x.map", .data = map, .method = 9}})},
        {L"wrong password", lab::BuildZip({{.name = "x.map", .data = map, .password = "right"}})},
        {L"not a zip", std::string(5000, 'x')},
    };
    for (const auto& c : cases) {
        maps::cUnzip unzip;
        unzip.ZipFile(writeBytes(c.bytes, std::wstring(c.what) + L".zip"));
        unzip.UnzipFolder(folder());
        // The handler gives a wrong password, so only the password case fails on it; the other
        // cases never ask.
        unzip.PasswordRequest = [](std::wstring& password, bool&) { password = L"wrong"; };
        unzip.MessageLevel(1); // problems only
        std::size_t problems = 0;
        unzip.Progress = [&](long, const std::wstring&) { ++problems; };
        EXPECT_FALSE(unzip.Unzip()) << c.what;
        EXPECT_GE(problems, 1u) << c.what;
        EXPECT_TRUE(filesWritten().empty()) << c.what;
    }
    maps::cUnzip missing;
    missing.ZipFile(scratch.file(L"nowhere.zip"));
    EXPECT_FALSE(missing.Unzip());
    maps::cUnzip empty;
    // A cUnzip with no archive set fails like a missing one.
    EXPECT_FALSE(empty.Unzip());
}

TEST_F(CUnzip, HostileNamesNeverWriteOutsideTheFolder)
{
    const std::vector<lab::ZipEntrySpec> entries = {
        {.name = "../escape.map", .data = "x"},    {.name = "..\\..\\escape2.map", .data = "x"},
        {.name = "/rooted.map", .data = "x"},      {.name = "C:/drive.map", .data = "x"},
        {.name = "sub/../../up.map", .data = "x"}, {.name = "nul.map", .data = "x"},
        {.name = "bad?.map", .data = "x"},         {.name = "dots.map.", .data = "x"},
        {.name = "ok/fine.map", .data = "fine"},
    };
    // Both layouts are run: with folder names, the one valid entry keeps its "ok" folder; without
    // them, it is written bare.
    for (bool useFolderNames : {false, true}) {
        maps::cUnzip unzip;
        unzip.ZipFile(writeZip(entries));
        unzip.UnzipFolder(folder());
        unzip.UseFolderNames(useFolderNames);
        // The run as a whole fails because of the rejected names, yet the valid entry is still
        // extracted.
        EXPECT_FALSE(unzip.Unzip());
        // Every file written must lie under "maps\", whichever way the names try to climb out.
        for (const auto& file : filesWritten())
            EXPECT_EQ(file.rfind(L"maps\\", 0), 0u) << useFolderNames;
        EXPECT_EQ(read(useFolderNames ? L"maps\\ok\\fine.map" : L"maps\\fine.map"), "fine");
        fs::remove_all(fs::path(folder()));
    }
}

TEST_F(CUnzip, Cp437AndUtf8NamesBecomeTheRightFileNames)
{
    maps::cUnzip unzip;
    // The first name has no UTF-8 flag, so byte 0x82 is read in code page 437; the second sets
    // flag 0x800, so its two bytes are read as UTF-8.
    unzip.ZipFile(writeZip({{.name = "caf\x82.map", .data = "1"}, {.name = "\xc5\xa1ipka.map", .data = "2", .flags = 0x800}}));
    unzip.UnzipFolder(folder());
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_EQ(filesWritten(), (std::set<std::wstring>{L"maps\\caf\u00e9.map", L"maps\\\u0161ipka.map"}));
}

TEST_F(CUnzip, FileListFieldsAndIndexes)
{
    const std::string data(1000, 'z');
    maps::cUnzip unzip;
    unzip.ZipFile(writeZip({{.name = "deep/er/x.map", .data = data, .dosDate = 0x5A6F, .dosTime = 0x7A3E},
                            {.name = "/top.map", .data = "t", .method = 0, .password = "p"}}));
    EXPECT_EQ(unzip.Directory(), 0);
    ASSERT_EQ(unzip.FileCount(), 2);
    EXPECT_EQ(unzip.Filename(1), L"x.map");
    EXPECT_EQ(unzip.FileDirectory(1), L"deep\\er");
    EXPECT_EQ(unzip.FileCompressionMethod(1), L"Deflated");
    // The DOS date and time words must read back as these fields, with seconds 0.
    EXPECT_EQ(unzip.FileDate(1), (maps::ZipDate{2025, 3, 15, 15, 17, 0}));
    EXPECT_GT(unzip.FileCompressionRatio(1), 90);
    // The packed size must match size times ratio over 100 in integer arithmetic.
    EXPECT_EQ(unzip.FilePackedSize(1), unzip.FileSize(1) * unzip.FileCompressionRatio(1) / 100);
    EXPECT_FALSE(unzip.FileEncrypted(1));
    EXPECT_TRUE(unzip.FileSelected(1));
    EXPECT_EQ(unzip.Filename(2), L"top.map");
    EXPECT_EQ(unzip.FileDirectory(2), L"");
    EXPECT_EQ(unzip.FileCompressionMethod(2), L"Stored");
    EXPECT_TRUE(unzip.FileEncrypted(2));
    // Index 0 is outside the 1-based range and must throw an application error numbered 9; index 3
    // of 2 throws too.
    try {
        (void)unzip.Filename(0);
        ADD_FAILURE() << "index 0 must fail";
    } catch (const base::Error& error) {
        EXPECT_EQ(base::ToAppError(error).number(), 9);
    }
    EXPECT_THROW(unzip.FileSelected(3, true), base::Error);
    EXPECT_EQ(unzip.Directory(), 0);
    // A second Directory() call adds to the list instead of replacing it, so the count doubles to
    // 4.
    EXPECT_EQ(unzip.FileCount(), 4); // listed twice
    // Setting the archive again, even to the same path, empties the list.
    unzip.ZipFile(unzip.ZipFile());
    EXPECT_EQ(unzip.FileCount(), 0);

    long major = 0, minor = 0, revision = 0;
    maps::ZipDate date;
    std::wstring extra;
    unzip.GetVersion(major, minor, revision, date, extra);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(extra.size(), 10u);
}

TEST_F(CUnzip, PasswordRulesAndOneRunAtATime)
{
    const std::string long254(254, 'k');
    maps::cUnzip unzip;
    unzip.ZipFile(writeZip({{.name = "a.map", .data = "A", .password = long254},
                            {.name = "b.map", .data = "B", .password = long254}}));
    unzip.UnzipFolder(folder());
    int asked = 0;
    unzip.PasswordRequest = [&](std::wstring& password, bool&) {
        ++asked;
        // 300 wide characters become 254 bytes, which equals the archive's 254-byte password.
        password = std::wstring(300, L'k'); // cut to 254 bytes
    };
    bool nestedResult = true;
    // Each progress line starts a second cUnzip inside the run; the busy guard must make it fail.
    unzip.Progress = [&](long, const std::wstring&) {
        maps::cUnzip nested;
        nested.ZipFile(unzip.ZipFile());
        nested.UnzipFolder(scratch.file(L"nested"));
        nestedResult = nested.Unzip();
    };
    EXPECT_TRUE(unzip.Unzip());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(read(L"maps\\b.map"), "B");
    // After a successful run, the wrapper stays recorded as current.
    EXPECT_EQ(maps::mUnzip::CurrentWrapper(), &unzip);

    // Cancelled: not asked again for the rest of the run, and those entries fail.
    fs::remove_all(fs::path(folder()));
    asked = 0;
    unzip.Progress = nullptr;
    // The handler sets cancel along with a password, so the cancel wins. Later entries are not
    // asked about again, and all of them fail.
    unzip.PasswordRequest = [&](std::wstring& password, bool& cancel) {
        ++asked;
        password = L"k";
        cancel = true;
    };
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(filesWritten().empty());
    // A failed run clears the current wrapper.
    EXPECT_EQ(maps::mUnzip::CurrentWrapper(), nullptr);

    EXPECT_EQ(maps::mUnzip::PasswordBytes(L"  two words  "), "two words");
    EXPECT_EQ(maps::mUnzip::PasswordBytes(L"   "), "");
}

TEST_F(CUnzip, CancelStopsTheRunAndOverwritePromptDecides)
{
    const std::wstring zip = writeZip({{.name = "a.map", .data = "new A"}, {.name = "b.map", .data = "new B"}});
    fs::create_directories(fs::path(folder()));
    std::ofstream(fs::path(folder() + L"\\a.map")) << "old A";

    maps::cUnzip unzip;
    unzip.ZipFile(zip);
    unzip.UnzipFolder(folder());
    unzip.PromptToOverwrite(true);
    std::vector<std::wstring> prompted;
    unzip.OverwritePrompt = [&](const std::wstring& file, long& response) {
        // The handler sees the starting response of 100, then sets 0; the expected file contents
        // show 0 lets the archive's a.map replace the old one.
        EXPECT_EQ(response, 100);
        prompted.push_back(file);
        response = 0;
    };
    // The Cancel handler receives the bare entry name, while the overwrite prompt receives the
    // full target path.
    unzip.Cancel = [](const std::wstring& file, bool& cancel) { cancel = file == L"b.map"; };
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_EQ(prompted, std::vector<std::wstring>{folder() + L"\\a.map"});
    EXPECT_EQ(read(L"maps\\a.map"), "new A");
    // Cancelling at b.map stops the run before it is written, and Unzip reports failure.
    EXPECT_EQ(filesWritten(), std::set<std::wstring>{L"maps\\a.map"});
}

} // namespace
