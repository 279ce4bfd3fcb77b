// HTTP pieces the transfer and the download control share: addresses, the response's
// header block, Content-Length and ranges. No Windows header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maps {

// An http:// or https:// address taken apart.
struct HttpUrl {
    bool secure = false;
    std::wstring host;       // without brackets for IPv6
    int port = 80;
    std::wstring pathAndQuery = L"/";
};

// Only http:// and https:// addresses with a host parse; anything else is not fetched.
std::optional<HttpUrl> ParseHttpUrl(std::wstring_view url);

// 127.x.x.x, localhost and ::1: such hosts are always reached directly, never through a proxy.
bool IsLoopbackHost(std::wstring_view host);

// The address a redirect leads to: an absolute http(s) address, or a path from the root of
// the same site. Anything else (another scheme, no location) is not followed.
std::optional<std::wstring> RedirectTarget(std::wstring_view from, std::wstring_view location);

// The response's status line, when the header block starts with one ("HTTP/1.1 200 OK").
struct StatusLine {
    std::wstring version; // "1.0", "1.1"
    int code = 0;
};
std::optional<StatusLine> ParseStatusLine(std::wstring_view headerBlock);

// One header's value from a header block (CR LF lines, status line first), name compared
// without case; empty when missing.
std::wstring HeaderValue(std::wstring_view headerBlock, std::wstring_view name);

// A Content-Length value: decimal digits only (spaces around allowed).
std::optional<int64_t> ParseContentLength(std::wstring_view text);

// The extra request header that continues a file from `offset`.
std::wstring RangeRequestHeader(int64_t offset);

// "bytes FIRST-LAST/TOTAL" (TOTAL may be "*").
struct ContentRange {
    int64_t first = 0, last = 0;
    std::optional<int64_t> total;
};
std::optional<ContentRange> ParseContentRange(std::wstring_view value);

} // namespace maps
