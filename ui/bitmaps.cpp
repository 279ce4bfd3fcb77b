/*
 * Builds a 32-bit top-down DIB section from a Pixels image, moving each colour from
 * red-in-the-low-byte order into the bitmap's blue-in-the-low-byte order.
 */
#include "ui/bitmaps.h"

namespace ui {

HBITMAP CreateBitmapFromPixels(const Pixels& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto* out = static_cast<DWORD*>(bits);
    // One output pixel is written for each colour, so colors must hold width times height entries.
    for (std::size_t i = 0; i < pixels.colors.size(); ++i) {
        const std::uint32_t c = pixels.colors[i]; // red in the low byte; DIB rows are blue-green-red
        // Swaps the low and third bytes and drops the top one; 0x00332211, red 0x11, becomes
        // 0x00112233.
        out[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    GdiFlush();
    return bitmap;
}

} // namespace ui
