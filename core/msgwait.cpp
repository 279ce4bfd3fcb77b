#include "core/msgwait.h"

#include <windows.h>

#include <optional>

namespace core {

namespace {
bool g_closing = false;
int g_exitCode = 0;

// Dispatches everything queued; false when WM_QUIT was among it. With `queuedBy`, it stops
// after the first message stamped later than that tick, so a handler that keeps posting
// cannot hold the caller.
bool DispatchPending(std::optional<DWORD> queuedBy = std::nullopt)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            g_closing = true;
            g_exitCode = static_cast<int>(message.wParam);
            PostQuitMessage(g_exitCode);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (queuedBy && static_cast<LONG>(message.time - *queuedBy) > 0)
            break;
    }
    return true;
}
} // namespace

bool IsProgramClosing() { return g_closing; }

bool DispatchPendingNow()
{
    if (g_closing)
        return false;
    return DispatchPending(GetTickCount());
}

bool MsgWait(int milliseconds)
{
    if (g_closing)
        return false;
    if (milliseconds <= 0)
        return true;

    // A 64-bit tick count never wraps, so the end time is simply fixed up front.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    ULONGLONG now = GetTickCount64();
    while (now < end) {
        const DWORD left = static_cast<DWORD>(end - now);
        const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        now = GetTickCount64();
        if (woke == WAIT_TIMEOUT || now >= end)
            break; // what ended the last wait stays queued for the caller
        if (!DispatchPending())
            return false;
    }
    return true;
}

EventWait MsgWaitForEvent(void* event, int milliseconds)
{
    HANDLE handle = static_cast<HANDLE>(event);
    if (g_closing)
        return EventWait::Closing;
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < end ? static_cast<DWORD>(end - now) : 0;
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &handle, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            return EventWait::Signalled;
        if (woke != WAIT_OBJECT_0 + 1)
            return EventWait::TimedOut;
        if (!DispatchPending())
            return EventWait::Closing;
    }
}

} // namespace core
