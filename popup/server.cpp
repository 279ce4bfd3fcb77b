// Entry points of Popup.dll: class objects, unloading and per-user self-registration.
#include "popup/displaymsg.h"
#include "popup/module.h"
#include "popup/popupnames.h"

#include <windows.h>
#include <olectl.h>

#include <string>

namespace {

const std::wstring kClassesKey = L"Software\\Classes\\";

bool SetDefault(const std::wstring& subKey, const wchar_t* name, const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (kClassesKey + subKey).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(popup::ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        popup::SetModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, popup::CLSID_DisplayMsg))
        return CLASS_E_CLASSNOTAVAILABLE;
    return popup::GetDisplayMsgFactory(riid, object);
}

HRESULT WINAPI DllCanUnloadNow() { return popup::ModuleInUse() ? S_FALSE : S_OK; }

// Registration is per user, so it needs no rights beyond the user's own.
HRESULT WINAPI DllRegisterServer()
{
    const std::wstring path = ModulePath();
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + popup::kClsidText;
    const bool ok = !path.empty() && SetDefault(popup::kProgId, nullptr, L"DisplayMsg")
                    && SetDefault(std::wstring(popup::kProgId) + L"\\CLSID", nullptr, popup::kClsidText)
                    && SetDefault(clsidKey, nullptr, L"DisplayMsg")
                    && SetDefault(clsidKey + L"\\ProgID", nullptr, popup::kProgId)
                    && SetDefault(clsidKey + L"\\InprocServer32", nullptr, path)
                    && SetDefault(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT WINAPI DllUnregisterServer()
{
    for (const std::wstring& sub : {std::wstring(popup::kProgId), std::wstring(L"CLSID\\") + popup::kClsidText}) {
        const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, (kClassesKey + sub).c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

} // extern "C"
