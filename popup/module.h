// The library's module-wide state: its instance handle and the count of what keeps it
// loaded (live objects, open windows, class-factory locks).
#pragma once

#include <windows.h>

namespace popup {

HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);
void LockModule();
void UnlockModule();
bool ModuleInUse();

} // namespace popup
