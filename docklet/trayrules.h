// The tray object's rules that need no window: its two flag sets, the table that turns a
// mouse notification of the icon into steps, and the tip's length. No window-system header.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace docklet {

// Which mouse notifications of the icon a rule applies to (a set of bits).
enum stEnumTrayMenu : long {
    stNone = 0,
    stOnLeftUp = 1,
    stOnRightUp = 2,
    stOnMiddleUp = 4,
    stOnLeftDown = 8,
    stOnRightDown = 16,
    stOnMiddleDown = 32,
    stOnLeftDblClick = 64,
    stOnRightDblClick = 128,
    stOnMiddleDblClick = 256,
    stOnAllClickEvents = 511,
};

// How the host window and the icon go together (a set of bits; 3 combines both).
enum stEnumTrayStyle : long {
    stNormal = 0,
    stHideFormWhenMin = 1,
    stHideTrayWhenNotMin = 2,
};

// What a notification does, in the order its row lists.
enum class TrayStep { Restore, MouseMove, MouseDown, MouseUp, Click, DblClick, Popup };

// Mouse buttons as the events carry them.
inline constexpr short kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

struct MouseRow {
    unsigned message; // the mouse message the notification carries
    long bit;         // its stEnumTrayMenu bit (0 for a move)
    short button;     // the button the events carry (0 for a move)
    std::span<const TrayStep> steps;
};

// The row of a mouse message (WM_MOUSEMOVE to WM_MBUTTONDBLCLK); nullptr for any other value.
const MouseRow* FindMouseRow(unsigned message);

// The tip as the notification area shows it: at most this many characters.
inline constexpr std::size_t kTrayTipLength = 63;
std::wstring TrayTipText(std::wstring_view tip);

} // namespace docklet
