// The toast's windows register plain classes and install their own procedures after
// creation (GWLP_USERDATA holds the object).
#pragma once

#include <windows.h>

namespace ui {

// Registers `name` once per process with DefWindowProcW, the arrow cursor and `style`.
inline void RegisterPlainClass(const wchar_t* name, UINT style = 0)
{
    WNDCLASSEXW existing{sizeof existing};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing))
        return;
    WNDCLASSEXW wc{sizeof wc};
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

} // namespace ui
