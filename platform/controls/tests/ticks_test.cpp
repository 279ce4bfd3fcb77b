/*
 * Tests ManualTickSource: time ordering across several intervals, handlers that destroy their own
 * ticker, and restarts.
 */
#include "platform/controls/ticks.h"

#include <gtest/gtest.h>

using namespace controls;

// At 50 ms, b has fired at 20 and 40. After 150 ms, a has fired at 50, 100 and 150, and b every 20
// ms up to 140, which makes seven. tick() then fires only the tickers still running.
TEST(ControlsManualTicks, AdvanceFiresOncePerInterval)
{
    ManualTickSource source;
    ScopedTickSource scope(source);
    int a = 0, b = 0;
    ASSERT_EQ(InstalledTicks(), &source);
    auto ta = InstalledTicks()->create([&] { ++a; });
    auto tb = InstalledTicks()->create([&] { ++b; });
    ta->start(50);
    tb->start(20);
    source.advance(49);
    EXPECT_EQ(a, 0);
    source.advance(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    source.advance(100);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(source.runningCount(), 2);
    tb->stop();
    source.tick();
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
}

// The handler destroys its ticker on the first fire, so 100 ms produce one call, and only the
// other ticker still runs.
TEST(ControlsManualTicks, HandlerMayStopOrDestroyItsTicker)
{
    ManualTickSource source;
    std::unique_ptr<Ticker> self;
    int fired = 0;
    self = source.create([&] {
        ++fired;
        self.reset();
    });
    self->start(10);
    auto other = source.create([&] {});
    other->start(10);
    source.advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(source.runningCount(), 1);
}

// The restart at 40 moves the next tick to 90, so nothing fires at 50.
TEST(ControlsManualTicks, RestartCountsFromNow)
{
    ManualTickSource source;
    int fired = 0;
    auto t = source.create([&] { ++fired; });
    t->start(50);
    source.advance(40);
    t->start(50);
    source.advance(40);
    EXPECT_EQ(fired, 0);
    source.advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t->interval(), 50u);
}
