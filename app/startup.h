// The main window's start-up, step by step in its order, and the steps of its end that
// belong to other parts of the program. Each step is a function of its own here; a step
// whose part of the program is not built yet is empty and says so.
#pragma once

#include "app/frmMain.h"
#include "app/picture.h"

#include <string>

namespace app {

// The list files beside the program, formed once when the window loads.
struct ListFilePaths {
    std::wstring favorites, mirrors, settings, buddies;
};
ListFilePaths FormListFilePaths();

// What the start-up keeps for the window's life: the favourites' background picture, and
// its notice until the window is first shown.
class Startup final : public Feature {
public:
    explicit Startup(frmMain&) {}
    Bitmap favesPicture;
    core::Subscription noticeOnShow;
};

// Runs the whole start-up; the window's controls and features exist already.
void RunStartup(frmMain& form);

// Steps of the start-up, in their order.
void ShowVersion(frmMain& form);
void LoadColorTheme(frmMain& form);
void LoadPluginList(frmMain& form);
void LoadBuddies(frmMain& form, const std::wstring& buddiesPath);
void InitMainFavesList(frmMain& form);
void LoadOrCreateFavorites(frmMain& form, const std::wstring& favoritesPath);
void CreateBuddiesIfMissing(const std::wstring& buddiesPath);
void LoadOrCreateMirrors(frmMain& form, const std::wstring& mirrorsPath);
void LoadOrCreateSettingsIni(frmMain& form, const std::wstring& settingsPath);
void CheckGameFolder(frmMain& form);
void RemoveUnpackLeftovers(frmMain& form);
// Once the window is on the screen.
void ReportUnreadableListFiles(frmMain& form, const ListFilePaths& paths);
// The last step, run by the program once the window is shown.
void InitUrlProtocol(frmMain& form);

// At the end of the window: the tray object goes (its icon with it).
void ReleaseTrayObject(frmMain& form);

} // namespace app
