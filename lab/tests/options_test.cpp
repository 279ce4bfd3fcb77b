/*
 * Tests lab's command-line and text helpers. ParseOptions turns --name value pairs into an Options
 * record, which text, number and has then read, and its error field holds the message for a fault.
 * EscapeBytes and Utf8 shape text for log lines.
 */
#include "lab/options.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Every ParseOptions call here gets this list, so any other name is reported as unknown.
const std::vector<std::wstring> kKnown = {L"port", L"log", L"seconds"};

TEST(ParseOptions, ReadsNameValuePairs)
{
    lab::Options options = lab::ParseOptions({L"--port", L"28900", L"--log", L"C:\\a b\\x.log"}, kKnown);
    EXPECT_EQ(options.error, L"");
    EXPECT_EQ(options.text(L"log"), L"C:\\a b\\x.log");
    EXPECT_EQ(options.number(L"port", 1, 1, 65535), 28900);
    EXPECT_EQ(options.number(L"seconds", 600, 1, 86400), 600) << "absent: the fallback";
    EXPECT_FALSE(options.has(L"seconds"));
    // Asking for an absent option is not a fault, so error stays empty after both lookups.
    EXPECT_EQ(options.error, L"");
}

TEST(ParseOptions, RejectsWhatItDoesNotKnow)
{
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{L"--colour", L"red"}, L"unknown option: --colour"},
        {{L"--port"}, L"--port wants a value"},
        {{L"28900"}, L"unexpected argument: 28900"},
        {{L"-port", L"1"}, L"unexpected argument: -port"},
    };
    for (const auto& [arguments, error] : cases)
        EXPECT_EQ(lab::ParseOptions(arguments, kKnown).error, error);
}

TEST(ParseOptions, ChecksNumbers)
{
    // Zero and 65536 fall outside 1 to 65535, and the other values are not plain positive numbers.
    // Each one returns the fallback 7 and leaves the same range message.
    for (const wchar_t* value : {L"0", L"65536", L"12x", L"", L"-5"}) {
        lab::Options options = lab::ParseOptions({L"--port", value}, kKnown);
        EXPECT_EQ(options.number(L"port", 7, 1, 65535), 7) << value;
        EXPECT_EQ(options.error, L"--port wants a number from 1 to 65535") << value;
    }
}

TEST(EscapeBytes, KeepsLogLinesReadable)
{
    EXPECT_EQ(lab::EscapeBytes("\\status"), "\\\\status");
    EXPECT_EQ(lab::EscapeBytes("a\r\nb\x00\xFF~"s), "a\\x0D\\x0Ab\\x00\\xFF~");
}

TEST(Utf8, EncodesWideText)
{
    EXPECT_EQ(lab::Utf8(L"abc"), "abc");
    EXPECT_EQ(lab::Utf8(L"J\u00E9r\u00F4me"), "J\xC3\xA9r\xC3\xB4me");
    EXPECT_EQ(lab::Utf8(L"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(lab::Utf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

} // namespace
