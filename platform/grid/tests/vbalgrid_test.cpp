#include "platform/grid/gridlook.h"
#include "platform/grid/vbalgrid.h"

#include <gtest/gtest.h>

namespace {

// A plain parent window that hands the grid its notifications.
struct Host {
    HWND window = nullptr;
    grid::vbalGrid grid;

    static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp)
    {
        if (message == WM_NOTIFY) {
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
        grid.setAppendMode(true);
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    ~Host() { DestroyWindow(window); }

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
    EXPECT_EQ(host.itemText(1, 0), L"server 3");
    EXPECT_EQ(host.itemText(1, 1), L"127.0.0.3");
    EXPECT_EQ(host.grid.rows(), 5);
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(host.grid.hwnd())), 3);
}

TEST(vbalGrid, RedrawOffDefersTheCount)
{
    Host host;
    host.grid.setRedraw(false);
    for (int r = 1; r <= 50; ++r)
        host.grid.setCellText(r, 1, L"s");
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 0);
    host.grid.setRedraw(true);
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 50);
    host.grid.clear();
    EXPECT_EQ(ListView_GetItemCount(host.grid.hwnd()), 0);
    EXPECT_EQ(host.grid.columns(), 3);
}

TEST(vbalGrid, ClickingARowRaisesSelectionChangeWithItsNumber)
{
    Host host;
    for (int r = 1; r <= 4; ++r)
        host.grid.setCellText(r, 3, std::to_wstring(2300 + r));
    host.grid.setRowVisible(1, false);
    host.grid.flushCount();
    int seen = -1;
    host.grid.SelectionChange = [&](int row, int) { seen = row; };
    ListView_SetItemState(host.grid.hwnd(), 2, LVIS_SELECTED, LVIS_SELECTED); // third shown row
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(host.grid.selectedRow(), 4);
    seen = -1;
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
        host.grid.setRedraw(c.redraw);
        UpdateWindow(host.grid.hwnd());
        ValidateRect(host.grid.hwnd(), nullptr);
        for (int col = 1; col <= 3; ++col)
            host.grid.setCellText(c.row, col, L"changed");
        EXPECT_FALSE(pending()) << c.what << ": nothing before the next pass";
        host.grid.flushCount();
        EXPECT_EQ(pending(), c.repaints) << c.what;
        EXPECT_EQ(host.grid.cellText(c.row, 1), L"changed");
    }
    host.grid.setRedraw(true);
    EXPECT_TRUE(pending()) << "switching redraw on repaints the grid";
    // The message loop alone brings the list view up to date.
    host.grid.setCellText(201, 1, L"late");
    MSG m;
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
        while (PeekMessageW(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
               PeekMessageW(&m, nullptr, WM_TIMER + 1, 0xFFFF, PM_REMOVE))
            DispatchMessageW(&m);
    };
    auto shown = [&] { return ListView_GetItemCount(host.grid.hwnd()); };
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
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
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
    EXPECT_EQ(PixelOf(host.grid.groupingArea(), band.right - band.left - 3, 3), RGB(224, 224, 224));

    // Below the last row: the background picture from its top left.
    RECT row{};
    ListView_GetItemRect(host.grid.hwnd(), 1, &row, LVIR_BOUNDS);
    RECT header{};
    GetWindowRect(ListView_GetHeader(host.grid.hwnd()), &header);
    const int top = header.bottom - header.top;
    const int y = row.bottom + 40;
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 300, y), grid::BackgroundPicturePixel(300, y - top));

    // A selected row is white while the grid has no focus, the highlight colour with it.
    host.grid.setSelectedRow(1);
    RECT first{};
    ListView_GetItemRect(host.grid.hwnd(), 0, &first, LVIR_BOUNDS);
    SetFocus(host.window);
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 200, (first.top + first.bottom) / 2), RGB(255, 255, 255));
    SetFocus(host.grid.hwnd());
    EXPECT_EQ(PixelOf(host.grid.hwnd(), 200, (first.top + first.bottom) / 2), RGB(224, 224, 224));
}

} // namespace
