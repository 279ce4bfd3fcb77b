/*
 * Connects the main window's player list view to its mouse handling and sorting. A subclass
 * forwards middle-button releases, and the form's notify event forwards left and right clicks and
 * header clicks; all of these end in ListView2_MouseUp or ListView2_ColumnClick. A right-click
 * opens a one-item popup that adds the selected or pointed-at player to Buddies, with the current
 * server as its last server. A header click flips sortColumn_'s direction and re-sorts. replyOrder
 * shares the same state: it resets the direction to descending for the next detail reply.
 */
#include "app/playerlist.h"

#include "app/buddies.h"
#include "app/inputrules.h"
#include "app/popupmenu.h"
#include "app/services.h"
#include "platform/window/subclass.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

namespace app {

namespace {

constexpr UINT_PTR kMiddleButtonSubclass = 1;

std::wstring ItemText(HWND list, int row, int column)
{
    // Cell text longer than 511 characters comes back cut short.
    wchar_t buffer[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// Each item's data holds its place in the new order, so the list view's sort only follows
// an order worked out here. Its sort by index (LVM_SORTITEMSEX) cannot be used: under Wine
// the indexes it passes are not where the items stand while it sorts.
int CALLBACK CompareRanks(LPARAM first, LPARAM second, LPARAM)
{
    // The values compared are the ranks written by SortListRows, not row indexes.
    return first < second ? -1 : first > second ? 1 : 0;
}

void SortListRows(HWND list, core::PlayerColumn column, bool descending)
{
    const int count = ListView_GetItemCount(list);
    std::vector<core::PlayerRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({ItemText(list, i, 0), ItemText(list, i, 1), ItemText(list, i, 2)});
    const std::vector<size_t> order = core::SortedPlayerOrder(rows, column, descending);
    for (size_t rank = 0; rank < order.size(); ++rank) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        // order[rank] is the current index of the row that belongs at `rank`. For example, order
        // {2,0,1} gives row 2 rank 0, row 0 rank 1 and row 1 rank 2, so the sort moves row 2 to
        // the top.
        item.iItem = static_cast<int>(order[rank]);
        item.lParam = static_cast<LPARAM>(rank);
        ListView_SetItem(list, &item);
    }
    ListView_SortItems(list, CompareRanks, 0);
}

LRESULT CALLBACK MiddleButtonProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data)
{
    // The middle button is reported as button 4, with the pointer's client coordinates taken from
    // the message.
    if (message == WM_MBUTTONUP)
        reinterpret_cast<PlayerList*>(data)->ListView2_MouseUp(4, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    else if (message == WM_NCDESTROY)
        window::RemoveSubclass(window, MiddleButtonProc, id);
    return window::DefSubclass(window, message, w, l);
}

} // namespace

PlayerList::PlayerList(frmMain& form) : form_(form)
{
    // `this` is the subclass's data, so this object must outlive the subclass; the destructor
    // removes it while the window still exists.
    if (form.ListView2)
        window::SetSubclass(form.ListView2, MiddleButtonProc, kMiddleButtonSubclass, reinterpret_cast<DWORD_PTR>(this));
    onNotify_ = form.controlNotify.listen([this](const NMHDR& header, LRESULT&, bool& handled) {
        if (header.hwndFrom != form_.ListView2)
            return;
        if (header.code == NM_CLICK || header.code == NM_RCLICK) {
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
            // NM_CLICK maps to button 1 and NM_RCLICK to 2; `handled` tells the form the
            // notification was taken.
            ListView2_MouseUp(header.code == NM_CLICK ? 1 : 2, click.ptAction);
            handled = true;
        } else if (header.code == LVN_COLUMNCLICK) {
            ListView2_ColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            handled = true;
        }
    });
}

PlayerList::~PlayerList()
{
    if (form_.ListView2 && IsWindow(form_.ListView2))
        window::RemoveSubclass(form_.ListView2, MiddleButtonProc, kMiddleButtonSubclass);
}

std::wstring PlayerList::cellText(int row, int column) const { return ItemText(form_.ListView2, row, column); }

void PlayerList::ListView2_MouseUp(int button, POINT at)
{
    HWND list = form_.ListView2;
    // On an empty list, a release of any button shows the buddy hint and does nothing else.
    if (ListView_GetItemCount(list) == 0) {
        Visible(form_.cmdMenu[cmd::BuddyHint], true);
        return;
    }
    if (button != 2)
        return;
    // 1 is the popup's only item; a dismissed menu returns something else and ends here.
    if (cPopupMenu(form_.hwnd()).Popup({kAddPlayerToBuddies}) != 1)
        return;
    // With no row selected the row under the pointer is meant; nothing without one.
    int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (row < 0) {
        LVHITTESTINFO hit{};
        hit.pt = at;
        row = ListView_HitTest(list, &hit);
        if (row < 0)
            return;
    }
    const std::wstring name = cellText(row, 0);
    // Any name containing the "0 Players" placeholder is refused, so the empty-list row never
    // becomes a buddy.
    if (name.find(kEmptyPlayerListRow) != std::wstring::npos) {
        ShowPopup(L"Could not add \"" + name + L"\" players to your list.", kCouldNotAddBuddyTitle);
        return;
    }
    const ServerText server = form_.currentServer();
    // The last server is "address:port" only when both parts are known; otherwise it is empty.
    const std::wstring lastServer =
        !server.address.empty() && !server.port.empty() ? server.address + L":" + server.port : std::wstring();
    if (Buddies* buddies = form_.feature<Buddies>())
        buddies->AddPlayer(name, lastServer);
}

core::PlayerColumn PlayerList::replyOrder()
{
    // Setting descending here means the next header click, which flips the direction, sorts
    // ascending.
    descending_ = true;
    return PlayerColumnOf(sortColumn_);
}

void PlayerList::ListView2_ColumnClick(int column)
{
    HWND list = form_.ListView2;
    wchar_t header[64] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = header;
    info.cchTextMax = static_cast<int>(std::size(header));
    ListView_GetColumn(list, column, &info);
    // PlayerSortColumn receives the header text and the column counted from 1.
    sortColumn_ = PlayerSortColumn(header, column + 1);
    // The direction flips on every header click, even when the clicked column differs from the
    // previous one.
    descending_ = !descending_;
    SortListRows(list, PlayerColumnOf(sortColumn_), descending_);
}

void InstallPlayerList(frmMain& form) { form.addFeature(std::make_unique<PlayerList>(form)); }

} // namespace app
