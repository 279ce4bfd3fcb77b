// WM_PAINT for a window that draws its whole client area: `paint` draws into a bitmap of the
// client's size, which then reaches the screen in one copy, so nothing flickers.
#pragma once

#include <windows.h>

#include <algorithm>

namespace window {

template <typename Paint>
void PaintBuffered(HWND window, Paint&& paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

} // namespace window
