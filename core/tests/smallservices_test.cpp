#include "core/smallservices.h"

#include <gtest/gtest.h>

TEST(IsDottedAddress, CountsPartsNotTheirContent)
{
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
