#include "core/msgwait.h"

#include <windows.h>

namespace core {

namespace {
bool g_closing = false;
int g_exitCode = 0;

// Dispatches everything queued; false when WM_QUIT was among it.
bool DispatchPending()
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
    }
    return true;
}
} // namespace

bool IsProgramClosing() { return g_closing; }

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

} // namespace core
