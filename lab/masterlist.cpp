/*
 * Turns a text list of servers into address/port entries and encodes them as the binary list the
 * master sends, followed by a closing marker. It also builds the greeting with its challenge and
 * inspects the client's backslash-delimited request: its validate answer, whether it is complete,
 * and whether it asks for the right game. Chunk helpers cut an encoded reply into pieces of
 * configured sizes so it can be sent in parts.
 */
#include "lab/masterlist.h"

#include <algorithm>
#include <charconv>

namespace lab {

namespace {

// Rejects empty text, more than five characters, any non-digit and values above the limit: "00080"
// gives 80, while "065535" is six characters and fails.
bool ParseNumber(std::string_view text, unsigned limit, unsigned& value)
{
    if (text.empty() || text.size() > 5)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= limit;
}

// A trailing '\r' is stripped as well, so files with CRLF line ends parse.
std::string_view TrimLine(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view kFinal = "\\final\\";

} // namespace

bool ParseListEntry(std::string_view text, ListEntry& entry)
{
    // The last colon splits off the port.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    unsigned port = 0;
    if (!ParseNumber(text.substr(colon + 1), 65535, port))
        return false;
    std::string_view address = text.substr(0, colon);
    for (int i = 0; i < 4; ++i) {
        const auto dot = address.find('.');
        // The first three parts must end at a dot and the fourth must not: "1.2.3" fails at the
        // third part and "1.2.3.4.5" at the fourth. The entry is filled part by part, so a failed
        // parse can leave it partly written.
        if ((i < 3) == (dot == std::string_view::npos))
            return false;
        unsigned part = 0;
        if (!ParseNumber(address.substr(0, dot), 255, part))
            return false;
        entry.address[i] = static_cast<std::uint8_t>(part);
        address = dot == std::string_view::npos ? std::string_view() : address.substr(dot + 1);
    }
    entry.port = static_cast<std::uint16_t>(port);
    return true;
}

ServerListResult ParseServerList(std::string_view text)
{
    ServerListResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = TrimLine(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        ListEntry entry;
        if (ParseListEntry(line, entry))
            result.entries.push_back(entry);
        else
            result.errors.push_back("line " + std::to_string(lineNumber) + ": not a.b.c.d:port: " + std::string(line));
    }
    return result;
}

std::string EncodeServerList(const std::vector<ListEntry>& entries)
{
    std::string out;
    for (const ListEntry& entry : entries) {
        for (std::uint8_t byte : entry.address)
            out += static_cast<char>(byte);
        // The port goes high byte first: 2302 (0x08FE) becomes 0x08 then 0xFE.
        out += static_cast<char>(entry.port >> 8);
        out += static_cast<char>(entry.port & 0xFF);
    }
    out += kFinal;
    return out;
}

std::string Greeting(std::string_view challenge) { return "\\basic\\\\secure\\" + std::string(challenge); }

// Only the first marker counts, and an empty answer results both when the marker is missing and
// when nothing follows it.
std::string ValidateAnswer(std::string_view request)
{
    constexpr std::string_view marker = "\\validate\\";
    const auto start = request.find(marker);
    if (start == std::string_view::npos)
        return {};
    const std::string_view rest = request.substr(start + marker.size());
    return std::string(rest.substr(0, rest.find('\\')));
}

bool RequestComplete(std::string_view request)
{
    // The list marker may appear anywhere, but the final marker must be the very end of the
    // request.
    return request.find("\\list\\") != std::string_view::npos && request.size() >= kFinal.size() &&
           request.substr(request.size() - kFinal.size()) == kFinal;
}

bool AsksForHaloList(std::string_view request)
{
    const auto list = request.find("\\list\\");
    // The game name is searched only from the list marker on, so one named before it does not
    // count.
    return list != std::string_view::npos && request.find("\\gamename\\halom\\", list) != std::string_view::npos;
}

bool ParseChunkSizes(std::string_view text, std::vector<std::size_t>& sizes)
{
    // Cleared first; on failure the sizes already parsed stay in the vector. "100,,5", "0" and a
    // trailing comma all fail.
    sizes.clear();
    if (text.empty())
        return true;
    for (;;) {
        const auto comma = text.find(',');
        unsigned size = 0;
        if (!ParseNumber(text.substr(0, comma), 65535, size) || size == 0)
            return false;
        sizes.push_back(size);
        if (comma == std::string_view::npos)
            return true;
        text = text.substr(comma + 1);
    }
}

std::vector<std::string> SplitIntoChunks(std::string_view bytes, const std::vector<std::size_t>& sizes)
{
    if (sizes.empty())
        return {std::string(bytes)};
    std::vector<std::string> chunks;
    // Sizes are used in turn and the last piece is cut short: 12 bytes with sizes {5,4} give
    // pieces of 5, 4 and 3. Empty bytes with sizes give no pieces, while empty sizes always give
    // one piece, even an empty one.
    for (std::size_t next = 0; !bytes.empty(); next = (next + 1) % sizes.size()) {
        const std::size_t size = std::min(sizes[next], bytes.size());
        chunks.emplace_back(bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    return chunks;
}

} // namespace lab
