/*
 * Runs maps::ExtractArchive and maps::ListArchive over archives that lab::BuildZip builds in
 * memory, with MemoryFolder in place of the disk and RecordingEvents in place of the user.
 * MemoryFolder keeps files and folders under backslash-joined keys. Its Pending objects hold
 * written bytes until commit and count how many exist, so a test can check that no unfinished file
 * is left. RecordingEvents records each printed line, cancel check, overwrite prompt, password
 * request and pump, and answers each from preset fields. Extraction ties archive, options, include
 * list, folder and events together, so a case runs with one go() call.
 */
#include "maps/unzipengine.h"

#include "lab/zipwriter.h"
#include "maps/zipbounds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Joins the parts with backslashes and no leading one, giving "" for an empty path. The result is
// both the key in MemoryFolder and the text after "C:\\out\\" in displayed paths.
std::wstring Join(const std::vector<std::wstring>& path)
{
    std::wstring out;
    for (const auto& part : path)
        out += (out.empty() ? L"" : L"\\") + part;
    return out;
}

// An unzip folder in memory: files with their dates, folders, and pending files.
class MemoryFolder : public maps::TargetFolder {
public:
    struct File {
        std::string data;
        maps::zip::DosDateTime modified;
    };
    std::map<std::wstring, File> files;
    std::set<std::wstring> folders;
    // Raised in each Pending's constructor and lowered in its destructor. Zero after a run means
    // every file object the engine created was destroyed, whether committed or not.
    int pending = 0;

    // A key held as a file is reported as File even if it is also recorded as a folder; any key
    // not recorded is Missing.
    Kind kind(const std::vector<std::wstring>& path) override
    {
        const std::wstring key = Join(path);
        if (files.count(key))
            return Kind::File;
        return folders.count(key) ? Kind::Folder : Kind::Missing;
    }
    std::optional<maps::zip::DosDateTime> modified(const std::vector<std::wstring>& path) override
    {
        const auto it = files.find(Join(path));
        if (it == files.end())
            return std::nullopt;
        return it->second.modified;
    }
    // Records the root "" and every prefix of the path, so making {"a", "b"} records "", "a" and
    // "a\\b". It never fails, and an empty path records only the root key.
    bool makeFolders(const std::vector<std::wstring>& path) override
    {
        std::vector<std::wstring> upTo;
        folders.insert(L"");
        for (const auto& part : path) {
            upTo.push_back(part);
            folders.insert(Join(upTo));
        }
        return true;
    }
    // Nothing appears in files until the returned object commits, so dropping it uncommitted
    // leaves the folder unchanged.
    std::unique_ptr<maps::PendingFile> create(const std::vector<std::wstring>& folder) override
    {
        return std::make_unique<Pending>(*this, folder);
    }
    // This prefix is why every expected message in these tests begins its path with "C:\\out\\".
    std::wstring display(const std::vector<std::wstring>& path) override { return L"C:\\out\\" + Join(path); }

private:
    class Pending : public maps::PendingFile {
    public:
        Pending(MemoryFolder& owner, std::vector<std::wstring> folder) : owner_(owner), folder_(std::move(folder))
        {
            ++owner_.pending;
        }
        ~Pending() override { --owner_.pending; }
        bool write(const char* data, std::size_t count) override
        {
            data_.append(data, count);
            return true;
        }
        // The name is joined under the folder given to create. An existing key is left alone and
        // false is returned unless replace is set; otherwise the buffered bytes and the given date
        // overwrite it.
        bool commit(const std::wstring& name, bool replace, maps::zip::DosDateTime modified) override
        {
            auto path = folder_;
            path.push_back(name);
            const std::wstring key = Join(path);
            if (owner_.files.count(key) && !replace)
                return false;
            owner_.files[key] = {data_, modified};
            return true;
        }

    private:
        MemoryFolder& owner_;
        std::vector<std::wstring> folder_;
        std::string data_;
    };
};

class RecordingEvents : public maps::UnzipEvents {
public:
    std::vector<std::wstring> printed;
    std::vector<std::wstring> cancelAsked;
    std::vector<std::wstring> overwriteAsked;
    int passwordAsked = 0;
    std::optional<std::string> password;
    // The OverwriteOptions cases show the engine keeping the existing file on 100 and replacing it
    // on any other answer.
    long overwriteAnswer = 100;
    // cancel returns true for the entry whose name equals this. While it is empty, an entry with
    // an empty name cancels the run.
    std::wstring cancelAt;

    bool cancel(const std::wstring& entryName) override
    {
        cancelAsked.push_back(entryName);
        return entryName == cancelAt;
    }
    long overwritePrompt(const std::wstring& filePath) override
    {
        overwriteAsked.push_back(filePath);
        return overwriteAnswer;
    }
    std::optional<std::string> passwordRequest() override
    {
        ++passwordAsked;
        return password;
    }
    void print(const std::wstring& text) override { printed.push_back(text); }
    int pumps = 0;
    int stopAtPump = -1; // the pump that answers "stop"
    // Counts every call and answers false only on call number stopAtPump. The default -1 is never
    // reached, so the run is not stopped.
    bool pump() override { return ++pumps != stopAtPump; }
};

struct Extraction {
    std::string archive;
    maps::UnzipOptions options;
    std::vector<std::wstring> include;
    MemoryFolder folder;
    RecordingEvents events;
    // Each call wraps the archive in a fresh MemorySource. The fixed archive path is the one error
    // lines end with.
    long go()
    {
        maps::zip::MemorySource source(archive);
        return maps::ExtractArchive(source, L"C:\\temp\\x.zip", options, include, folder, events);
    }
};

// kOld and kNew sit on either side of the entry date 0x5A21 used in OverwriteOptions, so one
// existing file is older than the archive's copy and the other newer.
const maps::zip::DosDateTime kOld{0x4A21, 0}; // 2017
const maps::zip::DosDateTime kNew{0x6A21, 0}; // 2033

// With default options, folder parts are dropped. The entry "maps/" writes nothing and makes no
// folder, the files land under bare names, and the existing old.map stays with a "file exists"
// line. The stored entry prints "extracting" and the deflated ones "inflating". cancel is asked
// for every entry, the folder entry included, in archive order.
TEST(UnzipEngine, JunkPathsByDefaultKeepExistingFilesAndSkipFolderEntries)
{
    Extraction run;
    run.archive = lab::BuildZip({{.name = "maps/", .data = ""},
                                 {.name = "maps/new.map", .data = "NEW", .method = 0},
                                 {.name = "maps/old.map", .data = "REPLACEMENT"},
                                 {.name = "readme.txt", .data = "hi"}});
    run.folder.files[L"old.map"] = {"MINE", kOld};
    EXPECT_EQ(run.go(), maps::kUnzipOk);
    EXPECT_EQ(run.folder.files.at(L"new.map").data, "NEW");
    EXPECT_EQ(run.folder.files.at(L"old.map").data, "MINE");
    EXPECT_EQ(run.folder.files.at(L"readme.txt").data, "hi");
    EXPECT_EQ(run.folder.files.size(), 3u);
    EXPECT_EQ(run.folder.folders.count(L"maps"), 0u);
    EXPECT_EQ(run.events.printed, (std::vector<std::wstring>{
                                      L" extracting: C:\\out\\new.map",
                                      L"   skipping: C:\\out\\old.map  (file exists)",
                                      L"  inflating: C:\\out\\readme.txt",
                                  }));
    EXPECT_EQ(run.events.cancelAsked,
              (std::vector<std::wstring>{L"maps/", L"maps/new.map", L"maps/old.map", L"readme.txt"}));
}

TEST(UnzipEngine, EntriesWithoutAFileNameWriteNoFile)
{
    // An empty name is no file whether or not folders are kept: dropped like a folder entry
    // without them, refused as a name with them.
    const struct {
        const char* name;
        bool useFolderNames;
        long result;
        std::vector<std::wstring> printed;
        std::size_t folders;
    } cases[] = {
        {"", false, maps::kUnzipOk, {}, 1},
        {"", true, maps::kUnzipEntryFailed, {L"   skipping:   refused: not a safe file name"}, 1},
        {"sub/", false, maps::kUnzipOk, {}, 1},
        {"sub/", true, maps::kUnzipOk, {L"   creating: C:\\out\\sub"}, 2},
    };
    for (const auto& c : cases) {
        Extraction run;
        run.options.useFolderNames = c.useFolderNames;
        run.events.cancelAt = L"-"; // not the empty name
        run.archive = lab::BuildZip({{.name = c.name, .data = "EMPTY"}, {.name = "good.map", .data = "GOOD", .method = 0}});
        EXPECT_EQ(run.go(), c.result) << c.name << c.useFolderNames;
        ASSERT_EQ(run.folder.files.size(), 1u) << c.name << c.useFolderNames;
        EXPECT_EQ(run.folder.files.at(L"good.map").data, "GOOD");
        auto printed = c.printed;
        printed.push_back(L" extracting: C:\\out\\good.map");
        EXPECT_EQ(run.events.printed, printed) << c.name << c.useFolderNames;
        EXPECT_EQ(run.folder.folders.size(), c.folders) << c.name << c.useFolderNames;
        EXPECT_EQ(run.folder.pending, 0);
    }
}

// extractOnlyNewer compares the existing file's date with the entry's. It keeps a newer existing
// file even when overwriteExisting is set. promptToOverwrite asks once, with the displayed path.
// The fresh run shows that with no existing file, every option lets the entry be written.
TEST(UnzipEngine, OverwriteOptions)
{
    const struct {
        const char* what;
        maps::UnzipOptions options;
        maps::zip::DosDateTime existing;
        long answer;
        bool replaced;
        std::size_t prompts;
    } cases[] = {
        {"default keeps", {}, kOld, 100, false, 0},
        {"overwrite replaces", {.overwriteExisting = true}, kNew, 100, true, 0},
        {"prompt answered 100 keeps", {.promptToOverwrite = true}, kOld, 100, false, 1},
        {"prompt answered otherwise replaces", {.promptToOverwrite = true}, kOld, 0, true, 1},
        {"only newer over an older file", {.extractOnlyNewer = true}, kOld, 100, true, 0},
        {"only newer keeps a newer file", {.extractOnlyNewer = true}, kNew, 100, false, 0},
        {"only newer wins over overwrite", {.extractOnlyNewer = true, .overwriteExisting = true}, kNew, 100, false, 0},
    };
    for (const auto& c : cases) {
        Extraction run;
        run.archive = lab::BuildZip({{.name = "x.map", .data = "FROM ZIP", .dosDate = 0x5A21}});
        run.options = c.options;
        run.events.overwriteAnswer = c.answer;
        run.folder.files[L"x.map"] = {"MINE", c.existing};
        EXPECT_EQ(run.go(), maps::kUnzipOk) << c.what;
        EXPECT_EQ(run.folder.files.at(L"x.map").data, c.replaced ? "FROM ZIP" : "MINE") << c.what;
        EXPECT_EQ(run.events.overwriteAsked.size(), c.prompts) << c.what;
        if (c.prompts) {
            EXPECT_EQ(run.events.overwriteAsked.front(), L"C:\\out\\x.map");
        }
        // A new file comes out under every option.
        Extraction fresh;
        fresh.archive = run.archive;
        fresh.options = c.options;
        EXPECT_EQ(fresh.go(), maps::kUnzipOk) << c.what;
        EXPECT_EQ(fresh.folder.files.at(L"x.map").data, "FROM ZIP") << c.what;
    }
}

TEST(UnzipEngine, FailedEntriesLeaveNoFileAndTheOthersGoOn)
{
    const std::string data = lab::MapLikeBytes(20000, 9);
    Extraction run;
    run.archive = lab::BuildZip({
        {.name = "badcrc.map", .data = data, .crc = 7u},
        {.name = "long.map", .data = data, .statedSize = 100u},
        {.name = "method.map", .data = data, .method = 14},
        {.name = "../../escape.map", .data = "x"},
        {.name = "CON.map", .data = "x"},
        {.name = "good.map", .data = data},
    });
    // Four entries fail: a CRC of 7, a stated size of 100 under 20000 real bytes, method 14, and
    // the device name CON. "../../escape.map" is not among them, because junked paths keep only
    // "escape.map". The run still reaches good.map and ends with kUnzipEntryFailed. A pending
    // count of 0 shows the failed files were dropped without a commit.
    EXPECT_EQ(run.go(), maps::kUnzipEntryFailed);
    EXPECT_EQ(run.folder.files.size(), 2u);
    EXPECT_EQ(run.folder.files.at(L"good.map").data, data);
    EXPECT_EQ(run.folder.files.at(L"escape.map").data, "x"); // junk paths: its folders are dropped
    EXPECT_EQ(run.folder.pending, 0);
    std::size_t problems = 0;
    for (const auto& text : run.events.printed)
        problems += text.find(L"error:") != std::wstring::npos || text.find(L"refused") != std::wstring::npos ||
                    text.find(L"unsupported") != std::wstring::npos;
    EXPECT_EQ(problems, 4u);
}

// Device names spelled with superscript digits are refused in either name encoding, with or
// without an extension; only good.map is written.
TEST(UnzipEngine, DeviceNamesWithSuperscriptDigitsAreRefused)
{
    Extraction run;
    run.archive = lab::BuildZip({
        {.name = "COM\xFD.map", .data = "x"},                    // code page 437: COM2 superscript
        {.name = "lpt\xC2\xB9.map", .data = "x", .flags = 0x800}, // UTF-8: LPT1 superscript
        {.name = "Com\xC2\xB3", .data = "x", .flags = 0x800},
        {.name = "good.map", .data = "G"},
    });
    EXPECT_EQ(run.go(), maps::kUnzipEntryFailed);
    ASSERT_EQ(run.folder.files.size(), 1u);
    EXPECT_EQ(run.folder.files.at(L"good.map").data, "G");
}

TEST(UnzipEngine, HostileNamesWithFolderNamesStayInsideTheFolder)
{
    Extraction run;
    run.options.useFolderNames = true;
    run.archive = lab::BuildZip({
        {.name = "../up.map", .data = "x"},
        {.name = "/abs.map", .data = "x"},
        {.name = "C:/drive.map", .data = "x"},
        {.name = "a/../../dotdot.map", .data = "x"},
        {.name = "sub\\..\\back.map", .data = "x"},
        {.name = "AUX/in.map", .data = "x"},
        {.name = "keep/in.map", .data = "IN"},
    });
    EXPECT_EQ(run.go(), maps::kUnzipEntryFailed);
    ASSERT_EQ(run.folder.files.size(), 1u);
    EXPECT_EQ(run.folder.files.at(L"keep\\in.map").data, "IN");
}

// Include names are compared with the whole stored entry path, slashes included, ignoring case
// unless caseSensitiveFileNames is set. The written file still takes the junked name "A.map", so a
// bare "A.map" selects nothing. A run that selects nothing still returns kUnzipOk.
TEST(UnzipEngine, IncludeNamesSelectEntriesWithOrWithoutCase)
{
    const auto archive = lab::BuildZip({{.name = "maps/A.map", .data = "a"}, {.name = "B.map", .data = "b"}});
    const struct {
        const char* what;
        std::vector<std::wstring> include;
        bool caseSensitive;
        std::set<std::wstring> out;
    } cases[] = {
        {"all", {}, false, {L"A.map", L"B.map"}},
        {"one by its path", {L"maps/A.map"}, false, {L"A.map"}},
        {"case ignored", {L"MAPS/a.MAP"}, false, {L"A.map"}},
        {"case kept", {L"MAPS/a.MAP"}, true, {}},
        {"bare name does not match a folder entry", {L"A.map"}, false, {}},
    };
    for (const auto& c : cases) {
        Extraction run;
        run.archive = archive;
        run.include = c.include;
        run.options.caseSensitiveFileNames = c.caseSensitive;
        EXPECT_EQ(run.go(), maps::kUnzipOk) << c.what;
        std::set<std::wstring> got;
        for (const auto& [name, file] : run.folder.files)
            got.insert(name);
        EXPECT_EQ(got, c.out) << c.what;
    }
}

// The password is requested once per run, and that answer serves both encrypted entries, deflated
// and stored. A wrong or absent password fails both, yet plain.map is still written and no
// unfinished file remains.
TEST(UnzipEngine, PasswordIsAskedOncePerRun)
{
    const auto archive = lab::BuildZip({{.name = "1.map", .data = "one", .password = "pw"},
                                        {.name = "2.map", .data = "two", .method = 0, .password = "pw"},
                                        {.name = "plain.map", .data = "three"}});
    const struct {
        const char* what;
        std::optional<std::string> answer;
        long result;
        std::size_t files;
    } cases[] = {
        {"right", std::string("pw"), maps::kUnzipOk, 3},
        {"wrong", std::string("nope"), maps::kUnzipEntryFailed, 1},
        {"cancelled", std::nullopt, maps::kUnzipEntryFailed, 1},
    };
    for (const auto& c : cases) {
        Extraction run;
        run.archive = archive;
        run.events.password = c.answer;
        EXPECT_EQ(run.go(), c.result) << c.what;
        EXPECT_EQ(run.events.passwordAsked, 1) << c.what;
        EXPECT_EQ(run.folder.files.size(), c.files) << c.what;
        EXPECT_EQ(run.folder.pending, 0) << c.what;
    }
}

TEST(UnzipEngine, TestingCancellingConvertingAndMessageLevels)
{
    // a.txt is marked as text by internalAttributes 1, b.bin is not, and c.map carries a wrong
    // CRC.
    const auto archive = lab::BuildZip({{.name = "a.txt", .data = "l1\nl2\r\nl3\n", .internalAttributes = 1},
                                        {.name = "b.bin", .data = "x\ny"},
                                        {.name = "c.map", .data = "c", .crc = 5u}});
    Extraction test;
    test.archive = archive;
    // Testing writes nothing but still checks every entry, so c.map's bad CRC makes the run fail
    // while a.txt is reported OK.
    test.options.testZip = true;
    EXPECT_EQ(test.go(), maps::kUnzipEntryFailed);
    EXPECT_TRUE(test.folder.files.empty());
    EXPECT_EQ(test.events.printed.front(), L"    testing: a.txt   OK");

    Extraction convert;
    convert.archive = archive;
    // Only the text entry is converted. Each bare "\n" becomes "\r\n", the existing "\r\n" is not
    // doubled, and b.bin keeps its bare line break.
    convert.options.convertCrToCrLf = true;
    convert.go();
    EXPECT_EQ(convert.folder.files.at(L"a.txt").data, "l1\r\nl2\r\nl3\r\n");
    EXPECT_EQ(convert.folder.files.at(L"b.bin").data, "x\ny");

    Extraction cancel;
    cancel.archive = archive;
    cancel.events.cancelAt = L"b.bin";
    EXPECT_EQ(cancel.go(), maps::kUnzipCancelled);
    EXPECT_EQ(cancel.folder.files.size(), 1u);

    // For these three entries, level 0 prints four lines, level 1 one line and level 2 none.
    const std::size_t expected[] = {4, 1, 0};
    for (long level = 0; level < 3; ++level) {
        Extraction run;
        run.archive = archive;
        run.options.messageLevel = level;
        run.go();
        EXPECT_EQ(run.events.printed.size(), expected[level]) << level;
    }

    Extraction notZip;
    notZip.archive = "not a zip";
    EXPECT_EQ(notZip.go(), maps::kUnzipBadArchive);
    ASSERT_EQ(notZip.events.printed.size(), 1u);
}

// Entries that claim their sizes without the bytes behind them: refused before they are read.
lab::ZipEntrySpec Claimed(std::string name, std::uint32_t size, std::uint32_t packed)
{
    return {.name = std::move(name), .data = "x", .method = 0, .statedSize = size, .statedCompressedSize = packed};
}

TEST(UnzipEngine, ArchivesThatWouldWriteTooMuchAreRefusedBeforeAnyByte)
{
    constexpr std::uint32_t kMiB = 1u << 20;
    const std::string zeros(12 * kMiB, '\0');
    std::vector<lab::ZipEntrySpec> many;
    // 3000 entries of 1.5 MiB make 4500 MiB, over 4 GiB in total, though each entry alone is
    // small.
    for (int i = 0; i < 3000; ++i) // 1.5 MiB each, packed as large: 4.4 GiB in all
        many.push_back(Claimed(std::to_string(i) + ".map", 3 * kMiB / 2, 3 * kMiB / 2));
    const std::wstring tooLarge = L"refused: it would write over 4 GiB";
    const std::wstring expands = L"refused: it expands over 1000 times its packed size";
    // Three claims of 1536 MiB make 4.5 GiB. The ratio cases expand 7168 times (700 MiB from 100
    // KiB) and 2048 times (1024 MiB from 512 KiB), and the deflated zeros pass 1000 times as well.
    const struct {
        const char* what;
        std::vector<lab::ZipEntrySpec> entries;
        std::wstring reason;
    } cases[] = {
        {"three entries of 1.5 GiB", {Claimed("a.map", 1536 * kMiB, 1536 * kMiB), Claimed("b.map", 1536 * kMiB, 1536 * kMiB),
                                      Claimed("c.map", 1536 * kMiB, 1536 * kMiB)}, tooLarge},
        {"many entries each below the entry cap", many, tooLarge},
        {"12 MiB of zeros deflated", {{.name = "bomb.map", .data = zeros}}, expands},
        {"700 MiB claimed from 100 KiB", {Claimed("bomb.map", 700 * kMiB, 100 * 1024)}, expands},
        {"a bomb beside a large stored entry", {{.name = "real.map", .data = std::string(3 * kMiB, 'r'), .method = 0},
                                                Claimed("bomb.map", 1024 * kMiB, 512 * 1024)}, expands},
    };
    for (const auto& c : cases) {
        Extraction run;
        run.archive = lab::BuildZip(c.entries);
        // Refusal comes from the directory alone. There is one error line naming the archive, and
        // no cancel call, folder, pump or file.
        EXPECT_EQ(run.go(), maps::kUnzipBoundExceeded) << c.what;
        EXPECT_EQ(run.events.printed, (std::vector<std::wstring>{L"  error:  " + c.reason + L" (C:\\temp\\x.zip)"})) << c.what;
        EXPECT_TRUE(run.events.cancelAsked.empty()) << c.what << ": refused before the first entry";
        EXPECT_TRUE(run.folder.files.empty()) << c.what;
        EXPECT_TRUE(run.folder.folders.empty()) << c.what;
        EXPECT_EQ(run.events.pumps, 0) << c.what;
    }

    // Within bounds: a small file of zeros, and a map beside it.
    Extraction fine;
    const std::string map = lab::MapLikeBytes(200 * 1024, 3);
    fine.archive = lab::BuildZip({{.name = "empty.dat", .data = std::string(kMiB, '\0')}, {.name = "x.map", .data = map}});
    EXPECT_EQ(fine.go(), maps::kUnzipOk);
    EXPECT_EQ(fine.folder.files.at(L"x.map").data, map);
    EXPECT_GT(fine.events.pumps, 0) << "the owner's messages run while entries are written";
}

// The second pump answers stop while the stored 300 KiB entry is being written. The run reports
// kUnzipCancelled, the partial file is never committed and its object is destroyed.
TEST(UnzipEngine, APumpThatSaysStopEndsTheRunWithoutTheFile)
{
    Extraction run;
    run.archive = lab::BuildZip({{.name = "x.map", .data = std::string(300 * 1024, 'm'), .method = 0}});
    run.events.stopAtPump = 2;
    EXPECT_EQ(run.go(), maps::kUnzipCancelled);
    EXPECT_TRUE(run.folder.files.empty());
    EXPECT_EQ(run.folder.pending, 0);
}

// ListArchive reports each entry's full stored path, method name and encryption flag.
// CompressionRatio is the share saved in percent, rounded to the nearest whole number. For
// example, 1 packed of 3 saves 66.7 and gives 67, and 2 of 3 gives 33. A packed size above the
// original gives a negative value (110 of 100 is -10), and 0 of 0 gives 0.
TEST(UnzipEngine, ListingGivesMethodRatioAndFlags)
{
    const std::string data(10000, 'a');
    const auto archive = lab::BuildZip({{.name = "d/x.map", .data = data},
                                        {.name = "s.map", .data = "stored", .method = 0, .password = "p"}});
    maps::zip::MemorySource source(archive);
    std::vector<maps::ListedEntry> listed;
    RecordingEvents events;
    ASSERT_EQ(maps::ListArchive(source, listed, events, {}), maps::kUnzipOk);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, L"d/x.map");
    EXPECT_EQ(listed[0].method, L"Deflated");
    EXPECT_EQ(listed[0].ratio, maps::CompressionRatio(listed[0].compressedSize, 10000));
    EXPECT_GT(listed[0].ratio, 95);
    EXPECT_EQ(listed[1].method, L"Stored");
    EXPECT_TRUE(listed[1].encrypted);
    EXPECT_FALSE(listed[0].encrypted);
    const struct {
        std::uint32_t compressed, uncompressed;
        long ratio;
    } ratios[] = {{0, 0, 0}, {50, 100, 50}, {1, 3, 67}, {100, 100, 0}, {110, 100, -10}, {2, 3, 33}};
    for (const auto& r : ratios)
        EXPECT_EQ(maps::CompressionRatio(r.compressed, r.uncompressed), r.ratio) << r.compressed << "/" << r.uncompressed;
}

} // namespace
