#include "app/commands.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

using C = Command;

constexpr std::array<CommandInfo, 42> kTable{{
    {0, L"Disable", C::AutoJoinOff},
    {1, L"Current Game", C::View},
    {2, L"Players", C::View},
    {3, L"Misc.", C::View},
    {4, L"Vehicles", C::View},
    {5, L"Settings", C::View},
    {6, L"Faves", C::View},
    {7, L"Tools", C::View},
    {8, L"", C::BuddiesToggle},
    {9, L"Servers", C::View},
    {10, L"Full Servers", C::AutoJoinOn},
    {11, L"clear", C::ClearServer},
    {12, L"Query", C::Query},
    {13, L"Save", C::None},
    {14, L"Export to File", C::ExportList},
    {15, L"Locate...", C::LocateGame},
    {16, L"About", C::About},
    {17, L"Rcon  ", C::None, true},
    {18, L"Launch", C::Launch},
    {19, L"Export Game Summary ", C::ExportSummary},
    {20, L"Query", C::None},
    {21, L"", C::None},
    {22, L"", C::None, true},
    {23, L"Go!", C::PlayerSearch},
    {24, L"Add                  ", C::FaveAdd},
    {25, L"Update", C::FaveUpdate},
    {26, L"", C::FaveEditorClear},
    {27, L"Set Background", C::FaveBackground},
    {28, L"Edit", C::FaveEdit},
    {29, L"", C::None},
    {30, L"On", C::AutoRefreshOn},
    {31, L"Off", C::AutoRefreshOff},
    {32, L"Get  Halo CE Server List", C::ListRefresh},
    {33, L"Add ", C::None},
    {34, L"Delete Favorite", C::FaveDelete},
    {35, L"Clear", C::None},
    {36, L"No Pic", C::FaveNoPicture},
    {37, L"Launch Tool", C::LaunchTool},
    {39, L"Favorite", C::FaveCurrentServer},
    {40, L"", C::None, true},
    {41, L"Download", C::DownloadMap, true},
    {42, L"Add Players to your Buddy List", C::BuddyHint},
}};

} // namespace

std::span<const CommandInfo> CommandTable() { return kTable; }

std::optional<CommandInfo> FindCommand(CommandIndex index)
{
    auto it = std::find_if(kTable.begin(), kTable.end(), [&](const CommandInfo& c) { return c.index == index; });
    if (it == kTable.end())
        return std::nullopt;
    return *it;
}

bool HasAction(CommandIndex index)
{
    const auto info = FindCommand(index);
    return info && info->command != Command::None;
}

bool IsSwitchOffIndex(CommandIndex index) { return index == 5 || index == 9 || index == 7 || index == 6; }

TrapOutcome TrapError(long number, const std::wstring& description)
{
    TrapOutcome outcome;
    if (number == kErrResumeNext) {
        outcome.resume = true;
        return outcome;
    }
    if (number >= 2)
        outcome.toast = L"Error # " + std::to_wstring(number) + L" " + description;
    if (number == 10054) {
        outcome.connectionReset = true;
        outcome.toast = kConnectionResetMessage;
    }
    return outcome;
}

} // namespace app
