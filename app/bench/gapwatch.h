// For the benchmarks of the main window (not tests): the gaps between two messages the
// window's thread takes from its queue, the five longest kept with what ran in each, and the
// machine's load.
#pragma once

#include "app/bench/benchfiles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double Frequency()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return frequency;
}

inline LONGLONG Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double Milliseconds(LONGLONG from, LONGLONG to) { return static_cast<double>(to - from) * 1000.0 / Frequency(); }

constexpr int kMaxParts = 4;

// What ran between two messages taken from the queue: the message taken first (its handler
// ran in the gap, up to the next message taken, which a loop nested in it may take) and the
// time spent in the parts of the work a benchmark marks with Timed.
struct Gap {
    double ms = 0;
    double atSeconds = 0; // from the first message taken
    MSG message{};
    std::array<double, kMaxParts> partMs{};
    std::array<int, kMaxParts> partCalls{};
};

inline std::string MessageText(const MSG& message)
{
    char number[32];
    const char* name = number;
    if (message.message == WM_TIMER)
        name = "WM_TIMER";
    else if (message.message == WM_PAINT)
        name = "WM_PAINT";
    else if (message.message >= WM_APP)
        std::snprintf(number, sizeof number, "WM_APP+%u", message.message - WM_APP);
    else if (message.message >= WM_USER)
        std::snprintf(number, sizeof number, "WM_USER+%u", message.message - WM_USER);
    else
        std::snprintf(number, sizeof number, "message 0x%04X", message.message);
    wchar_t windowClass[64] = L"the thread";
    if (message.hwnd && !GetClassNameW(message.hwnd, windowClass, 64))
        std::wcscpy(windowClass, L"a window now gone");
    char text[160];
    if (message.message == WM_TIMER)
        std::snprintf(text, sizeof text, "%s %llu to %ls", name, static_cast<unsigned long long>(message.wParam),
                      windowClass);
    else
        std::snprintf(text, sizeof text, "%s to %ls", name, windowClass);
    return text;
}

// Time is charged to the innermost part running (replies handled inside an echo's wait
// count as replies) and split where a message is taken.
struct GapWatch {
    bool measuring = false;
    std::vector<const char*> partNames;
    LONGLONG first = 0, last = 0, segment = 0;
    Gap current;
    std::vector<int> running;
    std::vector<Gap> longest; // the five longest, longest first

    void Charge(LONGLONG now)
    {
        if (!running.empty())
            current.partMs[static_cast<size_t>(running.back())] += Milliseconds(segment, now);
        segment = now;
    }

    void Taken(const MSG& message)
    {
        const LONGLONG now = Now();
        Charge(now);
        if (!first)
            first = now;
        if (last) {
            current.ms = Milliseconds(last, now);
            current.atSeconds = Milliseconds(first, last) / 1000.0;
            if (longest.size() < 5 || current.ms > longest.back().ms) {
                longest.push_back(current);
                std::sort(longest.begin(), longest.end(), [](const Gap& a, const Gap& b) { return a.ms > b.ms; });
                if (longest.size() > 5)
                    longest.pop_back();
            }
        }
        last = now;
        current = {};
        current.message = message;
    }

    void Enter(int part)
    {
        Charge(Now());
        running.push_back(part);
        ++current.partCalls[static_cast<size_t>(part)];
    }

    void Leave()
    {
        Charge(Now());
        running.pop_back();
    }

    double LongestMs() const { return longest.empty() ? 0.0 : longest.front().ms; }

    void Print() const
    {
        std::printf("five longest message gaps (goal: none above 50 ms):\n");
        for (const Gap& gap : longest) {
            std::string parts;
            double inParts = 0;
            for (size_t part = 0; part < partNames.size() && part < kMaxParts; ++part) {
                if (!gap.partCalls[part] && gap.partMs[part] < 0.05)
                    continue;
                char text[96];
                std::snprintf(text, sizeof text, ", %s %.1f ms (%d)", partNames[part], gap.partMs[part],
                              gap.partCalls[part]);
                parts += text;
                inParts += gap.partMs[part];
            }
            std::printf("  %6.1f ms at %5.2f s after %s: its own handler %.1f ms%s\n", gap.ms, gap.atSeconds,
                        MessageText(gap.message).c_str(), gap.ms - inParts, parts.c_str());
        }
    }
};

inline GapWatch& Gaps()
{
    static GapWatch gaps;
    return gaps;
}

inline LRESULT CALLBACK OnGetMessage(int code, WPARAM removed, LPARAM message)
{
    if (code >= 0 && removed == PM_REMOVE && Gaps().measuring)
        Gaps().Taken(*reinterpret_cast<const MSG*>(message));
    return CallNextHookEx(nullptr, code, removed, message);
}

// Watches the calling thread's queue; UnhookWindowsHookEx ends it.
inline HHOOK WatchMessageGaps() { return SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, nullptr, GetCurrentThreadId()); }

// Runs `work` as a part of the gaps it runs in.
template <typename Work>
auto Timed(int part, Work&& work)
{
    struct Scope {
        explicit Scope(int p) { Gaps().Enter(p); }
        ~Scope() { Gaps().Leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(part);
    return work();
}

} // namespace bench
