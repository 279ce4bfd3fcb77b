// The join: Launch's query to the server, the reply that starts the game with its command
// line, the watch of the running game, the mIRC announcements, and the game folder's
// status on the settings view.
#pragma once

#include "app/frmMain.h"
#include "core/event.h"
#include "core/listformat.h"
#include "launch/gameprocess.h"
#include "launch/launchoptions.h"
#include "launch/mircdde.h"
#include "platform/winsock/winsock.h"

#include <functional>
#include <optional>
#include <vector>

namespace app {

class GameLaunch : public Feature {
public:
    explicit GameLaunch(frmMain& form);

    // Launch: sends "\" to the server in the query boxes and remembers it.
    void QueryServerStatus();
    void wsPass_DataArrival(long bytesTotal);
    void tmrRunning_Timer();

    // Launch's socket and the one reply it takes per press.
    winsock::Socket wsPass{winsock::Protocol::Udp};
    launch::PreJoinGate passGate;
    // The favourites' rows (title, host, game type, password), read when a protected
    // server answers: the main window's favourites list.
    std::function<std::vector<core::FavoriteEntry>()> favourites;
    launch::MircAnnouncer announcer;
    // The game being watched, if any.
    std::optional<launch::LaunchedGame> game;

private:
    bool ticked(HWND box) const;
    void clearProcessLabels();
    frmMain& form_;
};

void InstallGameLaunch(frmMain& form);

// The game folder's status on the settings view: the status box, its label and Launch.
void ShowExePathStatus(frmMain& form, const std::wstring& gameFolder);
// At the end of the start-up: with no game folder, Launch is disabled and, about a second
// later, the toast asks for the game; otherwise Launch is enabled.
void CheckExeLocated(frmMain& form);

} // namespace app
