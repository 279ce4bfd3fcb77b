// The library's module-wide state: its instance handle, the count of what keeps it loaded
// (live objects and class-factory locks), and the calls to the shell that tests replace.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace docklet {

HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);
void LockModule();
void UnlockModule();
bool ModuleInUse();

// The two calls the tray object makes to the shell: the notification-area call and the
// look-up of the taskbar window. Tests put their own in place.
struct TrayShell {
    BOOL (*notify)(DWORD message, NOTIFYICONDATAW* data) = nullptr;
    HWND (*findTaskbar)() = nullptr;
};
// The system's calls: Shell_NotifyIconW, and the window of class "Shell_TrayWnd".
TrayShell SystemTrayShell();
const TrayShell& CurrentTrayShell();
// Replaces the calls; a null member keeps the system's. Returns the calls it replaced.
TrayShell SetTrayShell(const TrayShell& shell);

} // namespace docklet
