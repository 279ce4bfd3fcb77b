#include "app/views.h"

#include <array>

namespace app {

namespace {

constexpr uint32_t kScore = vpPicBG | vpPicScore | vpListView3;
// Faves leaves the About panel as it is (it lies beneath the two favourites panels).
constexpr uint32_t kAllButAbout = kAllViewParts & ~vpPicAbout;

constexpr std::array<ViewRow, 8> kViews{{
    {1, true, L"Current Game", kScore | vpListView4, kAllViewParts, GridChange::Unchanged},
    {2, true, L"Players", kScore | vpListView2, kAllViewParts, GridChange::Hidden, true},
    {3, true, L"Misc. Server Information", kScore | vpListView1, kAllViewParts, GridChange::Hidden},
    {4, true, L"Vehicles", kScore | vpListView5, kAllViewParts, GridChange::Hidden},
    {5, false, L"", vpPicBG | vpPicSettings | vpPicRef, kAllViewParts, GridChange::Hidden},
    {6, false, nullptr, vpPicBG | vpPicFaves | vpPicFaves2 | vpPicRef, kAllButAbout, GridChange::Hidden, false, true},
    {7, false, nullptr, vpPicBG | vpPicTools | vpPicRef, kAllViewParts, GridChange::Hidden, false, false, true},
    {9, false, nullptr, 0, kAllViewParts, GridChange::Shown, false, true},
}};

} // namespace

std::optional<ViewRow> FindView(CommandIndex index)
{
    for (const ViewRow& row : kViews)
        if (row.index == index)
            return row;
    return std::nullopt;
}

CommandIndex ShowTabCommand(std::wstring_view someTab)
{
    if (someTab == L"Current Game")
        return 1;
    if (someTab == L"Players")
        return 2;
    if (someTab == L"Vehicles")
        return 4;
    if (someTab == L"Misc.")
        return 3;
    return 2;
}

} // namespace app
