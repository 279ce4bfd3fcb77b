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
inline constexpr CommandIndex kAutoRefreshOff = 31;
inline constexpr CommandIndex kBuddyHintButton = 42;
inline constexpr CommandIndex kAutoJoinOn = 10;
inline constexpr CommandIndex kBuddiesButton = 8;
inline constexpr CommandIndex kLaunchButton = 18;

// What the dispatcher's error trap does with a trapped error.
inline constexpr long kErrResumeNext = 997;
inline constexpr wchar_t kConnectionResetMessage[] = L"The connection with the server was reset by remote host.";

struct TrapOutcome {
    bool resume = false;               // skip the failing step and go on with the command
    std::optional<std::wstring> toast; // what the toast shows
    bool connectionReset = false;      // release buttons 10 and 8, reset the detail panes
};
TrapOutcome TrapError(long number, const std::wstring& description);

// Texts of the buddy hint (button 42).
inline constexpr wchar_t kBuddyHint[] =
    L"Right click player names to add them to your\r\nto your buddy list. Torvane X can then find them online.";

} // namespace app
