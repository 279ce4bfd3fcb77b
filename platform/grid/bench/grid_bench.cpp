// Fills the grid with server rows the way a list refresh does and prints the time per
// thousand rows for growing totals: the cost per row must not grow with the total.
#include "platform/grid/vbalgrid.h"

#include <chrono>
#include <cstdio>

namespace {

LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NOTIFY) {
        auto* grid = reinterpret_cast<grid::vbalGrid*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        LRESULT result = 0;
        if (grid && grid->handleNotify(reinterpret_cast<NMHDR*>(lp), result))
            return result;
    }
    return DefWindowProcW(w, message, wp, lp);
}

void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void FillRow(grid::vbalGrid& g, int r)
{
    g.setCellText(r, 1, L"Server number " + std::to_wstring(r));
    g.setCellText(r, 2, L"...");
    g.setCellText(r, 3, L"127.0.0.1");
    g.setCellText(r, 4, std::to_wstring(2302 + r));
    g.setCellText(r, 5, L"Bloodgulch");
    g.setCellText(r, 6, L"8/16");
    g.setCellForeColor(r, 6, RGB(255, 255, 255));
    g.setCellText(r, 7, L"Ctf");
    g.setCellText(r, 8, L"No");
}

double FillMs(int count)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GridBench";
    RegisterClassW(&wc);
    HWND window = CreateWindowW(L"GridBench", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                nullptr, wc.hInstance, nullptr);
    grid::vbalGrid g;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&g));
    g.create(window, 1, RECT{0, 0, 880, 560});
    const wchar_t* keys[] = {L"cName", L"cPing", L"cIP", L"cPort", L"cMap", L"cPlayers", L"cGameType", L"cPassword"};
    for (const wchar_t* key : keys)
        g.addColumn(key, key, grid::Align::Left, -1, 90);
    g.setAppendMode(true);
    const auto start = std::chrono::steady_clock::now();
    // As a refresh does it: every row written with redraw on, the window kept alive.
    for (int r = 1; r <= count; ++r) {
        FillRow(g, r);
        if (r % 100 == 0)
            Pump();
    }
    Pump();
    const double fill = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The same rows again with redraw off (the start-up load and the list filter do this).
    g.clear();
    const auto quietStart = std::chrono::steady_clock::now();
    g.setRedraw(false);
    for (int r = 1; r <= count; ++r)
        FillRow(g, r);
    g.setRedraw(true);
    Pump();
    const double quiet =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quietStart).count();
    // Rewriting the ping column of every row, as the ping sweep does.
    const auto pingStart = std::chrono::steady_clock::now();
    for (int r = 1; r <= count; ++r) {
        g.setCellText(r, 2, std::to_wstring(r % 300) + L" ms");
        if (r % 100 == 0)
            Pump();
    }
    Pump();
    const double ping =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pingStart).count();
    // Scroll through the whole list once, a page at a time.
    const auto scrollStart = std::chrono::steady_clock::now();
    for (int i = 0; i < count; i += 25) {
        ListView_EnsureVisible(g.hwnd(), i, FALSE);
        UpdateWindow(g.hwnd());
    }
    const double scroll =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scrollStart).count();
    std::printf("%6d rows: fill %8.1f ms (%7.1f ms per 1000), redraw off %7.1f ms, ping column %7.1f ms, "
                "scroll %8.1f ms\n",
                count, fill, fill * 1000.0 / count, quiet, ping, scroll);
    DestroyWindow(window);
    return fill;
}

} // namespace

int wmain()
{
    const int sizes[] = {1000, 2000, 5000, 10000};
    double perRow[4] = {};
    for (int i = 0; i < 4; ++i)
        perRow[i] = FillMs(sizes[i]) / sizes[i];
    std::printf("cost per row at 10000 / at 1000: %.2f (about 1 is linear)\n", perRow[3] / perRow[0]);
    return 0;
}
