/*
 * Holds the fixed table of views, one row per tab command, and looks rows up by command index.
 * Also maps a view name to the tab command that shows it.
 */
#include "app/views.h"

#include <array>

namespace app {

namespace {

// The bits every score tab shows: background, score panel and the third list; each row adds its
// own list.
constexpr uint32_t kScore = vpPicBG | vpPicScore | vpListView3;

// Every row switches all parts, so any part missing from `shown` is hidden. For example, Players
// shows bits 0, 1, 10 and 11 and hides the rest, and Servers hides every part.
constexpr std::array<ViewRow, 8> kViews{{
    {cmd::CurrentGameTab, true, L"Current Game", kScore | vpListView4, kAllViewParts, GridChange::Unchanged},
    {cmd::PlayersTab, true, L"Players", kScore | vpListView2, kAllViewParts, GridChange::Hidden, true},
    {cmd::MiscTab, true, L"Misc. Server Information", kScore | vpListView1, kAllViewParts, GridChange::Hidden},
    {cmd::VehiclesTab, true, L"Vehicles", kScore | vpListView5, kAllViewParts, GridChange::Hidden},
    {cmd::SettingsTab, false, L"", vpPicBG | vpPicSettings | vpPicRef, kAllViewParts, GridChange::Hidden},
    // The About panel lies beneath the two favourites panels.
    {cmd::FavesTab, false, nullptr, vpPicBG | vpPicFaves | vpPicFaves2 | vpPicRef | vpPicAbout, kAllViewParts,
     GridChange::Hidden, false, true},
    {cmd::ToolsTab, false, nullptr, vpPicBG | vpPicTools | vpPicRef, kAllViewParts, GridChange::Hidden, false, false, true},
    {cmd::ServersTab, false, nullptr, 0, kAllViewParts, GridChange::Shown, false, true},
}};

} // namespace

std::optional<ViewRow> FindView(CommandIndex index)
{
    // A linear search that returns the first matching row by value.
    for (const ViewRow& row : kViews)
        if (row.index == index)
            return row;
    return std::nullopt;
}

CommandIndex ShowTabCommand(std::wstring_view someTab)
{
    if (someTab == L"Current Game")
        return cmd::CurrentGameTab;
    if (someTab == L"Players")
        return cmd::PlayersTab;
    if (someTab == L"Vehicles")
        return cmd::VehiclesTab;
    if (someTab == L"Misc.")
        return cmd::MiscTab;
    // Any other name, including the full "Misc. Server Information", falls back to the Players
    // tab.
    return cmd::PlayersTab;
}

} // namespace app
