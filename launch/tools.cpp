/*
 * Decides what the Tools tab shows and does, working from strings: whether a listed file is a
 * plug-in and where it lives, how a plug-in is started and the text shown when that fails, what
 * the installed-map check shows and which file it looks for, and which game folder a chosen file
 * gives. The window code acts on the returned values.
 */
#include "launch/tools.h"

#include "core/detailreply.h"
#include "core/mapfiles.h"
#include "core/smallservices.h"
#include "launch/halourl.h"
#include "launch/launchoptions.h"

namespace launch {

namespace {

bool EndsWithNoCase(std::wstring_view text, std::wstring_view end)
{
    // The size check comes first so substr never gets a start past the text, and both sides are
    // lowered, so "MAP.EXE" matches ".exe".
    return text.size() >= end.size() && core::AsciiLower(text.substr(text.size() - end.size())) == core::AsciiLower(end);
}

} // namespace

// It needs more than four characters, so a name of just ".exe" is refused.
bool IsPluginName(std::wstring_view longName) { return longName.size() > 4 && EndsWithNoCase(longName, L".exe"); }

std::wstring PluginPath(std::wstring_view programFolder, std::wstring_view entry)
{
    return std::wstring(programFolder) + kPluginsFolder + std::wstring(entry);
}

PluginStart PlanPluginStart(std::wstring_view exePath, std::wstring_view parameter)
{
    PluginStart start;
    // This splits at the last backslash, so "C:\p\a.exe" gives the folder "C:\p\", backslash kept,
    // and the name "a.exe". A path without a backslash leaves the folder empty.
    const size_t slash = exePath.rfind(L'\\');
    if (slash == std::wstring_view::npos) {
        start.programName = exePath;
    } else {
        start.workingFolder = exePath.substr(0, slash + 1);
        start.programName = exePath.substr(slash + 1);
    }
    // The plug-in's runtime takes the first word as the program's name.
    start.commandLine = L"\"" + std::wstring(exePath) + L"\" " + std::wstring(parameter);
    return start;
}

std::wstring UnableToLaunchPluginText(const PluginStart& start)
{
    return L"Unable to launch plugin \r\nDirectory: " + start.workingFolder + L"\r\nExe: " + start.programName;
}

MapCheckPlan PlanMapCheck(std::wstring_view shownMap, std::wstring_view gameFolder, std::wstring_view mapFileName)
{
    MapCheckPlan plan;
    // A caption equal to core::kEmptyInfo means no map, and the default plan is returned with
    // nothing known and nothing refused.
    if (shownMap == core::kEmptyInfo)
        return plan;
    // The rule is the map name's: the ".map" the callers add is not part of it.
    std::wstring_view mapName = mapFileName;
    if (EndsWithNoCase(mapName, L".map"))
        mapName.remove_suffix(4);
    // Both the name without ".map" and the part before the first "." must pass, so "a.b.map" is
    // checked as "a.b" and as "a".
    if (!core::IsSafeMapName(mapName) || !core::IsSafeMapName(mapFileName.substr(0, mapFileName.find(L'.')))) {
        plan.nameRefused = true;
        return plan;
    }
    plan.mapKnown = true;
    // With no "." at all, find gives npos and the label is the whole name.
    plan.mapLabel = mapFileName.substr(0, mapFileName.find(L'.'));
    if (IsGameFolderKnown(gameFolder))
        plan.installedPath = core::MapsFolder(gameFolder) + core::AsciiLower(mapFileName);
    return plan;
}

std::optional<std::wstring> GameFolderFromChosenFile(std::wstring_view path)
{
    const size_t slash = path.rfind(L'\\');
    // The parent is returned without its trailing backslash. A path with no backslash gives none.
    if (slash == std::wstring_view::npos || core::AsciiLower(path.substr(slash + 1)) != L"haloce.exe")
        return std::nullopt;
    return std::wstring(path.substr(0, slash));
}

} // namespace launch
