// The rules of the main window's typed input: Enter queries from the address bar and
// searches from the player-search box, the favourite editor's address and port boxes take
// only their characters, a whole server put into an address box splits into address and
// port (and typing its ":" moves on to the port box), and the two switch panels open.
#pragma once

#include "app/frmMain.h"
#include "app/inputrules.h"

namespace app {

class InputBoxes : public Feature {
public:
    explicit InputBoxes(frmMain& form);
    ~InputBoxes() override;

    // A character typed into one of the five boxes; true when the box should not see it.
    bool KeyPress(InputBox box, wchar_t key);
    void txtIP2_Change();
    void picJoin_Click();
    void picRefresh_Click();

    // The window's box of each rule.
    HWND boxOf(InputBox box) const;

    // Entry of the boxes' window procedures (internal).
    LRESULT boxMessage(InputBox box, HWND window, UINT message, WPARAM w, LPARAM l);

private:
    frmMain& form_;
    core::Subscription onCommand_;
};

void InstallInputBoxes(frmMain& form);

} // namespace app
