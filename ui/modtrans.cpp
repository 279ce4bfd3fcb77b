#include "ui/modtrans.h"

#include "ui/frmpopmsg.h"
#include "ui/toastlogic.h"

namespace ui::modTrans {

void ShowPopMsg(const std::wstring& text)
{
    frmPopMsg& form = frmPopMsg::instance();
    Slatework_PopupMessage& body = form.Slatework_PopupMessage1(); // loads the window when needed
    body.Caption(text);
    body.TransparencyDirection(36);
    // Every notice gets its full three seconds, also one that comes during a fade-out.
    form.restartHide();
    form.Show();
}

void KeepPopMsgOnTop()
{
    frmPopMsg& form = frmPopMsg::instance();
    if (form.loaded() && IsWindowVisible(form.hWnd()))
        form.raise();
}

int SetTransparency(HWND window, std::int16_t level)
{
    if (!IsAlphaLevel(level))
        return kTransparencyOutOfRange;
    bool failed = false;
    SetLastError(0);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (style == 0 && GetLastError() != 0)
        failed = true;
    SetLastError(0);
    if (SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED) == 0 && GetLastError() != 0)
        failed = true;
    if (!SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(level), LWA_ALPHA))
        failed = true;
    return failed ? kTransparencyFailed : kTransparencyDone;
}

} // namespace ui::modTrans
