// The player search on the main window's side: the search window emptied when a list
// refresh starts, filled with every player whose name holds the searched text as the
// replies come in, and shown by "Go!" or Enter in the player-search box.
#pragma once

#include "app/frmMain.h"
#include "app/frmplayers.h"

#include <memory>
#include <string>

namespace app {

class PlayerSearch : public Feature {
public:
    explicit PlayerSearch(frmMain& form);
    ~PlayerSearch() override;

    // The window, loaded (hidden) when it is not.
    frmPlayers& window();
    // Shows the window naming the searched text.
    void ShowSearch(const std::wstring& text);
    // The players of a refresh's row that the search finds.
    void CheckPlayers(const core::StatusRow& row, int rowNumber);

private:
    frmMain& form_;
    std::unique_ptr<frmPlayers> window_;
    core::Subscription onRow_, onStarted_, onSearch_;
};

void InstallPlayerSearch(frmMain& form);

} // namespace app
