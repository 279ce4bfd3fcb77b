// The Tools tab's plug-ins: the programs in the "plugins" folder beside the browser, listed
// once at start-up and started with the fixed parameter "1.00" in their own folder.
#pragma once

#include "app/frmMain.h"
#include "core/event.h"

#include <windows.h>

#include <functional>
#include <string>

namespace app {

class Plugins : public Feature {
public:
    explicit Plugins(frmMain& form);

    // Fills `lstApps` from the plug-ins folder; without the folder, or when it cannot be
    // listed, the notice on the Tools tab and a disabled "Launch Tool".
    void LoadPluginList();
    // The clicked entry becomes the plug-in to start (`txtExe`).
    void lstApps_Click();
    // "Launch Tool": minimises the windows and starts the chosen plug-in.
    void LaunchPlugin();

    // The program's folder, without a trailing "\".
    std::wstring programFolder;
    // The start of a folder listing (FindFirstFileW); tests make it fail.
    using FindFirstFn = std::function<HANDLE(const std::wstring& search, WIN32_FIND_DATAW& found)>;
    FindFirstFn findFirstFile;
    // The buddies window, minimised with the main window when it shows.
    std::function<bool()> buddiesVisible;
    std::function<void()> minimiseBuddies;
    // The last plug-in started (its handles are closed at once: nothing waits for it).
    DWORD lastProcessId = 0;
    DWORD lastThreadId = 0;

private:
    frmMain& form_;
    core::Subscription onCommand_;
};

void InstallPlugins(frmMain& form);

} // namespace app
