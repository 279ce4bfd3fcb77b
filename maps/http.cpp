/*
 * Parses and builds the HTTP texts the transfer code needs, on wide strings and without network
 * access. It splits addresses, resolves redirect targets, reads the status line and single headers
 * of a CR LF block, reads Content-Length and Content-Range, and builds the resuming Range header.
 * Name matching lowers ASCII letters only, and every number goes through one digit parser that
 * refuses signs, blanks and over-long text.
 */
#include "maps/http.h"

#include <algorithm>

namespace maps {

namespace {

// Only A to Z are lowered, so non-ASCII letters compare as themselves.
wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Lower(x) == Lower(y); });
}

bool StartsNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<int64_t> Digits(std::wstring_view text)
{
    // At most eighteen digits keeps the value below the int64_t maximum of about 9.2e18, so the
    // loop cannot overflow; an empty text is refused rather than read as zero.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value;
}

} // namespace

std::optional<HttpUrl> ParseHttpUrl(std::wstring_view url)
{
    HttpUrl result;
    if (StartsNoCase(url, L"http://")) {
        url.remove_prefix(7);
    } else if (StartsNoCase(url, L"https://")) {
        url.remove_prefix(8);
        result.secure = true;
        result.port = 443;
    } else {
        return std::nullopt;
    }
    const size_t pathStart = url.find_first_of(L"/?#");
    std::wstring_view authority = url.substr(0, pathStart);
    if (pathStart != std::wstring_view::npos) {
        std::wstring_view rest = url.substr(pathStart);
        rest = rest.substr(0, rest.find(L'#'));
        result.pathAndQuery = rest.empty() || rest.front() != L'/' ? L"/" + std::wstring(rest) : std::wstring(rest);
    }
    if (authority.find(L'@') != std::wstring_view::npos)
        return std::nullopt; // no user names in addresses
    std::wstring_view portText;
    // A bracketed IPv6 host: "[::1]:8080" gives host "::1" and port text "8080"; anything but a
    // colon after the bracket is refused.
    if (!authority.empty() && authority.front() == L'[') {
        const size_t close = authority.find(L']');
        if (close == std::wstring_view::npos)
            return std::nullopt;
        result.host = std::wstring(authority.substr(1, close - 1));
        std::wstring_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != L':')
                return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        const size_t colon = authority.find(L':');
        result.host = std::wstring(authority.substr(0, colon));
        if (colon != std::wstring_view::npos)
            portText = authority.substr(colon + 1);
    }
    if (result.host.empty() || result.host.find_first_of(L" \t\r\n") != std::wstring::npos)
        return std::nullopt;
    // An empty port text, as after a bare colon, keeps the scheme's default of 80 or 443.
    if (!portText.empty()) {
        const auto port = Digits(portText);
        if (!port || *port < 1 || *port > 65535)
            return std::nullopt;
        result.port = static_cast<int>(*port);
    }
    return result;
}

bool IsLoopbackHost(std::wstring_view host)
{
    return EqualNoCase(host, L"localhost") || host.substr(0, 4) == L"127." || host == L"::1";
}

std::optional<std::wstring> RedirectTarget(std::wstring_view from, std::wstring_view location)
{
    location = Trim(location);
    if (ParseHttpUrl(location))
        return std::wstring(location);
    // One slash starts a path on the same site; two would start a scheme-relative address, which
    // is not followed.
    if (location.size() >= 1 && location.front() == L'/' && (location.size() < 2 || location[1] != L'/')) {
        const auto base = ParseHttpUrl(from);
        if (!base)
            return std::nullopt;
        const size_t schemeEnd = from.find(L"://") + 3;
        const size_t authorityEnd = from.find_first_of(L"/?#", schemeEnd);
        return std::wstring(from.substr(0, authorityEnd)) + std::wstring(location);
    }
    return std::nullopt;
}

std::optional<StatusLine> ParseStatusLine(std::wstring_view headerBlock)
{
    const std::wstring_view line = headerBlock.substr(0, headerBlock.find(L"\r\n"));
    if (!StartsNoCase(line, L"HTTP/"))
        return std::nullopt;
    const size_t space = line.find(L' ');
    // "HTTP/" is five characters, so a space at index 6 or later leaves a version of at least one
    // character.
    if (space == std::wstring_view::npos || space < 6)
        return std::nullopt;
    StatusLine status;
    status.version = std::wstring(line.substr(5, space - 5));
    const std::wstring_view rest = line.substr(space + 1);
    const auto code = Digits(rest.substr(0, 3));
    // The code must be exactly three digits followed by the end or a space. "HTTP/1.1 200 OK"
    // gives version "1.1" and code 200, while "20" and "2000" are refused.
    if (!code || rest.size() < 3 || (rest.size() > 3 && rest[3] != L' '))
        return std::nullopt;
    status.code = static_cast<int>(*code);
    return status;
}

std::wstring HeaderValue(std::wstring_view headerBlock, std::wstring_view name)
{
    // Reading starts after the first CR LF, so the status line is never taken for a header. The
    // first matching line wins, and a block without CR LF yields empty.
    size_t start = headerBlock.find(L"\r\n");
    while (start != std::wstring_view::npos) {
        start += 2;
        const size_t end = headerBlock.find(L"\r\n", start);
        const std::wstring_view line = headerBlock.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
        const size_t colon = line.find(L':');
        if (colon != std::wstring_view::npos && EqualNoCase(Trim(line.substr(0, colon)), name))
            return std::wstring(Trim(line.substr(colon + 1)));
        start = end;
    }
    return {};
}

std::optional<int64_t> ParseContentLength(std::wstring_view text)
{
    return Digits(Trim(text));
}

std::wstring RangeRequestHeader(int64_t offset)
{
    // An open-ended range: offset 1000 asks for byte 1000 to the end.
    return L"Range: bytes=" + std::to_wstring(offset) + L"-\r\n";
}

std::optional<ContentRange> ParseContentRange(std::wstring_view value)
{
    value = Trim(value);
    if (!StartsNoCase(value, L"bytes "))
        return std::nullopt;
    value = Trim(value.substr(6));
    const size_t dash = value.find(L'-');
    const size_t slash = value.find(L'/');
    if (dash == std::wstring_view::npos || slash == std::wstring_view::npos || slash < dash)
        return std::nullopt;
    const auto first = Digits(value.substr(0, dash));
    const auto last = Digits(value.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    ContentRange range{*first, *last, std::nullopt};
    const std::wstring_view total = value.substr(slash + 1);
    // "bytes 10-99/100" gives first 10, last 99 and total 100, "*" leaves total empty, and a last
    // below first was already refused.
    if (total != L"*") {
        range.total = Digits(total);
        if (!range.total)
            return std::nullopt;
    }
    return range;
}

} // namespace maps
