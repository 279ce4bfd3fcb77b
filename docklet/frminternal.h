// The library's hidden window: the tray object's host while it has no other, the source of
// its default icon and menu, the owner of its one-second timer, and the About box.
#pragma once

#include "platform/controls/ticks.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace docklet {

// Removes the window class when the library is unloaded (no window of it is left then).
void UnregisterInternalClass();

// Resource number of the default icon in the library.
inline constexpr int kDefaultIconResource = 1;
// The caption of the menu mPopup.
inline constexpr wchar_t kPopupCaption[] = L"Popup";

class frmInternal {
public:
    // Loads the window (hidden) and starts Timer1, whose ticks go to `onTimer`.
    explicit frmInternal(std::function<void()> onTimer);
    // Unloads the window: the timer stops, the menu goes.
    ~frmInternal();
    frmInternal(const frmInternal&) = delete;
    frmInternal& operator=(const frmInternal&) = delete;

    HWND hwnd() const { return hwnd_; }
    HICON icon() const { return icon_; }
    HMENU mPopup() const { return mPopup_; }
    // The menu bar that holds mPopup under its caption.
    HMENU menuBar() const { return menuBar_; }
    HWND Label1() const { return label1_; }
    HWND cmdOk() const { return cmdOk_; }

    // Timer1: 1000 ms.
    bool timerEnabled() const { return timer_ && timer_->running(); }
    void setTimerEnabled(bool enabled);

    // Shows the window as the About box, modeless; OK or the close box hides it again.
    void ShowAboutBox();

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    HWND label1_ = nullptr;
    HWND cmdOk_ = nullptr;
    HWND picture_ = nullptr;
    HICON icon_ = nullptr;
    HMENU mPopup_ = nullptr;
    HMENU menuBar_ = nullptr;
    std::function<void()> onTimer_;
    std::unique_ptr<controls::Ticker> timer_;
};

} // namespace docklet
