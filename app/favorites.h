// Favourites: the main window's list `myFaves1` filled from favorites.ini at start-up and
// written back when the window unloads, and the list-file procedures over its rows
// (LoadFavorites, saveFaves, IsAlreadyFavorite).
#pragma once

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "core/event.h"
#include "core/listfiles.h"

namespace app {

class FavesList;

// favorites.ini into the list, one row per favourite, in file order.
void LoadFavorites(FavesList& list, const std::wstring& path);
// The list's rows, read with GetData from 1 to ListCount.
std::vector<core::FavoriteEntry> FavoriteRows(FavesList& list);
// favorites.ini rewritten whole from the list (AppError 75 when it cannot be written).
void saveFaves(FavesList& list, const std::wstring& path);
// True (after the balloon) when a row has exactly this host.
bool IsAlreadyFavorite(FavesList& list, const std::wstring& host, const core::ShowPopupFn& showPopup);

class Favorites : public Feature {
public:
    explicit Favorites(frmMain& form);

    // favorites.ini beside the program.
    std::wstring path;
    // At start-up: the favourites when the file exists, a new empty file otherwise.
    void LoadAtStartup(const std::wstring& favoritesPath);
    void saveFaves();

private:
    frmMain& form_;
    core::Subscription onUnload_;
};

void InstallFavorites(frmMain& form);

} // namespace app
