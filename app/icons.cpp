/*
 * Draws every picture of the two image lists with GDI at run time. Each picture is painted into a
 * fresh 16x16 bitmap that is first filled with a magenta key colour, and ImageList_AddMasked then
 * makes every pixel still in that colour transparent. The shape helpers select a pen and brush,
 * draw one shape, then restore and delete the GDI objects, so a picture is a short run of them.
 * The order of the Add calls fixes each picture's index, which the icon enum and ListImageIndex
 * depend on.
 */
#include "app/icons.h"

#include <functional>

namespace app {

namespace {

// Pixels left in this colour after painting become the mask's transparent part, so no picture can
// show it as a real colour.
constexpr COLORREF kKey = RGB(255, 0, 255);

void Add(HIMAGELIST list, const std::function<void(HDC)>& paint)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(dc, &all, key);
    DeleteObject(key);
    paint(dc);
    // The bitmap is deselected before the list takes it and deleted after; the image list keeps
    // its own copy of the pixels.
    SelectObject(dc, old);
    ImageList_AddMasked(list, bitmap, kKey);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Fills and outlines one shape with a solid brush and a one-pixel pen.
template <typename Shape>
void Filled(HDC dc, COLORREF fill, COLORREF edge, Shape draw)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ ob = SelectObject(dc, brush);
    HGDIOBJ op = SelectObject(dc, pen);
    draw();
    // The previous objects go back in before deleting, because DeleteObject cannot free a brush or
    // pen that is still selected into a device context.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(brush);
    DeleteObject(pen);
}

void Box(HDC dc, int l, int t, int r, int b, COLORREF fill, COLORREF edge)
{
    Filled(dc, fill, edge, [&] { Rectangle(dc, l, t, r, b); });
}

void Disc(HDC dc, int l, int t, int r, int b, COLORREF fill, COLORREF edge)
{
    Filled(dc, fill, edge, [&] { Ellipse(dc, l, t, r, b); });
}

void Poly(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge)
{
    Filled(dc, fill, edge, [&] { Polygon(dc, points, count); });
}

// Draws the padlock's hoop as an arc with two legs. Open shifts the whole hoop 4 pixels right and
// shortens the left leg to end at y 5 instead of 8, so it stops short of the body's top at y 7.
void Shackle(HDC dc, bool open)
{
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(190, 190, 200));
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int shift = open ? 4 : 0;
    // The arc runs in GDI's default counter-clockwise direction from the right middle to the left
    // middle of its 8x10 box, which draws the upper half.
    Arc(dc, 4 + shift, 1, 12 + shift, 11, 12 + shift, 6, 4 + shift, 6);
    MoveToEx(dc, 5 + shift, 6, nullptr);
    LineTo(dc, 5 + shift, open ? 5 : 8);
    MoveToEx(dc, 11 + shift, 6, nullptr);
    LineTo(dc, 11 + shift, 8);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
}

void Padlock(HDC dc, bool open)
{
    // The shackle goes first so that the body painted after it covers the legs' lower ends.
    Shackle(dc, open);
    Box(dc, 3, 7, 14, 15, RGB(232, 180, 40), RGB(140, 100, 10));
    Box(dc, 8, 9, 10, 13, RGB(90, 60, 0), RGB(90, 60, 0));
}

void Soldier(HDC dc, COLORREF suit)
{
    Disc(dc, 5, 1, 11, 7, RGB(120, 200, 120), RGB(30, 80, 30));
    Box(dc, 6, 3, 11, 5, RGB(255, 190, 60), RGB(200, 130, 20)); // visor
    // The body is a trapezoid that widens from the shoulders at y 8 to the bottom row.
    POINT body[] = {{3, 15}, {4, 8}, {12, 8}, {13, 15}};
    Poly(dc, body, 4, suit, RGB(20, 60, 20));
}

void Clip(HDC dc)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 200, 210));
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, 5, 1, 11, 15, 6, 6);
    RoundRect(dc, 7, 4, 10, 12, 3, 3);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
}

void FlagPicture(HDC dc, COLORREF cloth)
{
    Box(dc, 3, 1, 5, 15, RGB(160, 160, 160), RGB(100, 100, 100));
    // Five points make a pennant with a notch cut in to x 11 on its fly edge.
    POINT cloth_[] = {{5, 2}, {14, 2}, {11, 5}, {14, 8}, {5, 8}};
    Poly(dc, cloth_, 5, cloth, RGB(60, 20, 20));
}

// A white square with a horizontal bar; plus adds the vertical bar, which crosses it in the
// middle.
void SignBox(HDC dc, bool plus)
{
    Box(dc, 3, 3, 13, 13, RGB(255, 255, 255), RGB(100, 100, 120));
    Box(dc, 5, 7, 11, 9, RGB(20, 20, 60), RGB(20, 20, 60));
    if (plus)
        Box(dc, 7, 5, 9, 11, RGB(20, 20, 60), RGB(20, 20, 60));
}

} // namespace

HIMAGELIST CreateGridIcons()
{
    // Room for 15 images, matching the 15 Add calls below, whose order is the icon enum's order
    // from Empty to TriangleDown.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 15, 0);
    // An empty picture: the whole bitmap stays in the key colour, so index 0 is fully transparent.
    Add(list, [](HDC) {});
    Add(list, [](HDC dc) { Padlock(dc, false); });
    Add(list, [](HDC dc) { Padlock(dc, true); });
    Add(list, [](HDC dc) { Soldier(dc, RGB(60, 140, 60)); });
    Add(list, [](HDC dc) {
        Box(dc, 1, 2, 15, 12, RGB(200, 200, 210), RGB(80, 80, 90));
        Box(dc, 3, 4, 13, 10, RGB(40, 110, 220), RGB(20, 60, 140));
        Box(dc, 5, 12, 11, 15, RGB(160, 160, 170), RGB(80, 80, 90));
    });
    Add(list, [](HDC dc) {
        POINT t[] = {{8, 1}, {15, 14}, {1, 14}};
        Poly(dc, t, 3, RGB(255, 210, 0), RGB(120, 90, 0));
        Box(dc, 7, 5, 9, 10, RGB(0, 0, 0), RGB(0, 0, 0));
        Box(dc, 7, 11, 9, 13, RGB(0, 0, 0), RGB(0, 0, 0));
    });
    Add(list, [](HDC dc) {
        POINT page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}};
        Poly(dc, page, 5, RGB(255, 255, 255), RGB(120, 120, 130));
    });
    Add(list, [](HDC dc) { FlagPicture(dc, RGB(60, 120, 230)); });
    Add(list, [](HDC dc) { Clip(dc); });
    Add(list, [](HDC dc) { FlagPicture(dc, RGB(220, 30, 30)); });
    // PaperClip2 is drawn the same as PaperClip.
    Add(list, [](HDC dc) { Clip(dc); });
    Add(list, [](HDC dc) { SignBox(dc, false); });
    Add(list, [](HDC dc) { SignBox(dc, true); });
    Add(list, [](HDC dc) {
        POINT t[] = {{8, 4}, {13, 11}, {3, 11}};
        Poly(dc, t, 3, RGB(220, 220, 230), RGB(120, 120, 130));
    });
    Add(list, [](HDC dc) {
        POINT t[] = {{3, 5}, {13, 5}, {8, 12}};
        Poly(dc, t, 3, RGB(220, 220, 230), RGB(120, 120, 130));
    });
    return list;
}

HIMAGELIST CreateListImages()
{
    // Six pictures; ListImageIndex maps the keys of the last two, indexes 4 and 5.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 6, 0);
    Add(list, [](HDC dc) { Soldier(dc, RGB(70, 110, 200)); }); // a person: players and teams
    Add(list, [](HDC dc) { Soldier(dc, RGB(200, 50, 50)); });
    Add(list, [](HDC dc) { Soldier(dc, RGB(50, 80, 220)); });
    Add(list, [](HDC dc) { FlagPicture(dc, RGB(230, 200, 40)); });
    Add(list, [](HDC dc) { Disc(dc, 2, 2, 14, 14, RGB(40, 220, 80), RGB(10, 100, 30)); }); // "on"
    Add(list, [](HDC dc) { Disc(dc, 2, 2, 14, 14, RGB(220, 50, 40), RGB(110, 20, 10)); }); // "off"
    return list;
}

// The indexes follow the Add order in CreateListImages: the green disc is the fifth picture (4)
// and the red one the sixth (5).
int ListImageIndex(std::wstring_view key)
{
    if (key == L"on")
        return 4;
    if (key == L"off")
        return 5;
    return -1;
}

} // namespace app
