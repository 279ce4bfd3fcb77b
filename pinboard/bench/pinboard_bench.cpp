// Benchmark (not a test): filling the list with AddItem, reading every row back with
// GetData, and a Shift-click across all rows, each at 1,250, 2,500 and 5,000 rows. Prints
// the times and the ratio of each to the half-size run: about 2 when the work grows
// linearly. The machine's load is printed beside them.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "pinboard/control.h"

namespace {

int g_shift = 0;
int BenchShiftState() { return g_shift; }

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct Times {
    double add = 0, read = 0, shiftClick = 0;
};

Times Run(HWND parent, int rows)
{
    Times times;
    pinboard::_myFaves* list = nullptr;
    if (pinboard::CreateControl(parent, 0, 0, 377, 337, 1, nullptr, &list) != 0)
        return times;
    HWND window = list->hWnd();
    auto start = Clock::now();
    for (int i = 1; i <= rows; ++i) {
        std::wstring n = std::to_wstring(i);
        list->AddItem(L"CTF", L"", (L"10.0." + n + L":2302").c_str(), (L"Lab server " + n).c_str());
    }
    UpdateWindow(window);
    times.add = Since(start);

    start = Clock::now();
    size_t characters = 0;
    for (int16_t i = 1; i <= list->ListCount(); ++i) {
        list->GetData(i);
        characters += wcslen(list->gTitle()) + wcslen(list->gHostName()) + wcslen(list->gGameType());
    }
    times.read = Since(start);
    if (characters == 0)
        std::printf("no rows read\n");

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
    g_shift = 1;
    SendMessageW(window, WM_KEYDOWN, VK_SHIFT, 1);
    start = Clock::now();
    list->MS(static_cast<int16_t>(rows));
    UpdateWindow(window);
    times.shiftClick = Since(start);
    g_shift = 0;
    SendMessageW(window, WM_KEYUP, VK_SHIFT, 0xC0000001);

    DestroyWindow(window);
    list->Release();
    Pump();
    return times;
}

std::string LoadAverage()
{
    std::ifstream file("Z:\\proc\\loadavg");
    std::string line;
    if (!file || !std::getline(file, line))
        return "n/a";
    return line;
}

} // namespace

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
    Run(parent, 500); // warm-up: fonts, classes
    const int sizes[] = {1250, 2500, 5000};
    Times results[3];
    for (int i = 0; i < 3; ++i)
        results[i] = Run(parent, sizes[i]);
    std::printf("load average: %s\n", LoadAverage().c_str());
    std::printf("%8s %14s %14s %16s\n", "rows", "AddItem ms", "GetData ms", "Shift-click ms");
    for (int i = 0; i < 3; ++i)
        std::printf("%8d %14.2f %14.3f %16.2f\n", sizes[i], results[i].add, results[i].read, results[i].shiftClick);
    std::printf("ratio to the half-size run (2.0 = linear):\n");
    for (int i = 1; i < 3; ++i)
        std::printf("%8d %14.2f %14.2f %16.2f\n", sizes[i], results[i].add / results[i - 1].add,
                    results[i].read / results[i - 1].read, results[i].shiftClick / results[i - 1].shiftClick);
    DestroyWindow(parent);
    return 0;
}
