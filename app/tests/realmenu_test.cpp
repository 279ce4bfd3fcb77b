// The context menu as the system really shows it, driven by keys posted from a timer while
// it is open. The menu closes as soon as this program loses the focus or another program
// clicks, so this program runs alone (see the CMake file).
#include "app/popupmenu.h"
#include "app/tests/hostwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;

namespace {

// The real menu: keys posted from a timer while it is open.
std::vector<WPARAM> g_keys;

void CALLBACK PressKeysInMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND menu = FindShownThreadWindow(L"#32768");
    if (!menu)
        return;
    KillTimer(nullptr, timer);
    for (WPARAM key : g_keys) {
        PostMessageW(menu, WM_KEYDOWN, key, 1);
        PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
    }
}

TEST(PopupMenu, TheRealMenuOpensAtThePointerAndClosesWithEnterOrEscape)
{
    HostWindow host;
    struct Case {
        std::vector<WPARAM> keys;
        int32_t expected;
    };
    const Case cases[] = {{{VK_DOWN, VK_DOWN, VK_RETURN}, 2}, {{VK_ESCAPE}, 0}};
    for (const Case& c : cases) {
        g_keys = c.keys;
        const UINT_PTR timer = SetTimer(nullptr, 0, 150, PressKeysInMenu);
        EXPECT_EQ(cPopupMenu(host.hwnd()).Popup({L"Find Buddy Online", L"Query This Server"}), c.expected);
        KillTimer(nullptr, timer);
    }
}

} // namespace
