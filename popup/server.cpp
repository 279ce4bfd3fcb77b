// Entry points of Popup.dll: class objects, unloading and per-user self-registration.
#include "popup/displaymsg.h"
#include "popup/globals.h"
#include "popup/module.h"
#include "popup/popupnames.h"

#include <windows.h>
#include <olectl.h>

#include <string>

namespace {

// Keys under HKEY_CURRENT_USER\Software\Classes appear in the merged HKEY_CLASSES_ROOT view for
// this user only.
const std::wstring kClassesKey = L"Software\\Classes\\";
// The system's marshaller for dispatch interfaces described by a type library.
constexpr wchar_t kDispatchProxy[] = L"{00020424-0000-0000-C000-000000000046}";
#ifdef _WIN64
constexpr wchar_t kPlatform[] = L"win64";
#else
constexpr wchar_t kPlatform[] = L"win32";
#endif

// Creates the key and any missing parents, then writes one REG_SZ value; a null name writes the
// key's default value. The byte size includes the terminating null.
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
    // GetModuleFileNameW returns the full buffer size when it has to truncate the path, so only n
    // below the size means the whole path fitted; otherwise the buffer doubles and the call is
    // tried again. When n is 0 the empty result makes DllRegisterServer fail.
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
    // Stores the handle so that ModuleInstance does not need to look it up. Thread attach and
    // detach calls are switched off because nothing here handles them.
    if (reason == DLL_PROCESS_ATTACH) {
        popup::SetModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    // The output is cleared first, so every failure also leaves it null.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, popup::CLSID_DisplayMsg))
        return CLASS_E_CLASSNOTAVAILABLE;
    return popup::GetDisplayMsgFactory(riid, object);
}

HRESULT WINAPI DllCanUnloadNow()
{
    // S_FALSE is returned while any lock counted by ModuleInUse remains.
    if (popup::ModuleInUse())
        return S_FALSE;
    // The library may go now: a sound still playing from its memory stops first.
    popup::StopResSound();
    return S_OK;
}

// Registration is per user, so it needs no rights beyond the user's own.
HRESULT WINAPI DllRegisterServer()
{
    const std::wstring path = ModulePath();
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + popup::kClsidText;
    // The && chain stops at the first write that fails, and any keys already written stay in
    // place. The Apartment threading model is recorded next to the DLL's path.
    const bool ok = !path.empty() && SetDefault(popup::kProgId, nullptr, L"DisplayMsg")
                    && SetDefault(std::wstring(popup::kProgId) + L"\\CLSID", nullptr, popup::kClsidText)
                    && SetDefault(clsidKey, nullptr, L"DisplayMsg")
                    && SetDefault(clsidKey + L"\\ProgID", nullptr, popup::kProgId)
                    && SetDefault(clsidKey + L"\\InprocServer32", nullptr, path)
                    && SetDefault(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment")
                    && SetDefault(clsidKey + L"\\TypeLib", nullptr, popup::kLibIdText)
                    && SetDefault(clsidKey + L"\\Version", nullptr, popup::kTypeLibVersion);
    if (!ok)
        return SELFREG_E_CLASS;
    // The type library is resource 1 of this file: named by the file's path alone.
    const std::wstring libKey = std::wstring(L"TypeLib\\") + popup::kLibIdText + L"\\" + popup::kTypeLibVersion;
    const std::wstring interfaceKey = std::wstring(L"Interface\\") + popup::kInterfaceIdText;
    // The folder keeps its trailing backslash; a path with no backslash gives npos + 1, which is
    // 0, and so an empty folder.
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    const bool typeLibOk = SetDefault(libKey, nullptr, popup::kTypeLibHelp)
                           && SetDefault(libKey + L"\\0\\" + kPlatform, nullptr, path)
                           && SetDefault(libKey + L"\\FLAGS", nullptr, L"0")
                           && SetDefault(libKey + L"\\HELPDIR", nullptr, folder)
                           && SetDefault(interfaceKey, nullptr, L"_DisplayMsg")
                           && SetDefault(interfaceKey + L"\\ProxyStubClsid32", nullptr, kDispatchProxy)
                           && SetDefault(interfaceKey + L"\\TypeLib", nullptr, popup::kLibIdText)
                           && SetDefault(interfaceKey + L"\\TypeLib", L"Version", popup::kTypeLibVersion);
    return typeLibOk ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT WINAPI DllUnregisterServer()
{
    // A tree that is already missing is accepted, so unregistering twice still succeeds. Any other
    // error stops the loop and leaves the later trees in place.
    for (const std::wstring& sub : {std::wstring(popup::kProgId), std::wstring(L"CLSID\\") + popup::kClsidText,
                                    std::wstring(L"TypeLib\\") + popup::kLibIdText,
                                    std::wstring(L"Interface\\") + popup::kInterfaceIdText}) {
        const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, (kClassesKey + sub).c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

} // extern "C"
