/*
 * Checks GsSecKey, which turns the first six characters of a challenge and a key into an
 * eight-character answer, against fixed answers, and GsValFunc, which maps 0 to 63 onto A to Z, a
 * to z, 0 to 9, '+' and '/'. A challenge shorter than six characters gives an empty answer. Bytes
 * of 128 and above must count with their full value.
 */
#include "core/gssec.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

TEST(GsSecKey, MatchesThePublishedKnownAnswer)
{
    EXPECT_EQ(core::GsSecKey("wookie", "Z5Nfb0"), "2/TYFMRc");
}

// Fixed answers for the game's own key: the lab's master checks with the same function, so
// only these catch a fault in it.
TEST(GsSecKey, KnownAnswersForTheGamesKey)
{
    // Fixed answers for kGameKey: any change to GsSecKey that alters its output fails one of
    // these.
    const std::pair<const char*, const char*> cases[] = {
        {"ABCDEF", "mQpPAYfh"}, {"MASTER", "WAqkmn+u"}, {"QWERTY", "jv64ssET"},
        {"IQHGTP", "LibH+zNt"}, {"ZZZZZZ", "uVWUkgDK"}, {"aaaaaa", "ztG1nPBJ"},
    };
    for (auto [challenge, answer] : cases)
        EXPECT_EQ(core::GsSecKey(challenge, core::kGameKey), answer) << challenge;
}

TEST(GsSecKey, UsesOnlyTheFirstSixCharactersOfTheChallenge)
{
    const std::string answer = core::GsSecKey("ABCDEF", core::kGameKey);
    ASSERT_EQ(answer.size(), 8u);
    // Characters after the sixth are ignored, and a second call with the same challenge gives the
    // same answer.
    EXPECT_EQ(core::GsSecKey("ABCDEFGHIJ", core::kGameKey), answer);
    EXPECT_EQ(core::GsSecKey("ABCDEF", core::kGameKey), answer) << "the answer keeps no state between calls";
}

TEST(GsSecKey, TakesHighBytesAsTheirValues)
{
    // The challenges hold zero bytes, so the s literals keep all six characters.
    const std::string high = core::GsSecKey("\xC8\x0A\x00\x01\xFF\x80"s, core::kGameKey);
    EXPECT_EQ(high.size(), 8u);
    // Each byte equals its partner or differs from it only in the top bit.
    EXPECT_NE(high, core::GsSecKey("H\x0A\x00\x01\x7F\x00"s, core::kGameKey)) << "bytes must not be truncated to 7 bits";
}

TEST(GsSecKey, ShortChallengeGivesAnEmptyAnswer)
{
    for (const char* challenge : {"", "a", "abcde"})
        EXPECT_EQ(core::GsSecKey(challenge, core::kGameKey), "") << challenge;
}

TEST(GsValFunc, MapsTheSixtyFourValues)
{
    const std::pair<int, char> cases[] = {{0, 'A'}, {25, 'Z'}, {26, 'a'}, {51, 'z'},
                                          {52, '0'}, {61, '9'}, {62, '+'}, {63, '/'}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(core::GsValFunc(value), expected) << value;
}

} // namespace
