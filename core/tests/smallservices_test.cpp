/*
 * Tests small text helpers: the dotted-address check, ASCII-only case changes and single-pass
 * replace-all.
 */
#include "core/smallservices.h"

#include <gtest/gtest.h>

TEST(IsDottedAddress, CountsPartsNotTheirContent)
{
    // Text with three or more dots counts as dotted whatever lies between them, so "a..b.c" passes
    // and "10.0.0" fails.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"10.0.0", false},     {L"10.0.0.1", true}, {L"a..b.c", true},
        {L"", false},           {L"a.b.c.d.e", true}, {L"hosthpc.com", false},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(core::IsDottedAddress(text), expected) << text;
}

TEST(AsciiCase, ChangesOnlyAsciiLetters)
{
    EXPECT_EQ(core::AsciiUpper(L"ctf1 (x)"), L"CTF1 (X)");
    EXPECT_EQ(core::AsciiLower(L"CTF1"), L"ctf1");
}

TEST(ReplaceAll, OnePassLeftToRightWithoutLookingAtWhatWasPutIn)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* with;
        const wchar_t* expected;
    };
    // Replacement scans once from left to right and never rescans inserted text. For example,
    // "aaa" with "aa"→"a" matches once at 0, leaving "a"+"a" = "aa".
    const Case cases[] = {
        {L"a b  c", L" ", L"%20", L"a%20b%20%20c"},
        {L"jjoinoin", L"join", L"", L"join"}, // what is left joins up, and stays
        {L"aaa", L"aa", L"a", L"aa"},
        {L"%20%20", L"%20", L"%20%20", L"%20%20%20%20"},
        {L"\"\"\"x\"", L"\"", L"", L"x"},
        {L"", L"x", L"y", L""},
        {L"no match", L"z", L"y", L"no match"},
        {L"text", L"", L"y", L"text"}, // nothing to look for
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::ReplaceAll(c.text, c.what, c.with), c.expected) << c.text << " / " << c.what;
}
