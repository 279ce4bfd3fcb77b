// The balloon window behind popUpBalloon: set-up, shape, drawing, mouse handling and the
// answers to its host.
#pragma once

#include "imagebutton/rbbuttons.h"
#include "platform/controls/ticks.h"
#include "popup/balloonlayout.h"

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>

namespace popup {

// The twenty arguments of popUpBalloon after conversion to their types.
struct BalloonArgs {
    std::wstring Message;
    std::wstring title;
    int Icon = 0;
    bool showClose = true;
    int autoCloseTime = 0;
    int fontSize = 8;
    std::wstring fontFace = L"MS Sans Serif";
    bool PutAtCurrentMousePos = true;
    int XinPixels = 0;
    int YinPixels = 0;
    bool Button1 = false;
    std::wstring Caption1;
    bool Button2 = false;
    std::wstring Caption2;
    bool Button3 = false;
    std::wstring Caption3;
    IDispatch* FormX = nullptr; // not owned
    bool vbMod = true;
    int intBoxes = 1;
    std::wstring Style = kStyleBalloon;
};

// Creates, sets up and shows a new balloon; with vbMod it returns once the balloon has
// closed. `title` receives the title shown. Fails only when no window could be made.
HRESULT ShowBalloon(const BalloonArgs& args, std::wstring& title);

class frmBalloon {
public:
    frmBalloon() = default;
    ~frmBalloon();
    frmBalloon(const frmBalloon&) = delete;
    frmBalloon& operator=(const frmBalloon&) = delete;

    IDispatch* objHost = nullptr; // AddRef'd while the window lives
    std::wstring stStyle;

    HWND hwnd() const { return hwnd_; }

private:
    friend HRESULT ShowBalloon(const BalloonArgs&, std::wstring&);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    bool create(HWND owner);
    void setUp(const BalloonArgs& args);
    void place(const BalloonArgs& args, bool fromCursor);
    void Form_Resize();
    void MakeBalloonRegion();
    void paint(HDC dc);
    void setClosePicture(int picture);
    void startTimer1(int64_t milliseconds);
    void answer(const wchar_t* method, const std::wstring& text);

    void cmdOK_Click();
    void cmdYes_Click();
    void cmdNo_Click();
    void imgX_Click();
    void Timer1_Timer();

    HWND hwnd_ = nullptr;
    BalloonLayout layout_;
    std::wstring titleText_;
    std::wstring messageText_;
    HFONT titleFont_ = nullptr;
    HFONT messageFont_ = nullptr;
    std::unique_ptr<imagebutton::rbButtons_H> cmdOK;
    std::unique_ptr<imagebutton::rbButtons_H> cmdYes;
    std::unique_ptr<imagebutton::rbButtons_H> cmdNo;
    HWND txtInput = nullptr;
    HWND txtInput2 = nullptr;
    int closePicture_ = 0; // imgClose index shown by imgX: 0 normal, 1 hover, 2 pressed
    bool closeDown_ = false;
    bool answered_ = false;
    std::unique_ptr<controls::Ticker> Timer1;
    bool locked_ = false; // holds the library loaded
};

} // namespace popup
