// Window hooks: order, passing on, taking off (also from inside a message), nesting, and
// the end of the window.
#include "platform/window/subclass.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kNested = WM_APP + 2;

std::vector<std::string> g_seen;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data)
{
    if (message == kPing || message == WM_NCDESTROY)
        g_seen.push_back(std::string(message == kPing ? "ping " : "end ") + std::to_string(id) + "/" +
                         std::to_string(data));
    return window::DefSubclass(window, message, w, l);
}

// Takes itself off while handling a ping; sends the window another message once.
LRESULT CALLBACK Leaving(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR)
{
    if (message == kPing) {
        g_seen.push_back("leaving");
        window::RemoveSubclass(window, Leaving, id);
    }
    if (message == kNested) {
        g_seen.push_back("outer");
        SendMessageW(window, kPing, 0, 0);
        g_seen.push_back("outer again");
    }
    return window::DefSubclass(window, message, w, l);
}

LRESULT CALLBACK Destroying(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (message == kPing) {
        DestroyWindow(window);
        return 7;
    }
    return window::DefSubclass(window, message, w, l);
}

LRESULT CALLBACK CommonHook(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    if (message == kPing)
        g_seen.push_back("common");
    return DefSubclassProc(window, message, w, l);
}

HWND NewWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

std::wstring Text(HWND window)
{
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

class Subclass : public testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }
    HWND window_ = NewWindow();
    const LONG_PTR original_ = GetWindowLongPtrW(window_, GWLP_WNDPROC);
    void TearDown() override
    {
        if (IsWindow(window_))
            DestroyWindow(window_);
    }
};

TEST_F(Subclass, TheLastHookRunsFirstAndTheWindowsOwnProcedureLast)
{
    ASSERT_TRUE(window::SetSubclass(window_, Record, 1, 10));
    ASSERT_TRUE(window::SetSubclass(window_, Record, 2, 20));
    ASSERT_TRUE(window::SetSubclass(window_, Record, 1, 11)); // the same hook: new data, same place
    SendMessageW(window_, kPing, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ping 2/20", "ping 1/11"}));
    SetWindowTextW(window_, L"kept");
    EXPECT_EQ(Text(window_), L"kept"); // the static control's own procedure still runs

    EXPECT_TRUE(window::RemoveSubclass(window_, Record, 2));
    EXPECT_FALSE(window::RemoveSubclass(window_, Record, 2));
    g_seen.clear();
    SendMessageW(window_, kPing, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ping 1/11"}));
    EXPECT_TRUE(window::RemoveSubclass(window_, Record, 1));
    EXPECT_EQ(GetWindowLongPtrW(window_, GWLP_WNDPROC), original_);
}

TEST_F(Subclass, AHookTakenOffInsideAMessageLetsTheOthersRunAndNestedMessagesRunTheWholeChain)
{
    window::SetSubclass(window_, Record, 1, 0);
    window::SetSubclass(window_, Leaving, 2, 0);
    window::SetSubclass(window_, Record, 3, 0);
    SendMessageW(window_, kPing, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ping 3/0", "leaving", "ping 1/0"}));

    window::SetSubclass(window_, Leaving, 4, 0);
    g_seen.clear();
    SendMessageW(window_, kNested, 0, 0);
    // The ping sent from inside runs every hook, the one that sent it included (it leaves);
    // the outer message then goes on from where it was.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "leaving", "ping 3/0", "ping 1/0", "outer again"}));
    g_seen.clear();
    SendMessageW(window_, kPing, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ping 3/0", "ping 1/0"}));
}

TEST_F(Subclass, HooksSeeTheWindowsEndAndAreForgottenWithIt)
{
    window::SetSubclass(window_, Record, 1, 5);
    DestroyWindow(window_);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"end 1/5"}));
    EXPECT_FALSE(window::RemoveSubclass(window_, Record, 1));

    // A hook that destroys its window from inside a message.
    HWND other = NewWindow();
    window::SetSubclass(other, Record, 1, 0);
    window::SetSubclass(other, Destroying, 2, 0);
    EXPECT_EQ(SendMessageW(other, kPing, 0, 0), 7);
    EXPECT_FALSE(IsWindow(other));
    EXPECT_FALSE(window::RemoveSubclass(other, Record, 1));
}

TEST_F(Subclass, OnlyTheWindowsOwnThreadHooksItAndOtherHooksOnTopKeepWorking)
{
    bool hooked = true;
    std::thread([&] { hooked = window::SetSubclass(window_, Record, 1, 0); }).join();
    EXPECT_FALSE(hooked);

    // A system hook set over ours: taking ours off leaves it and the control working.
    window::SetSubclass(window_, Record, 1, 0);
    SetWindowSubclass(window_, CommonHook, 1, 0);
    EXPECT_TRUE(window::RemoveSubclass(window_, Record, 1));
    SendMessageW(window_, kPing, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"common"}));
    SetWindowTextW(window_, L"still");
    EXPECT_EQ(Text(window_), L"still");
    RemoveWindowSubclass(window_, CommonHook, 1);
}

} // namespace
