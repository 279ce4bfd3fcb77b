/*
 * Keeps the module-wide state behind the calls module.h declares: the instance handle, found from
 * this code's own address when the entry point never set it, a lock count changed only through
 * interlocked calls, and the table of shell calls that SetTrayShell swaps.
 */
#include "docklet/module.h"

namespace docklet {

namespace {

HINSTANCE g_instance = nullptr;
LONG g_locks = 0;

BOOL SystemNotify(DWORD message, NOTIFYICONDATAW* data) { return Shell_NotifyIconW(message, data); }
HWND SystemTaskbar() { return FindWindowW(L"Shell_TrayWnd", nullptr); }

TrayShell g_shell = SystemTrayShell();

} // namespace

HINSTANCE ModuleInstance()
{
    if (!g_instance) {
        // Linked into a program (tests): the module that holds this code.
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&ModuleInstance), &self);
        g_instance = self;
    }
    return g_instance;
}
void SetModuleInstance(HINSTANCE instance) { g_instance = instance; }
void LockModule() { InterlockedIncrement(&g_locks); }
void UnlockModule() { InterlockedDecrement(&g_locks); }
bool ModuleInUse() { return g_locks > 0; }

TrayShell SystemTrayShell() { return {SystemNotify, SystemTaskbar}; }
const TrayShell& CurrentTrayShell() { return g_shell; }

TrayShell SetTrayShell(const TrayShell& shell)
{
    const TrayShell previous = g_shell;
    const TrayShell system = SystemTrayShell();
    // A null member falls back to the system's call, so g_shell never holds a null pointer and
    // callers invoke notify and findTaskbar without checking them.
    g_shell.notify = shell.notify ? shell.notify : system.notify;
    g_shell.findTaskbar = shell.findTaskbar ? shell.findTaskbar : system.findTaskbar;
    return previous;
}

} // namespace docklet
