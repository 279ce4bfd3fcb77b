// halo:// links: the program registers itself as their handler for the current user and,
// at start-up, acts on a link given on its command line: it queries or joins a server,
// searches for a player, adds a buddy, or opens the mirror window on a map.
#pragma once

#include "app/frmMain.h"
#include "core/settings.h"

#include <windows.h>

#include <functional>
#include <string>

namespace app {

class Links : public Feature {
public:
    explicit Links(frmMain& form);

    // The start-up hook: registration when needed, then the command line's link. Failures
    // other than 0 and 424 end it with an "Error # " toast.
    void InitUrlProtocol(const std::wstring& commandLine);
    bool IsUrlProtocolRegistered(const std::wstring& protocol) const;
    // Writes the handler's keys; the toast only once the registry names this program.
    void RegisterUrlProtocol(const std::wstring& protocol, const std::wstring& displayName,
                             const std::wstring& programPath);
    // Acts on one link (the command line's arguments). A server link waits, letting messages
    // run, up to five seconds for a readable answer of its own server and shows the name it
    // gives (the address and port where the name shows nothing), or that it did not answer.
    void HandleUrlCommand(const std::wstring& text);

    // The program's full path, as the shell is to start it.
    std::wstring programPath;
    // Where the handler's keys live: the current user's classes (HKEY_CURRENT_USER),
    // core::ClassesKey(), which follows a test program's settings root.
    std::wstring classesKey = core::ClassesKey();
    // The registry write (tests inject a failing one).
    std::function<void(HKEY, const std::wstring&, const std::wstring&, DWORD, const std::wstring&)> regSetValue;
    // The start-up's test for another running copy (ends the program when there is one).
    std::function<void()> checkPrevInstance;
    // The buddies window: its name box and its add (`txtBuddy`, `clickBuddy`). Without the
    // buddies feature the name goes straight into `buddiesIni`.
    std::function<void(const std::wstring& name)> addBuddy;
    std::wstring buddiesIni;
    // The player-search window: shown when hidden, and focused.
    std::function<void()> showPlayerSearch;

private:
    void showMainWindow(bool focus);
    // Lets messages run until `answered` is set or the wait's bound has passed; false when
    // the program is closing or the window has gone meanwhile.
    bool waitForAnswer(const bool& answered);
    frmMain& form_;
};

void InstallLinks(frmMain& form);

} // namespace app
