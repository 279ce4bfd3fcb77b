// unzip_bench.exe [megabytes]: extracts a map of that size (100 by default) from a deflated
// archive with cUnzip and prints the throughput, the process's peak memory and how long a
// window of the unpacking thread took at most to answer a message sent from another thread
// (against the 50 ms goal), with the machine's load beside them. Messages run through the
// wrapper's Pump as the mirror window lets them. Not a test. The archive is made by a child
// process (`--make FILE MB`), so the peak is the extraction's alone.
#include <windows.h>

#include <psapi.h>

#include "lab/zipwriter.h"
#include "maps/cunzip.h"
#include "maps/waits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int Make(const std::wstring& path, int megabytes)
{
    const std::string archive =
        lab::BuildZip({{.name = "benchmap/benchmap.map", .data = lab::MapLikeBytes(static_cast<std::size_t>(megabytes) << 20, 64)}});
    std::ofstream(std::filesystem::path(path), std::ios::binary).write(archive.data(), static_cast<std::streamsize>(archive.size()));
    return 0;
}

std::string Load()
{
    std::ifstream in("Z:\\proc\\loadavg");
    std::string line;
    std::getline(in, line);
    return line.empty() ? "unknown" : line;
}

// Sends a message to `window` every few milliseconds from its own thread and keeps the
// longest wait for the answer.
class AnswerProbe {
public:
    explicit AnswerProbe(HWND window)
    {
        thread_ = std::thread([this, window] {
            while (!done_) {
                const auto before = std::chrono::steady_clock::now();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
                longestMs_ = std::max(longestMs_.load(), ms);
                ++answers_;
                Sleep(2);
            }
            finished_ = true;
        });
    }
    double stop()
    {
        done_ = true;
        // The last send may wait for this thread: answer it.
        while (!finished_) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            Sleep(1);
        }
        thread_.join();
        return longestMs_;
    }
    int answers() const { return answers_; }

private:
    std::atomic<bool> done_{false}, finished_{false};
    std::atomic<double> longestMs_{0};
    std::atomic<int> answers_{0};
    std::thread thread_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"--make")
        return Make(argv[2], _wtoi(argv[3]));
    const int megabytes = argc > 1 ? _wtoi(argv[1]) : 100;

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / (L"unzip_bench_" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::wstring archive = (folder / L"benchmap.zip").wstring();

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --make \"" + archive + L"\" " + std::to_wstring(megabytes);
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
        return 1;
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    PROCESS_MEMORY_COUNTERS before{sizeof before};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    maps::cUnzip unzip;
    unzip.ZipFile(archive);
    unzip.UnzipFolder((folder / L"maps").wstring());
    maps::PumpEvery pump(0.01); // as the mirror window does
    unzip.Pump = [&pump] { return pump(); };
    AnswerProbe probe(window);
    const auto start = std::chrono::steady_clock::now();
    const bool done = unzip.Unzip();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double longestAnswerMs = probe.stop();
    DestroyWindow(window);
    PROCESS_MEMORY_COUNTERS after{sizeof after};
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);

    const auto archiveBytes = std::filesystem::file_size(archive);
    std::printf("extracted: %s\n", done ? "yes" : "NO");
    std::printf("map: %d MB from a %.1f MB archive\n", megabytes, static_cast<double>(archiveBytes) / 1048576.0);
    std::printf("time: %.2f s, throughput %.1f MB/s of map written\n", seconds, megabytes / seconds);
    std::printf("peak working set: %.1f MB before the run, %.1f MB after (map size / peak growth: %.0f)\n",
                static_cast<double>(before.PeakWorkingSetSize) / 1048576.0,
                static_cast<double>(after.PeakWorkingSetSize) / 1048576.0,
                megabytes / (static_cast<double>(after.PeakWorkingSetSize - before.PeakWorkingSetSize) / 1048576.0 + 0.001));
    std::printf("longest wait for an answer / 50 ms goal: %.2f (%.1f ms over %d messages)\n", longestAnswerMs / 50.0,
                longestAnswerMs, probe.answers());
    std::printf("load (/proc/loadavg): %s\n", Load().c_str());
    std::filesystem::remove_all(folder);
    return done ? 0 : 1;
}
