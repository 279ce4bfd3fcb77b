/*
 * Holds the settings root and the game key path in function-local statics that tests can replace,
 * builds the program's key paths from the root on each call, and parses the master server setting.
 */
#include "core/settings.h"

namespace core {

namespace {
std::wstring& Root()
{
    static std::wstring root = kProgramSettingsRoot;
    return root;
}
std::wstring& GameKey()
{
    static std::wstring key = kGameKeyPath;
    return key;
}
} // namespace

const std::wstring& GameKeyPath() { return GameKey(); }
void SetGameKeyPath(std::wstring path) { GameKey() = std::move(path); }
const std::wstring& SettingsRoot() { return Root(); }
void SetSettingsRoot(std::wstring root) { Root() = std::move(root); }
std::wstring SettingsKey() { return Root() + L"\\brimlow\\TorvaneX\\Settings"; }
std::wstring ParametersKey() { return SettingsKey() + L"\\Parameters"; }
std::wstring ColorsKey() { return SettingsKey() + L"\\Colors"; }
std::wstring ClassesKey() { return Root() + L"\\Classes"; }

MasterServerAddress ParseMasterServer(std::wstring_view text)
{
    const MasterServerAddress fallback{kDefaultMasterHost, kDefaultMasterPort};
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    // kNotFound is the text a registry read gives for a missing value, so it falls back like empty
    // text.
    if (text.empty() || text == kNotFound)
        return fallback;

    const auto colon = text.rfind(L':');
    std::wstring_view host = text.substr(0, colon);
    // The last colon splits host from port; a host that is empty or holds a blank, slash or
    // backslash gives the whole fallback.
    if (host.empty() || host.find_first_of(L" \\/") != std::wstring_view::npos)
        return fallback;
    if (colon == std::wstring_view::npos)
        return {std::wstring(host), kDefaultMasterPort};

    const std::wstring_view digits = text.substr(colon + 1);
    int port = 0;
    for (wchar_t c : digits) {
        // Stops once the value passes 65535 so it never grows far enough to overflow; "host:99999"
        // and "host:80x" both end with the default port.
        if (c < L'0' || c > L'9' || port > 65535) {
            port = 0;
            break;
        }
        port = port * 10 + (c - L'0');
    }
    if (digits.empty() || port < 1 || port > 65535)
        port = kDefaultMasterPort;
    return {std::wstring(host), port};
}

} // namespace core
