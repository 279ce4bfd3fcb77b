/*
 * Lists plug-in programs for the Tools tab and starts the chosen one. LoadPluginList reads the
 * plug-ins folder through ListFolder and the replaceable findFirstFile. When that folder is
 * missing or cannot be read, it lists the ".pellow" files of the program folder instead, disables
 * "Launch Tool" and shows the notice. Selecting an entry fills txtExe through launch::PluginPath.
 * The LaunchTool command step runs LaunchPlugin, which minimises the main window, and the buddies
 * window when it is visible, then starts the process with the planned command line and working
 * folder.
 */
#include "app/plugins.h"

#include "app/buddies.h"
#include "app/controls.h"
#include "app/services.h"
#include "core/listfiles.h"
#include "core/smallservices.h"
#include "launch/halourl.h"
#include "launch/tools.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace app {

namespace {

enum class Listing { Listed, Missing, Unreadable };

// The long names of the files in `folder` that match `pattern` and `keep`, sorted as a file
// list shows them. A folder that exists but cannot be read through is no list at all.
Listing ListFolder(const std::wstring& folder, const std::wstring& pattern, bool (*keep)(std::wstring_view),
                   const Plugins::FindFirstFn& findFirst, std::vector<std::wstring>& names)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // A path that does not exist, or is a plain file, counts as missing, not unreadable.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Listing::Missing;
    WIN32_FIND_DATAW found;
    HANDLE search = findFirst(folder + pattern, found);
    if (search == INVALID_HANDLE_VALUE) {
        // Nothing matches the pattern: an empty list, not a failure.
        const DWORD error = GetLastError();
        // Any error other than these two on the first search makes the folder unreadable.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES)
            return Listing::Unreadable;
    } else {
        do {
            // Subfolders are skipped; only files that `keep` accepts are collected.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && keep(found.cFileName))
                names.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        // The loop ends when FindNextFileW fails, and only ERROR_NO_MORE_FILES means the real end.
        // Any other error returns Unreadable with the names gathered so far still in `names`.
        const DWORD stopped = GetLastError();
        FindClose(search);
        if (stopped != ERROR_NO_MORE_FILES)
            return Listing::Unreadable;
    }
    // The comparison uses ASCII lower case, so "b.exe" sorts after "A.exe".
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return core::AsciiLower(a) < core::AsciiLower(b); });
    return Listing::Listed;
}

bool EndsInPellow(std::wstring_view name)
{
    constexpr std::wstring_view end = L".pellow";
    // The name must be longer than ".pellow", so ".pellow" alone is not taken; the suffix is
    // compared in lower case, so "x.PELLOW" matches.
    return name.size() > end.size() && core::AsciiLower(name.substr(name.size() - end.size())) == end;
}

} // namespace

Plugins::Plugins(frmMain& form) : programFolder(core::AppFolder()), form_(form)
{
    findFirstFile = [](const std::wstring& search, WIN32_FIND_DATAW& found) {
        return FindFirstFileW(search.c_str(), &found);
    };
    buddiesVisible = [this] {
        Buddies* buddies = form_.feature<Buddies>();
        return buddies && buddies->loaded() && buddies->window().Visible();
    };
    minimiseBuddies = [this] {
        if (Buddies* buddies = form_.feature<Buddies>(); buddies && buddies->loaded())
            ShowWindow(buddies->window().hwnd(), SW_MINIMIZE);
    };
    frmMain::SetText(form_.txtParamProc, launch::kPluginParameter);
    form_.setCommandSteps(cmd::LaunchTool, {[this] { LaunchPlugin(); }});
    onCommand_ = form_.events().controlCommand.listen([this](void* control, int code) {
        if (control == form_.lstApps && code == LBN_SELCHANGE)
            lstApps_Click();
    });
}

void Plugins::LoadPluginList()
{
    std::vector<std::wstring> names;
    // A folder that cannot be listed is as good as none: the same notice.
    if (ListFolder(programFolder + launch::kPluginsFolder, launch::kPluginPattern, launch::IsPluginName, findFirstFile,
                   names) != Listing::Listed) {
        // Throws away any names collected before the listing failed.
        names.clear();
        // programFolder has no trailing backslash, so one is added before the pattern.
        ListFolder(programFolder + L"\\", launch::kNoPluginPattern, EndsInPellow, findFirstFile, names);
        form_.cmdMenu[cmd::LaunchTool].Enabled(false);
        frmMain::SetShown(form_.lblText2[9], true);
        frmMain::SetText(form_.lblText2[9], launch::kPluginsMissing);
    }
    // The list box is emptied first, so loading again never duplicates entries.
    SendMessageW(form_.lstApps, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names)
        SendMessageW(form_.lstApps, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void Plugins::lstApps_Click()
{
    const std::optional<std::wstring> entry = SelectedListText(form_.lstApps);
    // A click that leaves nothing selected changes nothing.
    if (!entry)
        return;
    frmMain::SetText(form_.txtExe, launch::PluginPath(programFolder, *entry));
}

void Plugins::LaunchPlugin()
{
    const std::wstring exe = frmMain::Text(form_.txtExe);
    // With no plug-in chosen, nothing is minimised or started.
    if (exe.empty())
        return;
    const launch::PluginStart start = launch::PlanPluginStart(exe, frmMain::Text(form_.txtParamProc));
    ShowWindow(form_.hwnd(), SW_MINIMIZE);
    if (buddiesVisible())
        minimiseBuddies();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // A copy, because CreateProcessW may write into the command-line buffer it is given.
    std::wstring commandLine = start.commandLine;
    // Like the game, the plug-in gets none of our handles.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        start.workingFolder.empty() ? nullptr : start.workingFolder.c_str(), &startup, &process)) {
        // On failure the windows stay minimised and the notice names the planned start.
        ShowPopMsg(launch::UnableToLaunchPluginText(start));
        return;
    }
    // Only the ids are kept; both handles are closed at once, so nothing waits for the plug-in.
    lastProcessId = process.dwProcessId;
    lastThreadId = process.dwThreadId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void InstallPlugins(frmMain& form) { form.addFeature(std::make_unique<Plugins>(form)); }

} // namespace app
