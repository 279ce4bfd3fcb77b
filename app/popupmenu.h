// A context menu at the mouse pointer, built from a list of captions, that returns the
// number of the chosen item. The buddies list, the player list and the server grid each
// make one for one menu.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace app {

// Shows a built menu and answers with the chosen item's identifier, 0 when none. The
// program's chooser tracks the menu; tests install their own to pick an item.
using MenuChooser = std::function<int(HMENU menu, HWND owner, POINT at)>;

// Installs a chooser for its lifetime; the previous one comes back afterwards.
class ScopedMenuChooser {
public:
    explicit ScopedMenuChooser(MenuChooser chooser);
    ~ScopedMenuChooser();
    ScopedMenuChooser(const ScopedMenuChooser&) = delete;
    ScopedMenuChooser& operator=(const ScopedMenuChooser&) = delete;

private:
    MenuChooser previous_;
};

// The program's chooser: the owner is brought to the foreground, the menu tracked at the
// point (either mouse button chooses), and a null message posted after, so the menu opens
// and closes properly even when the owner was not active.
int TrackMenu(HMENU menu, HWND owner, POINT at);

class cPopupMenu {
public:
    // `host` is the window the menu belongs to; it must be a window of the calling thread.
    // Without one the menu gets a hidden window of its own for the time it is shown.
    explicit cPopupMenu(HWND host = nullptr) : host_(host) {}

    // One item per caption, numbered from 1 in order; a caption that is "-" once blanks are
    // trimmed is a separator line, which keeps its number but cannot be chosen. Returns
    // the chosen item's number, 0 when the menu was closed without a choice.
    int32_t Popup(const std::vector<std::wstring>& captions);
    int32_t Popup(std::initializer_list<std::wstring> captions) { return Popup(std::vector<std::wstring>(captions)); }

private:
    HWND host_;
};

} // namespace app
