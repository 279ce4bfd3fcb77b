// The Tools tab's plug-ins, the installed-map check and the game program's location: the
// decisions, without the window system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launch {

// Plug-ins: every program in the "plugins" folder beside the browser.
inline constexpr wchar_t kPluginsFolder[] = L"\\plugins\\";
inline constexpr wchar_t kPluginsMissing[] = L"Plugins folder not available";
// With no plug-ins folder the list looks for a pattern no program has.
inline constexpr wchar_t kNoPluginPattern[] = L"*.pellow";
inline constexpr wchar_t kPluginPattern[] = L"*.exe";
inline constexpr wchar_t kPluginParameter[] = L"1.00";

// The list's pattern also matches the short (8.3) names: the long name must end in ".exe".
bool IsPluginName(std::wstring_view longName);
// The program folder (no trailing "\"), "\plugins\" and the list entry.
std::wstring PluginPath(std::wstring_view programFolder, std::wstring_view entry);

struct PluginStart {
    std::wstring workingFolder; // every "\"-separated part but the last, each followed by "\"
    std::wstring programName;   // the last part
    std::wstring commandLine;   // the quoted path, a blank and the parameter
};
PluginStart PlanPluginStart(std::wstring_view exePath, std::wstring_view parameter);
// "Unable to launch plugin ", CR LF, "Directory: " folder, CR LF, "Exe: " name.
std::wstring UnableToLaunchPluginText(const PluginStart& start);

// The installed-map check.
inline constexpr wchar_t kMapInstalled[] = L" Map is installed. ";
inline constexpr wchar_t kMapNotInstalled[] = L" Map is not installed: ";
// The map-status label's design caption (white on black).
inline constexpr wchar_t kMapStatusDesign[] = L"Map Download:";

struct MapCheckPlan {
    // The mirror window's map: the name before its first ".", empty for no map.
    std::wstring mapLabel;
    // False: no map is known (nothing queried yet, or a name that is no safe file name);
    // "Download" is disabled.
    bool mapKnown = false;
    // The file to look for, the name in lower case; none when no game folder is known.
    std::optional<std::wstring> installedPath;
    // A name the map rule refuses: no map either, and the map-status label goes back to
    // its design look.
    bool nameRefused = false;
    bool operator==(const MapCheckPlan&) const = default;
};
// `shownMap`: the detail view's map caption; `mapFileName`: the map's name and ".map".
MapCheckPlan PlanMapCheck(std::wstring_view shownMap, std::wstring_view gameFolder, std::wstring_view mapFileName);

// "Locate...": the game folder for the chosen file, its parent folder when the file is
// haloce.exe in any letter case; none for any other file.
std::optional<std::wstring> GameFolderFromChosenFile(std::wstring_view path);
inline constexpr wchar_t kLocateTitle[] = L"Locate Halo.exe";
inline constexpr wchar_t kLocateFilter[] = L"Gearbox Halo CE (haloce.exe)|haloce.exe";
inline constexpr wchar_t kLocateInitialFolder[] = L"E:\\Halo";

} // namespace launch
