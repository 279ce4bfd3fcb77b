// The buddies window: the player names the user looks for, each with the server where the
// list refresh last saw him, in a list control of the same kind as the favourites. Add,
// Delete, search all servers for a buddy, and query a buddy's last server from the list's
// menu. Every change reaches buddies.ini: at once for Add and Delete, and when the window
// unloads for what the list changed by itself (its Delete key, dragging).
#pragma once

#include "app/controls.h"
#include "app/faveskins.h"
#include "app/faveslist.h"
#include "core/forms.h"
#include "core/listformat.h"
#include "platform/window/handles.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace app {

inline constexpr wchar_t kBuddiesCaption[] = L"My Buddy List";
inline constexpr wchar_t kFindBuddyOnline[] = L"Find Buddy Online";
inline constexpr wchar_t kQueryThisServer[] = L"Query This Server";

// What the buddies window asks of the main window.
struct BuddiesWindowHost {
    // Puts the name into the player-search box and runs the player search.
    std::function<void(const std::wstring& name)> searchPlayer;
    // Puts the server ("address:port") into the query boxes, gives the main window the
    // focus, queries the server and shows its players.
    std::function<void(const std::wstring& host)> queryServer;
    // The balloon.
    std::function<void(const std::wstring& message, const std::wstring& title)> showPopup;
};

class frmBuddies : public core::Form {
public:
    // `buddiesPath` is read at each use (it must outlive the window).
    frmBuddies(BuddiesWindowHost host, const std::wstring& buddiesPath);
    ~frmBuddies() override;
    frmBuddies(const frmBuddies&) = delete;
    frmBuddies& operator=(const frmBuddies&) = delete;

    // Creates the window hidden and runs its load; true when the window exists.
    bool Load();
    bool Loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    bool Visible() const;
    void Show(int showCommand = SW_SHOWNORMAL);
    void Hide();
    // Unloads the window: its list is saved when it differs from buddies.ini, then the
    // window and its controls go (the next Load rebuilds them from the file).
    void unloadForm() override;

    // Handlers.
    void Form_Load();
    void Form_Unload();
    void cmdMenu_Click(int Index);
    void myFaves1_ShowMenu();
    // Adds the name in txtBuddy (a buddy link puts it there first).
    void clickBuddy();

    // buddies.ini into the list, only when the list has no row.
    void LoadBuddies();
    // The list into buddies.ini; AppError when it cannot be written.
    void saveBuddies();
    // The rows as buddies.
    std::vector<core::BuddyEntry> Rows();
    // The rows differ from what buddies.ini was last read or written with.
    bool changedSinceStored();

    const std::wstring& path() const { return path_; }

    FavesList myFaves1;
    HWND txtBuddy = nullptr, lblTitle = nullptr, Label1 = nullptr, Label2 = nullptr, Label3 = nullptr;
    ButtonArray<3> cmdMenu;
    SkinPicture picScroll;

    static constexpr int kAdd = 0, kDelete = 1, kSearch = 2;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
    void createControls();
    void markStored() { stored_ = Rows(); }

    BuddiesWindowHost host_;
    const std::wstring& path_;
    HWND hwnd_ = nullptr;
    Panel back_;
    winhandle::Font font_, headingFont_;
    std::vector<core::BuddyEntry> stored_;
    core::Subscription onShowMenu_;
    bool unloading_ = false;
};

} // namespace app
