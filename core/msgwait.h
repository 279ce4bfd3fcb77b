// The program's one wait: block for a time while letting window messages run.
#pragma once

namespace core {

// Waits at least `milliseconds` while dispatching window messages (handlers of sockets,
// timers and clicks run inside). Returns false when the program is closing: a WM_QUIT
// taken during the wait is posted again for the main loop, and every later wait returns
// false at once. Callers stop their loops then and touch no window they do not know is
// still alive.
bool MsgWait(int milliseconds);

// Lets the window messages already queued run once, without waiting for more. Returns
// false when the program is closing, as MsgWait does.
bool DispatchPendingNow();

// How a wait for an event ended.
enum class EventWait { Signalled, TimedOut, Closing };

// Waits up to `milliseconds` for the event handle to be set, dispatching window messages
// meanwhile as MsgWait does.
EventWait MsgWaitForEvent(void* event, int milliseconds);

// True once a wait has taken WM_QUIT.
bool IsProgramClosing();

} // namespace core
