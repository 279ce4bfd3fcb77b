// The favourites view's commands and its editor: Add, Edit, Update, Delete, "Favorite" on
// the current game's panel, the list's background picture, and what activating a
// favourite shows. The list's rows and favorites.ini change together in each press.
#pragma once

#include "app/faveskins.h"
#include "app/frmMain.h"
#include "core/event.h"

#include <optional>
#include <string>

namespace app {

inline constexpr wchar_t kBackgroundDialogTitle[] = L"Load Background Picture";
inline constexpr wchar_t kBackgroundDialogFilter[] = L"All Suported Types|*.bmp; *.jpg; *.jpeg; *.gif";

class FaveCommands : public Feature {
public:
    explicit FaveCommands(frmMain& form);

    // settings.ini beside the program (its "FAVESPIC" section holds the list's picture).
    std::wstring settingsPath;

    void ClearFaveEditor();
    void ShowSelectedFave();
    void myFaves1_Query();

    // The commands, as their buttons run them.
    void AddFave();               // Add
    void EditFave();              // Edit
    void UpdateFave();            // Update
    void DeleteFave();            // Delete Favorite
    void FavoriteCurrentServer(); // Favorite
    void SetBackground();         // Set Background
    void RemoveBackground();      // No Pic

    // The list's background from a picture file; false (the list unchanged) when the file
    // holds no picture. The start-up uses it for the stored picture.
    bool LoadBackground(const std::wstring& path);

    // The main window's scroller sprite sheet.
    SkinPicture picScroll;

private:
    std::wstring favoritesPath() const;
    std::wstring editorHost() const;
    // Fills txtID with a row number and notes the favourite it names.
    void holdRow(int row, const std::wstring& host);

    frmMain& form_;
    // The host of the favourite whose number txtID holds (Edit or activation filled it).
    std::optional<std::wstring> heldHost_;
    core::Subscription onQuery_;
};

void InstallFaveCommands(frmMain& form);

} // namespace app
