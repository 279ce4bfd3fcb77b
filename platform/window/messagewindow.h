// A hidden message-only window whose procedure finds its owner in GWLP_USERDATA: how
// socket events and deferred work reach the user-interface thread.
#pragma once

#include <windows.h>

namespace msgwindow {

// Registers `className` with `procedure` on first use and creates one window for `owner`.
inline HWND CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner)
{
    WNDCLASSEXW existing{sizeof existing};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing)) {
        WNDCLASSEXW windowClass{sizeof windowClass};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    HWND created = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return created;
}

} // namespace msgwindow
