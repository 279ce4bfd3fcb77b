// The program's run: the one-copy test first, then the splash, the main window and the
// message loop, which goes on after the main window's end until every loaded window has
// unloaded itself (a fading toast), for a few seconds at most.
#pragma once

namespace app {

// Longest wait for the other windows after the main window has gone.
inline constexpr unsigned kUnloadGraceMilliseconds = 5000;
// A second copy shows its notice for as long as the toast lives (about three seconds and
// its fade), at most this long.
inline constexpr unsigned kSecondCopyMilliseconds = 8000;

int RunProgram(int showCommand);

// Dispatches window messages until no window is loaded or the time is up (a WM_QUIT seen
// here is dropped: the loop it was meant for has ended).
void PumpUntilFormsUnloaded(unsigned milliseconds);

} // namespace app
