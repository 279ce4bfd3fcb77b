/*
 * Makes the popup component in one of two ways. The first loads a library beside the program and
 * asks it directly for its class factory. The second goes by the registered class name through
 * COM, then through the current user's own class keys when COM finds nothing. Each way returns an
 * IDispatch for the caller, or nullptr.
 */
#include "ui/popupcomponent.h"

#include "core/listfiles.h"
#include "popup/popupnames.h"

#include <objbase.h>
#include <shlwapi.h>

namespace ui {

namespace {

using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Loads a library (kept loaded: its windows outlive the object) and makes the class.
IDispatch* CreateFromLibrary(const std::wstring& path, const CLSID& clsid)
{
    if (path.empty() || PathIsRelativeW(path.c_str()))
        return nullptr; // never let the library search order pick a file
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the library's own dependencies resolve from its folder
    // first.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        return nullptr;
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    IClassFactory* factory = nullptr;
    if (!get || FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
        return nullptr;
    IDispatch* object = nullptr;
    if (FAILED(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object))))
        object = nullptr;
    // The factory is released whether or not CreateInstance worked; the object's reference passes
    // to the caller.
    factory->Release();
    return object;
}

std::wstring UserClassValue(const std::wstring& subKey)
{
    wchar_t value[2048] = {};
    // sizeof gives the size in bytes, as RegGetValueW wants it: 4096 here. RRF_NOEXPAND leaves
    // %VARIABLE% text for the caller to expand, and any failure, including a value that is too
    // long, gives an empty string.
    DWORD size = sizeof value;
    const std::wstring key = L"Software\\Classes\\" + subKey;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                     &size)
        != ERROR_SUCCESS)
        return {};
    return value;
}

CLSID DisplayMsgClsid()
{
    CLSID clsid{};
    CLSIDFromString(popup::kClsidText, &clsid);
    return clsid;
}

} // namespace

IDispatch* CreateDisplayMsgFromFolder(const std::wstring& folder)
{
    if (folder.empty())
        return nullptr;
    const std::wstring path = folder + popup::kLibraryFile;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    return CreateFromLibrary(path, DisplayMsgClsid());
}

IDispatch* CreateDisplayMsgByClassName()
{
    // The system's look-up needs COM on this thread; the program keeps it for its life.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)init;
    CLSID clsid{};
    IDispatch* object = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(popup::kProgId, &clsid))
        && SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&object)))
        && object)
        return object;

    // The user's own registration, read directly.
    const std::wstring clsidText = UserClassValue(std::wstring(popup::kProgId) + L"\\CLSID");
    if (clsidText.empty() || FAILED(CLSIDFromString(clsidText.c_str(), &clsid)))
        return nullptr;
    // The server path may carry environment variables and surrounding quotes; both are dealt with
    // before loading, and CreateFromLibrary then refuses any path that is still relative.
    std::wstring server = UserClassValue(L"CLSID\\" + clsidText + L"\\InprocServer32");
    wchar_t expanded[2048] = {};
    if (ExpandEnvironmentStringsW(server.c_str(), expanded, 2048) > 0)
        server = expanded;
    if (server.size() >= 2 && server.front() == L'"' && server.back() == L'"')
        server = server.substr(1, server.size() - 2);
    return CreateFromLibrary(server, clsid);
}

IDispatch* CreateDisplayMsg()
{
    // AppFolder gets the trailing backslash that CreateDisplayMsgFromFolder appends the library
    // name to.
    if (IDispatch* beside = CreateDisplayMsgFromFolder(core::AppFolder() + L"\\"))
        return beside;
    return CreateDisplayMsgByClassName();
}

} // namespace ui
