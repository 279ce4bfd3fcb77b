// What the main window's test programs share: running this thread's messages while the
// window works, and writing a scratch file.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

inline constexpr unsigned kWaitMs = 20000;

// Runs the window's messages until `done` holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds = kWaitMs)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

inline void Pump(unsigned milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

inline void WriteFile(const std::wstring& path, const std::string& text)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}
