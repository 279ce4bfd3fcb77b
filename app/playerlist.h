// The main window's player list: a right-click adds the player to the buddies, a click on
// a column header sorts by that column (the scores as numbers), and a click on the empty
// list shows the hint on adding buddies.
#pragma once

#include "app/frmMain.h"
#include "core/detailreply.h"

#include <string>

namespace app {

inline constexpr wchar_t kAddPlayerToBuddies[] = L"Add Player to Buddy List";
inline constexpr wchar_t kEmptyPlayerListRow[] = L"0 Players";
inline constexpr wchar_t kCouldNotAddBuddyTitle[] = L"Could Not Add Buddy";

class PlayerList : public Feature {
public:
    explicit PlayerList(frmMain& form);
    ~PlayerList() override;

    // `button` 1 left, 2 right, 4 middle; `at` in the list's client pixels.
    void ListView2_MouseUp(int button, POINT at);
    // `column` counted from 0 as the list view reports it.
    void ListView2_ColumnClick(int column);

    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return descending_; }
    // A detail reply fills the list sorted descending by the current sort column; the next
    // header click then sorts ascending.
    core::PlayerColumn replyOrder();

private:
    std::wstring cellText(int row, int column) const;

    frmMain& form_;
    // Until the first header click: the scores.
    int sortColumn_ = 1;
    bool descending_ = true;
    core::Subscription onNotify_;
};

void InstallPlayerList(frmMain& form);

} // namespace app
