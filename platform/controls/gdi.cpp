#include "platform/controls/gdi.h"

#include "platform/controls/units.h"

namespace controls {

COLORREF ResolveColour(uint32_t colour)
{
    if (colour & 0x80000000u)
        return GetSysColor(static_cast<int>(colour & 0xFF));
    return colour & 0xFFFFFF;
}

namespace {
int ScreenDpi(int index)
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, index) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}
} // namespace

int ScreenDpiX() { return ScreenDpi(LOGPIXELSX); }
int ScreenDpiY() { return ScreenDpi(LOGPIXELSY); }

LOGFONTW MakeLogFont(const FontDesc& font, int dpiY)
{
    LOGFONTW lf{};
    lf.lfHeight = FontHeightFromPoints(font.size, dpiY > 0 ? dpiY : ScreenDpiY());
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? 1 : 0;
    lf.lfUnderline = font.underline ? 1 : 0;
    lf.lfStrikeOut = font.strikeout ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(font.charset ? font.charset : DEFAULT_CHARSET);
    // Room for the terminating zero: at most LF_FACESIZE - 1 characters.
    size_t n = font.name.size() < LF_FACESIZE - 1 ? font.name.size() : LF_FACESIZE - 1;
    font.name.copy(lf.lfFaceName, n);
    lf.lfFaceName[n] = 0;
    return lf;
}

HFONT CreateFontFor(const FontDesc& font, int dpiY)
{
    LOGFONTW lf = MakeLogFont(font, dpiY);
    return CreateFontIndirectW(&lf);
}

} // namespace controls
