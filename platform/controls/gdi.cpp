#include "platform/controls/gdi.h"

#include "platform/controls/units.h"

#include <iterator>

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

HCURSOR CursorForPointer(long mousePointer)
{
    // 1 arrow, 2 cross, 3 I-beam, 4 icon, 5 size, 6 size NE-SW, 7 size N-S, 8 size NW-SE,
    // 9 size W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow
    // and question mark, 15 size all.
    static const LPCWSTR cursors[] = {nullptr,      IDC_ARROW,  IDC_CROSS,  IDC_IBEAM,       IDC_ICON, IDC_SIZEALL,
                                      IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE,    IDC_UPARROW, IDC_WAIT,
                                      IDC_NO,       IDC_APPSTARTING, IDC_HELP, IDC_SIZEALL};
    if (mousePointer < 1 || mousePointer >= static_cast<long>(std::size(cursors)))
        return nullptr;
    return LoadCursorW(nullptr, cursors[mousePointer]);
}

} // namespace controls
