// The object a window procedure serves: the creation parameter (CreateWindowEx's last
// argument), kept in the window's GWLP_USERDATA from WM_NCCREATE on.
#pragma once

#include <windows.h>

namespace window {

// Stores the creation parameter at WM_NCCREATE; returns the stored object (nullptr before
// WM_NCCREATE and after the window's owner cleared it).
template <typename T>
T* BoundObject(HWND window, UINT message, LPARAM l)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The same, and at WM_NCCREATE the object learns its window in `handle`, before any other
// message reaches it.
template <typename T>
T* BoundObject(HWND window, UINT message, LPARAM l, HWND T::*handle)
{
    T* object = BoundObject<T>(window, message, l);
    if (message == WM_NCCREATE)
        object->*handle = window;
    return object;
}

} // namespace window
