// What the small windows of the buddies and the player search share: their colours, their
// fonts, their labels and their command buttons.
#pragma once

#include "imagebutton/rbbuttons.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace app::toolform {

inline constexpr COLORREF kBack = RGB(10, 14, 34);
inline constexpr COLORREF kText = RGB(247, 247, 247);
inline constexpr COLORREF kDimText = RGB(160, 170, 200);
inline constexpr COLORREF kAccent = RGB(255, 196, 64);
inline constexpr COLORREF kButtonFace = RGB(30, 40, 82);
inline constexpr COLORREF kButtonHover = RGB(44, 62, 122);

// The caller owns the fonts.
HFONT CreateTextFont();
HFONT CreateHeadingFont();

// A static on `parent` in `colour` over the windows' back colour; `style` adds to the
// child, visible, no-prefix style.
HWND CreateLabel(HWND parent, const wchar_t* text, int left, int top, int width, int height, COLORREF colour,
                 HFONT font, DWORD style = 0);

// A command button of the windows' look in `container` (nullptr when it cannot be made).
std::unique_ptr<imagebutton::rbButtons_H> CreateCommandButton(HWND container, const RECT& place, int id,
                                                              const wchar_t* caption, std::function<void()> onClick);

} // namespace app::toolform
