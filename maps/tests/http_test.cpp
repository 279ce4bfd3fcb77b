/*
 * Tests the HTTP helpers that work on strings only: URL parsing and the loopback check, resolution
 * of redirect targets, status-line and header lookup in a raw response block, and the
 * Content-Length, Content-Range and Range header formats. None of these tests opens a connection.
 */
#include "maps/http.h"

#include <gtest/gtest.h>

namespace {

using namespace maps;

// The cases show the scheme matched without case, default ports 80 and 443, a missing path
// becoming "/", the query kept and the fragment dropped, and brackets stripped from an IPv6 host.
// Port 0, ports above 65535, non-digit ports, user information and a space in the host are all
// rejected.
TEST(HttpUrl, OnlyHttpAndHttpsWithAHost)
{
    const struct {
        std::wstring url;
        bool ok;
        bool secure;
        std::wstring host;
        int port;
        std::wstring path;
    } cases[] = {
        {L"http://127.0.0.1:8080/maps/a.zip", true, false, L"127.0.0.1", 8080, L"/maps/a.zip"},
        {L"HTTP://Mirror.Example/maps/", true, false, L"Mirror.Example", 80, L"/maps/"},
        {L"https://mirror.example", true, true, L"mirror.example", 443, L"/"},
        {L"http://mirror.example?x=1#top", true, false, L"mirror.example", 80, L"/?x=1"},
        {L"http://[::1]:81/a", true, false, L"::1", 81, L"/a"},
        {L"ftp://mirror.example/a.zip", false}, {L"file:///C:/a.zip", false}, {L"mirror.example/a.zip", false},
        {L"http://", false}, {L"http://:80/", false}, {L"http://host:0/", false}, {L"http://host:99999/", false},
        {L"http://host:8x/", false}, {L"http://user:pw@host/", false}, {L"http://bad host/", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseHttpUrl(c.url);
        // ASSERT rather than EXPECT, because the field checks below dereference the optional.
        ASSERT_EQ(parsed.has_value(), c.ok) << std::string(c.url.begin(), c.url.end());
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed->secure, c.secure);
        EXPECT_EQ(parsed->host, c.host);
        EXPECT_EQ(parsed->port, c.port);
        EXPECT_EQ(parsed->pathAndQuery, c.path);
    }
}

// Any 127.x.y.z address and "localhost" in any case count as loopback, but a longer name that only
// begins with localhost does not.
TEST(HttpUrl, LoopbackAndRedirects)
{
    EXPECT_TRUE(IsLoopbackHost(L"127.0.0.1"));
    EXPECT_TRUE(IsLoopbackHost(L"127.5.6.7"));
    EXPECT_TRUE(IsLoopbackHost(L"LocalHost"));
    EXPECT_TRUE(IsLoopbackHost(L"::1"));
    EXPECT_FALSE(IsLoopbackHost(L"128.0.0.1"));
    EXPECT_FALSE(IsLoopbackHost(L"localhost.example"));

    // An absolute path keeps the scheme, host and port of the current URL. A full http or https
    // address is taken after its spaces are trimmed. Other schemes, protocol-relative, empty and
    // relative targets give no redirect.
    EXPECT_EQ(RedirectTarget(L"http://a.example:81/x/y.zip", L"/z.zip"), L"http://a.example:81/z.zip");
    EXPECT_EQ(RedirectTarget(L"http://a.example/x", L" https://b.example/c "), L"https://b.example/c");
    EXPECT_EQ(RedirectTarget(L"http://a.example/x", L"ftp://b.example/c"), std::nullopt);
    EXPECT_EQ(RedirectTarget(L"http://a.example/x", L"//b.example/c"), std::nullopt);
    EXPECT_EQ(RedirectTarget(L"http://a.example/x", L""), std::nullopt);
    EXPECT_EQ(RedirectTarget(L"http://a.example/x", L"relative.zip"), std::nullopt);
}

// Header names match without case and values lose surrounding spaces; the first line is always
// read as the status line, so a header placed there is not found.
TEST(HttpResponse, StatusLineAndHeaders)
{
    const std::wstring block = L"HTTP/1.1 206 Partial Content\r\nContent-Length:  4900 \r\nContent-Range: bytes 100-4999/5000\r\n\r\n";
    const auto status = ParseStatusLine(block);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->version, L"1.1");
    EXPECT_EQ(status->code, 206);
    EXPECT_EQ(HeaderValue(block, L"content-length"), L"4900");
    EXPECT_EQ(HeaderValue(block, L"Content-Type"), L"");
    EXPECT_EQ(HeaderValue(L"Content-Length: 5\r\n", L"Content-Length"), L"") << "the first line is the status line";

    EXPECT_EQ(ParseStatusLine(L"HTTP/1.0 404 Not Found\r\n")->code, 404);
    EXPECT_EQ(ParseStatusLine(L"HTTP/1.0 404")->version, L"1.0");
    // A status line needs the HTTP/ prefix, a version and a three-digit code.
    for (const wchar_t* bad : {L"", L"<html>", L"HTTP/1.1 20 OK", L"HTTP/1.1 2000 OK", L"HTTP/ 200 OK", L"ICY 200 OK"})
        EXPECT_FALSE(ParseStatusLine(bad)) << std::string(bad, bad + wcslen(bad));
}

TEST(HttpResponse, LengthsAndRanges)
{
    EXPECT_EQ(ParseContentLength(L"5000"), 5000);
    EXPECT_EQ(ParseContentLength(L" 0 "), 0);
    EXPECT_EQ(ParseContentLength(L"70000000000"), 70000000000LL);
    // Lengths may need 64 bits (70000000000 exceeds 32), but 9999999999999999999 is above the
    // signed 64-bit maximum of about 9.22e18, so it is rejected along with signs, letters, inner
    // spaces and hex.
    for (const wchar_t* bad : {L"", L"-1", L"12a", L"1 2", L"0x10", L"9999999999999999999"})
        EXPECT_EQ(ParseContentLength(bad), std::nullopt);

    EXPECT_EQ(RangeRequestHeader(0), L"Range: bytes=0-\r\n");
    // The requested range is open-ended from the offset, which may exceed 32 bits.
    EXPECT_EQ(RangeRequestHeader(3000000000LL), L"Range: bytes=3000000000-\r\n");

    const auto range = ParseContentRange(L"bytes 100-4999/5000");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 100);
    EXPECT_EQ(range->last, 4999);
    EXPECT_EQ(range->total, 5000);
    EXPECT_EQ(ParseContentRange(L"bytes 0-9/*")->total, std::nullopt);
    for (const wchar_t* bad : {L"bytes */5000", L"bytes 9-0/10", L"items 0-9/10", L"bytes 0-9"})
        EXPECT_FALSE(ParseContentRange(bad));
}

} // namespace
