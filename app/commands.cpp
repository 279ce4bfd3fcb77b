/*
 * Holds the fixed table of the main window's command buttons and the rules the dispatcher needs
 * that involve no window. FindCommand searches the table, and HasAction builds on it.
 * IsSwitchOffIndex is a fixed set of four tab views. TrapError turns an error number and its text
 * into what the dispatcher does next.
 */
#include "app/commands.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

using C = Command;

// Holds 42 rows for indexes 0 to 42, with no row for 38. The fourth field, where given, marks a
// button that starts disabled. A row whose command is None keeps its caption but gets no action.
constexpr std::array<CommandInfo, 42> kTable{{
    {cmd::AutoJoinOff, L"Disable", C::AutoJoinOff},
    {cmd::CurrentGameTab, L"Current Game", C::View},
    {cmd::PlayersTab, L"Players", C::View},
    {cmd::MiscTab, L"Misc.", C::View},
    {cmd::VehiclesTab, L"Vehicles", C::View},
    {cmd::SettingsTab, L"Settings", C::View},
    {cmd::FavesTab, L"Faves", C::View},
    {cmd::ToolsTab, L"Tools", C::View},
    {cmd::BuddiesToggle, L"", C::BuddiesToggle},
    {cmd::ServersTab, L"Servers", C::View},
    {cmd::AutoJoinOn, L"Full Servers", C::AutoJoinOn},
    {cmd::ClearServer, L"clear", C::ClearServer},
    {cmd::Query, L"Query", C::Query},
    {cmd::ChatSave, L"Save", C::None},
    {cmd::ExportList, L"Export to File", C::ExportList},
    {cmd::LocateGame, L"Locate...", C::LocateGame},
    {cmd::About, L"About", C::About},
    {cmd::Rcon, L"Rcon  ", C::None, true},
    {cmd::Launch, L"Launch", C::Launch},
    {cmd::ExportSummary, L"Export Game Summary ", C::ExportSummary},
    {cmd::FaveQuery, L"Query", C::None},
    {cmd::AboutPicture, L"", C::None},
    {cmd::ToolsPicture, L"", C::None, true},
    {cmd::PlayerSearch, L"Go!", C::PlayerSearch},
    {cmd::FaveAdd, L"Add                  ", C::FaveAdd},
    {cmd::FaveUpdate, L"Update", C::FaveUpdate},
    {cmd::FaveEditorClear, L"", C::FaveEditorClear},
    {cmd::FaveBackground, L"Set Background", C::FaveBackground},
    {cmd::FaveEdit, L"Edit", C::FaveEdit},
    {cmd::ChatPicture, L"", C::None},
    {cmd::AutoRefreshOn, L"On", C::AutoRefreshOn},
    {cmd::AutoRefreshOff, L"Off", C::AutoRefreshOff},
    {cmd::ListRefresh, L"Get  Halo CE Server List", C::ListRefresh},
    {cmd::ChatAdd, L"Add ", C::None},
    {cmd::FaveDelete, L"Delete Favorite", C::FaveDelete},
    {cmd::ChatClear, L"Clear", C::None},
    {cmd::FaveNoPicture, L"No Pic", C::FaveNoPicture},
    {cmd::LaunchTool, L"Launch Tool", C::LaunchTool},
    {cmd::FaveCurrentServer, L"Favorite", C::FaveCurrentServer},
    {cmd::HelpPicture, L"", C::None, true},
    {cmd::DownloadMap, L"Download", C::DownloadMap, true},
    {cmd::BuddyHint, L"Add Players to your Buddy List", C::BuddyHint},
}};

} // namespace

std::span<const CommandInfo> CommandTable() { return kTable; }

std::optional<CommandInfo> FindCommand(CommandIndex index)
{
    // The search is linear, not an array lookup, because the gap at 38 moves every later row down
    // one place from its index.
    auto it = std::find_if(kTable.begin(), kTable.end(), [&](const CommandInfo& c) { return c.index == index; });
    if (it == kTable.end())
        return std::nullopt;
    return *it;
}

bool HasAction(CommandIndex index)
{
    const auto info = FindCommand(index);
    // An index with no row, such as 38, counts as having no action, the same as a None row.
    return info && info->command != Command::None;
}

bool IsSwitchOffIndex(CommandIndex index)
{
    return index == cmd::SettingsTab || index == cmd::ServersTab || index == cmd::ToolsTab || index == cmd::FavesTab;
}

TrapOutcome TrapError(long number, const std::wstring& description)
{
    TrapOutcome outcome;
    // A resume skips everything else, so it never comes with a toast.
    if (number == kErrResumeNext) {
        outcome.resume = true;
        return outcome;
    }
    // Numbers 0 and 1 give no toast. Number 5 with the text "Bad call" gives the toast "Error # 5
    // Bad call".
    if (number >= 2)
        outcome.toast = L"Error # " + std::to_wstring(number) + L" " + description;
    // For 10054, the fixed reset message replaces the generic toast set above.
    if (number == 10054) {
        outcome.connectionReset = true;
        outcome.toast = kConnectionResetMessage;
    }
    return outcome;
}

} // namespace app
