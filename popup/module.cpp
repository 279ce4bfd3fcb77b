#include "popup/module.h"

namespace popup {

namespace {
HINSTANCE g_instance = nullptr;
LONG g_locks = 0;
} // namespace

HINSTANCE ModuleInstance()
{
    if (!g_instance) {
        // Linked statically into a program (tests): the module that holds this code.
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

} // namespace popup
