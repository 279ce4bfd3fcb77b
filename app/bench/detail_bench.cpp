// Benchmark (not a test): the detail view filled from a reply listing 1,000 players (some
// 50 KB in one datagram) through the main window, queried a few times over. Headline: the
// longest fill as a ratio to 100 ms and the longest gap between two messages taken from the
// window's queue while the queries ran as a ratio to 50 ms, with the machine's load; then the
// five longest gaps with what ran in each. The first reply of a session loads the hidden
// mirror window when start-up did not (no mirrors.ini yet): the map check names the map in
// it. That reply is printed apart and not counted in the longest fill; its gaps are.
//
//   detail_bench.exe [players] [queries]   (default 1000 players, 5 queries after the first)
#include "app/bench/benchfiles.h"
#include "app/bench/gapwatch.h"
#include "app/frmMain.h"
#include "app/ping.h"
#include "app/query.h"
#include "app/services.h"
#include "core/listfiles.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum Part { DetailReply };

// Runs the thread's messages until `done` holds or the time is up.
template <typename Done>
bool PumpUntil(Done done, unsigned ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int players = argc > 1 ? std::max(1, _wtoi(argv[1])) : 1000;
    const int queries = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = std::wstring(temp) + L"torvane-detail-bench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(work.c_str(), nullptr);

    std::string scenario = "[server]\nname = Crowded\nmaxplayers = " + std::to_string(players) + "\n";
    for (int i = 0; i < players; ++i)
        scenario += "player = Player " + std::to_string(i) + ", " + std::to_string((i * 7919) % 150) + ", " +
                    std::to_string(20 + i % 200) + ", " + std::to_string(i % 2) + "\n";
    bench::WriteAll(work + L"scenario.txt", scenario);
    std::wstring line = L"\"" + core::AppFolder() + L"\\labservers.exe\" --scenario \"" + work +
                        L"scenario.txt\" --first-port 0 --list-out \"" + work + L"list.txt\" --log \"" + work +
                        L"servers.log\" --seconds 300";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION lab{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &lab) ||
        !bench::WaitForText(work + L"servers.log", "listening", 30000)) {
        std::fprintf(stderr, "labservers did not start\n");
        return 1;
    }
    CloseHandle(lab.hThread);
    const std::string list = bench::ReadAll(work + L"list.txt");
    const std::wstring port = std::to_wstring(std::atoi(list.c_str() + list.rfind(':') + 1));

    app::SetShowPopMsgHandler([](const std::wstring&) {});
    app::SetShowPopupHandler([](const std::wstring&, const std::wstring&) {});
    app::frmMain form;
    form.Load();
    form.feature<app::Pings>()->echo = [](const std::wstring&) -> core::EchoTime { return 1; };
    app::DetailQuery& query = *form.feature<app::DetailQuery>();
    std::vector<double> fills;
    auto handler = query.wsHaloData.onDataArrival;
    query.wsHaloData.onDataArrival = [&](long bytes) {
        const LONGLONG start = bench::Now();
        bench::Timed(DetailReply, [&] { handler(bytes); });
        fills.push_back(bench::Milliseconds(start, bench::Now()));
    };
    form.Show(SW_SHOWNOACTIVATE);
    app::frmMain::SetText(form.txtIP, L"127.0.0.1");
    app::frmMain::SetText(form.txtPort, port);
    PumpUntil([] { return false; }, 500); // the window is shown and painted

    bench::GapWatch& gaps = bench::Gaps();
    gaps.partNames = {"detail reply"};
    HHOOK hook = bench::WatchMessageGaps();
    const UINT_PTR probe = SetTimer(nullptr, 0, 10, nullptr);
    gaps.measuring = true;
    bool filled = true;
    for (int q = 0; q < queries + 1 && filled; ++q) {
        const size_t before = fills.size();
        form.clickIt(app::cmd::Query);
        filled = PumpUntil([&] { return fills.size() > before && ListView_GetItemCount(form.ListView2) >= players; },
                           30000);
        const ULONGLONG settle = GetTickCount64() + 300; // the repaint after the fill
        PumpUntil([&] { return GetTickCount64() >= settle; }, 1000);
    }
    gaps.measuring = false;
    KillTimer(nullptr, probe);
    UnhookWindowsHookEx(hook);

    const double firstFill = fills.empty() ? 0.0 : fills.front();
    if (!fills.empty())
        fills.erase(fills.begin());
    const double longestFill = fills.empty() ? 0.0 : *std::max_element(fills.begin(), fills.end());
    std::printf("longest fill of %d players / 100 ms: %.3f  (%.1f ms; load %s)\n", players, longestFill / 100.0,
                longestFill, bench::LoadAverage().c_str());
    std::printf("longest message gap / 50 ms:        %.3f  (%.1f ms)\n", gaps.LongestMs() / 50.0, gaps.LongestMs());
    std::printf("fills:");
    for (double ms : fills)
        std::printf(" %.1f ms", ms);
    std::printf("  (player rows %d)\n", ListView_GetItemCount(form.ListView2));
    std::printf("first reply of the session (it loads the mirror window when start-up did not): %.1f ms\n", firstFill);
    gaps.Print();

    TerminateProcess(lab.hProcess, 0);
    CloseHandle(lab.hProcess);
    return filled ? 0 : 1;
}
