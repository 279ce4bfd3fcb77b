// Prints how fast an archive arrives from the lab mirror through the download control alone
// and through the mirror window with its own handlers, each against a plain WinINet read loop
// of the same file in the same run: once from a mirror that sends at a broadband line's pace
// and once from an unpaced one. Beside each, the longest gap between two window messages
// dispatched during the transfer, how the window's bytes label followed it, and the
// machine's load (not a test).
//   download_bench.exe [megabytes (30)] [paced bytes a second (20 MiB)] [chunk bytes (1024)]
#include "maps/download.h"
#include "maps/frmmirror.h"
#include "maps/mirrorlogic.h"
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

// The one-, five- and fifteen-minute load figures.
std::string Load()
{
    const std::string load = ReadText(L"Z:\\proc\\loadavg");
    size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field)
        end = load.find(' ', end + (field > 0));
    return load.empty() ? "unknown" : load.substr(0, end);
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

// The mirror window's host: no game folder, so a completed archive is not unpacked, and no
// balloon holds the run.
struct QuietHost : maps::MirrorHost {
    std::wstring program;
    std::wstring programFolder() override { return program; }
    std::wstring gameFolder() override { return L"Not Found"; }
    std::wstring serverMapName() override { return L"[...]"; }
    void CheckMapInstalled(const std::wstring&) override {}
    void ShowPopup(const std::wstring&, const std::wstring&) override {}
    void ShowPopMsg(const std::wstring&) override {}
    void OpenWebSite(const std::wstring&, HWND) override {}
    std::wstring InputBox(const std::wstring&, const std::wstring&, const std::wstring&, HWND) override { return {}; }
};

// The program's waits, but the message line's four-second holds around the search pass at
// once: the run times the index page, the archive's request and its transfer.
class NoHoldWaits : public maps::Waits {
public:
    explicit NoHoldWaits(maps::Waits& real) : real_(real) {}
    bool wait(int milliseconds, void* event) override
    {
        return !event && milliseconds >= 1000 ? real_.pump() : real_.wait(milliseconds, event);
    }
    bool pump() override { return real_.pump(); }
    double seconds() override { return real_.seconds(); }

private:
    maps::Waits& real_;
};

struct Run {
    double seconds = 0;
    double longestGap = 0;
    bool complete = false;
    int bytesShown = 0;     // texts the bytes label was given during the transfer
    std::wstring lastShown; // the last of them before the panel was reset
};

// The bytes label, found by its first text and watched through its window procedure: every
// text it is given during the transfer.
struct BytesLabel {
    HWND window = nullptr;
    WNDPROC original = nullptr;
    Run* run = nullptr;
} g_label;

LRESULT CALLBACK NoteBytesLabel(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_SETTEXT && g_label.run && l && std::wstring(reinterpret_cast<const wchar_t*>(l)) != maps::mirrortext::kNoBytes) {
        ++g_label.run->bytesShown;
        g_label.run->lastShown = reinterpret_cast<const wchar_t*>(l);
    }
    return CallWindowProcW(g_label.original, window, message, w, l);
}

BOOL CALLBACK FindBytesLabel(HWND child, LPARAM)
{
    wchar_t text[32] = {};
    GetWindowTextW(child, text, 32);
    if (std::wstring(text) != maps::mirrortext::kNoBytes)
        return TRUE;
    g_label.window = child;
    return FALSE;
}

Run ThroughControl(GapMeter& meter, const std::wstring& url, const std::wstring& save, int chunk)
{
    Run run;
    maps::DownLoadControl dl;
    dl.events().DLComplete = [&] { run.complete = true; };
    dl.url(url);
    dl.CHUNK(chunk);
    dl.SaveLocation(save);
    const double start = Now();
    meter.start();
    dl.GetFileInformation();
    dl.DownLoad();
    meter.stop();
    run.seconds = Now() - start;
    run.longestGap = meter.longest;
    DeleteFileW(save.c_str());
    return run;
}

// Selects the mirror in the window, which searches its index and downloads the archive;
// timed to the transfer's completion, before the window's own completion runs.
Run ThroughWindow(GapMeter& meter, const std::wstring& program, const std::wstring& mirrorUrl, int chunk)
{
    Run run;
    QuietHost host;
    host.program = program;
    maps::frmMirror mirror(host);
    mirror.Show();
    mirror.AddItem(mirrorUrl);
    mirror.lblMap(L"big");
    mirror.dl1()->CHUNK(chunk);
    auto& events = mirror.dl1()->events();
    const std::function<void()> completion = events.DLComplete;
    double end = 0;
    events.DLComplete = [&] {
        end = Now();
        run.complete = true;
        completion();
    };
    g_label = {};
    EnumChildWindows(mirror.hwnd(), FindBytesLabel, 0);
    if (g_label.window) {
        g_label.run = &run;
        g_label.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(g_label.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteBytesLabel)));
    }
    const double start = Now();
    meter.start();
    mirror.ListIndex(0);
    meter.stop();
    g_label.run = nullptr;
    run.seconds = (end > 0 ? end : Now()) - start;
    run.longestGap = meter.longest;
    mirror.Unload();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    DeleteFileW((program + L"\\temp\\big.zip").c_str());
    return run;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int megabytes = argc > 1 ? _wtoi(argv[1]) : 30;
    const long long paced = argc > 2 ? _wtoi64(argv[2]) : 20LL * 1024 * 1024;
    const int chunk = argc > 3 ? _wtoi(argv[3]) : 1024;
    const long long size = static_cast<long long>(megabytes) * 1024 * 1024;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = std::wstring(temp) + L"download_bench_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    const std::wstring program = work + L"program";
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW(program.c_str(), nullptr);
    {
        std::ofstream scenario((work + L"scenario.txt").c_str(), std::ios::binary);
        scenario << "/paced/ file=index.html\n/paced/big.zip size=" << size << " rate=" << paced << "\n";
        scenario << "/unpaced/ file=index.html\n/unpaced/big.zip size=" << size << "\n";
        std::ofstream index((work + L"index.html").c_str(), std::ios::binary);
        index << "<html><body><pre>big.zip " << size << "\n</pre></body></html>\n";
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
    const std::wstring site = L"http://127.0.0.1:" + std::to_wstring(std::stoi("0" + ReadText(work + L"port.txt")));

    NoHoldWaits noHolds(maps::CurrentWaits());
    maps::ScopedWaits useNoHolds(noHolds);
    GapMeter meter;
    bool allComplete = true;
    std::printf("archive: %d MiB of generated bytes from labmirror, chunks of %d bytes\n", megabytes, chunk);
    std::printf("load before: %s\n", Load().c_str());
    for (const bool pacedMirror : {true, false}) {
        const std::wstring mirrorUrl = site + (pacedMirror ? L"/paced/" : L"/unpaced/");
        if (pacedMirror)
            std::printf("\nmirror paced at %.1f MiB/s:\n", static_cast<double>(paced) / 1048576.0);
        else
            std::printf("\nmirror unpaced:\n");
        long long plainBytes = 0;
        const double plain = PlainRead(mirrorUrl + L"big.zip", plainBytes);
        const double mb = static_cast<double>(plainBytes) / 1048576.0;
        std::printf("  plain WinINet read loop (64 KiB reads): %.2f s (%.1f MiB/s)\n", plain, mb / plain);
        const Run control = ThroughControl(meter, mirrorUrl + L"big.zip", work + L"big.zip", chunk);
        std::printf("  DownLoad control alone: %.2f s (%.1f MiB/s), complete: %s, longest message gap %.1f ms\n",
                    control.seconds, mb / control.seconds, control.complete ? "yes" : "NO", control.longestGap * 1000);
        const Run window = ThroughWindow(meter, program, mirrorUrl, chunk);
        std::printf("  mirror window (index page, request, transfer): %.2f s (%.1f MiB/s), complete: %s, longest "
                    "message gap %.1f ms\n",
                    window.seconds, mb / window.seconds, window.complete ? "yes" : "NO", window.longestGap * 1000);
        std::printf("  bytes label: %d texts (%.1f a second), the last \"%ls\"\n", window.bytesShown,
                    window.bytesShown / window.seconds, window.lastShown.c_str());
        std::printf("  ratio control / plain: %.2f\n", control.seconds / plain);
        std::printf("  ratio window / plain: %.2f%s\n", window.seconds / plain,
                    pacedMirror ? " (goal: at most 2)" : "");
        allComplete = allComplete && control.complete && window.complete;
    }
    std::printf("\nload after: %s\n", Load().c_str());

    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return allComplete ? 0 : 1;
}
