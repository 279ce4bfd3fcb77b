// The main window's command buttons: the table of indexes with their captions and
// commands, and the rules of the dispatcher that need no window. No window-system header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace app {

// Index of a `cmdMenu` button.
using CommandIndex = int16_t;

inline constexpr int kCommandButtonCount = 43; // cmdMenu(0) .. cmdMenu(42)

// The buttons by name; code names a button only through these (38 is no button).
namespace cmd {
inline constexpr CommandIndex AutoJoinOff = 0;
inline constexpr CommandIndex CurrentGameTab = 1;
inline constexpr CommandIndex PlayersTab = 2;
inline constexpr CommandIndex MiscTab = 3;
inline constexpr CommandIndex VehiclesTab = 4;
inline constexpr CommandIndex SettingsTab = 5;
inline constexpr CommandIndex FavesTab = 6;
inline constexpr CommandIndex ToolsTab = 7;
inline constexpr CommandIndex BuddiesToggle = 8;
inline constexpr CommandIndex ServersTab = 9;
inline constexpr CommandIndex AutoJoinOn = 10;
inline constexpr CommandIndex ClearServer = 11;
inline constexpr CommandIndex Query = 12;
inline constexpr CommandIndex ChatSave = 13;
inline constexpr CommandIndex ExportList = 14;
inline constexpr CommandIndex LocateGame = 15;
inline constexpr CommandIndex About = 16;
inline constexpr CommandIndex Rcon = 17;
inline constexpr CommandIndex Launch = 18;
inline constexpr CommandIndex ExportSummary = 19;
inline constexpr CommandIndex FaveQuery = 20;
inline constexpr CommandIndex AboutPicture = 21;
inline constexpr CommandIndex ToolsPicture = 22;
inline constexpr CommandIndex PlayerSearch = 23;
inline constexpr CommandIndex FaveAdd = 24;
inline constexpr CommandIndex FaveUpdate = 25;
inline constexpr CommandIndex FaveEditorClear = 26;
inline constexpr CommandIndex FaveBackground = 27;
inline constexpr CommandIndex FaveEdit = 28;
inline constexpr CommandIndex ChatPicture = 29;
inline constexpr CommandIndex AutoRefreshOn = 30;
inline constexpr CommandIndex AutoRefreshOff = 31;
inline constexpr CommandIndex ListRefresh = 32;
inline constexpr CommandIndex ChatAdd = 33;
inline constexpr CommandIndex FaveDelete = 34;
inline constexpr CommandIndex ChatClear = 35;
inline constexpr CommandIndex FaveNoPicture = 36;
inline constexpr CommandIndex LaunchTool = 37;
inline constexpr CommandIndex FaveCurrentServer = 39;
inline constexpr CommandIndex HelpPicture = 40;
inline constexpr CommandIndex DownloadMap = 41;
inline constexpr CommandIndex BuddyHint = 42;
} // namespace cmd

enum class Command {
    None, // no action
    AutoJoinOff,
    AutoJoinOn,
    AutoRefreshOn,
    AutoRefreshOff,
    View, // tab buttons 1-7 and 9
    BuddiesToggle,
    About,
    BuddyHint,
    ClearServer,
    Query,
    ExportList,
    LocateGame,
    Launch,
    ExportSummary,
    PlayerSearch,
    FaveAdd,
    FaveUpdate,
    FaveEditorClear,
    FaveBackground,
    FaveEdit,
    ListRefresh,
    FaveDelete,
    FaveNoPicture,
    LaunchTool,
    FaveCurrentServer,
    DownloadMap,
};

struct CommandInfo {
    CommandIndex index;
    const wchar_t* caption; // empty for the buttons that show only a picture
    Command command;
    bool startsDisabled = false;
};

// Every index of the table, in index order (38 is not one of them).
std::span<const CommandInfo> CommandTable();
// The row of an index; nullopt for an index the table does not list.
std::optional<CommandInfo> FindCommand(CommandIndex index);
// Whether a press of the index runs anything beyond the dispatcher's own steps.
bool HasAction(CommandIndex index);

// Views that switch auto-refresh off first while the re-query timer runs.
bool IsSwitchOffIndex(CommandIndex index);

// What the dispatcher's error trap does with a trapped error.
inline constexpr long kErrResumeNext = 997;
inline constexpr wchar_t kConnectionResetMessage[] = L"The connection with the server was reset by remote host.";

struct TrapOutcome {
    bool resume = false;               // skip the failing step and go on with the command
    std::optional<std::wstring> toast; // what the toast shows
    bool connectionReset = false;      // release buttons 10 and 8, reset the detail panes
};
TrapOutcome TrapError(long number, const std::wstring& description);

// Text of the buddy hint.
inline constexpr wchar_t kBuddyHint[] =
    L"Right click player names to add them to your\r\nto your buddy list. Torvane X can then find them online.";

} // namespace app
