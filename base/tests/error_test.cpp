/*
 * Checks with GoogleTest how a layer's base::Error turns into a numbered run-time error, what
 * RunTrapped gives for each kind of thrown value, and the UTF-8 and wide-text conversions. The
 * table-driven tests tag each failure with the case's text or name.
 */
#include "base/apperror.h"
#include "base/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

TEST(AppError, ALayersFailureShowsAsItsRunTimeError)
{
    struct Case {
        base::Fault fault;
        long code;
        long number;
        const wchar_t* text;
    } cases[] = {
        {base::Fault::IndexOutOfRange, 0, 9, L"Subscript out of range"},
        {base::Fault::NotANumber, 0, 13, L"Type mismatch"},
        {base::Fault::NumberTooLarge, 0, 6, L"Overflow"},
        {base::Fault::FileAccess, 0, 75, L"Path/file access error"},
        // A socket keeps its own number and text.
        {base::Fault::Socket, 10054, 10054, L"what went wrong"},
        {base::Fault::Socket, 40006, 40006, L"what went wrong"},
    };
    for (const Case& c : cases) {
        // Every fault gets the same description, so each row shows whether the fault replaces it
        // with a fixed text or, for a socket, keeps both its code as the number and this
        // description.
        const base::Error error(c.fault, L"what went wrong", c.code);
        const base::AppError shown = base::ToAppError(error);
        EXPECT_EQ(shown.number(), c.number) << c.text;
        EXPECT_EQ(shown.description(), c.text);
        EXPECT_STREQ(shown.what(), base::Utf8(c.text).c_str());
        // Making the AppError leaves the layer error's own what() as the UTF-8 of its description.
        EXPECT_STREQ(error.what(), "what went wrong");
    }
}

TEST(RunTrapped, GivesTheErrorATrapShowsForWhatAStepThrows)
{
    struct Case {
        const char* name;
        std::function<void()> step;
        long number;
        const wchar_t* text;
    } cases[] = {
        {"numbered", [] { throw base::AppError(10054, L"reset"); }, 10054, L"reset"},
        {"layer", [] { throw base::Error(base::Fault::NotANumber, L"abc"); }, 13, L"Type mismatch"},
        {"memory", [] { throw std::bad_alloc(); }, 7, L"Out of memory"},
        {"other", [] { throw std::runtime_error("bad state"); }, 5, L"bad state"},
        // Its text is UTF-8, as base::Error writes it.
        {"other in UTF-8", [] { throw std::runtime_error("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"); }, 5,
         L"caf\u00e9 \u20ac \U0001F600"},
        {"not an exception", [] { throw 42; }, 5, L"Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        const std::optional<base::AppError> failure = base::RunTrapped(c.step);
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->number(), c.number) << c.name;
        EXPECT_EQ(failure->description(), c.text) << c.name;
    }
    // A step that throws nothing gives no failure and runs exactly once.
    int ran = 0;
    EXPECT_FALSE(base::RunTrapped([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST(Utf8, EncodesEveryPlaneAndReplacesLoneHalves)
{
    EXPECT_EQ(base::Utf8(L""), "");
    EXPECT_EQ(base::Utf8(L"cannot open C:\\x"), "cannot open C:\\x");
    EXPECT_EQ(base::Utf8(L"caf\u00e9 \u20ac"), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(base::Utf8(L"\U0001F600"), "\xf0\x9f\x98\x80");
    // A lone high surrogate followed by x: with no partner it is written as the three bytes of
    // U+FFFD, and x is kept.
    std::wstring lone(1, static_cast<wchar_t>(0xD800));
    lone += L'x';
    EXPECT_EQ(base::Utf8(lone), "\xef\xbf\xbdx");
}

TEST(FromUtf8, DecodesWhatUtf8WritesAndReplacesEachBadByte)
{
    for (const std::wstring text : {L"", L"cannot open C:\\x", L"caf\u00e9 \u20ac", L"\U0001F600 \uFFFD"})
        EXPECT_EQ(base::FromUtf8(base::Utf8(text)), text);
    // The first literal is split after \xe9 because a hex escape would otherwise take the
    // following b as a digit. An incomplete sequence skips only its first byte, so "\xe2\x82"
    // gives two replacements, while a complete but invalid one (overlong, surrogate, above
    // U+10FFFF) gives one.
    struct Case {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"a\xe9" "b", L"a\uFFFDb"},         // a code-page byte
        {"\xc3", L"\uFFFD"},                 // cut short
        {"\xe2\x82", L"\uFFFD\uFFFD"},      // cut short, each byte on its own
        {"\xc0\xaf", L"\uFFFD"},             // an overlong "/"
        {"\xed\xa0\x80", L"\uFFFD"},         // a surrogate half
        {"\xf4\x90\x80\x80", L"\uFFFD"},     // above U+10FFFF
        {"\x80x", L"\uFFFDx"},               // a lone continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::FromUtf8(c.bytes), c.text) << c.bytes;
}

TEST(AppendCodePoint, WritesEveryPlaneAsTheCompilersWideTextHoldsIt)
{
    std::wstring text;
    // The compiler builds the expected literal, so the test holds whether wide characters are 16
    // bits, with surrogate pairs above U+FFFF, or 32 bits.
    for (const char32_t point : {U'A', U'\u00e9', U'\uFFFF', U'\U00010000', U'\U0001F600', U'\U0010FFFF'})
        base::AppendCodePoint(text, point);
    EXPECT_EQ(text, L"A\u00e9\uFFFF\U00010000\U0001F600\U0010FFFF");
}
