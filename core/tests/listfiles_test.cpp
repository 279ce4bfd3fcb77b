/*
 * Drives the list-file functions against real files in a scratch folder: creating, appending to,
 * updating, saving and loading favourites, buddies, settings and mirrors files, and comparing
 * their exact bytes. A file that could not be read whole is recorded as kept; while it is kept,
 * the savers skip it and the other writers throw base::Error. The listfiles_testing hooks reset
 * that record and run test code just before a save replaces its target. Saves go through temporary
 * files, so several tests count what else is left in the folder. The ServersIni tests check when,
 * and on which thread, batched server records reach the file.
 */
#include "core/listfiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/apperror.h"
#include "core/codepage.h"
#include "testsupport/test_support.h"

namespace {

using testsupport::PseudoRandomBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class ListFilesOnDisk : public testing::Test {
protected:
    void TearDown() override
    {
        // The hook and the kept-file record both outlive a single test, so each is cleared here; a
        // hook left set would still refer to the locals of a finished test.
        core::listfiles_testing::SetBeforeReplaceHook(nullptr);
        core::listfiles_testing::ForgetKeptFiles();
    }
    std::wstring path(const wchar_t* name) const { return scratch_.file(name); }
    // Files in the scratch folder other than `keep`.
    int OtherFiles(const std::wstring& keep) const
    {
        WIN32_FIND_DATAW found;
        // The pattern is the folder path plus "*", so that path is expected to end with a
        // separator; the leftover-cleanup test strips that final character to get the bare folder.
        HANDLE search = FindFirstFileW((scratch_.path() + L"*").c_str(), &found);
        int count = 0;
        // A search that finds nothing counts as no other files.
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        do {
            const std::wstring name = found.cFileName;
            // The "." and ".." entries are skipped, and names are compared as full paths built the
            // same way as `keep`.
            if (name != L"." && name != L".." && scratch_.file(name) != keep)
                ++count;
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return count;
    }
    // Every file path in these tests is built from this folder.
    testsupport::ScratchFolder scratch_;
};

// The exact bytes written by two appends: every line ends in CRLF, an empty password is written as
// nothing after "=", and the count section comes before the numbered entries.
const char kTwoFavourites[] = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=2\r\n"
                              "[1]\r\nname=Home\r\nhostname=127.0.0.1:2302\r\ngametype=CTF\r\npassword=\r\n"
                              "[2]\r\nname=Lan\r\nhostname=192.168.0.9:2305\r\ngametype=Slayer\r\npassword=secret\r\n";

TEST_F(ListFilesOnDisk, CreatorAndAppendersWriteTheGoldenFiles)
{
    const std::wstring faves = path(L"favorites.ini");
    // A new file holds only the heading section and a zero count.
    core::CreateFavoritesIni(faves);
    EXPECT_EQ(ReadFileBytes(faves), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=0\r\n");
    core::AddFaveToIni(faves, 1, L"Home", L"", L"127.0.0.1:2302", L"CTF");
    core::AddFaveToIni(faves, 2, L"Lan", L"secret", L"192.168.0.9:2305", L"Slayer");
    EXPECT_EQ(ReadFileBytes(faves), kTwoFavourites);

    // Loading the file and saving it straight back must reproduce the appended bytes exactly.
    core::saveFaves(faves, core::LoadFavorites(faves));
    EXPECT_EQ(ReadFileBytes(faves), kTwoFavourites) << "a save of what was loaded changes no byte";

    // A quick-connect entry joins address and port with ":", uses that text as its title as well,
    // and gets game type "Undefined".
    core::AddFaveFromQuickConnect(faves, L"10.0.0.3", L"2302");
    // Editor rows carry an index, title, address, port, game type and password. An empty index
    // adds an entry, while "1" rewrites the first entry in place.
    core::AddFaveFromEditor(faves, {L"", L"Edited", L"10.0.0.4", L"2303", L"King", L" pw "});
    core::UpdateFaveFromEditor(faves, {L"1", L"Home2", L"127.0.0.1", L"2304", L"Oddball", L""});
    EXPECT_EQ(core::LoadFavorites(faves),
              (std::vector<core::FavoriteEntry>{{L"Home2", L"127.0.0.1:2304", L"Oddball", L""},
                                                {L"Lan", L"192.168.0.9:2305", L"Slayer", L"secret"},
                                                {L"10.0.0.3:2302", L"10.0.0.3:2302", L"Undefined", L""},
                                                {L"Edited", L"10.0.0.4:2303", L"King", L" pw "}}));

    const std::wstring buddies = path(L"buddies.ini");
    // Buddy files use their own heading and their own count section.
    core::CreateBuddiesIni(buddies);
    core::AddBuddyToIni(buddies, 1, L"Chief", L"");
    EXPECT_EQ(ReadFileBytes(buddies), "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=1\r\n[1]\r\nbuddyname=Chief\r\nlastserver=\r\n");
    // With a second argument of 0 the buddies are read; a nonzero argument makes the load return
    // an empty list.
    EXPECT_EQ(core::LoadBuddies(buddies, 0), (std::vector<core::BuddyEntry>{{L"Chief", L""}}));
    EXPECT_TRUE(core::LoadBuddies(buddies, 1).empty()) << "a list with rows is left alone";

    const std::wstring settings = path(L"settings.ini");
    core::CreateSettingsIni(settings);
    // A new settings file holds one picture key with an empty value.
    EXPECT_EQ(ReadFileBytes(settings), "[SETTINGS]\r\n[FAVESPIC]\r\npicture=\r\n");
    core::WriteIni(settings, L"FAVESPIC", L"picture", L"C:\\pics\\bg.bmp");
    // Section and key lookups ignore case.
    EXPECT_EQ(core::ReadIni(settings, L"favespic", L"PICTURE"), L"C:\\pics\\bg.bmp");
    EXPECT_EQ(core::ReadIni(path(L"missing.ini"), L"a", L"b"), L"");
    EXPECT_TRUE(core::PathExists(settings));
    EXPECT_FALSE(core::PathExists(path(L"missing.ini")));
    // PathExists answers only for files, so the scratch folder itself reads as absent.
    EXPECT_FALSE(core::PathExists(scratch_.path())) << "a folder is no file";
}

// Held open by another program with no sharing, until the object goes.
struct HeldOpen {
    // Share mode 0 makes every later open of the file fail until this handle is closed.
    explicit HeldOpen(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen() { release(); }
    // std::exchange marks the handle closed before closing it, so an early release followed by the
    // destructor closes it only once.
    void release()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
    }
    HANDLE handle;
};

TEST_F(ListFilesOnDisk, AFileThatCouldNotBeReadWholeIsNeverWrittenOver)
{
    // 40000 is past the 32767 limit on counts, so the file cannot be read whole even though its
    // first section is sound.
    std::string sixtyFourThousand = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=40000\r\n";
    sixtyFourThousand += "[1]\r\nname=First\r\nhostname=1.1.1.1:1\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool heldOpen;
    } cases[] = {
        {"random bytes", PseudoRandomBytes(65536, 12345), false},
        {"count above 32767", sixtyFourThousand, false},
        {"count beyond the sections", "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=3\r\n[1]\r\nname=A\r\n", false},
        {"held open with no sharing", kTwoFavourites, true},
    };
    // Each case writes its bytes, loads them (which must give nothing and mark the file kept), and
    // then tries every writer.
    for (const Case& c : cases) {
        const std::wstring faves = path(L"favorites.ini");
        WriteFileBytes(faves, c.bytes);
        // The handle is opened in every case and released at once unless the case needs the file
        // held during the load.
        auto held = std::make_unique<HeldOpen>(faves);
        if (!c.heldOpen)
            held->release();
        // The load returns an empty list without throwing, even for random bytes.
        EXPECT_TRUE(core::LoadFavorites(faves).empty()) << c.name;
        EXPECT_TRUE(core::ListFileKept(faves)) << c.name;
        // The file is no longer held when the writers run, so their refusal comes from the kept
        // record and not from a sharing failure.
        held.reset();
        // The savers leave it quietly; the other writers refuse.
        core::saveFaves(faves, {{L"New", L"2.2.2.2:2", L"CTF", L""}});
        EXPECT_THROW(core::AddFaveToIni(faves, 1, L"New", L"", L"2.2.2.2:2", L"CTF"), base::Error) << c.name;
        EXPECT_THROW(core::UpdateFaveFromEditor(faves, {L"1", L"N", L"2.2.2.2", L"2", L"CTF", L""}), base::Error);
        EXPECT_THROW(core::CreateFavoritesIni(faves), base::Error) << c.name;
        EXPECT_TRUE(ReadFileBytes(faves) == c.bytes) << c.name;
        EXPECT_EQ(OtherFiles(faves), 0) << c.name;
        // Clearing the kept record and deleting the file let the next case start as if this file
        // had never been loaded.
        core::listfiles_testing::ForgetKeptFiles();
        DeleteFileW(faves.c_str());
    }
}

TEST_F(ListFilesOnDisk, AnAppendGoesInOnlyOverAWholeRead)
{
    // Not loaded, so not kept: each append reads the file whole first.
    const std::wstring buddies = path(L"buddies.ini");
    const std::string short_ = "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=4\r\n[1]\r\nbuddyname=A\r\nlastserver=\r\n";
    WriteFileBytes(buddies, short_);
    // The count promises four entries but only one section follows, so the append reports false
    // and leaves the file untouched.
    EXPECT_FALSE(core::AddBuddy(buddies, L"New", L"", nullptr));
    EXPECT_EQ(ReadFileBytes(buddies), short_);
    {
        const std::string whole = "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=0\r\n";
        WriteFileBytes(buddies, whole);
        // This text is whole, but the file cannot be opened while it is held, which also makes the
        // append refuse.
        HeldOpen held(buddies);
        EXPECT_FALSE(core::AddBuddy(buddies, L"New", L"", nullptr));
        held.release();
        EXPECT_EQ(ReadFileBytes(buddies), whole);
    }
    // CR alone: read as entries, written back in the program's own form.
    WriteFileBytes(buddies, "[TORVANE MOFOS]\r[MOFOCOUNT]\rBuddies=1\r[1]\rbuddyname=A\rlastserver=1.2.3.4:5\r");
    // Lines ending in CR alone are read as entries, and the append rewrites every line with CRLF.
    EXPECT_TRUE(core::AddBuddy(buddies, L"New", L"", nullptr));
    EXPECT_EQ(ReadFileBytes(buddies), "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=2\r\n[1]\r\nbuddyname=A\r\n"
                                      "lastserver=1.2.3.4:5\r\n[2]\r\nbuddyname=New\r\nlastserver=\r\n");
}

TEST_F(ListFilesOnDisk, LeftoversOfASaveGoAndNothingElse)
{
    // RemoveLeftoverSaveFiles takes the folder without its trailing separator.
    const std::wstring folder = scratch_.path().substr(0, scratch_.path().size() - 1);
    // Only names made of "tvx", one to four hex digits and ".tmp", in any case, are leftovers.
    // "tvxnote" has non-hex letters and "tvx12345" has five digits.
    for (const wchar_t* name : {L"tvx1A2B.tmp", L"TVX9.TMP", L"tvxC3.tmp", L"tvxnote.tmp", L"other.tmp", L"tvx12345.tmp",
                                L"favorites.ini"})
        WriteFileBytes(path(name), "x");
    {
        // A file held open without sharing cannot be deleted, so a save in progress survives the
        // cleanup.
        HeldOpen writing(path(L"tvxC3.tmp")); // a save under way
        core::RemoveLeftoverSaveFiles(folder);
    }
    EXPECT_FALSE(core::PathExists(path(L"tvx1A2B.tmp")));
    EXPECT_FALSE(core::PathExists(path(L"TVX9.TMP")));
    for (const wchar_t* name : {L"tvxC3.tmp", L"tvxnote.tmp", L"other.tmp", L"tvx12345.tmp", L"favorites.ini"})
        EXPECT_EQ(ReadFileBytes(path(name)), "x") << static_cast<const void*>(name);
}

TEST_F(ListFilesOnDisk, AppendingToAMissingFileFailsBeforeWriting)
{
    try {
        // A missing file has no count that reads as a number, so the append fails with error 13
        // before any file is created.
        core::AddBuddyToIni(path(L"buddies.ini"), 1, L"x", L"");
        FAIL();
    } catch (const base::Error& error) {
        EXPECT_EQ(base::ToAppError(error).number(), 13);
    }
    EXPECT_FALSE(core::PathExists(path(L"buddies.ini")));
}

TEST_F(ListFilesOnDisk, AnEmptyFileIsAnEmptyListThatTakesEntries)
{
    struct Case {
        const wchar_t* file;
        std::function<void(const std::wstring&)> add;
        std::function<size_t(const std::wstring&)> loaded;
    };
    const Case cases[] = {
        {L"favorites.ini", [](const std::wstring& p) { core::AddFaveToIni(p, 1, L"Home", L"", L"127.0.0.1:2302", L"CTF"); },
         [](const std::wstring& p) { return core::LoadFavorites(p).size(); }},
        {L"buddies.ini",
         [](const std::wstring& p) {
             // The popup callback fails the test if AddBuddy shows anything.
             EXPECT_TRUE(core::AddBuddy(p, L"Bob", L"", [](const std::wstring& message, const std::wstring&) {
                 ADD_FAILURE() << base::Utf8(message);
             }));
         },
         [](const std::wstring& p) { return core::LoadBuddies(p, 0).size(); }},
        {L"mirrors.ini", [](const std::wstring& p) { core::AddMirrorToIni(p, L"http://x.example/"); },
         [](const std::wstring& p) { return core::LoadMirrors(p).size(); }},
    };
    // An empty file reads as an empty list: it loads nothing and is not marked kept, so both
    // appends succeed and give two entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(base::Utf8(c.file));
        const std::wstring file = path(c.file);
        WriteFileBytes(file, "");
        EXPECT_EQ(c.loaded(file), 0u);
        EXPECT_FALSE(core::ListFileKept(file));
        c.add(file);
        c.add(file);
        EXPECT_EQ(c.loaded(file), 2u) << ReadFileBytes(file);
    }
}

TEST_F(ListFilesOnDisk, PasswordsWithBlanksAndNamesWithLineBreaksSurvive)
{
    const std::wstring faves = path(L"favorites.ini");
    core::CreateFavoritesIni(faves);
    // The name tries to end its line and start a new count and section. Each CR and LF is written
    // as a blank, so the file keeps one entry and a count of 1.
    core::AddFaveToIni(faves, 1, L"Evil\r\n[FAVECOUNT]\r\nFavorites=9\r\n[2]", L" pw ", L"127.0.0.1:2302", L"CTF");
    const auto rows = core::LoadFavorites(faves);
    ASSERT_EQ(rows.size(), 1u) << ReadFileBytes(faves);
    EXPECT_EQ(rows[0].password, L" pw ");
    EXPECT_EQ(rows[0].title, L"Evil  [FAVECOUNT]  Favorites=9  [2]");
    EXPECT_EQ(core::ReadIni(faves, L"FAVECOUNT", L"Favorites"), L"1");
    EXPECT_EQ(ReadFileBytes(faves).find("\r\n[2]"), std::string::npos);
    // A password with leading or trailing blanks is written inside quotes, so those blanks survive
    // a read.
    EXPECT_NE(ReadFileBytes(faves).find("password=\" pw \"\r\n"), std::string::npos);
}

TEST_F(ListFilesOnDisk, AFailedSaveLeavesTheOldFileWhole)
{
    const std::wstring faves = path(L"favorites.ini");
    core::CreateFavoritesIni(faves);
    core::AddFaveToIni(faves, 1, L"Home", L"", L"127.0.0.1:2302", L"CTF");
    core::AddFaveToIni(faves, 2, L"Lan", L"secret", L"192.168.0.9:2305", L"Slayer");
    // The hook throws just before the temporary file would replace the target.
    core::listfiles_testing::SetBeforeReplaceHook([](const std::wstring&) { throw base::Error(base::Fault::FileAccess, L"injected"); });
    // Saving an empty list would shrink the file, so unchanged bytes show that the replace never
    // happened.
    EXPECT_THROW(core::saveFaves(faves, {}), base::Error);
    EXPECT_EQ(ReadFileBytes(faves), kTwoFavourites);
    EXPECT_EQ(OtherFiles(faves), 0) << "no temporary file is left behind";
}

TEST_F(ListFilesOnDisk, ASaveAskedForDuringASaveRunsAfterIt)
{
    const std::wstring faves = path(L"favorites.ini");
    const std::vector<core::FavoriteEntry> first{{L"First", L"127.0.0.1:1", L"CTF", L""}};
    const std::vector<core::FavoriteEntry> second{{L"Second", L"127.0.0.1:2", L"CTF", L""}};
    std::vector<std::string> replaced; // what the file held each time a replace was about to happen
    bool nested = false;
    // The hook runs twice: first for the outer save, during which it asks for the nested save, and
    // again for the nested save once the outer one has finished.
    core::listfiles_testing::SetBeforeReplaceHook([&](const std::wstring& target) {
        replaced.push_back(ReadFileBytes(target));
        if (!nested) {
            nested = true;
            core::saveFaves(faves, second); // e.g. a handler running inside the first save
            EXPECT_EQ(ReadFileBytes(faves), "") << "the second save must wait for the first";
        }
    });
    // The file does not exist yet, so the first snapshot in `replaced` is taken of a missing file.
    core::saveFaves(faves, first); // the file is missing: written whole
    EXPECT_EQ(replaced.size(), 2u);
    // The later save's rows are what remain, so the queued save ran after the first one instead of
    // being dropped.
    EXPECT_EQ(core::LoadFavorites(faves), second);
    EXPECT_EQ(OtherFiles(faves), 0);
}

TEST_F(ListFilesOnDisk, SavingMirrorsKeepsTheSiteUrlWithItsMirror)
{
    const std::wstring mirrors = path(L"mirrors.ini");
    // With true, the new file starts with the default mirror and its site URL as entry 1.
    core::CreateMirrorsIni(mirrors, true);
    core::AddMirrorToIni(mirrors, L"http://127.0.0.1/repository/");
    std::vector<std::wstring> rows = core::LoadMirrors(mirrors);
    ASSERT_EQ(rows.size(), 2u);
    // Reversing the order moves the default mirror to entry 2; its site URL must move with it and
    // not stay with section 1.
    core::saveMirrors(mirrors, {rows[1], rows[0]});
    EXPECT_EQ(core::LoadMirrors(mirrors), (std::vector<std::wstring>{rows[1], rows[0]}));
    EXPECT_EQ(core::ReadIni(mirrors, L"2", L"Mirrorurl"), core::kDefaultMirrorSiteUrl);
    EXPECT_EQ(core::ReadIni(mirrors, L"1", L"Mirrorurl"), L"");
}

TEST_F(ListFilesOnDisk, TextBeyondTheCodePageIsWrittenAsUnicodeAndComesBackWhole)
{
    const std::wstring text = L"\u4E2D\u6587";
    // This guards the test's premise: if the code page could carry these characters, the files
    // would stay 8-bit.
    ASSERT_FALSE(core::ToCodePageWhole(text)) << "the test's code page must lack these characters";
    const std::wstring mirror = L"http://" + text + L".example/maps/";
    struct Case {
        const char* name;
        const wchar_t* file;
        std::function<void(const std::wstring&)> write;
        const wchar_t* key; // of section 1
        std::wstring value;
        std::function<std::wstring(const std::wstring&)> loaded;
    };
    const auto firstFavourite = [](const std::wstring& p) { return core::LoadFavorites(p).at(0).password; };
    const auto firstBuddy = [](const std::wstring& p) { return core::LoadBuddies(p, 0).at(0).name; };
    const auto firstMirror = [](const std::wstring& p) { return core::LoadMirrors(p).at(0); };
    const Case cases[] = {
        {"saved favourite", L"favorites.ini",
         [&](const std::wstring& p) { core::saveFaves(p, {{L"Home", L"127.0.0.1:2302", L"CTF", text}}); },
         L"password", text, firstFavourite},
        {"added favourite", L"favorites.ini",
         [&](const std::wstring& p) {
             core::CreateFavoritesIni(p);
             core::AddFaveToIni(p, 1, L"Home", text, L"127.0.0.1:2302", L"CTF");
         },
         L"password", text, firstFavourite},
        {"saved buddy", L"buddies.ini", [&](const std::wstring& p) { core::saveBuddies(p, {{text, L""}}); },
         L"buddyname", text, firstBuddy},
        {"added buddy", L"buddies.ini",
         [&](const std::wstring& p) {
             core::CreateBuddiesIni(p);
             core::AddBuddyToIni(p, 1, text, L"");
         },
         L"buddyname", text, firstBuddy},
        {"saved mirror", L"mirrors.ini", [&](const std::wstring& p) { core::saveMirrors(p, {mirror}); }, L"Mirror",
         mirror, firstMirror},
        {"added mirror", L"mirrors.ini",
         [&](const std::wstring& p) {
             core::CreateMirrorsIni(p, false);
             core::AddMirrorToIni(p, mirror);
         },
         L"Mirror", mirror, firstMirror},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = path(c.file);
        DeleteFileW(file.c_str());
        c.write(file);
        // A file holding such text starts with the UTF-16 little-endian mark FF FE.
        EXPECT_EQ(ReadFileBytes(file).substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(c.loaded(file), c.value);
        // The system's own profile functions read the same value.
        wchar_t read[256] = {};
        // Windows' own profile reader must find the same value in the UTF-16 file.
        GetPrivateProfileStringW(L"1", c.key, L"", read, 256, file.c_str());
        EXPECT_EQ(read, c.value);
    }

    // Once the text is gone the file is 8-bit again.
    const std::wstring faves = path(L"favorites.ini");
    core::saveFaves(faves, {{L"Home", L"127.0.0.1:2302", L"CTF", L"pw"}});
    // With only code-page text, the same save writes no mark and the file begins with the plain
    // heading.
    EXPECT_EQ(ReadFileBytes(faves).substr(0, 20), "[TORVANE FAVORITES]\r");
}

TEST_F(ListFilesOnDisk, PopupsNameTheDuplicateAndTheBuddyFailure)
{
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    const core::ShowPopupFn show = [&](const std::wstring& message, const std::wstring& title) {
        shown.emplace_back(message, title);
    };
    const std::vector<core::FavoriteEntry> rows{{L"a", L"1.1.1.1:1", L"", L"pw"}, {L"b", L"1.1.1.1:2", L"", L"pw"}};
    EXPECT_FALSE(core::IsAlreadyFavorite(rows, L"1.1.1.1:3", show));
    // The duplicate is the second row, and the message names it by its 1-based position with an
    // empty title.
    EXPECT_TRUE(core::IsAlreadyFavorite(rows, L"1.1.1.1:2", show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, L"It's in your faves already. Favorite # 2");
    EXPECT_EQ(shown[0].second, L"");

    // The buddies file beside the program cannot be replaced (another program holds it):
    // the balloon names the failure and the file keeps what it had. Without a buddies file
    // there is no count to read, which fails first.
    shown.clear();
    // AddBuddy without a path uses the buddies file in the program's folder, so this test touches
    // that real file and checks that its existence and bytes are the same afterwards.
    const std::wstring buddies = core::AppFolder() + L"\\buddies.ini";
    const bool hadFile = core::PathExists(buddies);
    const std::string before = ReadFileBytes(buddies);
    // Only a replace of a buddies file fails; other saves go through.
    core::listfiles_testing::SetBeforeReplaceHook([](const std::wstring& target) {
        if (target.ends_with(L"buddies.ini"))
            throw base::Error(base::Fault::FileAccess, L"cannot replace " + target);
    });
    core::AddBuddy(L"Alice", L"127.0.0.1:2302", show);
    ASSERT_EQ(shown.size(), 1u);
    // If the file exists, its count is read and the injected replace failure surfaces as error 75.
    // Without the file, reading the count fails first with error 13.
    EXPECT_EQ(shown[0].first, hadFile ? L"Problem Adding Buddy: Error 75 - Description: Path/file access error."
                                      : L"Problem Adding Buddy: Error 13 - Description: Type mismatch.");
    EXPECT_EQ(shown[0].second, L"");
    EXPECT_EQ(core::PathExists(buddies), hadFile);
    EXPECT_EQ(ReadFileBytes(buddies), before);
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

// A quiet time no test waits out.
constexpr unsigned kNoQuietEnd = 3600000;

TEST_F(ListFilesOnDisk, ServerRecordsAreWrittenOffTheCallersThreadAtFlushAndWhenTheWriterGoes)
{
    const std::wstring servers = path(L"servers.ini");
    std::atomic<DWORD> writer{0};
    // The hook stores the id of whichever thread is about to replace the file.
    core::listfiles_testing::SetBeforeReplaceHook([&](const std::wstring&) { writer = GetCurrentThreadId(); });
    {
        // With kNoQuietEnd the quiet time never runs out during the test, so only Flush and the
        // destructor write.
        core::ServersIni ini(servers, kNoQuietEnd);
        for (int row = 1; row <= 3; ++row)
            ini.WriteServerToIni(row, ServerRow(L"S" + std::to_wstring(row), 2302, L"Bloodgulch", L"1/16", L"CTF", L"0"));
        // The records are held in memory: three writes leave the file absent and the writer dirty.
        EXPECT_FALSE(core::PathExists(servers)) << "not rewritten per record";
        EXPECT_TRUE(ini.dirty());
        ini.Flush();
        // Flush returns only after the write, so dirty is cleared and the file can be read at
        // once.
        EXPECT_FALSE(ini.dirty());
        // A nonzero id shows that a replace happened; a different id shows that it ran on the
        // writer's thread.
        EXPECT_NE(writer.load(), 0u);
        EXPECT_NE(writer.load(), GetCurrentThreadId()) << "the file is written on the writer's own thread";
        EXPECT_EQ(core::ReadIni(servers, L"SERVERCOUNT", L"Servers"), L"3");
        EXPECT_EQ(core::ReadIni(servers, L"3", L"name"), L"S3");
        // Row 1 is written again after the flush; only the destructor is left to write it.
        ini.WriteServerToIni(1, ServerRow(L"Again", 2303, L"Sidewinder", L"0/16", L"Slayer", L"1"));
    } // going writes what is left
    EXPECT_EQ(core::ReadIni(servers, L"1", L"name"), L"Again");
    // The count follows the last row written, here 1, while rows 2 and 3 of the longer list stay
    // in the file.
    EXPECT_EQ(core::ReadIni(servers, L"SERVERCOUNT", L"Servers"), L"1");
    EXPECT_EQ(core::ReadIni(servers, L"3", L"name"), L"S3") << "records of a longer list stay";
    const std::string bytes = ReadFileBytes(servers);
    const std::wstring time = core::ReadIni(servers, L"SERVERCOUNT", L"Time");
    wchar_t date[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    // Only the date and the "-" after it are compared, because the clock part cannot be predicted.
    EXPECT_EQ(time.substr(0, wcslen(date) + 1), std::wstring(date) + L"-") << "the date, \"-\", the time";
    // Each record's keys come in a fixed order, and the count section follows section 1 because it
    // was first written after that record.
    EXPECT_EQ(bytes.substr(0, bytes.find("[2]")),
              "[1]\r\nname=Again\r\nip=127.0.0.1\r\nport=2303\r\nmapname=Sidewinder\r\nplayers=0/16\r\ngametype=Slayer\r\n"
              "password=1\r\n[SERVERCOUNT]\r\nServers=1\r\nTime=" +
                  std::string(time.begin(), time.end()) + "\r\n");
}

TEST_F(ListFilesOnDisk, ServerRecordsReachTheFileWhenRecordsPause)
{
    const std::wstring servers = path(L"servers.ini");
    // With a short quiet time and no further records, the writer writes on its own.
    core::ServersIni ini(servers, 20);
    for (int row = 1; row <= 3; ++row)
        ini.WriteServerToIni(row, ServerRow(L"S" + std::to_wstring(row), 2302, L"Bloodgulch", L"1/16", L"CTF", L"0"));
    // Polls every 10 ms for up to 20 seconds instead of assuming how long the writer takes.
    const ULONGLONG end = GetTickCount64() + 20000;
    while (ini.dirty() && GetTickCount64() < end)
        Sleep(10);
    EXPECT_FALSE(ini.dirty()) << "written without being asked";
    EXPECT_EQ(core::ReadIni(servers, L"3", L"name"), L"S3");
}

TEST_F(ListFilesOnDisk, RecordsHandedOverDuringAWriteGoIntoTheNextAndAFailedWriteLosesNone)
{
    const std::wstring servers = path(L"servers.ini");
    const auto row = [](int n) {
        return ServerRow(L"S" + std::to_wstring(n), 2302, L"Bloodgulch", L"1/16", L"CTF", L"0");
    };
    // Manual-reset events: `writing` reports that a replace has begun and `goOn` lets it finish.
    // The 20-second waits stop a broken writer from hanging the test.
    HANDLE writing = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE goOn = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> failing{false};
    // Once `failing` is set, the hook throws instead of blocking.
    core::listfiles_testing::SetBeforeReplaceHook([&](const std::wstring&) {
        if (failing)
            throw base::Error(base::Fault::FileAccess, L"injected");
        SetEvent(writing);
        WaitForSingleObject(goOn, 20000);
    });
    {
        // A quiet time of 1 starts a write almost as soon as the first records are in.
        core::ServersIni ini(servers, 1);
        for (int n = 1; n <= 3; ++n)
            ini.WriteServerToIni(n, row(n));
        // The bounded wait fails the test, instead of hanging it, if the quiet time never starts a
        // write.
        ASSERT_EQ(WaitForSingleObject(writing, 20000), WAIT_OBJECT_0) << "the quiet time starts a write";
        // The write is held: records still go in at once.
        for (int n = 4; n <= 6; ++n)
            ini.WriteServerToIni(n, row(n));
        // The first write is still blocked before its replace, so nothing is on disk yet.
        EXPECT_FALSE(core::PathExists(servers));
        SetEvent(goOn);
        // Flush waits for the held write to finish and then writes records 4-6, so the file ends
        // up with all six.
        ini.Flush();
        EXPECT_EQ(core::ReadIni(servers, L"SERVERCOUNT", L"Servers"), L"6");
        EXPECT_EQ(core::ReadIni(servers, L"6", L"name"), L"S6");

        failing = true;
        ini.WriteServerToIni(7, row(7));
        // The failed write throws out of Flush and leaves record 7 pending.
        EXPECT_THROW(ini.Flush(), base::Error);
        EXPECT_TRUE(ini.dirty()) << "the record waits for the next write";
        EXPECT_EQ(core::ReadIni(servers, L"SERVERCOUNT", L"Servers"), L"6");
        failing = false;
        ini.Flush();
        EXPECT_FALSE(ini.dirty());
        EXPECT_EQ(core::ReadIni(servers, L"7", L"name"), L"S7");
    }
    // The failed write and the successful writes must all have removed their temporary files.
    EXPECT_EQ(OtherFiles(servers), 0) << "no temporary file is left behind";
    CloseHandle(writing);
    CloseHandle(goOn);
}

} // namespace
