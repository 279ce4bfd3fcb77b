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
