// haloce: a stand-in for the game program (see lab/README.md). It records how it was
// started in "haloce.run.txt" beside itself, then waits until told to stop or its time is up.
#include "lab/labhost.h"
#include "lab/options.h"

#include <windows.h>

#include <cstdlib>

namespace {

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L"\\/") + 1);
}

const char* PriorityName(DWORD priority)
{
    switch (priority) {
    case IDLE_PRIORITY_CLASS: return "idle";
    case BELOW_NORMAL_PRIORITY_CLASS: return "below_normal";
    case NORMAL_PRIORITY_CLASS: return "normal";
    case ABOVE_NORMAL_PRIORITY_CLASS: return "above_normal";
    case HIGH_PRIORITY_CLASS: return "high";
    case REALTIME_PRIORITY_CLASS: return "realtime";
    default: return "unknown";
    }
}

// Seconds to live: TORVANE_HALOCE_SECONDS, else "seconds" in the [lab] section of
// haloce.lab.ini beside the program, else 30.
int SecondsToLive(const std::wstring& folder)
{
    if (const wchar_t* text = _wgetenv(L"TORVANE_HALOCE_SECONDS")) {
        const int seconds = static_cast<int>(std::wcstol(text, nullptr, 10));
        if (seconds > 0)
            return seconds;
    }
    const int seconds = static_cast<int>(GetPrivateProfileIntW(L"lab", L"seconds", 30, (folder + L"haloce.lab.ini").c_str()));
    return seconds > 0 ? seconds : 30;
}

// The show state the starter asked for, or "default" when it named none.
std::string ShowStateName()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return "default";
    return std::to_string(startup.wShowWindow);
}

} // namespace

int wmain()
{
    const std::wstring folder = ModuleFolder();
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    const DWORD priority = GetPriorityClass(GetCurrentProcess());
    const int seconds = SecondsToLive(folder);
    char priorityHex[16];
    wsprintfA(priorityHex, "0x%08lX", priority);

    std::string record = "[start]\r\n";
    record += "pid=" + std::to_string(GetCurrentProcessId()) + "\r\n";
    record += "commandline=" + lab::Utf8(GetCommandLineW()) + "\r\n";
    record += "folder=" + lab::Utf8(current) + "\r\n";
    record += "priority=" + std::string(PriorityName(priority)) + "\r\n";
    record += "priority_class=" + std::string(priorityHex) + "\r\n";
    record += "show=" + ShowStateName() + "\r\n";
    record += "seconds=" + std::to_string(seconds) + "\r\n\r\n";
    HANDLE file = CreateFileW((folder + L"haloce.run.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
        CloseHandle(file);
    }

    lab::StopSignal stop(seconds);
    while (!stop.wait(1000)) {
    }
    return 0;
}
