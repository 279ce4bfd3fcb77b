/*
 * Unit tests for the master server's text and byte handling in lab/masterlist.h; no process or
 * socket is used. They cover reading "a.b.c.d:port" entries and list files, encoding a list for
 * the wire, and the greeting and request checks of the master's TCP dialogue. They also cover
 * parsing chunk sizes and splitting the reply with them. Each table pairs accepted edge values
 * with malformed forms that must be refused.
 */
#include "lab/masterlist.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

TEST(ParseListEntry, ReadsDottedAddressAndPort)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint8_t a, b, c, d;
        std::uint16_t port;
    };
    // The top values 255 and 65535 and the zeros are accepted. One past the top (256, 65536) is
    // refused, as are a missing or extra part, an empty part, letters, trailing junk and a leading
    // space.
    const Case cases[] = {
        {"127.0.0.1:2302", true, 127, 0, 0, 1, 2302},
        {"200.10.0.1:2052", true, 200, 10, 0, 1, 2052},
        {"255.255.255.255:65535", true, 255, 255, 255, 255, 65535},
        {"0.0.0.0:0", true, 0, 0, 0, 0, 0},
        {"127.0.0.1", false},
        {"127.0.0:2302", false},
        {"127.0.0.1.5:2302", false},
        {"256.0.0.1:2302", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:", false},
        {"a.b.c.d:1", false},
        {"127..0.1:2302", false},
        {"127.0.0.1:23x", false},
        {" 127.0.0.1:2302", false},
    };
    for (const Case& c : cases) {
        lab::ListEntry entry;
        // The fields are compared only for accepted texts; the tests make no claim about entry
        // after a refusal.
        ASSERT_EQ(lab::ParseListEntry(c.text, entry), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(entry.address[0], c.a) << c.text;
        EXPECT_EQ(entry.address[1], c.b) << c.text;
        EXPECT_EQ(entry.address[2], c.c) << c.text;
        EXPECT_EQ(entry.address[3], c.d) << c.text;
        EXPECT_EQ(entry.port, c.port) << c.text;
    }
}

TEST(ParseServerList, SkipsBlankAndCommentLinesAndReportsBadOnes)
{
    const auto good = lab::ParseServerList("# lab\r\n127.0.0.1:2302\r\n\r\n  # indented comment\n 127.0.0.1:2303 \n");
    EXPECT_TRUE(good.errors.empty());
    ASSERT_EQ(good.entries.size(), 2u);
    EXPECT_EQ(good.entries[1].port, 2303);

    const auto bad = lab::ParseServerList("127.0.0.1:2302\nlocalhost:2303\n");
    ASSERT_EQ(bad.errors.size(), 1u);
    // Line numbers start at 1, and the message quotes the bad text. The good first line adds no
    // error.
    EXPECT_EQ(bad.errors[0], "line 2: not a.b.c.d:port: localhost:2303");
}

TEST(EncodeServerList, WritesSixBytesAnEntryThenFinal)
{
    lab::ListEntry first, second;
    ASSERT_TRUE(lab::ParseListEntry("200.10.0.1:2052", first));
    ASSERT_TRUE(lab::ParseListEntry("127.0.0.1:2302", second));
    EXPECT_EQ(lab::EncodeServerList({first, second}), "\xC8\x0A\x00\x01\x08\x04\x7F\x00\x00\x01\x08\xFE\\final\\"s);
    EXPECT_EQ(lab::EncodeServerList({}), "\\final\\");
}

TEST(MasterDialogue, GreetsAndFindsTheValidateAnswer)
{
    EXPECT_EQ(lab::Greeting("ABCDEF"), "\\basic\\\\secure\\ABCDEF");
    // The answer is the text after "\validate\" up to the next backslash or the end. If validate
    // is missing or the input is empty, the answer is empty.
    const std::pair<const char*, const char*> answers[] = {
        {"\\basic\\gamename\\halom\\location\\0\\validate\\2/TYFMRc\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\",
         "2/TYFMRc"},
        {"\\validate\\\\final\\", ""},
        {"\\validate\\abc", "abc"},
        {"\\basic\\gamename\\halom\\final\\", ""},
        {"", ""},
    };
    for (const auto& [request, answer] : answers)
        EXPECT_EQ(lab::ValidateAnswer(request), answer) << request;
}

TEST(MasterDialogue, KnowsWhenTheRequestIsComplete)
{
    // A request counts as complete only once the list part's closing "\final\" has arrived; the
    // first "\final\" alone is not enough.
    const std::pair<const char*, bool> cases[] = {
        {"\\basic\\gamename\\halom\\location\\0\\validate\\x\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\", true},
        {"\\basic\\gamename\\halom\\location\\0\\validate\\x\\final\\", false},
        {"\\basic\\gamename\\halom\\location\\0\\validate\\x\\final\\queryid\\1.1\\\\list\\cmp\\gam", false},
        {"", false},
    };
    for (const auto& [request, complete] : cases)
        EXPECT_EQ(lab::RequestComplete(request), complete) << request;
}

TEST(MasterDialogue, ServesOnlyTheListOfThisGame)
{
    // Only gamename halom in the list request is served. A near name such as halor or haloms is
    // refused, and so is a list request without a gamename.
    const std::pair<const char*, bool> cases[] = {
        {"\\basic\\gamename\\halom\\location\\0\\validate\\x\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\", true},
        {"\\basic\\gamename\\halom\\location\\0\\validate\\x\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halor\\final\\", false},
        {"\\basic\\gamename\\halom\\validate\\x\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\haloms\\final\\", false},
        {"\\basic\\gamename\\halom\\validate\\x\\final\\queryid\\1.1\\\\lists\\cmp\\final\\", false},
        {"\\gamename\\halom\\final\\\\list\\cmp\\final\\", false},
    };
    for (const auto& [request, served] : cases)
        EXPECT_EQ(lab::AsksForHaloList(request), served) << request;
}

TEST(ParseChunkSizes, ReadsCommaSeparatedPositiveSizes)
{
    const std::pair<const char*, std::vector<std::size_t>> good[] = {
        {"", {}}, {"5", {5}}, {"4,9,5", {4, 9, 5}}, {"1,65535", {1, 65535}}};
    for (const auto& [text, expected] : good) {
        // Seeding sizes with 99 shows that the parser replaces the vector's contents rather than
        // appending to them.
        std::vector<std::size_t> sizes{99};
        ASSERT_TRUE(lab::ParseChunkSizes(text, sizes)) << text;
        EXPECT_EQ(sizes, expected) << text;
    }
    // Zero, empty items, a trailing or leading comma, letters, signs, values above 65535 and
    // spaces are all refused.
    for (const char* text : {"0", "4,,5", "4,", ",4", "a", "-1", "65536", "4 5"}) {
        std::vector<std::size_t> sizes;
        EXPECT_FALSE(lab::ParseChunkSizes(text, sizes)) << text;
    }
}

TEST(SplitIntoChunks, CyclesTheSizesAndKeepsEveryByte)
{
    using Chunks = std::vector<std::string>;
    // 25 letters with the sizes 4, 9, 5 give 4, 9, 5, then 4 again (22 bytes), then a last chunk
    // of 3. No sizes, or a size larger than the text, gives one chunk; empty text gives none.
    EXPECT_EQ(lab::SplitIntoChunks("abcdefghijklmnopqrstuvwxy", {4, 9, 5}),
              (Chunks{"abcd", "efghijklm", "nopqr", "stuv", "wxy"}));
    EXPECT_EQ(lab::SplitIntoChunks("abc", {}), (Chunks{"abc"}));
    EXPECT_EQ(lab::SplitIntoChunks("abc", {10}), (Chunks{"abc"}));
    EXPECT_EQ(lab::SplitIntoChunks("", {3}), (Chunks{}));
}

} // namespace
