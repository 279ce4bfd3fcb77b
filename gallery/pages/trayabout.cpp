// The tray library's About box, from docklet.dll as the browser loads it, moved over the page.
#include "docklet/docklet.h"
#include "gallery/gallery.h"

#include <string>

namespace {

// Filled in by FindAbout during the enumeration in Build's afterShow, and read straight after it.
HWND g_about = nullptr;

BOOL CALLBACK FindAbout(HWND window, LPARAM)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // Returning FALSE stops EnumThreadWindows at the first window of the About box's class.
    if (std::wstring(name) == L"Quillet.frmInternal") {
        g_about = window;
        return FALSE;
    }
    return TRUE;
}

// Holds the tray interface for the page's lifetime, releasing it only when one was created.
struct TrayObject {
    docklet::_SysTray* tray = nullptr;
    ~TrayObject()
    {
        if (tray)
            tray->Release();
    }
};

void Build(gallery::PageHost& host)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps the trailing backslash, so the library's file name can be appended directly.
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    HMODULE library = LoadLibraryW((folder + docklet::kLibraryFile).c_str());
    using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto get = library ? reinterpret_cast<GetClassObjectFn>(
                             reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")))
                       : nullptr;
    IClassFactory* factory = nullptr;
    // Without the export or a class factory, no object is kept and no afterShow step is
    // registered, so the page stays empty.
    if (!get || FAILED(get(docklet::CLSID_SysTray, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return;
    auto& object = host.keep(std::make_unique<TrayObject>());
    factory->CreateInstance(nullptr, docklet::IID__SysTray, reinterpret_cast<void**>(&object.tray));
    factory->Release();
    HWND page = host.window();
    host.afterShow([page, &object] {
        // CreateInstance may have left the pointer null, and in that case nothing is shown.
        if (!object.tray)
            return;
        object.tray->ShowAbout();
        // The About box is searched for among the current thread's windows, because ShowAbout
        // creates it on this thread.
        EnumThreadWindows(GetCurrentThreadId(), FindAbout, 0);
        POINT origin{20, 20};
        ClientToScreen(page, &origin);
        SetWindowPos(g_about, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE);
        UpdateWindow(g_about);
    });
}

gallery::Page page(L"trayabout", L"the tray library's About box", 320, 180, Build);

} // namespace
