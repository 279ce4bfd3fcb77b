// A program's small top-level window: fixed client size, caption, close and minimise
// boxes, the program's icon. The procedure gets `owner` as the creation parameter.
#pragma once

#include <windows.h>

namespace toolwindow {

// Registers `className` with `procedure` on first use and creates the window, not shown.
inline HWND CreateToolWindow(const wchar_t* className, const wchar_t* caption, WNDPROC procedure, int clientWidth,
                             int clientHeight, void* owner)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW existing{};
    if (!GetClassInfoW(instance, className, &existing)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
    }
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return CreateWindowExW(0, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, instance, owner);
}

} // namespace toolwindow
