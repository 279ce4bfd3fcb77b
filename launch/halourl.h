// halo:// links: what a link on the command line asks for, the registry values that make
// the program the links' handler, and the blank codes of player names in links. No window
// system here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launch {

inline constexpr wchar_t kUrlProtocol[] = L"halo";
inline constexpr wchar_t kUrlPrefix[] = L"halo://";

// Toasts of the link handler.
inline constexpr wchar_t kMapDownloadPrefix[] = L"Attempting to download map ";
inline constexpr wchar_t kMapSearchNotice[] = L"Torvane X is loading up to find this map in the mirror list.";
inline constexpr wchar_t kPlayerSearchNotice[] = L"Torvane X is loading up to search for this player online.";
inline constexpr wchar_t kJoiningServerPrefix[] = L"Joining Halo CE server ";
inline constexpr wchar_t kInvalidMapName[] = L"Invalid map name.";
inline constexpr wchar_t kInvalidPlayerName[] = L"Invalid player name.";
inline constexpr wchar_t kInvalidBuddyNamePrefix[] = L"Invalid player name:";
inline constexpr wchar_t kProtocolAssociated[] = L"The halo:// protocol has been associated with Torvane X.";
// Above the link itself, cut to one line.
inline constexpr wchar_t kNoServerAddress[] = L"This link holds no server address:";
// Above the queried server's address ":" port, as the query boxes hold them.
inline constexpr wchar_t kServerDidNotAnswer[] = L"This server did not answer:";
// The same for a server whose answer gives no name to show (none, or the detail view's "[...]").
inline constexpr wchar_t kServerAnsweredWithoutName[] = L"This server answered without a name:";

enum class LinkKind {
    Map,    // look for a map among the download mirrors
    Player, // search the listed servers for a player
    Join,   // join a server
    Buddy,  // add a buddy
    Server, // query a server
};

struct LinkAction {
    LinkKind kind = LinkKind::Server;
    // Map: the name as written. Player: the name with "%20" read as blanks. Buddy: the name
    // as written. Join and Server: the rest, address ":" port (empty for an empty line).
    std::wstring value;
    // A refused link: the toast that says why; nothing else happens.
    std::wstring refusal;
    bool refused() const { return !refusal.empty(); }
    bool operator==(const LinkAction&) const = default;
};

// The first of map, player, join, buddy that the text (double quotes removed) holds, else
// the server form. Map names must be safe as file names; player and buddy names must not be
// empty; the server form's rest must be an address the query can send to, ":" and a port of
// decimal digits (an empty text is no link and asks for nothing).
LinkAction ParseHaloUrl(std::wstring_view commandLine);

// The arguments of a whole command line: what follows the program's name (quoted or not)
// and the blanks after it.
std::wstring CommandLineArguments(std::wstring_view commandLine);

// Blanks as "%20" (a text holding "%SERVER_" gives empty text); and back, trimmed.
std::wstring UrlEncodeSpaces(std::wstring_view text);
std::wstring UrlDecodeSpaces(std::wstring_view text);

// Without leading and trailing blanks.
std::wstring TrimBlanks(std::wstring_view text);

// The link handler's keys, below the user's classes key.
struct RegistryText {
    std::wstring key;  // "halo", "halo\shell", ...
    std::wstring name; // empty for the key's default value
    std::wstring data;
    bool operator==(const RegistryText&) const = default;
};

// The protocol's key name: without ":" and blanks.
std::wstring ProtocolKeyName(std::wstring_view protocol);
// The command the shell runs for a link: the program's path in upper case in quotes, a blank
// and "%1" in quotes. `upperProgramPath` is already in upper case.
std::wstring OpenCommand(std::wstring_view upperProgramPath);
// The five values, in the order they are written.
std::vector<RegistryText> UrlProtocolValues(std::wstring_view protocol, std::wstring_view upperProgramPath);
// The key whose default value is the open command.
std::wstring OpenCommandKey(std::wstring_view protocol);
// Whether a registered open command names this program: upper case, no double quotes, a
// trailing " %1" dropped, then equal to the program's path. Both texts come in upper case
// from the caller (the system's own case mapping); ASCII is mapped here again.
bool CommandNamesProgram(std::wstring_view registeredCommand, std::wstring_view upperProgramPath);

} // namespace launch
