/*
 * Tests core::Event, whose listeners are called in the order added by raise() or operator(). Each
 * listen() returns a Subscription that removes its listener when reset or destroyed. The cases fix
 * what a raise does when listeners are removed or added from inside a call, and show that a
 * subscription can be moved and can outlive its event.
 */
#include "core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Event, EveryListenerInOrderUntilItsSubscriptionEnds)
{
    core::Event<const std::string&, int> event;
    std::vector<std::string> heard;
    // A listener lasts as long as its Subscription. second hears only "a" because its scope ends
    // before the second raise, and first hears nothing after reset.
    core::Subscription first = event.listen([&](const std::string& text, int n) { heard.push_back("1:" + text + std::to_string(n)); });
    {
        core::Subscription second = event.listen([&](const std::string& text, int) { heard.push_back("2:" + text); });
        event.raise("a", 1);
        EXPECT_EQ(event.listenerCount(), 2u);
    }
    event("b", 2);
    first.reset();
    event("c", 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a1", "2:a", "1:b2"}));
    EXPECT_TRUE(event.empty());
}

TEST(Event, ChangesWhileTheEventRuns)
{
    // Each case: which listener does what during the first raise; who hears the first and the second raise.
    enum class Act { Nothing, RemoveSelf, RemoveNext, RemovePrevious, AddOne };
    struct Case {
        const char* name;
        Act secondDoes;
        std::vector<std::string> firstRaise;
        std::vector<std::string> secondRaise;
    };
    // Removing a later listener during a raise skips it in that same raise. Removing the running
    // listener or an earlier one leaves the current raise whole. A listener added during a raise
    // is first called on the next one.
    const Case cases[] = {
        {"plain", Act::Nothing, {"A", "B", "C"}, {"A", "B", "C"}},
        {"a listener leaves", Act::RemoveSelf, {"A", "B", "C"}, {"A", "C"}},
        {"a later one is removed: it is not called", Act::RemoveNext, {"A", "B"}, {"A", "B"}},
        {"an earlier one is removed", Act::RemovePrevious, {"A", "B", "C"}, {"B", "C"}},
        {"one added runs from the next raise", Act::AddOne, {"A", "B", "C"}, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        core::Event<> event;
        std::vector<std::string> heard;
        core::Subscription a, b, cc, d;
        // acted limits B's change to the first raise, so the second raise shows only the lasting
        // effect.
        bool acted = false;
        a = event.listen([&] { heard.push_back("A"); });
        b = event.listen([&] {
            heard.push_back("B");
            if (acted)
                return;
            acted = true;
            switch (c.secondDoes) {
            case Act::Nothing: break;
            case Act::RemoveSelf: b.reset(); break;
            case Act::RemoveNext: cc.reset(); break;
            case Act::RemovePrevious: a.reset(); break;
            case Act::AddOne: d = event.listen([&] { heard.push_back("D"); }); break;
            }
        });
        cc = event.listen([&] { heard.push_back("C"); });
        event.raise();
        EXPECT_EQ(heard, c.firstRaise) << c.name;
        heard.clear();
        event.raise();
        EXPECT_EQ(heard, c.secondRaise) << c.name;
    }
}

TEST(Event, SubscriptionsOutliveTheirEventAndMove)
{
    core::Subscription kept;
    int calls = 0;
    {
        auto event = std::make_unique<core::Event<>>();
        core::Subscription moved = event->listen([&] { ++calls; });
        kept = std::move(moved);
        // The moved-from subscription is inactive, so the end of its scope removes nothing.
        EXPECT_FALSE(moved.active());
        event->raise();
        // The event goes first; the subscription then removes nothing.
    }
    // The subscription stays active after its event is gone, and reset still makes it inactive.
    EXPECT_TRUE(kept.active());
    kept.reset();
    EXPECT_FALSE(kept.active());
    EXPECT_EQ(calls, 1);
}

} // namespace
