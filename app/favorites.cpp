#include "app/favorites.h"

#include "app/faveslist.h"
#include "core/listformat.h"

namespace app {

void LoadFavorites(FavesList& list, const std::wstring& path)
{
    for (const core::FavoriteEntry& entry : core::LoadFavorites(path))
        list.AddItem(entry.gameType, entry.password, entry.host, entry.title);
}

std::vector<core::FavoriteEntry> FavoriteRows(FavesList& list)
{
    std::vector<core::FavoriteEntry> rows;
    const int count = list.ListCount();
    rows.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        FavesList::Row row = list.GetData(i);
        rows.push_back({row.title, row.hostName, row.gameType, row.passWord});
    }
    return rows;
}

void saveFaves(FavesList& list, const std::wstring& path) { core::saveFaves(path, FavoriteRows(list)); }

bool IsAlreadyFavorite(FavesList& list, const std::wstring& host, const core::ShowPopupFn& showPopup)
{
    return core::IsAlreadyFavorite(FavoriteRows(list), host, showPopup);
}

Favorites::Favorites(frmMain& form) : path(core::AppFolder() + core::kFavoritesFile), form_(form)
{
    onUnload_ = form_.events().unloading.listen([this] { saveFaves(); });
}

void Favorites::LoadAtStartup(const std::wstring& favoritesPath)
{
    path = favoritesPath;
    try {
        if (!core::PathExists(path)) {
            core::CreateFavoritesIni(path);
            return;
        }
        // Without its list the favourites cannot be shown, nor saved from it: the file stays.
        if (!form_.myFaves1.created()) {
            core::KeepListFile(path);
            return;
        }
        LoadFavorites(form_.myFaves1, path);
    } catch (const std::exception&) {
        // The list holds only part of the file (or nothing of it): it is never saved over.
        core::KeepListFile(path);
    }
}

void Favorites::saveFaves()
{
    try {
        app::saveFaves(form_.myFaves1, path);
    } catch (const std::exception&) {
        // The window is going away: there is nobody left to tell, and the old file stays whole.
    }
}

void InstallFavorites(frmMain& form) { form.addFeature(std::make_unique<Favorites>(form)); }

} // namespace app
