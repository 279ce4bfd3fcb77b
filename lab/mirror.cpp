/*
 * Reads the mirror scenario, one rule per line naming a path and options that shape the reply, and
 * parses HTTP request heads and single byte-range headers. PlanAnswer combines a rule, the body
 * size and the Range header into a status, response head and the slice of body to send. Bodies
 * come from built-in files, archives built once on first use including one with a wrong CRC, one
 * cut in half and one whose entry name climbs out of its folder, plus two index pages listing
 * them, or from a generated byte pattern that depends only on byte position.
 */
#include "lab/mirror.h"

#include "lab/zipwriter.h"

#include <algorithm>
#include <charconv>

namespace lab {

namespace {

// Used for header names, which match regardless of case.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The negative check is needed because from_chars accepts a leading '-' for a signed type;
// overflow, trailing text and empty text also give no value.
std::optional<int64_t> Number(std::string_view text)
{
    int64_t value = 0;
    const auto end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < 0)
        return std::nullopt;
    return value;
}

// Runs of spaces and tabs count as one separator and produce no empty words.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Returns an empty string on success or an error message. hasValue tells "key" from "key=value":
// trickle is accepted only bare, and file and same only with a value, so "trickle=1" is an unknown
// option. Other keys given bare see an empty value: bare "status" fails as not a number, while
// bare "location" sets an empty location.
std::string ApplyOption(MirrorRule& rule, std::string_view key, std::string_view value, bool hasValue)
{
    // The target is written only when the value parses.
    auto number = [&](std::optional<int64_t>& target) -> std::string {
        const auto n = Number(value);
        if (!n)
            return "\"" + std::string(key) + "\" needs a whole number";
        target = n;
        return {};
    };
    std::optional<int64_t> n;
    if (key == "trickle" && !hasValue) {
        rule.trickle = true;
    } else if (key == "status") {
        if (auto e = number(n); !e.empty())
            return e;
        if (*n < 100 || *n > 999)
            return "status out of range";
        rule.status = static_cast<int>(*n);
    } else if (key == "version") {
        if (value == "none")
            rule.statusLine = false;
        else if (value == "1.0" || value == "1.1")
            rule.version = std::string(value);
        else
            return "version is 1.0, 1.1 or none";
    } else if (key == "length") {
        if (value == "omit") {
            rule.sendLength = false;
        } else {
            // An announced length replaces the real byte count in Content-Length.
            if (auto e = number(rule.announced); !e.empty())
                return e;
        }
    } else if (key == "drop-after") {
        return number(rule.dropAfter);
    } else if (key == "stall-after") {
        return number(rule.stallAfter);
    } else if (key == "stall-ms") {
        if (auto e = number(n); !e.empty())
            return e;
        // Capped at one hour, which also keeps the value within int.
        rule.stallMs = static_cast<int>(std::min<int64_t>(*n, 3600000));
    } else if (key == "rate") {
        if (auto e = number(n); !e.empty())
            return e;
        // The rate is taken as given, with no upper cap.
        rule.rate = *n;
    } else if (key == "delay") {
        if (auto e = number(n); !e.empty())
            return e;
        rule.delayMs = static_cast<int>(std::min<int64_t>(*n, 3600000));
    } else if (key == "range") {
        if (value != "honour" && value != "ignore")
            return "range is honour or ignore";
        rule.honourRange = value == "honour";
    } else if (key == "location") {
        rule.location = std::string(value);
    } else if (key == "file" && hasValue) {
        rule.file = std::string(value);
    } else if (key == "size") {
        return number(rule.generated);
    } else if (key == "same" && hasValue) {
        rule.same = std::string(value);
    } else {
        return "unknown option \"" + std::string(key) + "\"";
    }
    return {};
}

} // namespace

// The first rule with exactly this path wins; later rules for the same path are never found.
const MirrorRule* MirrorScenario::find(std::string_view path) const
{
    for (const auto& rule : rules)
        if (rule.path == path)
            return &rule;
    return nullptr;
}

MirrorScenario ParseMirrorScenario(std::string_view text)
{
    MirrorScenario scenario;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const auto words = Words(line);
        auto fail = [&](const std::string& why) {
            scenario.errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        // The trimmed line is non-empty, so there is at least one word and its first character
        // exists.
        if (words.front().front() != '/') {
            fail("a rule starts with a path");
            continue;
        }
        MirrorRule rule;
        rule.path = std::string(words.front());
        bool good = true;
        // Parsing stops at the first bad option and the whole rule is dropped, so each line
        // reports at most one error.
        for (size_t i = 1; i < words.size() && good; ++i) {
            const size_t eq = words[i].find('=');
            const std::string_view key = words[i].substr(0, eq);
            const std::string_view value = eq == std::string_view::npos ? std::string_view() : words[i].substr(eq + 1);
            const std::string error = ApplyOption(rule, key, value, eq != std::string_view::npos);
            if (!error.empty()) {
                fail(error);
                good = false;
            }
        }
        if (good)
            scenario.rules.push_back(std::move(rule));
    }
    return scenario;
}

// Returns the first matching header; a missing header and one with an empty value both give an
// empty string.
std::string HttpRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (EqualNoCase(key, name))
            return value;
    return {};
}

size_t RequestHeadLength(std::string_view bytes)
{
    const size_t end = bytes.find("\r\n\r\n");
    // 0 means the head is not complete yet; otherwise the length includes the blank line.
    return end == std::string_view::npos ? 0 : end + 4;
}

std::optional<HttpRequest> ParseHttpRequest(std::string_view head)
{
    HttpRequest request;
    size_t end = head.find("\r\n");
    const auto words = Words(head.substr(0, end));
    // The request line must be exactly three words: method, target and version.
    if (words.size() != 3)
        return std::nullopt;
    request.method = std::string(words[0]);
    request.target = std::string(words[1]);
    request.version = std::string(words[2]);
    while (end != std::string_view::npos) {
        // Steps past the previous line's CRLF; headers stop at the first empty line or the end of
        // the text, and every line before that needs a colon.
        head.remove_prefix(end + 2);
        end = head.find("\r\n");
        const std::string_view line = head.substr(0, end);
        if (line.empty())
            break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        // Names and values are trimmed, and repeated headers are all kept in order.
        request.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return request;
}

std::optional<ByteRange> ParseRangeHeader(std::string_view value)
{
    value = Trim(value);
    // Only one "bytes=first-[last]" range is accepted: "bytes=-500" fails because first is empty,
    // and "bytes=0-1,5-6" fails because "1,5-6" is not a number.
    if (value.substr(0, 6) != "bytes=")
        return std::nullopt;
    value.remove_prefix(6);
    const size_t dash = value.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    ByteRange range;
    const auto first = Number(Trim(value.substr(0, dash)));
    if (!first)
        return std::nullopt;
    range.first = *first;
    const std::string_view last = Trim(value.substr(dash + 1));
    if (!last.empty()) {
        range.last = Number(last);
        if (!range.last || *range.last < range.first)
            return std::nullopt;
    }
    return range;
}

std::string ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

MirrorAnswer PlanAnswer(const MirrorRule& rule, int64_t bodySize, std::string_view rangeHeader,
                        std::string_view contentType)
{
    MirrorAnswer answer;
    answer.status = rule.status;
    answer.count = bodySize;
    std::string contentRange;
    // A range is honoured only when the rule's status is 200 and the rule allows ranges; otherwise
    // the whole body goes out with the rule's status.
    if (rule.status == 200 && rule.honourRange && !rangeHeader.empty()) {
        if (const auto range = ParseRangeHeader(rangeHeader)) {
            if (range->first >= bodySize) {
                answer.status = 416;
                answer.count = 0;
                contentRange = "bytes */" + std::to_string(bodySize);
            } else {
                // With a 1000-byte body, "bytes=200-" gives 200 to 999, a count of 800 and "bytes
                // 200-999/1000"; "bytes=900-5000" is clipped to 999, a count of 100.
                const int64_t last = std::min(range->last.value_or(bodySize - 1), bodySize - 1);
                answer.status = 206;
                answer.first = range->first;
                answer.count = last - range->first + 1;
                contentRange = "bytes " + std::to_string(range->first) + "-" + std::to_string(last) + "/" + std::to_string(bodySize);
            }
        }
    }
    // With version none the head stays empty and only the body is sent.
    if (!rule.statusLine)
        return answer;
    std::string& head = answer.head;
    head = "HTTP/" + rule.version + " " + std::to_string(answer.status) + " " + ReasonPhrase(answer.status) + "\r\n";
    head += "Server: labmirror\r\n";
    head += "Content-Type: " + std::string(contentType) + "\r\n";
    if (rule.sendLength)
        head += "Content-Length: " + std::to_string(rule.announced.value_or(answer.count)) + "\r\n";
    if (!contentRange.empty())
        head += "Content-Range: " + contentRange + "\r\n";
    if (rule.location)
        head += "Location: " + *rule.location + "\r\n";
    // Every head ends by offering byte ranges and closing the connection, followed by the blank
    // line.
    head += "Accept-Ranges: bytes\r\nConnection: close\r\n\r\n";
    return answer;
}

char GeneratedByte(int64_t index)
{
    // Varies within every small block and from block to block, so a slip of one byte shows.
    const uint64_t i = static_cast<uint64_t>(index);
    // The byte depends only on its absolute index, so any slice matches the same bytes of the
    // whole body: index 1 gives 131, and index 256 gives 7.
    return static_cast<char>((i * 131u + (i >> 8) * 7u + (i >> 16)) & 0xFF);
}

std::string GeneratedBytes(int64_t first, int64_t count)
{
    // The count must not be negative, since it becomes the string's size.
    std::string bytes(static_cast<size_t>(count), '\0');
    for (int64_t i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = GeneratedByte(first + i);
    return bytes;
}

namespace {

std::string OneEntry(const std::string& name, std::string data, uint16_t method)
{
    ZipEntrySpec entry;
    entry.name = name;
    entry.data = std::move(data);
    entry.method = method;
    return BuildZip({entry});
}

std::string Size(int64_t bytes)
{
    // Sizes of 1024 or more are rounded up to KiB: 1023 stays "1023", 1024 gives "1K", 1025 gives
    // "2K".
    return bytes >= 1024 ? std::to_string((bytes + 1023) / 1024) + "K" : std::to_string(bytes);
}

} // namespace

std::string PreformattedIndex(const std::vector<std::pair<std::string, int64_t>>& files)
{
    std::string page = "<html><head><title>Index of /maps</title></head>\r\n<body>\r\n<h1>Index of /maps</h1>\r\n<pre>"
                       "<img src=\"/icons/blank.gif\" alt=\"Icon \"> Name                    Last modified      Size  Description\r\n<hr>";
    for (const auto& [name, size] : files) {
        page += "<img src=\"/icons/compressed.gif\" alt=\"[   ]\"> <a href=\"" + name + "\">" + name + "</a>";
        // Names are padded to 24 columns, with at least one space after a longer name; every row
        // shows the same fixed date.
        page += std::string(name.size() < 24 ? 24 - name.size() : 1, ' ');
        page += "12-Mar-2004 18:21  " + Size(size) + "  \r\n";
    }
    page += "<hr></pre>\r\n<address>labmirror on 127.0.0.1</address>\r\n</body></html>\r\n";
    return page;
}

std::string TableIndex(const std::vector<std::pair<std::string, int64_t>>& files)
{
    std::string page = "<html>\r\n <head>\r\n  <title>Index of /maps</title>\r\n </head>\r\n <body>\r\n<h1>Index of /maps</h1>\r\n"
                       "<table><tr><th><a href=\"?C=N;O=D\">Name</a></th><th><a href=\"?C=M;O=A\">Last modified</a></th>"
                       "<th><a href=\"?C=S;O=A\">Size</a></th></tr><tr><th colspan=\"3\"><hr></th></tr>\r\n";
    for (const auto& [name, size] : files) {
        page += "<tr><td><a href=\"" + name + "\">" + name + "</a></td><td align=\"right\">12-Mar-2004 18:21  </td>"
                "<td align=\"right\">" + Size(size) + "</td></tr>\r\n";
    }
    page += "<tr><th colspan=\"3\"><hr></th></tr>\r\n</table>\r\n</body></html>\r\n";
    return page;
}

const std::vector<BuiltInFile>& BuiltInMirrorFiles()
{
    // Built once on first call, as a function-local static, so pointers into it stay valid for the
    // rest of the program.
    static const std::vector<BuiltInFile> files = [] {
        std::vector<BuiltInFile> list;
        list.push_back({"/maps/dangercanyon2.zip", OneEntry("dangercanyon2.map", MapLikeBytes(300000, 1), 8), std::nullopt});
        list.push_back({"/maps/ratrace2.zip", OneEntry("ratrace2.map", MapLikeBytes(200000, 2), 0), std::nullopt});
        list.push_back({"/maps/foldermap.zip", OneEntry("maps/foldermap.map", MapLikeBytes(150000, 3), 8), std::nullopt});
        ZipEntrySpec badCrc;
        badCrc.name = "corrupt.map";
        badCrc.data = MapLikeBytes(100000, 4);
        badCrc.crc = 0x12345678;
        list.push_back({"/maps/corrupt.zip", BuildZip({badCrc}), std::nullopt});
        const std::string whole = OneEntry("truncated.map", MapLikeBytes(100000, 5), 8);
        // Only the first half of a complete archive is kept.
        list.push_back({"/maps/truncated.zip", whole.substr(0, whole.size() / 2), std::nullopt});
        list.push_back({"/maps/hostile.zip", OneEntry("..\\..\\evil.map", MapLikeBytes(5000, 6), 8), std::nullopt});
        // Generated bytes, not an archive: for transfer benchmarks only.
        list.push_back({"/maps/hugemap.zip", {}, int64_t{64} * 1024 * 1024});
        std::vector<std::pair<std::string, int64_t>> names;
        for (const auto& f : list)
            names.emplace_back(f.path.substr(6), f.generated.value_or(static_cast<int64_t>(f.bytes.size())));
        list.push_back({"/maps/index.html", PreformattedIndex(names), std::nullopt});
        list.push_back({"/maps/table.html", TableIndex(names), std::nullopt});
        return list;
    }();
    return files;
}

const BuiltInFile* FindBuiltIn(std::string_view path)
{
    // Paths must match exactly; null when no built-in file has this path.
    for (const auto& file : BuiltInMirrorFiles())
        if (file.path == path)
            return &file;
    return nullptr;
}

} // namespace lab
