#include "popup/balloonbutton.h"

namespace popup {

HWND CreateBalloonButton(HWND parent, int id, const std::wstring& caption, HFONT font)
{
    HWND button = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 57,
                                  19, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (button && font)
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

} // namespace popup
