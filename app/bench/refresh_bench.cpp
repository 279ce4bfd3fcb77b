// Benchmark (not a test): a list refresh of 2,000 lab servers through the main window.
// Headline: the time from pressing refresh to the last row as a ratio to the pacing floor
// (2,000 x 10 ms), with the machine's load beside it. The lab's servers that answer 1.5 to
// 2.5 s late on purpose are listed first, so their answers come during the run and the
// last row measures the browser's pace, not the lab's delay. Then where a send-and-wait round
// goes, the five longest gaps between two messages the window's thread took from its queue
// while a 10 ms probe timer kept one waiting (each with the message that ran and the time
// spent in replies, sends and echoes inside it), and the working set with 2,000 rows.
//
//   refresh_bench.exe [servers] [--no-ping]   (default 2000; the lab's servers run 1,000 a
//                                             process; --no-ping answers every echo at once)
#include "app/frmMain.h"
#include "app/ping.h"
#include "app/refresh.h"
#include "app/services.h"
#include "app/bench/benchfiles.h"
#include "app/bench/gapwatch.h"
#include "core/listfiles.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::wstring Folder() { return core::AppFolder() + L"\\"; }

HANDLE Start(const std::wstring& exe, const std::wstring& args)
{
    std::wstring line = L"\"" + Folder() + exe + L"\" " + args;
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

enum Part { Replies, Sends, Echoes };

// A reply later than this after its request is late; the lab delays some by 1.5 to 2.5 s.
constexpr double kLateSeconds = 1.0;

double Seconds(LONGLONG from, LONGLONG to) { return static_cast<double>(to - from) / bench::Frequency(); }

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : 2000;
    const bool ping = !(argc > 2 && std::wstring(argv[2]) == L"--no-ping");
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = std::wstring(temp) + L"torvane-refresh-bench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(work.c_str(), nullptr);

    // 1,000 servers a lab process, one list for the master: the delayed servers of the lab's
    // built-in scenario (17, 77 and 137 of every 150 in a process) first, then the others in
    // order.
    std::vector<HANDLE> lab;
    std::string delayedFirst, others;
    for (int done = 0, part = 0; done < count; ++part) {
        const int n = std::min(1000, count - done);
        const std::wstring listOut = work + L"list" + std::to_wstring(part) + L".txt";
        const std::wstring log = work + L"servers" + std::to_wstring(part) + L".log";
        lab.push_back(Start(L"labservers.exe", L"--first-port 0 --count " +
                                                   std::to_wstring(n) + L" --list-out \"" + listOut + L"\" --log \"" +
                                                   log + L"\" --seconds 300"));
        if (!bench::WaitForText(log, "listening", 30000)) {
            std::fprintf(stderr, "labservers did not start\n");
            return 1;
        }
        const std::string lines = bench::ReadAll(listOut);
        int index = 0;
        for (size_t at = 0; at < lines.size(); ++index) {
            size_t next = lines.find('\n', at);
            next = next == std::string::npos ? lines.size() : next + 1;
            const int kind = index % 150;
            (kind == 17 || kind == 77 || kind == 137 ? delayedFirst : others) += lines.substr(at, next - at);
            at = next;
        }
        done += n;
    }
    const std::string list = delayedFirst + others;
    bench::WriteAll(work + L"list.txt", list);
    lab.push_back(Start(L"labmaster.exe", L"--port 0 --list \"" + work + L"list.txt\" --log \"" + work +
                                              L"master.log\" --seconds 300"));
    if (!bench::WaitForText(work + L"master.log", "listening", 30000)) {
        std::fprintf(stderr, "labmaster did not start\n");
        return 1;
    }
    const int masterPort = bench::ListeningPort(bench::ReadAll(work + L"master.log"));

    app::SetShowPopMsgHandler([](const std::wstring&) {});
    app::SetShowPopupHandler([](const std::wstring&, const std::wstring&) {});
    app::frmMain form;
    form.Load();
    app::ListRefresh& refresh = *form.feature<app::ListRefresh>();
    refresh.session.serversIniPath = work + L"servers.ini";
    refresh.session.master.masterAddress = [masterPort] { return core::MasterServerAddress{L"127.0.0.1", masterPort}; };
    app::Pings& pings = *form.feature<app::Pings>();
    if (!ping)
        pings.echo = [](const std::wstring&) -> core::EchoTime { return 1; };
    auto echo = pings.echo;
    pings.echo = [&](const std::wstring& address) { return bench::Timed(Echoes, [&] { return echo(address); }); };
    form.Show(SW_SHOWNOACTIVATE);

    // Time spent handling the replies themselves.
    double handlingSeconds = 0;
    auto handler = refresh.session.master.ws2.onDataArrival;
    refresh.session.master.ws2.onDataArrival = [&](long bytes) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        handler(bytes);
        QueryPerformanceCounter(&b);
        handlingSeconds += Seconds(a.QuadPart, b.QuadPart);
    };
    // Where a send-and-wait round goes: the send, the wait, and inside the wait the reply
    // handlers and the ping timer.
    struct Rounds {
        int sends = 0, waits = 0;
        double send = 0, wait = 0, requested = 0;
        bool inWait = false;
        LONGLONG sendStart = 0, firstSend = 0, lastSend = 0;
    } rounds;
    // When each server was asked, to tell prompt replies from those the lab delays on purpose.
    std::map<std::uint64_t, LONGLONG> askedAt;
    const auto key = [](std::uint32_t address, long port) { return (std::uint64_t{address} << 16) | static_cast<std::uint16_t>(port); };
    auto onQuery = refresh.session.master.onQueryServer;
    refresh.session.master.onQueryServer = [&](core::Endpoint server) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        askedAt[key(server.address, server.port)] = now.QuadPart;
        rounds.sendStart = now.QuadPart;
        if (!rounds.firstSend)
            rounds.firstSend = now.QuadPart;
        rounds.lastSend = now.QuadPart;
        ++rounds.sends;
        bench::Timed(Sends, [&] { onQuery(server); });
    };
    auto wait = refresh.session.master.wait;
    refresh.session.master.wait = [&](int milliseconds) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        if (rounds.sendStart)
            rounds.send += Seconds(rounds.sendStart, a.QuadPart);
        rounds.sendStart = 0;
        rounds.inWait = true;
        const bool going = wait(milliseconds);
        rounds.inWait = false;
        QueryPerformanceCounter(&b);
        rounds.wait += Seconds(a.QuadPart, b.QuadPart);
        rounds.requested += milliseconds / 1000.0;
        ++rounds.waits;
        return going;
    };
    double repliesInWait = 0;
    // The last row's time is taken where the row is added: the ping sweep runs nested in a
    // handler, so the loop below may see rows late.
    LARGE_INTEGER lastRow{}, lastDelayedRow{};
    int delayedRows = 0;
    auto timed = refresh.session.master.ws2.onDataArrival;
    refresh.session.master.ws2.onDataArrival = [&](long bytes) {
        LARGE_INTEGER a, b;
        const int before = form.grdServers.rows();
        QueryPerformanceCounter(&a);
        const auto asked = askedAt.find(key(refresh.session.master.ws2.PeerAddress(), refresh.session.master.ws2.PeerPort()));
        bench::Timed(Replies, [&] { timed(bytes); });
        QueryPerformanceCounter(&b);
        if (form.grdServers.rows() != before) {
            lastRow = b;
            if (asked == askedAt.end() || Seconds(asked->second, b.QuadPart) >= kLateSeconds) {
                lastDelayedRow = b;
                ++delayedRows;
            }
        }
        if (rounds.inWait)
            repliesInWait += Seconds(a.QuadPart, b.QuadPart);
    };
    bench::GapWatch& gaps = bench::Gaps();
    gaps.partNames = {"status replies", "sends", "echoes"};
    HHOOK hook = bench::WatchMessageGaps();
    const UINT_PTR probe = SetTimer(nullptr, 0, 10, nullptr);
    LARGE_INTEGER start, last;
    QueryPerformanceCounter(&start);
    last = start;
    gaps.measuring = true;
    form.clickIt(app::cmd::ListRefresh);
    int rows = 0;
    const ULONGLONG end = GetTickCount64() + 120000;
    // The lab's default servers 5, 65 and 125 of every 150 never answer.
    int expected = 0;
    for (int i = 0; i < count; ++i)
        expected += (i % 150 == 5 || i % 150 == 65 || i % 150 == 125) ? 0 : 1;
    while (rows < expected && GetTickCount64() < end) {
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (form.grdServers.rows() != rows) {
            rows = form.grdServers.rows();
            QueryPerformanceCounter(&last);
        }
    }
    gaps.measuring = false;
    KillTimer(nullptr, probe);
    UnhookWindowsHookEx(hook);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    if (lastRow.QuadPart)
        last = lastRow;
    const double seconds = Seconds(start.QuadPart, last.QuadPart);
    const double floor = count * 0.010;
    std::printf("refresh to last row / pacing floor: %.3f  (%.2f s / %.2f s; %s, load %s)\n", seconds / floor, seconds,
                floor, ping ? "with pings" : "--no-ping", bench::LoadAverage().c_str());
    if (delayedRows)
        std::printf("late replies (the lab's delayed servers, listed first): %d, the last %.2f s after the press\n",
                    delayedRows, Seconds(start.QuadPart, lastDelayedRow.QuadPart));
    std::printf("servers listed:            %d\n", count);
    std::printf("rows:                      %d (answering servers %d)\n", rows, expected);
    std::printf("handling the replies:      %.2f s (%.2f ms a row)\n", handlingSeconds,
                rows ? handlingSeconds * 1000.0 / rows : 0.0);
    if (rounds.firstSend)
        std::printf("press to first send:       %.2f s; first to last send %.2f s; last send to last row %.2f s\n",
                    Seconds(start.QuadPart, rounds.firstSend), Seconds(rounds.firstSend, rounds.lastSend),
                    Seconds(rounds.lastSend, last.QuadPart));
    if (rounds.waits) {
        const double n = rounds.waits;
        std::printf("send-and-wait rounds:      %d sends, %d waits, %.2f ms a round\n", rounds.sends, rounds.waits,
                    (rounds.send + rounds.wait) * 1000.0 / n);
        std::printf("  send:                    %.3f ms a round\n", rounds.send * 1000.0 / n);
        std::printf("  wait:                    %.2f ms a round (asked %.2f ms), replies inside %.2f ms\n",
                    rounds.wait * 1000.0 / n, rounds.requested * 1000.0 / n, repliesInWait * 1000.0 / n);
    }
    gaps.Print();
    std::printf("working set with the rows: %.1f MB (peak %.1f MB)\n", static_cast<double>(memory.WorkingSetSize) / 1048576.0,
                static_cast<double>(memory.PeakWorkingSetSize) / 1048576.0);

    for (HANDLE process : lab) {
        if (process) {
            TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    return rows == expected ? 0 : 1;
}
