/*
 * Checks the low-level ZIP reader. ReadDirectory parses the central directory of a MemorySource
 * into entries. ExtractEntry streams one entry's bytes to a callback while checking method,
 * password, size and CRC. lab::BuildZip lets a spec state false sizes, CRCs, methods and flags, so
 * each result code can be reached. The last tests cut and damage an archive at random to check
 * that no entry ever delivers more than its stated size.
 */
#include "maps/zipreader.h"

#include "lab/zipwriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using maps::zip::EntryResult;

namespace {

struct Extracted {
    EntryResult result;
    std::string data;
};

// Reads the directory afresh on each call. An unreadable archive or an index past the last entry
// is reported as OutsideArchive without calling ExtractEntry. The callback appends every chunk and
// never asks to stop.
Extracted Extract(const std::string& archive, std::size_t index, const std::string* password = nullptr)
{
    maps::zip::MemorySource source(archive);
    const auto entries = maps::zip::ReadDirectory(source);
    if (!entries || index >= entries->size())
        return {EntryResult::OutsideArchive, {}};
    Extracted out{};
    out.result = maps::zip::ExtractEntry(source, (*entries)[index], password, [&](const char* d, std::size_t n) {
        out.data.append(d, n);
        return true;
    });
    return out;
}

// Six entries share one archive with a comment. For each, the directory must give back the name,
// method, size and encryption, plus the CRC of the original data, and extraction must return the
// same bytes. The last case sets flag 8, general purpose bit 3, which announces a trailing data
// descriptor.
TEST(ZipReader, EntriesOfEveryKindReadBackByteForByte)
{
    const std::string map = lab::MapLikeBytes(300000, 7);
    const std::string password = "s3cret";
    struct Case {
        const char* what;
        lab::ZipEntrySpec spec;
    } cases[] = {
        {"stored", {.name = "a.map", .data = map, .method = 0}},
        {"deflated", {.name = "b.map", .data = map, .method = 8}},
        {"empty", {.name = "empty.txt", .data = "", .method = 8}},
        {"encrypted stored", {.name = "c.map", .data = map, .method = 0, .password = password}},
        {"encrypted deflated", {.name = "d.map", .data = map, .method = 8, .password = password}},
        {"encrypted with data descriptor flag", {.name = "e.map", .data = "xyz", .method = 8, .flags = 8, .password = password}},
    };
    std::vector<lab::ZipEntrySpec> specs;
    for (const auto& c : cases)
        specs.push_back(c.spec);
    const std::string archive = lab::BuildZip(specs, "a comment");

    maps::zip::MemorySource source(archive);
    const auto entries = maps::zip::ReadDirectory(source);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = (*entries)[i];
        const auto& spec = cases[i].spec;
        EXPECT_EQ(e.rawName, spec.name) << cases[i].what;
        EXPECT_EQ(e.method, spec.method) << cases[i].what;
        EXPECT_EQ(e.uncompressedSize, spec.data.size()) << cases[i].what;
        EXPECT_EQ(e.crc, maps::zip::Crc32(0, spec.data.data(), spec.data.size())) << cases[i].what;
        EXPECT_EQ(e.encrypted(), !spec.password.empty()) << cases[i].what;
        const auto got = Extract(archive, i, spec.password.empty() ? nullptr : &password);
        EXPECT_EQ(got.result, EntryResult::Ok) << cases[i].what;
        EXPECT_TRUE(got.data == spec.data) << cases[i].what;
    }
    // No spec sets a date, so this is the date BuildZip writes by default, read back through the
    // calendar accessors.
    const auto& first = (*entries)[0];
    EXPECT_EQ(first.modified.year(), 2025);
    EXPECT_EQ(first.modified.month(), 1);
    EXPECT_EQ(first.modified.day(), 1);
    EXPECT_EQ(first.modified.hour(), 12);
}

// Each case falsifies one field of one entry. Whatever the failure, the bytes handed to the
// callback never exceed the entry's stated size, even when the data inflates past it. 0x80000000
// bytes is 2 GiB and 0xFFFFFFFF is the Zip64 marker; both give TooLarge. Flag 0x40, bit 6,
// requests strong encryption.
TEST(ZipReader, DamagedOrUnsupportedEntriesFailAndNeverDeliverPastTheirSize)
{
    const std::string data = lab::MapLikeBytes(100000, 3);
    const std::string right = "right", wrong = "wrong";
    struct Case {
        const char* what;
        lab::ZipEntrySpec spec;
        const std::string* password;
        EntryResult expected;
    } cases[] = {
        {"bad CRC", {.name = "a", .data = data, .crc = 0x12345678u}, nullptr, EntryResult::BadCrc},
        {"stored, bad CRC", {.name = "a", .data = data, .method = 0, .crc = 1u}, nullptr, EntryResult::BadCrc},
        {"inflates past its size", {.name = "a", .data = data, .statedSize = 1000u}, nullptr, EntryResult::LongerThanStated},
        {"shorter than stated", {.name = "a", .data = data, .statedSize = 100001u}, nullptr, EntryResult::ShorterThanStated},
        {"method 12", {.name = "a", .data = data, .method = 12}, nullptr, EntryResult::UnsupportedMethod},
        {"wrong password", {.name = "a", .data = data, .password = right}, &wrong, EntryResult::WrongPassword},
        {"no password", {.name = "a", .data = data, .password = right}, nullptr, EntryResult::NoPassword},
        {"strong encryption", {.name = "a", .data = data, .flags = 0x40, .password = right}, &right, EntryResult::StrongEncryption},
        {"2 GiB", {.name = "a", .data = data, .statedSize = 0x80000000u}, nullptr, EntryResult::TooLarge},
        {"Zip64 marker", {.name = "a", .data = data, .statedSize = 0xFFFFFFFFu}, nullptr, EntryResult::TooLarge},
        {"data past the end", {.name = "a", .data = data, .method = 0, .statedCompressedSize = 200000u}, nullptr,
         EntryResult::OutsideArchive},
        {"deflate data cut short", {.name = "a", .data = data, .statedCompressedSize = 100u}, nullptr, EntryResult::BadData},
    };
    for (const auto& c : cases) {
        const std::string archive = lab::BuildZip({c.spec});
        maps::zip::MemorySource source(archive);
        const auto entries = maps::zip::ReadDirectory(source);
        ASSERT_TRUE(entries) << c.what;
        std::size_t delivered = 0;
        const auto result = maps::zip::ExtractEntry(source, entries->front(), c.password, [&](const char*, std::size_t n) {
            delivered += n;
            return true;
        });
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_LE(delivered, entries->front().uncompressedSize) << c.what;
    }
}

TEST(ZipReader, ArchivesWhoseRecordsDoNotFitAreRefused)
{
    // Patches count back from the end. With the 4-byte comment "note", the 22-byte end record
    // starts 26 bytes before the end. So size - 4 - 2 - 4 is the low byte of the directory offset,
    // and size - 26 + 4 is the disk number. Without a comment, 22 + 5 back reaches the start of
    // the name "x.map" in the central record, and 4 more reach the local header offset.
    const std::string good = lab::BuildZip({{.name = "x.map", .data = "hello hello hello"}}, "note");
    std::string badDirectoryOffset = good;
    badDirectoryOffset[good.size() - 4 - 2 - 4] = '\x7F'; // directory offset's low byte, beyond the end
    std::string onDisk2 = good;
    onDisk2[good.size() - 22 - 4 + 4] = 1; // disk number
    std::string badLocalOffset = lab::BuildZip({{.name = "x.map", .data = "hello"}});
    // The central record's local header offset (last field before the name).
    badLocalOffset[badLocalOffset.size() - 22 - 5 - 4] = '\x40';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"not a zip", std::string(500, 'A')},
        {"end record cut", good.substr(0, good.size() - 10)},
        {"directory offset past the end", badDirectoryOffset},
        {"several disks", onDisk2},
        {"local header past the directory", badLocalOffset},
    };
    for (const auto& c : cases) {
        maps::zip::MemorySource source(c.bytes);
        std::string error;
        EXPECT_FALSE(maps::zip::ReadDirectory(source, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    maps::zip::MemorySource source(good);
    EXPECT_TRUE(maps::zip::ReadDirectory(source));
}

// Every cut of an archive and thousands of damaged copies: the reader refuses or fails the
// entry, and never hands out more than an entry's stated size or a result of Ok with other
// bytes than were stored.
TEST(ZipReader, TruncatedAndCorruptArchivesAreHandledSafely)
{
    const std::string password = "pw";
    const std::vector<lab::ZipEntrySpec> specs = {
        {.name = "maps/one.map", .data = lab::MapLikeBytes(5000, 1)},
        {.name = "two.map", .data = lab::MapLikeBytes(3000, 2), .method = 0},
        {.name = "three.map", .data = lab::MapLikeBytes(4000, 3), .password = password},
    };
    const std::string archive = lab::BuildZip(specs);
    // The callback returns false once more than the stated size has arrived. Any result other than
    // Ok is allowed, but Ok must come with exactly the stated size and a matching CRC.
    auto check = [&](const std::string& bytes) {
        maps::zip::MemorySource source(bytes);
        const auto entries = maps::zip::ReadDirectory(source);
        if (!entries)
            return;
        for (const auto& e : *entries) {
            std::string got;
            const auto result = maps::zip::ExtractEntry(source, e, &password, [&](const char* d, std::size_t n) {
                got.append(d, n);
                return got.size() <= e.uncompressedSize;
            });
            ASSERT_LE(got.size(), e.uncompressedSize);
            if (result == EntryResult::Ok) {
                ASSERT_EQ(got.size(), e.uncompressedSize);
                ASSERT_EQ(maps::zip::Crc32(0, got.data(), got.size()), e.crc);
            }
        }
    };
    // Every prefix, from empty to one byte short of the whole archive.
    for (std::size_t cut = 0; cut < archive.size(); ++cut)
        check(archive.substr(0, cut));
    // The fixed seed makes the 3000 damaged copies the same on every run. Each copy has one to
    // four bytes overwritten at random positions.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = archive;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        check(damaged);
    }
}

// Names are read as code page 437 unless flag 0x800, general purpose bit 11, marks them as UTF-8.
// Bytes that are not valid UTF-8 become U+FFFD, one per byte in the cut sequence.
TEST(ZipReader, NamesDecodeAsCp437OrAsUtf8WithFlag11)
{
    const struct {
        std::string raw;
        std::uint16_t flags;
        std::wstring name;
    } cases[] = {
        {"plain.map", 0, L"plain.map"},
        {"caf\x82.map", 0, L"caf\u00e9.map"},
        {"\x8e\x99\x9a\xe1\xb0\xff", 0, L"\u00c4\u00d6\u00dc\u00df\u2591\u00a0"},
        {"caf\xc3\xa9.map", 0x800, L"caf\u00e9.map"},
        {"\xe2\x82\xac.map", 0x800, L"\u20ac.map"},
        {"bad\xff.map", 0x800, L"bad\ufffd.map"},
        {"cut\xe2\x82", 0x800, L"cut\ufffd\ufffd"},
    };
    for (const auto& c : cases) {
        const std::string archive = lab::BuildZip({{.name = c.raw, .data = "x", .flags = c.flags}});
        maps::zip::MemorySource source(archive);
        const auto entries = maps::zip::ReadDirectory(source);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->front().name, c.name) << c.raw;
    }
    // Beyond the basic plane (surrogate pairs where wchar_t has 16 bits).
    EXPECT_EQ(maps::zip::DecodeUtf8("\xf0\x9f\x97\xba"), sizeof(wchar_t) == 2 ? std::wstring(L"\xd83d\xddfa") : std::wstring(1, wchar_t(0x1F5FA)));
}

} // namespace
