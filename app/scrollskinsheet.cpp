/*
 * Paints the scroll-bar skin sheet into a 32-bit top-down DIB section and selects it into a memory
 * device context for the lists to copy from. When the bitmap or the context cannot be made, dc()
 * stays null.
 */
#include "app/scrollskinsheet.h"

#include <cstdint>

#include "app/scrollskin.h"

namespace app {

ScrollSkinSheet::ScrollSkinSheet()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kScrollSkinWidth;
    info.bmiHeader.biHeight = -kScrollSkinHeight; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits)
        return;
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kScrollSkinHeight; ++y) {
        for (int x = 0; x < kScrollSkinWidth; ++x) {
            // The red and blue bytes swap: 0x112233 from the sheet is stored as 0x332211.
            const uint32_t colour = ScrollSkinPixel(x, y); // red in the low byte
            // A 32-bit DIB holds blue in the low byte.
            pixels[y * kScrollSkinWidth + x] = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        }
    }
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_)
        previous_ = SelectObject(dc_, bitmap_);
}

ScrollSkinSheet::~ScrollSkinSheet()
{
    if (dc_) {
        // The bitmap is selected out again before the context and the bitmap are deleted.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

} // namespace app
