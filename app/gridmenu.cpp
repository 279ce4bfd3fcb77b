/*
 * Hooks the server grid's mouse-up so that a right-click on a grid with rows offers one menu item.
 * Choosing it copies the selected row's address, port, name and game type into the favourite
 * editor, then presses the favourites Add command. The handler is set in the constructor and
 * cleared in the destructor, so the grid does not keep a handler into a destroyed feature.
 */
#include "app/gridmenu.h"

#include "app/gridcolumns.h"
#include "app/popupmenu.h"
#include "app/services.h"
#include "core/msgwait.h"

namespace app {

namespace {
constexpr int kBeforeAddMilliseconds = 10;
} // namespace

GridMenu::GridMenu(frmMain& form) : form_(form)
{
    form.grdServers.MouseUp = [this](int button, int shift, int x, int y) { grdServers_MouseUp(button, shift, x, y); };
}

GridMenu::~GridMenu() { form_.grdServers.MouseUp = nullptr; }

void GridMenu::grdServers_MouseUp(int button, int, int, int)
{
    grid::vbalGrid& grid = form_.grdServers;
    // Only button 2 opens the menu, and an empty grid has no row to add.
    if (grid.rows() < 1 || button != 2)
        return;
    // Popup returns the chosen item's position, 1 for the only item; any other result ends the
    // handler here.
    if (cPopupMenu(form_.hwnd()).Popup({kAddServerToFavorites}) != 1)
        return;
    const int row = grid.selectedRow();
    // A column that cannot be found reads as empty text instead of ending the handler with an
    // exception.
    const auto cell = [&grid, row](const wchar_t* key) -> std::wstring {
        try {
            return grid.cellText(row, grid.model().columnIndex(key));
        } catch (const std::exception&) {
            return {};
        }
    };
    const std::wstring address = cell(column::IP);
    if (address.empty()) {
        ShowPopup(kNoIpToAdd, L"");
        return;
    }
    // The favourites view first: showing it resets the editor's game type, which the row
    // then fills.
    form_.clickIt(cmd::FavesTab);
    const std::wstring port = cell(column::Port);
    const std::wstring gameType = cell(column::GameType);
    frmMain::SetText(form_.txtIP, address);
    frmMain::SetText(form_.txtIP2, address);
    frmMain::SetText(form_.txtPort, port);
    frmMain::SetText(form_.txtPort2, port);
    frmMain::SetText(form_.txtServerName, cell(column::Name));
    if (gameType.size() > 1)
        frmMain::SetText(form_.cmbGameType, gameType);
    // A short wait of kBeforeAddMilliseconds comes between filling the boxes and running Add on
    // them.
    core::MsgWait(kBeforeAddMilliseconds);
    form_.clickIt(cmd::FaveAdd);
}

void InstallGridMenu(frmMain& form) { form.addFeature(std::make_unique<GridMenu>(form)); }

} // namespace app
