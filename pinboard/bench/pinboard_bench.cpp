// Benchmark (not a test): filling the list with AddItem (its scroller shown), reading every
// row back with GetData, a Shift-click across all rows, and dragging the scroller's thumb
// from the track's top to its bottom one pixel at a time with a repaint after each move,
// each at 1,250, 2,500 and 5,000 rows. Prints the times and the ratio of each to the
// half-size run: about 2 when the work grows linearly, about 1 for the drag, whose steps
// repaint only the visible rows. The machine's load is printed beside them.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "pinboard/control.h"

namespace {

// Read by BenchShiftState, which wmain registers with pinboard::SetShiftStateProbe. Run sets it to
// 1 only around the timed shift step and back to 0 afterwards.
int g_shift = 0;
int BenchShiftState() { return g_shift; }

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dispatches every message queued for this thread, so those left by destroying a list are handled
// before the next run.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct Times {
    double add = 0, read = 0, shiftClick = 0, drag = 0;
    int dragSteps = 0;
};

// A flat grey sheet in the browser's sprite layout.
class Sheet {
public:
    // The 91 by 41 bitmap covers every rectangle Skin names. The largest x offset, 78, plus width
    // 13 gives 91, and a part at y 21 with height 20 reaches 41.
    Sheet()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, 91, 41);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, 91, 41};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    // The original object is selected back first, since GDI will not delete a bitmap still
    // selected into a DC.
    ~Sheet()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

void Skin(pinboard::_myFaves& list, HDC sheet)
{
    list.PictureData(sheet);
    list.GUI_SSOzadjeŠirina(13), list.GUI_SSOzadjeVišina(40), list.GUI_SSOzadjeX(26), list.GUI_SSOzadjeXD(26);
    list.GUI_SSDrsnikOzadjeŠirina(13), list.GUI_SSDrsnikOzadjeVišina(40), list.GUI_SSDrsnikOzadjeX(65);
    list.GUI_SSDrsnikOzadjeXD(78);
    list.GUI_SSDrsnikGorŠirina(13), list.GUI_SSDrsnikGorVišina(21), list.GUI_SSDrsnikGorX(39);
    list.GUI_SSDrsnikGorXD(52);
    list.GUI_SSDrsnikDolŠirina(13), list.GUI_SSDrsnikDolVišina(20), list.GUI_SSDrsnikDolX(39);
    list.GUI_SSDrsnikDolY(21), list.GUI_SSDrsnikDolXD(52), list.GUI_SSDrsnikDolYD(21);
    list.GUI_SSGorŠirina(13), list.GUI_SSGorVišina(17), list.GUI_SSGorXD(13);
    list.GUI_SSDolŠirina(13), list.GUI_SSDolVišina(17), list.GUI_SSDolY(17), list.GUI_SSDolXD(13), list.GUI_SSDolYD(17);
    list.AlwaysShowScroller(true);
    list.GUI();
    list.SetScroller(13, true, true, true, 13, 17, 13, 17, 41);
}

Times Run(HWND parent, int rows, HDC sheet)
{
    Times times;
    pinboard::_myFaves* list = nullptr;
    // A nonzero return means no control was made, and the run then reports zero for every time.
    if (pinboard::CreateControl(parent, 0, 0, 377, 337, 1, nullptr, &list) != 0)
        return times;
    HWND window = list->hWnd();
    Skin(*list, sheet);
    // The add time ends after UpdateWindow, so it includes painting the filled list as well as the
    // AddItem calls.
    auto start = Clock::now();
    for (int i = 1; i <= rows; ++i) {
        std::wstring n = std::to_wstring(i);
        list->AddItem(L"CTF", L"", (L"10.0." + n + L":2302").c_str(), (L"Lab server " + n).c_str());
    }
    UpdateWindow(window);
    times.add = Since(start);

    start = Clock::now();
    size_t characters = 0;
    // Rows are numbered from 1 through ListCount; the int16_t counter covers the 5,000 rows of the
    // largest run.
    for (int16_t i = 1; i <= list->ListCount(); ++i) {
        list->GetData(i);
        // Summing the lengths gives the reads a result, which the check below uses to report when
        // nothing came back.
        characters += wcslen(list->gTitle()) + wcslen(list->gHostName()) + wcslen(list->gGameType());
    }
    times.read = Since(start);
    if (characters == 0)
        std::printf("no rows read\n");

    // A plain press and release at (20, 8) comes before the Shift step.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
    // Shift is shown as held both through the probe and by a WM_KEYDOWN for VK_SHIFT; both are
    // undone once timing ends.
    g_shift = 1;
    SendMessageW(window, WM_KEYDOWN, VK_SHIFT, 1);
    start = Clock::now();
    // Timed with the row count as argument, while the probe reports 1, and closed by a repaint.
    list->MS(static_cast<int16_t>(rows));
    UpdateWindow(window);
    times.shiftClick = Since(start);
    g_shift = 0;
    SendMessageW(window, WM_KEYUP, VK_SHIFT, 0xC0000001);

    // The thumb dragged from the track's top to its bottom, a repaint after every pixel.
    const pinboard::Scroller& scroller = pinboard::ModelOf(list).scroller;
    // The press lands 6 pixels into the scroller and 5 below the thumb's top edge, so it falls on
    // the thumb. `room` is how far the thumb can travel in its track, one move per pixel.
    const int x = static_cast<int>(scroller.picScroll.left) + 6;
    const int grab = static_cast<int>(scroller.PicPoljeDrsnika.top + scroller.PicDrsnik.top) + 5;
    const int room = static_cast<int>(scroller.PicPoljeDrsnika.height - scroller.PicDrsnik.height);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, grab));
    start = Clock::now();
    for (int step = 1; step <= room; ++step) {
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, grab + step));
        UpdateWindow(window);
    }
    times.drag = Since(start);
    times.dragSteps = room;
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, grab + room));
    // After the full drag the list's top should equal the control height, 337, minus the list
    // height.
    if (pinboard::ModelOf(list).picFaves.top != 337 - pinboard::ModelOf(list).picFaves.height)
        std::printf("the drag did not reach the end of the list\n");

    // The window goes first and Release second; Pump then handles whatever messages the teardown
    // left.
    DestroyWindow(window);
    list->Release();
    Pump();
    return times;
}

std::string LoadAverage()
{
    // Returns the first line of the load-average file, or "n/a" when it cannot be opened or is
    // empty.
    std::ifstream file("Z:\\proc\\loadavg");
    std::string line;
    if (!file || !std::getline(file, line))
        return "n/a";
    return line;
}

} // namespace

// Registers the shift probe before any control exists. Every run is hosted in one plain
// DefWindowProcW window of 400 by 380, which holds the 377 by 337 control.
int wmain()
{
    pinboard::SetShiftStateProbe(&BenchShiftState);
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PinboardBenchHost";
    RegisterClassExW(&wc);
    HWND parent = CreateWindowExW(0, L"PinboardBenchHost", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 380,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    Sheet sheet;
    // These times are thrown away, so the three measured runs do not carry first-use costs.
    Run(parent, 500, sheet.dc()); // warm-up: fonts, classes
    const int sizes[] = {1250, 2500, 5000};
    Times results[3];
    for (int i = 0; i < 3; ++i)
        results[i] = Run(parent, sizes[i], sheet.dc());
    std::printf("load average: %s\n", LoadAverage().c_str());
    std::printf("%8s %14s %14s %16s %22s\n", "rows", "AddItem ms", "GetData ms", "Shift-click ms",
                "thumb drag ms (steps)");
    for (int i = 0; i < 3; ++i)
        std::printf("%8d %14.2f %14.3f %16.2f %15.2f (%d)\n", sizes[i], results[i].add, results[i].read,
                    results[i].shiftClick, results[i].drag, results[i].dragSteps);
    std::printf("ratio to the half-size run (2.0 = linear; the drag 1.0 = independent of the rows):\n");
    // Each size doubles the one before, so each ratio compares a run with the run of half its
    // rows.
    for (int i = 1; i < 3; ++i)
        std::printf("%8d %14.2f %14.2f %16.2f %22.2f\n", sizes[i], results[i].add / results[i - 1].add,
                    results[i].read / results[i - 1].read, results[i].shiftClick / results[i - 1].shiftClick,
                    results[i].drag / results[i - 1].drag);
    DestroyWindow(parent);
    return 0;
}
