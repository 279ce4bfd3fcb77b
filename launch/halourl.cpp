#include "launch/halourl.h"

#include "core/detailreply.h"
#include "core/smallservices.h"

namespace launch {

namespace {

void RemoveAll(std::wstring& text, std::wstring_view what) { text = core::ReplaceAll(text, what, L""); }

// The text after the last `marker`, or nothing when the text does not hold it.
bool After(const std::wstring& text, std::wstring_view marker, std::wstring& rest)
{
    const size_t at = text.rfind(marker);
    if (at == std::wstring::npos)
        return false;
    rest = text.substr(at + marker.size());
    return true;
}

// Decimal digits alone, with blanks or tabs around, as a join link's port is read. The query
// would read a sign or a fraction too, as another port (a fraction to its nearest); how
// large the number may be the query checks and tells.
bool IsPortDigits(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return false;
    const std::wstring_view digits = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
    return digits.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

// What the query sends to: the address box's text with at least three dots and the port
// box's whole digits. Anything else would be queried silently, not at all, or elsewhere.
bool IsQueryableServer(std::wstring_view rest)
{
    const size_t colon = rest.find(L':');
    return colon != std::wstring_view::npos && core::IsDottedAddress(rest.substr(0, colon)) &&
           IsPortDigits(rest.substr(colon + 1));
}

constexpr size_t kShownLinkLength = 32;

// The link as a toast shows it: up to its first control character and at most
// kShownLinkLength characters, "..." where cut.
std::wstring ShownLink(std::wstring_view link)
{
    size_t length = 0;
    while (length < link.size() && length < kShownLinkLength && link[length] >= L' ')
        ++length;
    if (length == link.size())
        return std::wstring(link);
    // A character of two UTF-16 units stays whole or goes.
    if (length > 0 && link[length - 1] >= 0xD800 && link[length - 1] <= 0xDBFF)
        --length;
    return std::wstring(link.substr(0, length)) + L"...";
}

} // namespace

std::wstring TrimBlanks(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    const size_t last = text.find_last_not_of(L' ');
    return std::wstring(text.substr(first, last - first + 1));
}

LinkAction ParseHaloUrl(std::wstring_view commandLine)
{
    std::wstring text = core::ReplaceAll(commandLine, L"\"", L"");
    LinkAction action;
    std::wstring name;
    if (After(text, L"/map/", name)) {
        action.kind = LinkKind::Map;
        action.value = name;
        // The name becomes a download address, a file name and an install path.
        if (!core::IsSafeMapName(name))
            action.refusal = kInvalidMapName;
    } else if (After(text, L"/player/", name)) {
        action.kind = LinkKind::Player;
        action.value = UrlDecodeSpaces(name);
        if (action.value.empty())
            action.refusal = kInvalidPlayerName;
    } else if (text.find(L"/join") != std::wstring::npos) {
        action.kind = LinkKind::Join;
        RemoveAll(text, kUrlPrefix);
        RemoveAll(text, L"/");
        RemoveAll(text, L"join");
        action.value = text;
    } else if (After(text, L"/buddy/", name)) {
        action.kind = LinkKind::Buddy;
        action.value = name;
        if (TrimBlanks(name).empty())
            action.refusal = std::wstring(kInvalidBuddyNamePrefix) + name;
    } else {
        action.kind = LinkKind::Server;
        const std::wstring link = text;
        RemoveAll(text, kUrlPrefix);
        RemoveAll(text, L"/");
        action.value = text;
        if (!link.empty() && !IsQueryableServer(text))
            action.refusal = std::wstring(kNoServerAddress) + L"\r\n" + ShownLink(link);
    }
    return action;
}

std::wstring CommandLineArguments(std::wstring_view commandLine)
{
    size_t at = 0;
    while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t'))
        ++at;
    if (at < commandLine.size() && commandLine[at] == L'"') {
        const size_t close = commandLine.find(L'"', at + 1);
        at = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    }
    while (at < commandLine.size() && commandLine[at] != L' ' && commandLine[at] != L'\t')
        ++at;
    while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t'))
        ++at;
    return std::wstring(commandLine.substr(at));
}

std::wstring UrlEncodeSpaces(std::wstring_view text)
{
    if (text.find(L"%SERVER_") != std::wstring_view::npos)
        return {};
    return TrimBlanks(core::ReplaceAll(text, L" ", L"%20"));
}

std::wstring UrlDecodeSpaces(std::wstring_view text) { return TrimBlanks(core::ReplaceAll(text, L"%20", L" ")); }

std::wstring ProtocolKeyName(std::wstring_view protocol)
{
    std::wstring key(protocol);
    RemoveAll(key, L":");
    RemoveAll(key, L" ");
    return key;
}

std::wstring OpenCommand(std::wstring_view upperProgramPath)
{
    return L"\"" + std::wstring(upperProgramPath) + L"\" \"%1\"";
}

std::wstring OpenCommandKey(std::wstring_view protocol) { return ProtocolKeyName(protocol) + L"\\shell\\open\\command"; }

std::vector<RegistryText> UrlProtocolValues(std::wstring_view protocol, std::wstring_view upperProgramPath)
{
    const std::wstring key = ProtocolKeyName(protocol);
    // The display name is always the link's own.
    return {
        {key, L"", L"URL: " + std::wstring(kUrlProtocol) + L" Protocol"},
        {key, L"URL Protocol", L""},
        {key + L"\\shell", L"", L""},
        {key + L"\\shell\\open", L"", L""},
        {OpenCommandKey(protocol), L"", OpenCommand(upperProgramPath)},
    };
}

bool CommandNamesProgram(std::wstring_view registeredCommand, std::wstring_view upperProgramPath)
{
    std::wstring command = core::AsciiUpper(registeredCommand);
    RemoveAll(command, L"\"");
    constexpr std::wstring_view argument = L" %1";
    if (command.size() >= argument.size() && command.compare(command.size() - argument.size(), argument.size(), argument) == 0)
        command.resize(command.size() - argument.size());
    return command == core::AsciiUpper(upperProgramPath);
}

} // namespace launch
