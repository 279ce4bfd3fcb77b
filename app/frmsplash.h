// frmSplash: the window the program starts with. It shows its picture and the version,
// topmost and centred, for five seconds and then hands over to the main window; with the
// splash disabled ("splash" stored as "1") it hands over at once and is never seen.
#pragma once

#include "core/forms.h"
#include "platform/controls/ticks.h"
#include "platform/window/handles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace app {

class frmMain;

inline constexpr unsigned kSplashMilliseconds = 5000;

class frmSplash final : public core::Form {
public:
    // `main` is the window it hands over to, shown with `showCommand`; `shown` runs once
    // the main window is on the screen.
    explicit frmSplash(frmMain& main, int showCommand = SW_SHOWNORMAL, std::function<void()> shown = nullptr);
    ~frmSplash() override;
    frmSplash(const frmSplash&) = delete;
    frmSplash& operator=(const frmSplash&) = delete;

    // Loads the window: shows it, or hands over at once when the splash is disabled.
    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();
    void unloadForm() override;

    bool loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    HWND picNewSplash = nullptr, lblVer = nullptr, lblVersion = nullptr;
    const controls::Ticker* timer() const { return Timer1_.get(); }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PictureProc(HWND, UINT, WPARAM, LPARAM);
    void create();
    void unload();
    void handOver();

    frmMain& main_;
    int showCommand_;
    std::function<void()> shown_;
    HWND hwnd_ = nullptr;
    winhandle::Owned<HBITMAP, winhandle::DeleteGdiObject> picture_;
    winhandle::Font titleFont_, versionFont_;
    std::unique_ptr<controls::Ticker> Timer1_;
};

} // namespace app
