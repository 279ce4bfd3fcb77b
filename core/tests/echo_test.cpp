/*
 * Tests MsgWaitForEvent, which waits on an event handle while still dispatching window messages,
 * and Ping, which gives a round-trip time in milliseconds or nothing. A message-only window whose
 * procedure sets g_event on WM_APP shows that only dispatching can end the wait. The AutoSwitch
 * test stores each switch and reads the value back from the current user's key named by
 * ParametersKey.
 */
#include "core/echo.h"
#include "core/msgwait.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Shared by SettingProc and the fixture. SetUp creates it manual-reset and unsignalled, and
// TearDown closes it.
HANDLE g_event = nullptr;

LRESULT CALLBACK SettingProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_APP)
        SetEvent(g_event);
    return DefWindowProcW(window, message, w, l);
}

class EventWaitTest : public ::testing::Test {
protected:
    HWND window = nullptr;
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = SettingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"EventWaitTest";
        RegisterClassW(&wc);
        // HWND_MESSAGE makes a message-only window: nothing is shown, but posted messages still
        // reach SettingProc.
        window = CreateWindowW(L"EventWaitTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
        g_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        CloseHandle(g_event);
    }
};

} // namespace

TEST_F(EventWaitTest, MessagesRunWhileWaitingAndCanEndTheWait)
{
    // Only a dispatched message can set the event: the wait must dispatch.
    PostMessageW(window, WM_APP, 0, 0);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(core::MsgWaitForEvent(g_event, 5000), core::EventWait::Signalled);
    // Under 4000 ms shows the wait ended on the dispatched message and not on the 5000 ms timeout.
    EXPECT_LT(GetTickCount64() - start, 4000u);
}

TEST_F(EventWaitTest, TimesOutWhenNothingSetsTheEvent)
{
    EXPECT_EQ(core::MsgWaitForEvent(g_event, 30), core::EventWait::TimedOut);
}

TEST(Echo, LoopbackAnswersAndBadAddressesDoNot)
{
    auto time = core::Ping(L"127.0.0.1");
    ASSERT_TRUE(time.has_value()) << "no echo reply from 127.0.0.1 (ICMP needs root under Wine)";
    EXPECT_LT(*time, 250u);
    // A time becomes the grid cell text "<n> ms".
    EXPECT_EQ(core::PingCellFor(time).text, std::to_wstring(*time) + L" ms");

    // Empty, non-numeric, five-part, out-of-range and non-ASCII addresses give no time. No time
    // shows as " timeout" in the ping box.
    for (auto address : {L"", L"a.b.c.d", L"127.0.0.1.5", L"999.0.0.1", L"127.0.0.\u00e9"})
        EXPECT_FALSE(core::Ping(address).has_value()) << address;
    EXPECT_EQ(core::PingBoxFor(core::Ping(L"a.b.c.d")).text, L" timeout");
}

#include "core/autoswitch.h"
#include "core/registry.h"
#include "core/settings.h"

TEST(AutoSwitch, CommandsWriteTheirSettings)
{
    // What each switch stores; what it shows is checked on the main window.
    using core::AutoSwitch;
    const struct {
        AutoSwitch which;
        const wchar_t* setting;
        const wchar_t* value;
    } cases[] = {
        {AutoSwitch::JoinOn, L"AutoJoin", L"1"},
        {AutoSwitch::JoinOff, L"AutoJoin", L"0"},
        {AutoSwitch::RefreshOn, L"AutoRefresh", L"1"},
        {AutoSwitch::RefreshOff, L"AutoRefresh", L"0"},
    };
    for (const auto& c : cases) {
        core::SaveAutoSwitch(core::AutoSwitchCommandOf(c.which));
        EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, core::ParametersKey(), c.setting), c.value)
            << static_cast<int>(c.which);
    }
}
