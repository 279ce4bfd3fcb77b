// The fake master server's side of the list dialogue, as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

struct ListEntry {
    std::uint8_t address[4] = {0, 0, 0, 0};
    std::uint16_t port = 0;
};

struct ServerListResult {
    std::vector<ListEntry> entries;
    std::vector<std::string> errors; // "line N: ..."
};

// The list file: one "a.b.c.d:port" a line; blank lines and lines starting with '#' are skipped.
ServerListResult ParseServerList(std::string_view text);

// "a.b.c.d:port", or false when the text is not exactly that.
bool ParseListEntry(std::string_view text, ListEntry& entry);

// Six bytes an entry (the four address bytes in order, port high byte, port low byte),
// then "\final\".
std::string EncodeServerList(const std::vector<ListEntry>& entries);

// The first thing the master sends: "\basic\\secure\" and the challenge.
std::string Greeting(std::string_view challenge);

// The client's validate answer: the text between "\validate\" and the next "\" (or the end);
// empty when the request has no "\validate\".
std::string ValidateAnswer(std::string_view request);

// True once a request is complete enough to answer: it asks for the list ("\list\") and
// ends with "\final\".
bool RequestComplete(std::string_view request);

// True when a complete request asks for this game's list: after "\list\" it names the
// game "halom" ("\gamename\halom\"). A master serves no other request.
bool AsksForHaloList(std::string_view request);

// "a,b,c" as chunk sizes (each at least 1); false for anything else. An empty text gives no
// sizes (everything at once).
bool ParseChunkSizes(std::string_view text, std::vector<std::size_t>& sizes);

// `bytes` cut into pieces whose sizes come from `sizes`, cycled; one piece when there are none.
std::vector<std::string> SplitIntoChunks(std::string_view bytes, const std::vector<std::size_t>& sizes);

} // namespace lab
