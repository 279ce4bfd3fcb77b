// The toast's free procedures: the notice entry point every subsystem calls, and the
// layered-window alpha the toast's body fades with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui::modTrans {

// Shows `text` in the one toast window, loading it when needed, and returns at once.
// A new notice replaces the shown text and gets the full three seconds. A "\r\n" in the
// text starts a new line.
void ShowPopMsg(const std::wstring& text);

// A toast on screen comes back over the windows that are not topmost: a window that came
// to the top does not cover a notice while it shows.
void KeepPopMsgOnTop();

// Makes `window` layered and sets its alpha to `level`: kTransparencyDone (0),
// kTransparencyOutOfRange (1, level outside 0..255, nothing changed) or
// kTransparencyFailed (2, a system call failed; the later calls are still made).
int SetTransparency(HWND window, std::int16_t level);

} // namespace ui::modTrans
