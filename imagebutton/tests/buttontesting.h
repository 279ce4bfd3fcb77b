// Helpers the image button's window tests share: made-up bitmaps and the button's window
// region.
#pragma once

#include <windows.h>

#include <cstdint>

#include "imagebutton/rbbuttons.h"

namespace imagebutton::testhelp {

// A 32-bit top-down bitmap from a function of (x, y) giving 0x00BBGGRR colours.
template <typename F> HBITMAP MakeBitmap(int w, int h, F colourAt)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = static_cast<uint32_t>(colourAt(x, y));
            px[y * w + x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    return bitmap;
}

// The point lies in the button's window region (false when the window has none).
inline bool InWindowRegion(const rbButtons_H& b, int x, int y)
{
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const bool in = GetWindowRgn(b.hWnd(), r) != ERROR && PtInRegion(r, x, y);
    DeleteObject(r);
    return in;
}

} // namespace imagebutton::testhelp
