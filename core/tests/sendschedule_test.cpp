#include "core/sendschedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of sends driven by a clock that moves only by the waits asked for plus what each
// round costs on top (handlers, a late wake-up). Returns the waits asked for.
struct Rounds {
    std::vector<std::uint64_t> sentAt;
    std::vector<int> waits;
};

Rounds Drive(const std::vector<std::uint64_t>& sendCost, const std::vector<std::uint64_t>& lateBy)
{
    core::SendSchedule schedule(10000);
    Rounds run;
    std::uint64_t now = 5000000; // any start
    for (size_t i = 0; i < lateBy.size(); ++i) {
        run.sentAt.push_back(now);
        now += sendCost[i];
        const int wait = schedule.WaitAfterSend(run.sentAt.back(), now);
        run.waits.push_back(wait);
        now += static_cast<std::uint64_t>(wait) * 1000 + lateBy[i];
    }
    return run;
}

TEST(SendSchedule, AbsorbsLateRoundsAndCatchesUpByOneSendAtMost)
{
    struct Case {
        const char* what;
        std::vector<std::uint64_t> sendCost, lateBy;
        std::vector<int> waits;
    } cases[] = {
        {"on time: the full period", {0, 0, 0}, {0, 0, 0}, {10, 10, 10}},
        {"send time comes off the wait", {300, 300, 2500}, {0, 0, 0}, {10, 10, 7}},
        {"a wait ending late shortens the next", {0, 0, 0, 0}, {4000, 0, 9000, 0}, {10, 6, 10, 1}},
        {"every wait 15 ms late: no wait at all", {0, 0, 0, 0}, {15000, 15000, 15000, 15000}, {10, 0, 0, 0}},
        {"25 ms behind: one extra send a period until back on the schedule",
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 25000, 0, 0, 0, 0, 0, 0},
         {10, 10, 0, 10, 0, 10, 5, 10}},
        {"far behind: lag beyond ten periods is forgiven", {0, 0, 0, 0}, {0, 500000, 0, 0}, {10, 10, 0, 10}},
    };
    for (const Case& c : cases) {
        const Rounds run = Drive(c.sendCost, c.lateBy);
        EXPECT_EQ(run.waits, c.waits) << c.what;
    }
}

TEST(SendSchedule, NeverAheadOfTheScheduleAndNeverTwoExtraSendsInAPeriod)
{
    // Irregular delays, some of them long.
    std::vector<std::uint64_t> cost, late;
    for (int i = 0; i < 400; ++i) {
        cost.push_back(static_cast<std::uint64_t>((i * 37) % 900));
        late.push_back(i % 50 == 7 ? 120000 : static_cast<std::uint64_t>((i * 7919) % 14000));
    }
    const Rounds run = Drive(cost, late);
    const std::uint64_t start = run.sentAt.front();
    for (size_t n = 0; n < run.sentAt.size(); ++n) {
        EXPECT_GE(run.sentAt[n], start + n * 10000) << "send " << n << " ahead of its slot";
        // Any three sends in a row span at least one period.
        if (n >= 2) {
            EXPECT_GE(run.sentAt[n] - run.sentAt[n - 2], 10000u) << "burst at send " << n;
        }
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
