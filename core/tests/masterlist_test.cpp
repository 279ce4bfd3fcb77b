/*
 * Tests core::MasterListDecoder, which takes a master server's bytes in chunks of any size and
 * returns a challenge answer, six-byte server entries, skip counts and whether the list has ended.
 * The helpers build raw entries, render decoded entries as "dotted:port" text, and gather the Feed
 * results over a run of chunks. Most tests use a fresh decoder, because what the decoder does with
 * a chunk depends on what came before it. That includes whether the greeting was answered, any
 * partial bytes it carries, and which servers it has already returned. Reset is tested as the way
 * to start a new connection on the same decoder.
 */
#include "core/masterlist.h"

#include <gtest/gtest.h>

#include "core/gssec.h"

using namespace std::string_literals;

namespace {

// Builds one list entry: four address octets, then the port with its high byte first. For example,
// port 2302 is 8 × 256 + 254, so the last two bytes are 8 and 254.
std::string Entry(int a, int b, int c, int d, int port)
{
    // Values 128 to 255 keep their bit pattern as char, which the high-byte test depends on when
    // it reads 200 back.
    return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d),
            static_cast<char>(port >> 8), static_cast<char>(port & 255)};
}

// Dotted addresses are plain ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Turns decoded entries into "a.b.c.d:port" strings, so the expectations can be plain string
// vectors.
std::vector<std::string> Texts(const std::vector<core::ServerEntry>& servers)
{
    std::vector<std::string> texts;
    for (const auto& s : servers)
        texts.push_back(Narrow(s.AddressText()) + ":" + std::to_string(s.port));
    return texts;
}

// Feeds the chunks in order and collects every probe.
struct Fed {
    std::vector<std::string> probes;
    int skipped = 0;
    bool finished = false;
    int challenges = 0;
};
// Servers are appended in arrival order and skipped and challenge counts are summed over all
// chunks. finished reflects only the last Feed, so a later chunk that reports unfinished would
// clear it.
Fed FeedAll(core::MasterListDecoder& decoder, const std::vector<std::string>& chunks)
{
    Fed fed;
    for (const std::string& chunk : chunks) {
        const auto result = decoder.Feed(chunk);
        for (auto& t : Texts(result.servers))
            fed.probes.push_back(t);
        fed.skipped += result.skipped;
        fed.finished = result.finished;
        fed.challenges += result.challenge ? 1 : 0;
    }
    return fed;
}

TEST(MasterListRequest, AnswersTheChallengeWithTheValidateTextAndDoubleBackslash)
{
    core::MasterListDecoder decoder;
    // The challenge is the field after "\secure\". Here it is six characters and nothing follows
    // it.
    const auto result = decoder.Feed("\\basic\\\\secure\\ABCDEF");
    ASSERT_TRUE(result.challenge);
    EXPECT_TRUE(result.servers.empty());
    EXPECT_EQ(result.request, "\\basic\\gamename\\halom\\location\\0\\validate\\" + core::GsSecKey("ABCDEF", core::kGameKey) +
                                  "\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\");
    EXPECT_NE(result.request.find("1.1\\\\list"), std::string::npos);

    // Only the last field counts, however many come before it.
    core::MasterListDecoder other;
    EXPECT_EQ(other.Feed("\\basic\\\\secure\\XXXXXX\\more\\ABCDEF").request, result.request);

    // A challenge that the greeting's end leaves too short for an answer still gets the
    // request, with an empty answer.
    core::MasterListDecoder shortOne;
    EXPECT_EQ(shortOne.Feed("\\basic\\\\secure\\ABC\\final\\").request,
              "\\basic\\gamename\\halom\\location\\0\\validate\\\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\");
}

TEST(MasterListRequest, AGreetingSplitAnywhereIsAnsweredOnceWhenItsChallengeIsWhole)
{
    const std::string greeting = "\\basic\\\\secure\\ABCDEF";
    const std::string expected = core::MasterListRequest("ABCDEF");
    const std::string list = Entry(10, 0, 0, 1, 2302) + Entry(10, 0, 0, 2, 2303) + "\\final\\";
    // Cuts run from 1 to size-1, so both halves are never empty. Even the cut that leaves "ABCDE"
    // in the first half must not produce an answer.
    for (size_t cut = 1; cut < greeting.size(); ++cut) {
        core::MasterListDecoder decoder;
        const auto first = decoder.Feed(greeting.substr(0, cut));
        EXPECT_FALSE(first.challenge) << "answered from " << greeting.substr(0, cut);
        EXPECT_TRUE(first.servers.empty());
        const auto second = decoder.Feed(greeting.substr(cut));
        ASSERT_TRUE(second.challenge) << "cut at " << cut;
        EXPECT_EQ(second.request, expected);
        // The list follows on the same decoder. challenges staying 0 shows the greeting is
        // answered only once.
        const Fed fed = FeedAll(decoder, {list});
        EXPECT_EQ(fed.probes, (std::vector<std::string>{"10.0.0.1:2302", "10.0.0.2:2303"}));
        EXPECT_EQ(fed.challenges, 0);
        EXPECT_TRUE(fed.finished);
    }
}

TEST(MasterListDecoder, AfterTheRequestBasicIsListData)
{
    // The first list arrival opens with the server 92.98.97.115 port 26979, whose six
    // bytes spell "\basic".
    core::MasterListDecoder decoder;
    ASSERT_TRUE(decoder.Feed("\\basic\\\\secure\\ABCDEF").challenge);
    // The port of the first entry is 'i' × 256 + 'c' = 105 × 256 + 99 = 26979. Once the challenge
    // has been answered, "\basic" is read as these six entry bytes.
    const auto result = decoder.Feed("\\basic" + Entry(10, 0, 0, 7, 2302) + "\\final\\");
    EXPECT_FALSE(result.challenge);
    EXPECT_EQ(Texts(result.servers), (std::vector<std::string>{"92.98.97.115:26979", "10.0.0.7:2302"}));
    EXPECT_TRUE(result.finished);
}

TEST(MasterListDecoder, DecodesEntriesInOrderWithHighBytes)
{
    core::MasterListDecoder decoder;
    // First octet 200 checks bytes above 127. Port 2052 is 8 × 256 + 4.
    const Fed fed = FeedAll(decoder, {Entry(200, 10, 0, 1, 2052) + Entry(127, 0, 0, 1, 2302) + "\\final\\"});
    EXPECT_EQ(fed.probes, (std::vector<std::string>{"200.10.0.1:2052", "127.0.0.1:2302"}));
    EXPECT_TRUE(fed.finished);

    core::MasterListDecoder onlyFinal;
    // A list made of nothing but the terminator ends with no probes.
    const Fed none = FeedAll(onlyFinal, {"\\final\\"});
    EXPECT_TRUE(none.probes.empty());
    EXPECT_TRUE(none.finished);
}

TEST(MasterListDecoder, OtherLetterCaseOfBasicIsData)
{
    core::MasterListDecoder decoder;
    // "\Basic" + 6 more bytes: two entries, the first spelled by the letters.
    const auto result = decoder.Feed("\\Basic" + Entry(10, 0, 0, 7, 2302));
    EXPECT_FALSE(result.challenge);
    EXPECT_EQ(Texts(result.servers), (std::vector<std::string>{"92.66.97.115:26979", "10.0.0.7:2302"}));
}

TEST(MasterListDecoder, BasicAfterListDataIsAnEntry)
{
    core::MasterListDecoder decoder;
    // Once any list data has arrived, a later "\basic" is an entry, even though no greeting was
    // answered.
    decoder.Feed(Entry(10, 0, 0, 1, 2302));
    const auto result = decoder.Feed("\\basic" + "\\final\\"s);
    EXPECT_FALSE(result.challenge);
    EXPECT_EQ(Texts(result.servers), (std::vector<std::string>{"92.98.97.115:26979"}));
    EXPECT_TRUE(result.finished);
}

TEST(MasterListDecoder, AnySplitOfTheStreamGivesTheSameProbes)
{
    const std::string list = Entry(127, 0, 0, 1, 2302) + Entry(200, 10, 0, 1, 2052) + Entry(192, 168, 1, 5, 2303) +
                             Entry(10, 1, 2, 3, 65535) + "\\final\\";
    const std::vector<std::string> expected{"127.0.0.1:2302", "200.10.0.1:2052", "192.168.1.5:2303", "10.1.2.3:65535"};
    // Every two-way split, and odd-sized chunk runs.
    for (size_t cut = 0; cut <= list.size(); ++cut) {
        core::MasterListDecoder decoder;
        const Fed fed = FeedAll(decoder, {list.substr(0, cut), list.substr(cut)});
        EXPECT_EQ(fed.probes, expected) << "cut at " << cut;
        EXPECT_TRUE(fed.finished) << "cut at " << cut;
    }
    // None of these sizes is a multiple of six or of the seven-byte "\final\", so entries and the
    // terminator straddle chunk edges.
    for (size_t size : {1u, 2u, 5u, 7u, 11u}) {
        core::MasterListDecoder decoder;
        std::vector<std::string> chunks;
        for (size_t at = 0; at < list.size(); at += size)
            chunks.push_back(list.substr(at, size));
        const Fed fed = FeedAll(decoder, chunks);
        EXPECT_EQ(fed.probes, expected) << "chunks of " << size;
        EXPECT_TRUE(fed.finished);
    }
}

TEST(MasterListDecoder, TheFirstTerminatorEndsTheListAndNothingAfterItIsProbed)
{
    const std::string listed = Entry(10, 0, 0, 1, 2302) + Entry(10, 0, 0, 2, 2303);
    const std::vector<std::string> expected{"10.0.0.1:2302", "10.0.0.2:2303"};
    struct Case {
        const char* what;
        std::vector<std::string> arrivals;
    } cases[] = {
        {"two terminators in one send", {listed + "\\final\\\\final\\"}},
        {"six junk bytes a second later", {listed + "\\final\\", "\x01\x02\x03\x04\x05\x06"s}},
        {"junk, then a new greeting", {listed + "\\final\\", "junk\\basic\\\\secure\\ABCDEF"}},
        {"an entry after the terminator in the same send", {listed + "\\final\\" + Entry(10, 0, 0, 3, 2304)}},
        {"terminator split, then junk", {listed + "\\fin", "al\\" + Entry(10, 0, 0, 3, 2304) + "\\final\\"}},
    };
    // Each case first answers the greeting, so every arrival is list data. No arrival may produce
    // a new challenge, including the one that contains a fresh greeting.
    for (const Case& c : cases) {
        core::MasterListDecoder decoder;
        ASSERT_TRUE(decoder.Feed("\\basic\\\\secure\\ABCDEF").challenge);
        Fed fed;
        for (const std::string& arrival : c.arrivals) {
            const auto result = decoder.Feed(arrival);
            EXPECT_FALSE(result.challenge) << c.what;
            for (auto& t : Texts(result.servers))
                fed.probes.push_back(t);
            fed.finished = result.finished;
        }
        EXPECT_EQ(fed.probes, expected) << c.what;
        // Once the terminator is seen, later Feeds still report finished and return no servers.
        EXPECT_TRUE(fed.finished) << c.what << ": the list stays complete";
    }
}

TEST(MasterListDecoder, EntryBytesSpellingFinalEndTheList)
{
    // An entry 92.102.105.110 port 24940 spells "\final"; when the next server's address
    // begins with 92 ("\"), the list reads as ended there. Rare, and safer than probing
    // whatever follows a terminator.
    const std::string list = Entry(10, 0, 0, 1, 2302) + "\\final" + "\\"s + std::string("\x01\x02\x03\x09\x0A", 5) +
                             "\\final\\";
    // Every cut, including cuts inside either "\final\", must stop at the first terminator, just
    // after 10.0.0.1.
    for (size_t cut = 0; cut <= list.size(); ++cut) {
        core::MasterListDecoder decoder;
        const Fed fed = FeedAll(decoder, {list.substr(0, cut), list.substr(cut)});
        EXPECT_EQ(fed.probes, (std::vector<std::string>{"10.0.0.1:2302"})) << "cut at " << cut;
        EXPECT_TRUE(fed.finished);
    }
    // Followed by any other server, the entry is a server like any other.
    const std::string other = Entry(10, 0, 0, 1, 2302) + "\\final" + Entry(10, 0, 0, 9, 2310) + "\\final\\";
    core::MasterListDecoder decoder;
    const Fed fed = FeedAll(decoder, {other});
    EXPECT_EQ(fed.probes, (std::vector<std::string>{"10.0.0.1:2302", "92.102.105.110:24940", "10.0.0.9:2310"}));
    EXPECT_TRUE(fed.finished);
}

TEST(MasterListDecoder, SkipsEntriesThatCanBeNoGameServer)
{
    struct Case {
        std::string entry;
        bool probed;
    } cases[] = {
        {Entry(10, 0, 0, 1, 0), false},        {Entry(0, 1, 2, 3, 2302), false},
        {Entry(224, 0, 0, 1, 2302), false},    {Entry(239, 255, 255, 250, 2302), false},
        {Entry(255, 255, 255, 255, 2302), false},
        {Entry(127, 0, 0, 1, 2302), true},     {Entry(192, 168, 0, 1, 2302), true},
        {Entry(10, 0, 0, 1, 1), true},         {Entry(223, 255, 255, 255, 2302), true},
        {Entry(240, 0, 0, 1, 2302), true},     {Entry(255, 255, 255, 254, 2302), true},
    };
    for (const auto& c : cases) {
        core::MasterListDecoder decoder;
        const auto result = decoder.Feed(c.entry + "\\final\\");
        // DecodeServerEntry decodes the same six bytes without the decoder, so the failure message
        // names the address.
        EXPECT_EQ(result.servers.size(), c.probed ? 1u : 0u) << Narrow(core::DecodeServerEntry(c.entry).AddressText());
        // Each rejected entry adds exactly one to skipped and is not returned.
        EXPECT_EQ(result.skipped, c.probed ? 0 : 1);
    }
}

TEST(MasterListDecoder, EachServerIsProbedOnceWhereItWasFirstListed)
{
    // The same servers again and again, across arrivals; the same address on another port
    // is another server.
    const std::string round = Entry(10, 0, 0, 3, 2302) + Entry(10, 0, 0, 1, 2302) + Entry(10, 0, 0, 3, 2303);
    std::string list;
    for (int i = 0; i < 50; ++i)
        list += round + Entry(10, 0, 0, 1, 2302);
    list += Entry(10, 0, 0, 2, 2302) + "\\final\\";
    const std::vector<std::string> expected{"10.0.0.3:2302", "10.0.0.1:2302", "10.0.0.3:2303", "10.0.0.2:2302"};
    // The sizes are the whole list in one chunk, then 5 and 7, so repeated entries also straddle
    // chunk edges.
    for (size_t size : {list.size(), size_t{5}, size_t{7}}) {
        core::MasterListDecoder decoder;
        std::vector<std::string> chunks;
        for (size_t at = 0; at < list.size(); at += size)
            chunks.push_back(list.substr(at, size));
        EXPECT_EQ(FeedAll(decoder, chunks).probes, expected) << "chunks of " << size;
        // The next connection is the next refresh: its servers are probed again.
        decoder.Reset();
        // After Reset the stream starts directly with entries, with no greeting, and is still
        // decoded as list data.
        EXPECT_EQ(FeedAll(decoder, {list}).probes, expected) << "after a reset";
    }
}

TEST(MasterListDecoder, ResetDropsCarriedBytes)
{
    core::MasterListDecoder decoder;
    // Four of the six entry bytes are held back until the rest arrive.
    decoder.Feed(Entry(10, 0, 0, 1, 2302).substr(0, 4));
    EXPECT_EQ(decoder.carried(), 4u);
    decoder.Reset();
    EXPECT_EQ(decoder.carried(), 0u);
    // After a reset a new connection starts with its challenge again.
    EXPECT_TRUE(decoder.Feed("\\basic\\\\secure\\ABCDEF").challenge);
    EXPECT_EQ(Texts(decoder.Feed(Entry(10, 0, 0, 2, 2302)).servers), (std::vector<std::string>{"10.0.0.2:2302"}));
}

} // namespace
