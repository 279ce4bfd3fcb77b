// A window's text (a control's caption or contents) as a string.
#pragma once

#include <windows.h>

#include <string>

namespace window {

// Empty for a null window.
inline std::wstring Text(HWND control)
{
    if (!control)
        return {};
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

} // namespace window
