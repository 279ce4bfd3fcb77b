#pragma once
// A visible top-level window of the test's thread, to own menus and dialogs.
#include <windows.h>

class HostWindow {
public:
    HostWindow()
    {
        hwnd_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 120, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow() { DestroyWindow(hwnd_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_;
};

// Looks for a shown window of one class among this thread's windows.
struct ShownWindowSearch {
    const wchar_t* className;
    HWND found = nullptr;
};

inline BOOL CALLBACK MatchShownWindow(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<ShownWindowSearch*>(search);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, s.className) == 0 && IsWindowVisible(window)) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

// The first shown window of class `className` on this thread (a menu is "#32768", a dialog
// "#32770"); nullptr when there is none.
inline HWND FindShownThreadWindow(const wchar_t* className)
{
    ShownWindowSearch search{className};
    EnumThreadWindows(GetCurrentThreadId(), MatchShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
