/*
 * Tests core::MsgWait and core::DispatchPendingNow against a message-only window. Its procedure
 * counts WM_APP and reposts kRepostsItself every time it handles it. The tests cover a zero wait
 * that dispatches nothing, and dispatch during a timed wait. They also check that dispatching
 * pending messages returns even when a handler keeps the queue full, and that WM_QUIT ends every
 * later wait and is left queued with its exit code.
 */
#include "core/msgwait.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Both counters are reset in SetUp, because they are shared across tests.
int g_dispatched = 0;
int g_reposts = 0;
constexpr UINT kRepostsItself = WM_APP + 1;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_APP)
        ++g_dispatched;
    if (message == kRepostsItself) {
        ++g_reposts;
        // Reposting from the handler means the queue is never empty. DispatchPendingNow must still
        // return.
        PostMessageW(window, kRepostsItself, 0, 0);
    }
    return DefWindowProcW(window, message, w, l);
}

// A message-only window: needs no display.
class MsgWaitTest : public ::testing::Test {
protected:
    HWND window = nullptr;
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MsgWaitTest";
        // The result is not checked. In later tests the class already exists, and CreateWindowW
        // still finds it by name.
        RegisterClassW(&wc);
        // HWND_MESSAGE makes the window message-only, so it receives posted messages without being
        // shown.
        window = CreateWindowW(L"MsgWaitTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        g_dispatched = 0;
        g_reposts = 0;
    }
    void TearDown() override { DestroyWindow(window); }
};

TEST_F(MsgWaitTest, ZeroReturnsAtOnceWithoutDispatching)
{
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(core::MsgWait(0));
    EXPECT_EQ(g_dispatched, 0);
    MSG m;
    // Removing the message also leaves the queue empty for the next test.
    EXPECT_TRUE(PeekMessageW(&m, window, WM_APP, WM_APP, PM_REMOVE)) << "the message stays queued";
}

TEST_F(MsgWaitTest, DispatchesPostedMessagesAndLastsAtLeastTheTime)
{
    const ULONGLONG start = GetTickCount64();
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(core::MsgWait(100));
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(g_dispatched, 2);
    // GetTickCount64 advances in steps of about 16 ms, so the measured time may fall short by one
    // step.
    EXPECT_GE(elapsed, 100u - 16u) << "tick counter granularity allowed";
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(MsgWaitTest, DispatchPendingNowRunsWhatIsQueuedWithoutWaiting)
{
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(core::DispatchPendingNow());
    EXPECT_EQ(g_dispatched, 2);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, window, WM_APP, WM_APP, PM_NOREMOVE));
    EXPECT_TRUE(core::DispatchPendingNow()) << "nothing queued: returns at once";
    EXPECT_LT(GetTickCount64() - start, 1000u);

    // A handler that posts itself again each time does not hold the caller.
    PostMessageW(window, kRepostsItself, 0, 0);
    EXPECT_TRUE(core::DispatchPendingNow());
    EXPECT_GE(g_reposts, 1);
    // Drains the reposted message so the next test starts with an empty queue.
    while (PeekMessageW(&m, window, kRepostsItself, kRepostsItself, PM_REMOVE)) {
    }
}

TEST_F(MsgWaitTest, QuitEndsTheWaitAndIsPostedAgain)
{
    // Exit code 3 is checked at the end, to show that the quit was reposted with its code intact.
    PostQuitMessage(3);
    EXPECT_FALSE(core::MsgWait(2000));
    EXPECT_TRUE(core::IsProgramClosing());
    EXPECT_FALSE(core::MsgWait(10)) << "later waits return at once";
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_FALSE(core::DispatchPendingNow()) << "and so does dispatching";
    EXPECT_EQ(g_dispatched, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
}

} // namespace
