/*
 * Unit tests for the lab HTTP mirror's pure functions in lab/mirror.h; no socket is opened.
 * ParseMirrorScenario turns lines of "path key=value ..." into MirrorRules. PlanAnswer turns a
 * rule, a content length, a Range value and a content type into a status, a byte window and a
 * response head. The built-in files and the parsing of request heads are checked on their own.
 */
#include "lab/mirror.h"

#include <gtest/gtest.h>

namespace {

using namespace lab;

TEST(MirrorScenario, ReadsRulesAndReportsBadLines)
{
    // length=omit clears sendLength, and length=99 sets the announced length. version=none turns
    // off the status line.
    const MirrorScenario good = ParseMirrorScenario(
        "# comment\n\n/a.zip size=10 version=1.0 length=omit trickle\n/b stall-after=5 stall-ms=20 rate=100 delay=7 range=ignore\n"
        "/c status=302 location=ftp://x/y file=c.bin drop-after=3 length=99 same=/maps/index.html version=none\n");
    ASSERT_TRUE(good.ok());
    ASSERT_EQ(good.rules.size(), 3u);
    const MirrorRule& a = *good.find("/a.zip");
    EXPECT_EQ(a.generated, 10);
    EXPECT_EQ(a.version, "1.0");
    EXPECT_FALSE(a.sendLength);
    EXPECT_TRUE(a.trickle);
    const MirrorRule& b = *good.find("/b");
    EXPECT_EQ(b.stallAfter, 5);
    EXPECT_EQ(b.stallMs, 20);
    EXPECT_EQ(b.rate, 100);
    EXPECT_EQ(b.delayMs, 7);
    EXPECT_FALSE(b.honourRange);
    const MirrorRule& c = *good.find("/c");
    EXPECT_EQ(c.status, 302);
    EXPECT_EQ(c.location, "ftp://x/y");
    EXPECT_EQ(c.announced, 99);
    EXPECT_FALSE(c.statusLine);
    EXPECT_EQ(good.find("/missing"), nullptr);

    // Four lines are reported and dropped, leaving only /ok: a path without a leading slash, a
    // status that is not a number, an unknown key, and version 2.
    const MirrorScenario bad = ParseMirrorScenario("a.zip\n/x status=abc\n/y colour=red\n/z version=2\n/ok\n");
    EXPECT_EQ(bad.errors.size(), 4u);
    EXPECT_EQ(bad.errors[0].substr(0, 7), "line 1:");
    EXPECT_EQ(bad.rules.size(), 1u);
}

TEST(MirrorAnswer, RangesHonouredIgnoredOrRefused)
{
    MirrorRule rule;
    const struct {
        const char* range;
        bool honour;
        int status;
        int64_t first, count;
        const char* contentRange;
    } cases[] = {
        {"", true, 200, 0, 100, nullptr},
        {"bytes=40-", true, 206, 40, 60, "Content-Range: bytes 40-99/100\r\n"},
        {"bytes=40-49", true, 206, 40, 10, "Content-Range: bytes 40-49/100\r\n"},
        {"bytes=40-", false, 200, 0, 100, nullptr},
        {"bytes=100-", true, 416, 0, 0, "Content-Range: bytes */100\r\n"},
        {"bytes=x-", true, 200, 0, 100, nullptr},
    };
    for (const auto& c : cases) {
        rule.honourRange = c.honour;
        const MirrorAnswer answer = PlanAnswer(rule, 100, c.range, "application/zip");
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.first, c.first) << c.range;
        EXPECT_EQ(answer.count, c.count) << c.range;
        EXPECT_EQ(answer.head.find("Content-Range") != std::string::npos, c.contentRange != nullptr) << c.range;
        if (c.contentRange) {
            EXPECT_NE(answer.head.find(c.contentRange), std::string::npos) << answer.head;
        }
    }
}

TEST(MirrorAnswer, StatusLineAndLengthAsTheRuleSays)
{
    MirrorRule rule;
    rule.version = "1.0";
    rule.announced = 5000;
    rule.location = "/moved";
    rule.status = 302;
    const MirrorAnswer answer = PlanAnswer(rule, 100, "", "text/html");
    // The 19 characters cover "HTTP/1.0 302 Found" and its CR. The announced 5000 differs from the
    // real 100 bytes, so Content-Length follows the rule, not the content.
    EXPECT_EQ(answer.head.substr(0, 19), "HTTP/1.0 302 Found\r");
    EXPECT_NE(answer.head.find("Content-Length: 5000\r\n"), std::string::npos);
    EXPECT_NE(answer.head.find("Location: /moved\r\n"), std::string::npos);
    rule.sendLength = false;
    EXPECT_EQ(PlanAnswer(rule, 100, "", "text/html").head.find("Content-Length"), std::string::npos);
    rule.statusLine = false;
    // With the status line turned off the head is empty, so nothing precedes the body.
    EXPECT_EQ(PlanAnswer(rule, 100, "", "text/html").head, "");
}

TEST(MirrorContent, BuiltInIndexesNameEveryArchive)
{
    const BuiltInFile* pre = FindBuiltIn("/maps/index.html");
    const BuiltInFile* table = FindBuiltIn("/maps/table.html");
    ASSERT_TRUE(pre && table);
    for (const auto& file : BuiltInMirrorFiles()) {
        // Only .zip files are checked. substr(6) drops the "/maps/" prefix, and each name must
        // appear between '>' and '<' in both indexes.
        if (file.path.size() < 4 || file.path.substr(file.path.size() - 4) != ".zip")
            continue;
        const std::string name = file.path.substr(6);
        EXPECT_NE(pre->bytes.find(">" + name + "<"), std::string::npos) << name;
        EXPECT_NE(table->bytes.find(">" + name + "<"), std::string::npos) << name;
    }
    // 64 << 20 is 64 MiB of generated content.
    EXPECT_EQ(FindBuiltIn("/maps/hugemap.zip")->generated, int64_t{64} << 20);
    // The bytes at offsets 5 to 7 match byte by byte, so generated content depends only on the
    // offset, and a ranged read can be checked on its own.
    const std::string expected{GeneratedByte(5), GeneratedByte(6), GeneratedByte(7)};
    EXPECT_EQ(GeneratedBytes(5, 3), expected);
}

TEST(MirrorRequest, RequestHeadAndHeaders)
{
    const std::string bytes = "GET /maps/a.zip HTTP/1.1\r\nHost: 127.0.0.1\r\nrange:  bytes=10- \r\n\r\nextra";
    // The head length includes the blank line and leaves out the five bytes "extra"; text without
    // a blank line gives 0. The header lookup ignores case and trims the value, so "range:
    // bytes=10- " gives "bytes=10-".
    EXPECT_EQ(RequestHeadLength(bytes), bytes.size() - 5);
    EXPECT_EQ(RequestHeadLength("GET / HTTP/1.1\r\n"), 0u);
    const auto request = ParseHttpRequest(bytes.substr(0, RequestHeadLength(bytes)));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, "/maps/a.zip");
    EXPECT_EQ(request->header("Range"), "bytes=10-");
    EXPECT_FALSE(ParseHttpRequest("GARBAGE\r\n\r\n"));
}

} // namespace
