// The balloon's push buttons. They tell their parent of a click with WM_COMMAND/BN_CLICKED.
#pragma once

#include <windows.h>

#include <string>

namespace popup {

// A hidden button with the balloon buttons' look; `font` ("Tahoma" 8.25 points) stays the
// caller's.
HWND CreateBalloonButton(HWND parent, int id, const std::wstring& caption, HFONT font);

} // namespace popup
