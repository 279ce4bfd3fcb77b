#include "core/sendschedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A run of sends driven the way the sending loop drives it: after each send, a wait of 0
// means "send the next at once"; any other wait moves the clock by the time asked plus
// what that wake costs on top (handlers, a late wake-up).
struct SendRun {
    std::vector<std::uint64_t> sentAt;
    std::vector<int> waits; // the waits asked for (0: none)
    int longestBurst = 0;   // sends in a row without a wait between them
};

template <typename Late>
SendRun Drive(size_t sends, Late lateBy, std::uint64_t sendCost = 0)
{
    core::SendSchedule schedule(10000);
    SendRun run;
    std::uint64_t now = 5000000; // any start
    int burst = 0;
    for (size_t i = 0; i < sends; ++i) {
        run.sentAt.push_back(now);
        now += sendCost;
        const int wait = schedule.WaitAfterSend(run.sentAt.back(), now);
        run.waits.push_back(wait);
        ++burst;
        run.longestBurst = std::max(run.longestBurst, burst);
        if (wait > 0) {
            burst = 0;
            now += static_cast<std::uint64_t>(wait) * 1000 + lateBy(i);
        }
    }
    return run;
}

TEST(SendSchedule, OnTimeWaitsAreTheWholePeriodLessWhatTheSendCost)
{
    EXPECT_EQ(Drive(4, [](size_t) { return 0u; }).waits, (std::vector<int>{10, 10, 10, 10}));
    EXPECT_EQ(Drive(3, [](size_t) { return 0u; }, 3000).waits, (std::vector<int>{7, 7, 7}));
    // One wait ending 25 ms late: the sends that fell due go out together, then the
    // schedule is kept again.
    const SendRun late = Drive(6, [](size_t i) { return i == 1 ? 25000u : 0u; });
    EXPECT_EQ(late.waits, (std::vector<int>{10, 10, 0, 0, 5, 10}));
}

TEST(SendSchedule, LateWakesCostNothingOverARunAndBurstsStayBounded)
{
    // Waits that end 1, 10 and 16 ms late (16 ms: the default system tick), and a mix.
    struct Case {
        const char* what;
        std::uint64_t (*late)(size_t);
    } cases[] = {
        {"1 ms late", [](size_t) -> std::uint64_t { return 1000; }},
        {"10 ms late", [](size_t) -> std::uint64_t { return 10000; }},
        {"16 ms late", [](size_t) -> std::uint64_t { return 16000; }},
        {"irregular, sometimes 120 ms", [](size_t i) -> std::uint64_t {
             return i % 50 == 7 ? 120000 : (i * 7919) % 17000;
         }},
    };
    const size_t sends = 2000;
    const std::uint64_t floor = (sends - 1) * 10000;
    for (const Case& c : cases) {
        const SendRun run = Drive(sends, c.late, 300);
        const std::uint64_t start = run.sentAt.front();
        const std::uint64_t total = run.sentAt.back() - start;
        EXPECT_LE(total, floor + floor / 20) << c.what << ": within 5% of the floor";
        EXPECT_LE(run.longestBurst, core::SendSchedule::kMaxBurst) << c.what;
        for (size_t n = 0; n < run.sentAt.size(); ++n)
            ASSERT_GE(run.sentAt[n], start + n * 10000) << c.what << ": send " << n << " ahead of its slot";
    }
}

TEST(SendSchedule, RestartBeginsANewRunAtTheNextSend)
{
    core::SendSchedule schedule(10000);
    EXPECT_EQ(schedule.WaitAfterSend(0, 0), 10);
    schedule.Restart();
    EXPECT_EQ(schedule.WaitAfterSend(900000, 900000), 10) << "no catch-up for the pause between runs";
}

} // namespace
