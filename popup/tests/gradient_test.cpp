// The gradient painter on a window: its properties and the pixels it paints. Draw locks
// window updates, which one window of the whole system can hold at a time, so every
// drawing check is in one test.
#include "popup/cgradient.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using popup::CGradient;

int Red(COLORREF c) { return GetRValue(c); }
int Blue(COLORREF c) { return GetBValue(c); }

// A window of the given client size, and a memory picture of the same size to draw into.
struct Canvas {
    HWND window = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int width, int height)
    {
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DestroyWindow(window);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

TEST(Gradient, PropertiesKeepAnglesInOneTurnAndResolveSystemColours)
{
    CGradient g;
    EXPECT_EQ(g.Color1(), 0xFFFFD0u);
    EXPECT_EQ(g.Color2(), 0x400000u);
    EXPECT_FLOAT_EQ(g.Angle(), 315);
    g.Angle(-45);
    EXPECT_FLOAT_EQ(g.Angle(), 315);
    g.Angle(360);
    EXPECT_FLOAT_EQ(g.Angle(), 0);
    g.Color1(0x80000005u);
    EXPECT_EQ(g.Color1(), GetSysColor(COLOR_WINDOW));
    g.Color2(0x80000019u); // not a system colour number the painter knows: kept as written
    EXPECT_EQ(g.Color2(), 0x80000019u);
    std::vector<uint32_t> colours;
    EXPECT_EQ(g.BlendColors(0x0000FF, 0xFF0000, 1, colours), 2);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x0000FF, 0xFF0000}));
}

TEST(Gradient, DrawsFromColor1ToColor2AtItsAngleAndNothingOnAOnePixelArea)
{
    constexpr int w = 100, h = 50;
    CGradient g;
    g.Color1(0x0000FF); // red
    g.Color2(0xFF0000); // blue

    {
        SCOPED_TRACE("angle 0: vertical lines, red at the left edge");
        Canvas c(w, h);
        g.Angle(0);
        ASSERT_TRUE(g.Draw(c.window, c.dc));
        EXPECT_EQ(c.at(0, 25), RGB(255, 0, 0));
        EXPECT_EQ(c.at(50, 0), c.at(50, h - 1));
        EXPECT_GT(Red(c.at(10, 25)), Red(c.at(90, 25)));
        EXPECT_GT(Blue(c.at(w - 1, 25)), 240);
    }
    {
        SCOPED_TRACE("angle 90: horizontal lines, red at the bottom");
        Canvas c(w, h);
        g.Angle(90);
        ASSERT_TRUE(g.Draw(c.window, c.dc));
        EXPECT_EQ(c.at(0, 30), c.at(w - 1, 30));
        EXPECT_GT(Red(c.at(50, h - 1)), 240);
        EXPECT_GT(Blue(c.at(50, 0)), 240);
        EXPECT_GT(Red(c.at(50, 40)), Red(c.at(50, 10)));
    }
    {
        SCOPED_TRACE("angle 315: red at the top left, blue at the bottom right");
        Canvas c(w, h);
        g.Angle(315);
        ASSERT_TRUE(g.Draw(c.window, c.dc));
        EXPECT_GT(Red(c.at(0, 0)), Red(c.at(50, 25)));
        EXPECT_GT(Red(c.at(50, 25)), Red(c.at(w - 1, h - 1)));
        EXPECT_GT(Blue(c.at(w - 1, h - 1)), Blue(c.at(50, 25)));
        // Lines run from the bottom left up to the top right: along one the colour holds.
        EXPECT_LT(std::abs(Red(c.at(40, 30)) - Red(c.at(50, 20))), 8);
    }
    for (SIZE thin : {SIZE{1, 50}, SIZE{100, 1}}) {
        SCOPED_TRACE(thin.cx);
        Canvas c(thin.cx, thin.cy);
        EXPECT_FALSE(g.Draw(c.window, c.dc));
        EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
    }
}

} // namespace
