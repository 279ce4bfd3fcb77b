// Test entry point. A watchdog thread ends the process with a message when a test runs
// longer than TORVANE_WATCHDOG_SECONDS, so a hung window or socket never hangs the run.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleMock(&argc, argv);
    StartWatchdog();
    return RUN_ALL_TESTS();
}
