// Entry points of docklet.dll: the class object of SysTray and the unload check. The
// library is used from beside its host without any registration.
#include "docklet/frminternal.h"
#include "docklet/module.h"
#include "docklet/systray.h"
#include "platform/com/object.h"

#include <windows.h>

namespace {

class SysTrayFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return com::AnswerQuery<IID_IClassFactory>(static_cast<IClassFactory*>(this), riid, object);
    }
    // One static object: its references do not keep the library loaded, LockServer does.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return docklet::CreateSysTray(riid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            docklet::LockModule();
        else
            docklet::UnlockModule();
        return S_OK;
    }
};

SysTrayFactory g_factory;

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        docklet::SetModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded by its host: a later load registers the class again with its new code.
        docklet::UnregisterInternalClass();
    }
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, docklet::CLSID_SysTray))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, object);
}

HRESULT WINAPI DllCanUnloadNow() { return docklet::ModuleInUse() ? S_FALSE : S_OK; }

} // extern "C"
