// frmPopMsg: the one toast window. A borderless host for its body (which fades it and
// unloads it) and its close box; it closes itself 3 s after a notice and remembers where
// the user dragged it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/forms.h"
#include "platform/controls/ticks.h"
#include "ui/popupmessage.h"
#include "ui/skinbutton.h"
#include "ui/toastlogic.h"

namespace ui {

// Where the position is remembered: application, section and keys of the per-user
// application settings area.
inline constexpr wchar_t kPositionApp[] = L"Slatework";
inline constexpr wchar_t kPositionSection[] = L"Position";
inline constexpr wchar_t kPositionTop[] = L"Top";
inline constexpr wchar_t kPositionLeft[] = L"Left";

class frmPopMsg : public core::Form {
public:
    // The program's one toast window object, created on first use. It is not loaded until
    // one of its controls is touched.
    static frmPopMsg& instance();

    ~frmPopMsg() override;

    bool loaded() const { return window_ != nullptr; }
    HWND hWnd() const { return window_; }

    // Touching a control loads the window.
    Slatework_PopupMessage& Slatework_PopupMessage1();
    Slatework_Button& Slatework_Button1();

    // Shows the window modeless, without taking the focus, over the windows opened since it
    // was made.
    void Show();
    // Places the window over every window that is not topmost, without taking the focus.
    void raise();
    // Starts the 3 s auto-close again from now.
    void restartHide();
    bool hidePending() const { return tmrHide_ && tmrHide_->running(); }

    // An unload request (also what UnloadAllForms sends): refused while the toast is
    // visible, which starts the slow fade-out instead. True when the window unloaded.
    bool Unload();
    void unloadForm() override;
    // Called each time the window has unloaded (faded out, or unloaded on request).
    void onUnloaded(std::function<void()> handler) { unloaded_ = std::move(handler); }

    // Event handlers.
    void Form_Load();
    void Form_QueryUnload(bool& Cancel);
    void Slatework_Button1_Click();
    void Slatework_PopupMessage1_MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void Slatework_PopupMessage1_MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void Slatework_PopupMessage1_MouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void tmrHide_Timer();

private:
    frmPopMsg() = default;
    void load();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::unique_ptr<Slatework_PopupMessage> body_;
    std::unique_ptr<Slatework_Button> closeBox_;
    std::unique_ptr<controls::Ticker> tmrHide_;
    HBITMAP closeSkin_ = nullptr;
    HBRUSH backBrush_ = nullptr;
    std::function<void()> unloaded_;
    // Kept while the window object exists, across unloads.
    bool drag_ = false;
    TwipPoint dragOffset_;
};

} // namespace ui
