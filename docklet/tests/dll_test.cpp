// docklet.dll as the browser uses it: loaded from beside the program, SysTray made by its
// class object without any registration, and a real icon added to the notification area
// and removed again.
#include "docklet/docklet.h"
#include "testsupport/test_support.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

namespace {

using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* title)
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DockletDllTestHost";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"DockletDllTestHost", title, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Whether the notification area knows the icon (hWnd, id): only a known icon can change.
bool IconKnown(HWND window, UINT id)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_TIP;
    wcscpy_s(data.szTip, L"probe");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(DockletDll, MakesSysTrayWithoutRegistrationAndItsIconComesAndGoes)
{
    HMODULE library = LoadLibraryW((testsupport::ProgramFolder() + docklet::kLibraryFile).c_str());
    ASSERT_NE(library, nullptr);
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    IClassFactory* factory = nullptr;
    const CLSID unknownClass{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(get(unknownClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(get(docklet::CLSID_SysTray, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    docklet::_SysTray* tray = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, docklet::IID__SysTray, reinterpret_cast<void**>(&tray)), S_OK);
    factory->Release();
    ASSERT_NE(tray, nullptr);

    // An icon of the test's own stays in the area throughout, so the object's is never
    // the last one there.
    HWND keeper = MakeWindow(L"keep-alive");
    NOTIFYICONDATAW keepAlive{};
    keepAlive.cbSize = sizeof keepAlive;
    keepAlive.hWnd = keeper;
    keepAlive.uID = 9;
    keepAlive.uFlags = NIF_ICON | NIF_TIP;
    keepAlive.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wcscpy_s(keepAlive.szTip, L"keep-alive");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &keepAlive));

    HWND host = MakeWindow(L"Tray host");
    ASSERT_EQ(tray->put_Form(host), S_OK);
    ASSERT_EQ(tray->put_TrayTip(L"Torvane X"), S_OK);
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    BOOL visible = FALSE;
    tray->get_Visible(&visible);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(IconKnown(host, 1));

    ASSERT_EQ(tray->put_Visible(FALSE), S_OK);
    EXPECT_FALSE(IconKnown(host, 1));

    // The last release takes a shown icon away.
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    EXPECT_TRUE(IconKnown(host, 1));
    EXPECT_EQ(tray->Release(), 0u);
    EXPECT_FALSE(IconKnown(host, 1));

    Shell_NotifyIconW(NIM_DELETE, &keepAlive);
    DestroyWindow(host);
    DestroyWindow(keeper);
}

} // namespace
