// modRbTimer: the hover timer's call-back, shared by every image button of this module.
#include "imagebutton/rbbuttons.h"

namespace imagebutton {

void CALLBACK RbTimerProc(HWND window, UINT, UINT_PTR, DWORD)
{
    auto* button = static_cast<rbButtons_H*>(GetPropW(window, kPropClassId));
    const auto timerId = reinterpret_cast<UINT_PTR>(GetPropW(window, kPropTimerId));
    // The property holds a plain address: trust it only while it names the live button of
    // this very window (a window of Popup.dll's copy, or one whose button has gone, is not
    // ours to touch).
    if (!button || timerId == 0 || button != rbButtons_H::FromWindow(window))
        return;
    button->TimerCheckMouse(timerId);
}

} // namespace imagebutton
