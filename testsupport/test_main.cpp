// Test entry point. A watchdog thread ends the process with a message when a test runs
// longer than TORVANE_WATCHDOG_SECONDS, so a hung window or socket never hangs the run.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/settings.h"
#include "testsupport/test_support.h"

namespace {

void StartWatchdog()
{
    const char* text = std::getenv("TORVANE_WATCHDOG_SECONDS");
    const int seconds = text ? std::atoi(text) : 60;
    if (seconds <= 0)
        return;
    std::thread([seconds] {
        Sleep(static_cast<DWORD>(seconds) * 1000);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "\nwatchdog: %s.%s still running after %d s; aborting the test program\n",
                     info ? info->test_suite_name() : "?", info ? info->name() : "?", seconds);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 124);
    }).detach();
}

// The settings root of this test program: its own key, so programs running side by side
// never share a setting and none writes the program's real ones.
std::wstring OwnSettingsRoot()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.rfind(L'.'));
    return std::wstring(testsupport::kTestSettingsRoot) + L"\\" + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleMock(&argc, argv);
    StartWatchdog();
    const std::wstring root = OwnSettingsRoot();
    core::SetSettingsRoot(root);
    core::SetGameKeyPath(root + L"\\Game");
    const int result = RUN_ALL_TESTS();
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    // Ends without the libraries' detach: a transfer worker the system stops mid-call (a
    // test may end while one waits on a stalled peer) can leave a lock its library's detach
    // then waits for, and the finished program would hang until its time-out.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
