// Prints how the download control's transfer of a 64 MiB archive from the lab mirror
// compares with a plain WinINet read loop of the same file, and the longest gap between two
// window messages dispatched during it (not a test).
//   download_bench.exe [megabytes] [chunk bytes]
#include "maps/download.h"
#include "maps/waits.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::wstring Folder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text = path;
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

std::string ReadText(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A thread posts a message every millisecond; the window notes the longest time between
// two dispatches (queued messages come out together when the loop gets to them).
struct GapMeter {
    HWND window = nullptr;
    double last = 0, longest = 0;
    std::atomic<bool> on{false};
    std::thread poster;
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<GapMeter*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (m == WM_APP && self && self->on) {
            const double now = Now();
            self->longest = std::max(self->longest, now - self->last);
            self->last = now;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    GapMeter()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GapMeter";
        RegisterClassW(&wc);
        window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    void start()
    {
        last = Now();
        longest = 0;
        on = true;
        poster = std::thread([this] {
            while (on) {
                PostMessageW(window, WM_APP, 0, 0);
                Sleep(1);
            }
        });
    }
    void stop()
    {
        on = false;
        poster.join();
    }
};

double PlainRead(const std::wstring& url, long long& bytes)
{
    const double start = Now();
    HINTERNET session = InternetOpenW(L"bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET request = InternetOpenUrlW(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    std::string buffer(64 * 1024, '\0');
    bytes = 0;
    DWORD got = 0;
    while (request && InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got) && got > 0)
        bytes += got;
    InternetCloseHandle(request);
    InternetCloseHandle(session);
    return Now() - start;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int megabytes = argc > 1 ? _wtoi(argv[1]) : 64;
    const int chunk = argc > 2 ? _wtoi(argv[2]) : 1024;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = std::wstring(temp) + L"download_bench_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(work.c_str(), nullptr);
    {
        std::ofstream scenario((work + L"scenario.txt").c_str(), std::ios::binary);
        scenario << "/big.zip size=" << static_cast<long long>(megabytes) * 1024 * 1024 << "\n";
    }
    std::wstring command = L"\"" + Folder() + L"labmirror.exe\" --scenario \"" + work + L"scenario.txt\" --port-out \"" +
                           work + L"port.txt\" --log \"" + work + L"log.txt\" --seconds 900";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "cannot start labmirror\n");
        return 1;
    }
    for (int i = 0; i < 200 && ReadText(work + L"log.txt").find("listening") == std::string::npos; ++i)
        Sleep(50);
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(std::stoi("0" + ReadText(work + L"port.txt"))) + L"/big.zip";

    long long plainBytes = 0;
    const double plain = PlainRead(url, plainBytes);

    GapMeter meter;
    maps::DownLoadControl dl;
    bool complete = false;
    dl.events().DLComplete = [&] { complete = true; };
    dl.url(url);
    dl.CHUNK(chunk);
    dl.SaveLocation(work + L"big.zip");
    const double start = Now();
    meter.start();
    dl.GetFileInformation();
    dl.DownLoad();
    meter.stop();
    const double control = Now() - start;

    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    DeleteFileW((work + L"big.zip").c_str());

    const std::string load = ReadText(L"Z:\\proc\\loadavg");
    const double mb = static_cast<double>(plainBytes) / 1048576.0;
    std::printf("archive: %.0f MiB from labmirror (unthrottled), chunks of %d bytes\n", mb, dl.CHUNK());
    std::printf("plain WinINet read loop (64 KiB reads): %.2f s (%.1f MiB/s)\n", plain, mb / plain);
    std::printf("DownLoad control: %.2f s (%.1f MiB/s), complete: %s\n", control, mb / control, complete ? "yes" : "NO");
    std::printf("ratio control / plain: %.2f\n", control / plain);
    std::printf("longest gap between two dispatched messages: %.1f ms\n", meter.longest * 1000);
    std::printf("load average: %s", load.empty() ? "unknown\n" : load.c_str());
    return complete ? 0 : 1;
}
