// The toast's free procedures: the notice entry point every subsystem calls, and the
// layered-window alpha the toast's body fades with.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui::modTrans {

// Shows `text` in the one toast window, loading it when needed, and returns at once.
// A new notice replaces the shown text and gets the full three seconds. A "\r\n" in the
// text starts a new line.
void ShowPopMsg(const std::wstring& text);

// Notices in turn, for the program's start, which raises several at once: while turns are
// on, a notice that comes while another is on screen waits until that one has gone, after
// its full time or its close box, and the waiting notices show in the order they came.
// Turned off, the notices still waiting show in turn all the same; once the last of them has
// gone, a new notice replaces the shown one again.
void TakeTurns(bool on);
// Forgets the notices still waiting, and turns off (the program is closing).
void DropWaitingNotices();
// How many notices wait for their turn.
size_t WaitingNotices();

// A toast on screen comes back over the windows that are not topmost: a window that came
// to the top does not cover a notice while it shows.
void KeepPopMsgOnTop();

// Makes `window` layered and sets its alpha to `level`: kTransparencyDone (0),
// kTransparencyOutOfRange (1, level outside 0..255, nothing changed) or
// kTransparencyFailed (2, a system call failed; the later calls are still made).
int SetTransparency(HWND window, std::int16_t level);

} // namespace ui::modTrans
