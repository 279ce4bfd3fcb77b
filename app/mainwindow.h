// What the other windows of the program (buddies, player search, mirrors, theme editor, ...)
// may use of the main window: the server in its query boxes, its commands, its notice, and
// the events it raises. They hold a MainWindowAccess&, never the window's controls. No
// window-system header here.
#pragma once

#include "app/address.h"
#include "app/commands.h"
#include "core/event.h"
#include "core/serveraddress.h"
#include "core/statusreply.h"

#include <string>

namespace app {

// A detail reply, from the server the query asked (no other server's reply is taken).
struct DetailAnswer {
    core::Endpoint server;
    // Read whole, its first key the server's "hostname": a reply the server sent as its own.
    bool readable = false;
    std::wstring hostName; // the name the detail view shows
};

// The events of the main window and of the features installed in it. Listen with
// `events.statusRow.listen(...)` and keep the returned core::Subscription as long as the
// listener should run.
struct MainEvents {
    // Every row a list refresh adds to the grid, with its row number (1 = first).
    core::Event<const core::StatusRow&, int> statusRow;
    // A list refresh starts: the grid and the totals were just emptied.
    core::Event<> refreshStarted;
    // The master's list has arrived in full and every server of it was asked.
    core::Event<> listDone;
    // "Go!" with a name in the find-player box (the refresh has started).
    core::Event<const std::wstring&> playerSearch;
    // The buddies button was pressed: the buddies window shows or hides.
    core::Event<> buddiesToggle;
    // Launch sent its query to the server (the buddies window gets out of the way).
    core::Event<> preJoinSent;
    // The reply to Launch's query is about to start the game (the buddies window gets out
    // of the way again).
    core::Event<> gameLaunching;
    // The launched game has ended (the buddies window comes back).
    core::Event<> gameEnded;
    // A detail reply named this map; the name is safe as a file name.
    core::Event<const std::wstring&> detailMap;
    // The detail query went out to this server (its address as the query resolved it).
    core::Event<const core::Endpoint&> detailQueried;
    // The queried server's reply was taken and shown (an unreadable one as empty views).
    core::Event<const DetailAnswer&> detailAnswered;
    // The main window is on the screen for the first time, its start-up done: what the
    // start-up has to tell the player comes now, over the window.
    core::Event<> firstShown;
    // The main window unloads (the program is closing): the favourites are saved.
    core::Event<> unloading;
    // A control of the main window reports an event (its notification code), such as a list
    // box's new selection.
    core::Event<void*, int> controlCommand; // the control's window, the code
    // An item of the window's own menus was chosen (its identifier), Exit apart.
    core::Event<int> menuCommand;
    // A scroll bar control was moved: the control's window, the scroll code, the thumb's place.
    core::Event<void*, int, int> controlScroll;
};

class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;
    // The server in the query boxes, as typed.
    virtual ServerText currentServer() const = 0;
    virtual void setCurrentServer(const ServerText& server) = 0;
    // Runs a command as its button would (the dispatcher with its error trap).
    virtual void runCommand(CommandIndex command) = 0;
    // The short notice that fades by itself (the toast).
    virtual void showNotice(const std::wstring& text) = 0;
    virtual MainEvents& events() = 0;
};

} // namespace app
