// Where the program keeps its settings in the current user's hive, and the value names.
#pragma once

#include <string>
#include <string_view>

namespace core {

// What a settings read gives for a value that is missing or unreadable.
inline constexpr wchar_t kNotFound[] = L"Not Found";

// Every key the program keeps settings in lives below one root key of HKEY_CURRENT_USER:
// "Software" in the program. Each test program moves the root to a key of its own
// (testsupport's main), so tests running side by side never share a value and never touch
// the program's real settings.
inline constexpr wchar_t kProgramSettingsRoot[] = L"Software";
const std::wstring& SettingsRoot();
void SetSettingsRoot(std::wstring root);

// The program's keys below the root.
std::wstring SettingsKey();   // <root>\brimlow\TorvaneX\Settings
std::wstring ParametersKey(); // <root>\brimlow\TorvaneX\Settings\Parameters
std::wstring ColorsKey();     // <root>\brimlow\TorvaneX\Settings\Colors
// The current user's classes, where the halo:// handler is registered: <root>\Classes, that
// is HKEY_CURRENT_USER\Software\Classes in the program.
std::wstring ClassesKey();

namespace setting {
inline constexpr wchar_t InitDir[] = L"InitDir"; // under SettingsKey()
inline constexpr wchar_t screenshot[] = L"screenshot";
inline constexpr wchar_t console[] = L"console";
inline constexpr wchar_t nojoystick[] = L"nojoystick";
inline constexpr wchar_t novideo[] = L"novideo";
inline constexpr wchar_t mIRCDDE[] = L"mIRCDDE";
inline constexpr wchar_t mIRCchannel[] = L"mIRCchannel";
inline constexpr wchar_t pixelshader[] = L"pixelshader";
inline constexpr wchar_t splash[] = L"splash";
inline constexpr wchar_t oldsplash[] = L"oldsplash";
inline constexpr wchar_t AutoJoin[] = L"AutoJoin";
inline constexpr wchar_t AutoRefresh[] = L"AutoRefresh";
inline constexpr wchar_t querytab[] = L"querytab";
inline constexpr wchar_t MasterServer[] = L"MasterServer"; // "host" or "host:port"
} // namespace setting

// The game's own key (read only): its "EXE Path" value is the game folder, looked up under
// HKEY_CURRENT_USER and then HKEY_LOCAL_MACHINE. Test programs move it below their own
// settings root, so a game installed on the machine never shows in a test.
inline constexpr wchar_t kGameKeyPath[] = L"SOFTWARE\\Microsoft\\Microsoft Games\\Halo";
inline constexpr wchar_t kGameExePathValue[] = L"EXE Path";
const std::wstring& GameKeyPath();
void SetGameKeyPath(std::wstring path);

// The master server the list comes from.
struct MasterServerAddress {
    std::wstring host;
    int port;
    bool operator==(const MasterServerAddress&) const = default;
};

inline constexpr wchar_t kDefaultMasterHost[] = L"hosthpc.com";
inline constexpr int kDefaultMasterPort = 28900;

// Reads a "MasterServer" setting: "host" or "host:port". Missing, empty or malformed
// text gives the default master; a bad port keeps the host with the default port.
MasterServerAddress ParseMasterServer(std::wstring_view text);

// The master server from the current user's settings (Windows only).
MasterServerAddress MasterServerSetting();

} // namespace core
