// The input box as a player meets it: answered from a timer while it runs.
#include "ui/inputbox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// g_answer runs once for the next box found. g_prompt and g_default hold the box's text as it was
// before the answer touched it.
std::function<void(HWND)> g_answer;
HWND g_box = nullptr;
std::wstring g_prompt, g_default;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == ui::kInputBoxClass && IsWindowVisible(hwnd)) {
        g_box = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::wstring TextOf(HWND control)
{
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    return text;
}

// Ticks until a visible window of the input box class shows up on this thread. It then kills the
// timer, reads the prompt and default answer, and clears g_answer before calling it, so the answer
// runs only once.
void CALLBACK Answer(HWND, UINT, UINT_PTR id, DWORD)
{
    g_box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
    if (!g_box || !g_answer)
        return;
    KillTimer(nullptr, id);
    g_prompt = TextOf(GetDlgItem(g_box, ui::kInputBoxPromptId));
    g_default = TextOf(GetDlgItem(g_box, ui::kInputBoxAnswerId));
    auto answer = std::move(g_answer);
    g_answer = nullptr;
    answer(g_box);
}

// Arms a 50 ms thread timer and then blocks in InputBox. The answer can only run while the box's
// own message loop dispatches the timer.
std::wstring Ask(std::function<void(HWND)> answer, HWND owner = nullptr)
{
    g_answer = std::move(answer);
    SetTimer(nullptr, 0, 50, Answer);
    return ui::InputBox(L"What is the mirror URL?\r\nEXAMPLE: http://x/", L"Add Mirror", L"http://", owner);
}

TEST(InputBox, AnswersTheTypedTextAndEmptyForCancel)
{
    const auto type = [](const wchar_t* text, int button) {
        return [text, button](HWND box) {
            SetWindowTextW(GetDlgItem(box, ui::kInputBoxAnswerId), text);
            PostMessageW(box, WM_COMMAND, button, 0);
        };
    };
    // The prompt and default are read before the typed text replaces the default.
    EXPECT_EQ(Ask(type(L"http://mirror.example/maps", IDOK)), L"http://mirror.example/maps");
    EXPECT_EQ(g_prompt, L"What is the mirror URL?\r\nEXAMPLE: http://x/");
    EXPECT_EQ(g_default, L"http://");
    // Cancel and WM_CLOSE both give an empty string, even though text was typed.
    EXPECT_EQ(Ask(type(L"typed but cancelled", IDCANCEL)), L"");
    EXPECT_EQ(Ask([](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }), L"");
    // Enter takes the default answer as it stands; Esc cancels.
    EXPECT_EQ(Ask([](HWND box) {
                  PostMessageW(GetDlgItem(box, ui::kInputBoxAnswerId), WM_KEYDOWN, VK_RETURN, 0);
              }),
              L"http://");
    EXPECT_EQ(Ask([](HWND box) {
                  PostMessageW(GetDlgItem(box, ui::kInputBoxAnswerId), WM_KEYDOWN, VK_ESCAPE, 0);
              }),
              L"");
}

TEST(InputBox, KeepsItsOwnerDisabledWhileUp)
{
    // A visible owner lets the test see whether the box disables it.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    bool disabledMeanwhile = false;
    EXPECT_EQ(Ask(
                  [&](HWND box) {
                      // This runs inside the box's loop, so it sees the owner as it is while the
                      // box is up; after Ask returns, the owner must be enabled again.
                      disabledMeanwhile = !IsWindowEnabled(owner);
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                  },
                  owner),
              L"http://");
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

} // namespace
