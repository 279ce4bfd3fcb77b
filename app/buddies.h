// The buddies on the main window's side: the buddies window (loaded on first use, shown and
// hidden by the buddies button, out of the way while the game starts), buddies.ini loaded
// at start-up, and the list refresh's sightings: a buddy found on a server gets that
// server as his last one, a toast says so, and buddies.ini follows.
#pragma once

#include "app/frmMain.h"
#include "app/frmbuddies.h"

#include <memory>
#include <string>

namespace app {

class Buddies : public Feature {
public:
    explicit Buddies(frmMain& form);
    ~Buddies() override;

    // buddies.ini beside the program.
    std::wstring path;
    // The window, loaded (hidden) when it is not.
    frmBuddies& window();
    // Whether the window object exists and is loaded, without loading it.
    bool loaded() const { return window_ && window_->Loaded(); }

    // buddies.ini into the window's list when the list is empty.
    void LoadBuddies();
    // Every buddy of the list whose name a player of the row has: the row's server becomes
    // his last server, with a toast.
    void CheckBuddies(const core::StatusRow& row);
    // A player of the main window's player list added as a buddy, with the current server.
    void AddPlayer(const std::wstring& name, const std::wstring& lastServer);

private:
    void scheduleSave();
    void saveNow();

    frmMain& form_;
    std::unique_ptr<frmBuddies> window_;
    bool savePending_ = false;
    core::Subscription onRow_, onToggle_, onPreJoin_, onLaunching_, onEnded_, onUnload_;
};

void InstallBuddies(frmMain& form);

} // namespace app
