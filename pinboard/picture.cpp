/*
 * Converts a background picture between three forms: a host's HBITMAP, the control's own top-down
 * 32-bit DIB section, and the bytes of a bitmap file image. Each conversion creates its DIB
 * through NewPicture and moves the pixels with GetDIBits or SetDIBits against the screen's device
 * context. A short row count counts as failure and gives an empty Bitmap. PictureSize supplies the
 * sizes, and the bmpfile helpers read and build the file layout.
 */
#include "pinboard/picture.h"

#include <cstring>
#include <memory>

#include "pinboard/bmpfile.h"

namespace pinboard {

namespace {

// A top-down 32-bit image; `bits` points at its pixels.
Bitmap NewPicture(int width, int height, void*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the first row in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bits = nullptr;
    Bitmap picture(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // If CreateDIBSection fails, `bits` stays null; resetting the handle makes an empty Bitmap the
    // only failure sign that callers need to test.
    if (!bits)
        picture.reset();
    return picture;
}

} // namespace

SIZE PictureSize(HBITMAP picture)
{
    BITMAP info{};
    if (!picture || !GetObjectW(picture, sizeof info, &info))
        return SIZE{0, 0};
    // A top-down bitmap reports a negative bmHeight, so -480 becomes 480.
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

Bitmap CopyPicture(HBITMAP source)
{
    const SIZE size = PictureSize(source);
    // A side outside 1..kMaxPictureSide gives an empty copy before any pixel memory is allocated.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxPictureSide || size.cy > kMaxPictureSide)
        return Bitmap();
    void* bits = nullptr;
    Bitmap copy = NewPicture(size.cx, size.cy, bits);
    if (!copy)
        return copy;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // GetDIBits converts the source, whatever its format, into the 32-bit top-down layout of
    // `info`, writing directly into the copy's pixels. It returns the number of rows copied.
    const int rows = GetDIBits(screen, source, 0, static_cast<UINT>(size.cy), bits, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != size.cy)
        return Bitmap();
    return copy;
}

Bitmap PictureFromBytes(const uint8_t* bytes, size_t size)
{
    const auto layout = ReadBmpLayout(bytes, size);
    if (!layout)
        return Bitmap();
    // The header and colour table sit in uint32_t storage, so the BITMAPINFO read through `header`
    // is 4-byte aligned.
    std::vector<uint32_t> info = BitmapInfoBlock(bytes, *layout);
    const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
    void* bits = nullptr;
    Bitmap picture = NewPicture(layout->width, layout->height, bits);
    if (!picture)
        return picture;
    HDC screen = GetDC(nullptr);
    // The file's rows, in their own format and order, are converted into the picture's top-down 32
    // bits.
    const int rows = SetDIBits(screen, picture.get(), 0, static_cast<UINT>(layout->height),
                               bytes + layout->pixelOffset, header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != layout->height)
        return Bitmap();
    return picture;
}

std::vector<uint8_t> PictureBytes(HBITMAP picture)
{
    const SIZE size = PictureSize(picture);
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    // The rows top first, whichever way the bitmap keeps them.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Each pixel takes one uint32_t and 32-bit rows need no padding, so 100 x 50 pixels give 5000
    // entries.
    std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, picture, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != size.cy)
        return {};
    return MakeBmpFile(size.cx, size.cy, pixels.data());
}

} // namespace pinboard
