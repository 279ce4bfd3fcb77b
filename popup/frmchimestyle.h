// The sliding alert window behind DisplayAlert: it grows up out of the bottom right corner
// of the screen into one of four slots, plays its sound, shows its message, stays for its
// time (or until OK) and shrinks back down and unloads.
#pragma once

#include "platform/controls/ticks.h"
#include "popup/alertlogic.h"

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>

namespace popup {

// DisplayAlert's body: creates an alert, shows it and returns once it has slid in. The
// result is empty when the alert was shown, otherwise the description of what stopped it
// (then no window remains).
std::wstring ShowAlert(IDispatch* host, const std::wstring& message, long duration, long sound);

// The last slot handed out on this thread (0 to 4).
int& AlertSlot();

// How a slide step lets the window messages already queued run, without a delay: the
// program's quit-aware dispatch by default. Returns false when the program is closing.
// Tests install their own for the lifetime of the object.
using SlideWait = bool (*)();
class ScopedSlideWait {
public:
    explicit ScopedSlideWait(SlideWait wait);
    ~ScopedSlideWait();
    ScopedSlideWait(const ScopedSlideWait&) = delete;
    ScopedSlideWait& operator=(const ScopedSlideWait&) = delete;

private:
    SlideWait previous_;
};

class frmChimeStyle {
public:
    frmChimeStyle() = default;
    ~frmChimeStyle();
    frmChimeStyle(const frmChimeStyle&) = delete;
    frmChimeStyle& operator=(const frmChimeStyle&) = delete;

    IDispatch* objHost = nullptr; // AddRef'd while the window lives

    // Shows the alert and slides it in. Throws AlertFailure before anything is shown
    // when the duration or the sound is refused.
    void Display(const std::wstring& MessageText, long Duration, long Sound);

    HWND hwnd() const { return hwnd_; }
    int slot() const { return slot_; }
    AlertRect rect() const { return rect_; }
    bool messageUnderlined() const { return underlined_; }
    uint32_t messageColour() const { return messageColour_; }
    bool closeImageHovered() const { return closeHover_; }
    bool timerRunning() const { return tmrAlert && tmrAlert->running(); }

    // The alert of a window (nullptr for another window).
    static frmChimeStyle* FromWindow(HWND window);
    // Where the message label, the close image and OK sit in the body, in pixels.
    static RECT MessageRect();
    static RECT CloseImageRect();
    static RECT OkRect();

private:
    friend std::wstring ShowAlert(IDispatch*, const std::wstring&, long, long);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool create();
    void applyRect();
    void paint(HDC dc);
    void drawOk(const DRAWITEMSTRUCT& item);
    void SlideIn();
    void SlideOut();
    void hideOrUnload();

    void cmdOK_Click();
    void Image1_Click();
    void lblAlert_Click();
    void lblAlert_MouseMove();
    void picBackground_MouseMove();
    void Image1_MouseMove();
    void tmrAlert_Timer();

    HWND hwnd_ = nullptr;
    HWND cmdOK = nullptr;
    std::unique_ptr<controls::Ticker> tmrAlert;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int slot_ = 0;
    long duration_ = 0;
    AlertRect rect_;
    int fullHeight_ = 0;
    std::wstring messageText_ = L"Alert Message";
    bool underlined_ = false;
    uint32_t messageColour_ = kAlertMessageColour;
    bool closeHover_ = false;
    enum class Target { None, Message, CloseImage } pressed_ = Target::None;
    HFONT font_ = nullptr;
    HFONT underlinedFont_ = nullptr;
    bool locked_ = false;
};

} // namespace popup
