/*
 * Drives a real vbalGrid inside a plain top-level window and checks what its list view shows: the
 * item count, the text at each shown position, selection, deferred repaints, count updates and
 * painted pixels. Each test builds its own Host, which forwards WM_NOTIFY to handleNotify so that
 * list notifications reach the grid. Many tests call flushCount to apply what the grid otherwise
 * leaves for a later pass of the message loop. The look tests paint the list into memory bitmaps
 * or read the screen, and compare the pixels with text drawn directly or with
 * BackgroundPicturePixel.
 */
#include "platform/grid/gridlook.h"
#include "platform/grid/vbalgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A plain parent window that hands the grid its notifications.
struct Host {
    HWND window = nullptr;
    grid::vbalGrid grid;

    static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp)
    {
        if (message == WM_NOTIFY) {
            // The Host pointer is stored only after CreateWindowW returns, so messages sent during
            // creation find null and fall through to DefWindowProcW.
            auto* self = reinterpret_cast<Host*>(GetWindowLongPtrW(w, GWLP_USERDATA));
            LRESULT result = 0;
            if (self && self->grid.handleNotify(reinterpret_cast<NMHDR*>(lp), result))
                return result;
        }
        return DefWindowProcW(w, message, wp, lp);
    }

    Host()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GridTestHost";
        RegisterClassW(&wc);
        window = CreateWindowW(L"GridTestHost", L"grid", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr, nullptr,
                               wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        RECT r{0, 0, 600, 360};
        grid.create(window, 100, r);
        grid.addColumn(L"cName", L"Server Name ", grid::Align::Left, -1, 165);
        grid.addColumn(L"cIP", L"IP", grid::Align::Left, -1, 70);
        grid.addColumn(L"cPort", L"Port", grid::Align::Left, -1, 50);
        // Append mode lets the tests fill rows simply by writing a cell of the row after the last.
        grid.setAppendMode(true);
        // Shown without activation; the look tests read what the list paints on screen.
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    ~Host() { DestroyWindow(window); }

    // Reads the list view's text at a 0-based shown position and a 0-based subitem, which is the
    // column number minus 1; longer text is cut to 255 characters.
    std::wstring itemText(int position, int subItem)
    {
        wchar_t buffer[256] = {};
        ListView_GetItemText(grid.hwnd(), position, subItem, buffer, 256);
        return buffer;
    }
};

} // namespace

TEST(vbalGrid, ListShowsTheModelAndHidesRows)
{
    Host host;
    for (int r = 1; r <= 5; ++r) {
        host.grid.setCellText(r, 1, L"server " + std::to_wstring(r));
        host.grid.setCellText(r, 2, L"127.0.0." + std::to_wstring(r));
    }
    host.grid.flushCount();
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 5);
    host.grid.setRowVisible(2, false);
    host.grid.flushCount(); // the list view follows at the next pass of the message loop
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 4);
    // With row 2 hidden, shown position 1 is row 3.
    EXPECT_EQ(host.itemText(1, 0), L"server 3");
    EXPECT_EQ(host.itemText(1, 1), L"127.0.0.3");
    EXPECT_EQ(host.grid.rows(), 5);
    // The header holds one item per column, and hiding a row leaves the model's row count
    // unchanged.
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(host.grid.hwnd())), 3);
}

TEST(vbalGrid, RedrawOffDefersTheCount)
{
    Host host;
    // With redraw off, writing 50 rows leaves the list view's count at 0; switching redraw back on
    // applies it without flushCount.
    host.grid.setRedraw(false);
    for (int r = 1; r <= 50; ++r)
        host.grid.setCellText(r, 1, L"s");
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 0);
    host.grid.setRedraw(true);
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 50);
    // clear empties the list at once but keeps the columns.
    host.grid.clear();
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 0);
    EXPECT_EQ(host.grid.columns(), 3);
}

TEST(vbalGrid, ClickingARowRaisesSelectionChangeWithItsNumber)
{
    Host host;
    for (int r = 1; r <= 4; ++r)
        host.grid.setCellText(r, 3, std::to_wstring(2300 + r));
    // With row 1 hidden, shown positions 0, 1 and 2 hold rows 2, 3 and 4, so selecting position 2
    // must report row 4, the model number rather than the position.
    host.grid.setRowVisible(1, false);
    host.grid.flushCount();
    int seen = -1;
    host.grid.SelectionChange = [&](int row, int) { seen = row; };
    ListView_SetItemState(host.grid.hwnd(), 2, LVIS_SELECTED, LVIS_SELECTED); // third shown row
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(host.grid.selectedRow(), 4);
    seen = -1;
    // Row 2 is now at shown position 0; selecting it from code moves the list selection there
    // without calling SelectionChange.
    host.grid.setSelectedRow(2); // selecting from code raises nothing
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(ListView_GetNextItem(host.grid.hwnd(), -1, LVNI_SELECTED), 0);
}

TEST(vbalGrid, WritesRepaintOnlyRowsOnScreenAndOnlyAtTheNextPass)
{
    Host host;
    for (int r = 1; r <= 200; ++r)
        host.grid.setCellText(r, 1, L"server " + std::to_wstring(r));
    host.grid.flushCount();
    // Paints everything pending so the cases start with no update region.
    UpdateWindow(host.grid.hwnd());
    auto pending = [&] {
        RECT r{};
        return GetUpdateRect(host.grid.hwnd(), &r, FALSE) != FALSE;
    };
    ASSERT_FALSE(pending());

    struct Case {
        const char* what;
        int row;
        bool redraw;
        bool repaints;
    } cases[] = {
        {"a row on screen", 2, true, true},
        {"a row far below the page", 180, true, false},
        {"a row on screen with redraw off", 3, false, false},
    };
    for (const Case& c : cases) {
        // Each case sets its own redraw state; UpdateWindow and ValidateRect then clear anything
        // left pending, so pending() sees only this case's writes.
        host.grid.setRedraw(c.redraw);
        UpdateWindow(host.grid.hwnd());
        ValidateRect(host.grid.hwnd(), nullptr);
        for (int col = 1; col <= 3; ++col)
            host.grid.setCellText(c.row, col, L"changed");
        EXPECT_FALSE(pending()) << c.what << ": nothing before the next pass";
        host.grid.flushCount();
        // Only a written row inside the visible page, with redraw on, leaves an update region
        // after the flush; row 180 lies well below what a 360-pixel-high list shows.
        EXPECT_EQ(pending(), c.repaints) << c.what;
        EXPECT_EQ(host.grid.cellText(c.row, 1), L"changed");
    }
    host.grid.setRedraw(true);
    EXPECT_TRUE(pending()) << "switching redraw on repaints the grid";
    // The message loop alone brings the list view up to date.
    host.grid.setCellText(201, 1, L"late");
    MSG m;
    // Dispatches everything queued until the queue is empty; flushCount is never called here, yet
    // the count reaches 201.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 201);
}

TEST(vbalGrid, HidingManyRowsUpdatesTheListOnce)
{
    Host host;
    for (int r = 1; r <= 1000; ++r)
        host.grid.setCellText(r, 1, std::to_wstring(r));
    host.grid.flushCount();
    // Hides the 500 odd rows; the list count changes only at the flush, in one step, leaving the
    // even rows 2..1000.
    for (int r = 1; r <= 1000; r += 2)
        host.grid.setRowVisible(r, false);
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 1000) << "not yet";
    host.grid.flushCount();
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 500);
    EXPECT_EQ(host.itemText(0, 0), L"2");
    EXPECT_EQ(host.itemText(499, 0), L"1000");
}

TEST(vbalGrid, RowsArrivingPassAfterPassTellTheListTheirCountAtMostEveryInterval)
{
    Host host;
    // One pass of the message loop, timers left queued: the test drives the timer itself.
    auto pass = [] {
        MSG m;
        // The two ranges around WM_TIMER leave timer messages queued, so the count timer runs only
        // when the test sends it below.
        while (PeekMessageW(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
               PeekMessageW(&m, nullptr, WM_TIMER + 1, 0xFFFF, PM_REMOVE))
            DispatchMessageW(&m);
    };
    auto shown = [&] { return ListView_GetItemCount(host.grid.hwnd()); };
    // Two rounds check that clear starts a new fill, whose first row again shows at once.
    for (int round = 0; round < 2; ++round) {
        host.grid.setCellText(1, 1, L"first");
        pass();
        EXPECT_EQ(shown(), 1) << "the first row of a fill shows at once";
        for (int r = 2; r <= 5; ++r) {
            host.grid.setCellText(r, 1, L"row " + std::to_wstring(r));
            pass();
        }
        EXPECT_EQ(shown(), 1) << "rows right behind it wait for the interval";
        EXPECT_EQ(host.grid.rows(), 5);
        // Delivers the grid's count timer message directly and synchronously.
        SendMessageW(host.grid.hwnd(), WM_TIMER, grid::vbalGrid::kCountTimerId, 0);
        EXPECT_EQ(shown(), 5) << "the timer brings them";
        EXPECT_EQ(host.itemText(4, 0), L"row 5");
        host.grid.clear();
        EXPECT_EQ(shown(), 0);
    }
    // A direct flush is never held back.
    host.grid.setCellText(1, 1, L"a");
    pass();
    host.grid.setCellText(2, 1, L"b");
    host.grid.flushCount();
    EXPECT_EQ(shown(), 2);
}

namespace {

COLORREF PixelOf(HWND window, int x, int y)
{
    // Forces a synchronous repaint with erase before reading, so the pixel is what the window
    // paints now; the result is a COLORREF, 0x00BBGGRR.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// Pixels 0x00RRGGBB of an area, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> values;
    // Row-major: index y * width + x.
    uint32_t at(int x, int y) const { return values[static_cast<size_t>(y * width + x)]; }
};

// Paints into a 32-bit bitmap of `width` x `height` and reads back the area `r` of it.
template <typename Paint>
Pixels PaintedPixels(int width, int height, const RECT& r, Paint paint)
{
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row y starts at y * width in the bits; 32 bits
    // per pixel with BI_RGB.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // Finishes batched GDI drawing before the bits are read.
    GdiFlush();
    Pixels pixels{r.right - r.left, r.bottom - r.top, {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.values.push_back(static_cast<const uint32_t*>(bits)[y * width + x] & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// The part of `pixels` that differs from `back`: the ink of the text drawn on it.
Pixels Ink(const Pixels& pixels, uint32_t back)
{
    // The box starts inverted, so any differing pixel shrinks it; with no ink, width and height
    // come out 0 and the loops below run no times.
    int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.at(x, y) != back) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Pixels ink{std::max(right - left + 1, 0), std::max(bottom - top + 1, 0), {}};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink.values.push_back(pixels.at(x, y));
    return ink;
}

TEST(vbalGridLook, AFullServersCountReadsWholeInTheNarrowPlayersColumn)
{
    Host host;
    // As the main window has it: Verdana 8.25 points, 16-pixel pictures, players 45 pixels wide.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Verdana");
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    host.grid.setFont(font);
    host.grid.setImageList(images);
    // Column 4, only 45 pixels wide, holds the players count.
    host.grid.addColumn(L"cPlayers", L"", grid::Align::Left, -1, 45);
    host.grid.setCellText(1, 1, L"Full Server");
    host.grid.setCellText(1, 4, L"16/16");
    host.grid.setCellForeColor(1, 4, RGB(255, 0, 0));
    host.grid.flushCount();

    HWND list = host.grid.hwnd();
    RECT client{}, line{}, column{};
    GetClientRect(list, &client);
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &line, LVIR_BOUNDS));
    // Header item 3 is the fourth column; the cell is its x range across the first row's y range.
    ASSERT_TRUE(Header_GetItemRect(ListView_GetHeader(list), 3, &column));
    ASSERT_EQ(column.right - column.left, 45);
    const RECT cell{column.left, line.top, column.right, line.bottom};
    // WM_PRINTCLIENT paints the list's client area, background included, into the bitmap, and only
    // the cell is read back.
    const Pixels shown = PaintedPixels(client.right, client.bottom, cell, [&](HDC dc) {
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
    // The same text drawn whole on the row's colour.
    const COLORREF back = host.grid.colors().back;
    // The reference: 16/16 in the same font and red, drawn unclipped on the row's back colour.
    const Pixels whole = PaintedPixels(100, 40, RECT{0, 0, 100, 40}, [&](HDC dc) {
        HBRUSH brush = CreateSolidBrush(back);
        RECT all{0, 0, 100, 40};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 0, 0));
        TextOutW(dc, 4, 4, L"16/16", 5);
        SelectObject(dc, old);
    });
    // COLORREF is 0x00BBGGRR, so it is turned into 0x00RRGGBB to compare with Pixels.
    const uint32_t backPixel = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
    const Pixels shownInk = Ink(shown, backPixel), wholeInk = Ink(whole, backPixel);
    ASSERT_GT(wholeInk.width, 0);
    // Equal ink boxes and equal pixels mean the cell shows every part of the text, with nothing
    // cut off by the 45-pixel width.
    EXPECT_EQ(shownInk.width, wholeInk.width);
    EXPECT_EQ(shownInk.height, wholeInk.height);
    EXPECT_TRUE(shownInk.values == wholeInk.values) << "the cell shows 16/16 as it is drawn whole";

    // Detached from the grid first, then destroyed.
    host.grid.setImageList(nullptr);
    ImageList_Destroy(images);
    host.grid.setFont(nullptr);
    DeleteObject(font);
}

TEST(vbalGridLook, GroupingAreaBackgroundPictureAndHighlightWithoutFocus)
{
    Host host;
    for (int r = 1; r <= 2; ++r)
        host.grid.setCellText(r, 1, L"Server " + std::to_wstring(r));
    host.grid.flushCount();

    // The grouping area sits above the list, in its own grey.
    RECT band{}, list{};
    GetWindowRect(host.grid.groupingArea(), &band);
    GetWindowRect(host.grid.hwnd(), &list);
    EXPECT_EQ(band.bottom, list.top);
    EXPECT_EQ(band.bottom - band.top, grid::kGroupingAreaHeight);
    // A pixel 3 in from the band's top right corner must be the grouping area's grey.
    EXPECT_EQ(PixelOf(host.grid.groupingArea(), band.right - band.left - 3, 3), RGB(224, 224, 224));

    // Below the last row: the background picture from its top left.
    RECT row{};
    ListView_GetItemRect(host.grid.hwnd(), 1, &row, LVIR_BOUNDS);
    RECT header{};
    GetWindowRect(ListView_GetHeader(host.grid.hwnd()), &header);
    // The list's client coordinates include the header, so the picture's row is y minus the header
    // height.
    const int top = header.bottom - header.top;
    // 40 pixels below the second row's bottom lies in the area below the last row.
    const int y = row.bottom + 40;
    // BackgroundPicturePixel returns 0x00BBGGRR, the same layout as COLORREF, so the two compare
    // directly.
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 300, y), grid::BackgroundPicturePixel(300, y - top));

    // A selected row is white while the grid has no focus, the highlight colour with it.
    host.grid.setSelectedRow(1);
    RECT first{};
    ListView_GetItemRect(host.grid.hwnd(), 0, &first, LVIR_BOUNDS);
    // Focus goes to the parent window, so the grid has none.
    SetFocus(host.window);
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 200, (first.top + first.bottom) / 2), RGB(255, 255, 255));
    SetFocus(host.grid.hwnd());
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 200, (first.top + first.bottom) / 2), RGB(224, 224, 224));
}

} // namespace
