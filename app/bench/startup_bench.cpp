// Benchmark (not a test): the browser's start-up, from starting the process to its main
// window on the screen, with the splash disabled and a game folder known. Takes turns with a
// start with 500 favourites and 200 buddies, one with empty lists and one with a player's
// list of 10,000 favourites, each from a folder of its own, and prints the medians, their
// ratios to the empty start and the machine's load before and after.
//
//   startup_bench.exe [runs]      (default 5 of each)
// Uses torvanex_probe.exe beside it: the program with its settings below a key of its own.
#include "app/bench/benchfiles.h"
#include "core/listfiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Registry root under HKEY_CURRENT_USER, passed to the probe through TORVANEX_TEST_SETTINGS_ROOT;
// main deletes it before and after the runs, so every session starts from the same two values.
constexpr wchar_t kRoot[] = L"Software\\TorvaneXBench";
// A player's long list.
constexpr int kLargeList = 10000;

std::string Favourites(int count)
{
    std::string text = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=";
    text += std::to_string(count);
    text += "\r\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text.append("[").append(n).append("]\r\nname=Favourite server ").append(n);
        text.append("\r\nhostname=10.0.").append(std::to_string(i / 250)).append(".").append(std::to_string(i % 250));
        text.append(":2302\r\ngametype=Ctf\r\npassword=\r\n");
    }
    return text;
}

// Builds buddies.ini text with count numbered sections, each named BuddyN with an empty last
// server.
std::string Buddies(int count)
{
    std::string text = "[TORVANE MOFOS]\r\n[MOFOCOUNT]\r\nBuddies=";
    text += std::to_string(count);
    text += "\r\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text.append("[").append(n).append("]\r\nbuddyname=Buddy").append(n).append("\r\nlastserver=\r\n");
    }
    return text;
}

// Shared between StartOnce and FindMain through the LPARAM: the process to match, and the window
// found, null until then.
struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // Returning FALSE stops EnumWindows at the first visible window of the started process with
    // the main window class; TRUE keeps looking.
    if (process == search->process && IsWindowVisible(window) && std::wstring(name) == L"TorvaneXMain") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from starting the program in `folder` to its shown main window; -1 on failure.
double StartOnce(const std::wstring& folder)
{
    std::wstring line = L"\"" + folder + L"torvanex_probe.exe\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    // The clock starts before CreateProcessW, so creating the process is counted in the time.
    QueryPerformanceCounter(&from);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    Search search{pi.dwProcessId, nullptr};
    const ULONGLONG end = GetTickCount64() + 60000;
    // Polls every 2 ms until the window shows, 60 s pass or the process exits; an exited process
    // leaves found null, so the run returns -1.
    while (!search.found && GetTickCount64() < end && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(2);
    }
    QueryPerformanceCounter(&to);
    // WM_CLOSE lets the program exit on its own; after 15 s it is killed, so a hung exit cannot
    // stall the later runs.
    if (search.found)
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    // to was read right after the last poll, so closing the window and waiting for the exit are
    // not counted.
    return search.found ? 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart)
                        : -1;
}

// Each scenario gets its own temp folder, named by prefix and process id, holding copies of the
// probe and its two DLLs beside the two list files; StartOnce starts the probe with this folder as
// its working directory.
std::wstring MakeFolder(const wchar_t* name, int favourites, int buddies)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring here = core::AppFolder() + L"\\";
    for (const wchar_t* file : {L"torvanex_probe.exe", L"Pinboard.dll", L"docklet.dll"})
        CopyFileW((here + file).c_str(), (folder + file).c_str(), FALSE);
    bench::WriteAll(folder + L"favorites.ini", Favourites(favourites));
    bench::WriteAll(folder + L"buddies.ini", Buddies(buddies));
    return folder;
}

void RemoveFolder(const std::wstring& folder)
{
    // Also deletes mirrors.ini and settings.ini, files the probe may write; RemoveDirectoryW only
    // removes an empty folder, so any other leftover file keeps the folder.
    for (const wchar_t* file : {L"torvanex_probe.exe", L"Pinboard.dll", L"docklet.dll", L"favorites.ini", L"buddies.ini",
                                L"mirrors.ini", L"settings.ini"})
        DeleteFileW((folder + file).c_str());
    RemoveDirectoryW(folder.c_str());
}

// Takes the vector by value, so sorting leaves the caller's times alone; an even count takes the
// upper middle, e.g. four values give index 2.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    // The byte size counts the terminating null, as REG_SZ needs: "1" is two wchar_t, so 4 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    const std::wstring settings = std::wstring(kRoot) + L"\\brimlow\\TorvaneX\\Settings";
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    SetValue(settings, L"InitDir", L"C:\\Games\\Halo");
    SetValue(settings + L"\\Parameters", L"splash", L"1");
    // The started processes inherit this variable, since StartOnce passes no environment of its
    // own, so the probe reads its settings under kRoot.
    SetEnvironmentVariableW(L"TORVANEX_TEST_SETTINGS_ROOT", kRoot);

    const std::wstring full = MakeFolder(L"torvanex-bench-full-", 500, 200);
    const std::wstring empty = MakeFolder(L"torvanex-bench-empty-", 0, 0);
    const std::wstring large = MakeFolder(L"torvanex-bench-large-", kLargeList, 0);
    const std::string loadBefore = bench::LoadAverage();
    StartOnce(empty); // warms the disk cache and Wine's start
    std::vector<double> fullTimes, emptyTimes, largeTimes;
    // Taking turns each round spreads any drift in machine load evenly over the three scenarios,
    // instead of running all of one scenario together.
    for (int i = 0; i < runs; ++i) {
        fullTimes.push_back(StartOnce(full));
        emptyTimes.push_back(StartOnce(empty));
        largeTimes.push_back(StartOnce(large));
    }
    const std::string loadAfter = bench::LoadAverage();
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    RemoveFolder(full);
    RemoveFolder(empty);
    RemoveFolder(large);

    // Any -1 from StartOnce fails the whole run before the medians are printed, since a failed
    // start would otherwise sort to the bottom and skew the median.
    for (const auto* times : {&fullTimes, &emptyTimes, &largeTimes})
        if (std::count(times->begin(), times->end(), -1.0)) {
            std::printf("a start failed: no main window\n");
            return 1;
        }
    const double fullMs = Median(fullTimes), emptyMs = Median(emptyTimes), largeMs = Median(largeTimes);
    std::printf("start to shown main window (splash off), median of %d:\n", runs);
    std::printf("  500 favourites, 200 buddies: %.0f ms\n", fullMs);
    std::printf("  empty lists:                 %.0f ms\n", emptyMs);
    std::printf("  10,000 favourites:           %.0f ms\n", largeMs);
    // A zero empty median would divide by zero, so both ratios print 0 then.
    std::printf("  ratio to the empty start: %.2f (500 and 200), %.2f (10,000)\n", emptyMs > 0 ? fullMs / emptyMs : 0.0,
                emptyMs > 0 ? largeMs / emptyMs : 0.0);
    std::printf("  load (1, 5, 15 min) before: %s\n  after: %s\n", loadBefore.c_str(), loadAfter.c_str());
    return 0;
}
