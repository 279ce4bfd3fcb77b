// The icon's mouse table and its tip, without a window.
#include "docklet/trayrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace docklet;

namespace {

// Joins a row's steps into one space-separated string so that a whole sequence compares against
// one literal. Each step indexes names by its enum value, so this array must list the TrayStep
// enumerators in their declared order, and a new enumerator needs its name at the same position.
std::string Steps(const MouseRow& row)
{
    static const char* const names[] = {"restore", "move", "down", "up", "click", "dblclick", "popup"};
    std::string text;
    for (TrayStep step : row.steps)
        text += std::string(text.empty() ? "" : " ") + names[static_cast<int>(step)];
    return text;
}

} // namespace

// Each message from 0x200 to 0x209 must have a row whose bit, button and step sequence match its
// case.
TEST(MouseTable, EachNotificationRunsItsStepsInOrderWithItsButtonAndBit)
{
    struct Case {
        unsigned message;
        long bit;
        short button;
        const char* steps;
    };
    const Case cases[] = {
        {0x200, stNone, 0, "move"},
        {0x201, stOnLeftDown, kLeftButton, "restore down popup"},
        {0x202, stOnLeftUp, kLeftButton, "restore up click popup"},
        // The left double-click shows the menu before its event, the others after it.
        {0x203, stOnLeftDblClick, kLeftButton, "restore popup dblclick"},
        {0x204, stOnRightDown, kRightButton, "restore down popup"},
        {0x205, stOnRightUp, kRightButton, "restore up click popup"},
        {0x206, stOnRightDblClick, kRightButton, "restore dblclick popup"},
        {0x207, stOnMiddleDown, kMiddleButton, "restore down popup"},
        {0x208, stOnMiddleUp, kMiddleButton, "restore up click popup"},
        {0x209, stOnMiddleDblClick, kMiddleButton, "restore dblclick popup"},
    };
    long all = 0;
    for (const Case& c : cases) {
        const MouseRow* row = FindMouseRow(c.message);
        ASSERT_NE(row, nullptr) << c.message;
        EXPECT_EQ(row->bit, c.bit) << c.message;
        EXPECT_EQ(row->button, c.button) << c.message;
        EXPECT_EQ(Steps(*row), c.steps) << c.message;
        // ORing the bits of all ten rows must give exactly stOnAllClickEvents, so each of the nine
        // click bits appears once and the move row adds nothing with stNone.
        all |= row->bit;
    }
    EXPECT_EQ(all, stOnAllClickEvents);
}

// This covers values just outside the range (0x1FF, 0x20A) and unrelated ones. FindMouseRow
// returns nullptr once its scan over the rows finds no matching message.
TEST(MouseTable, OtherValuesHaveNoRow)
{
    for (unsigned message : {0u, 0x1FFu, 0x20Au, 0x20Bu, 0x400u, 0x401u})
        EXPECT_EQ(FindMouseRow(message), nullptr) << message;
}

TEST(TrayTip, ShowsAtMost63CharactersAndNeverHalfACharacter)
{
    EXPECT_EQ(TrayTipText(L""), L"");
    EXPECT_EQ(TrayTipText(L"Torvane X"), L"Torvane X");
    const std::wstring hundred(100, L'x');
    // A 100-character tip is cut to the first 63 characters, while exactly 63 pass unchanged.
    EXPECT_EQ(TrayTipText(hundred), std::wstring(63, L'x'));
    EXPECT_EQ(TrayTipText(std::wstring(63, L'y')), std::wstring(63, L'y'));
    // A character outside the basic plane that would be cut in two is left out whole.
    std::wstring pair = std::wstring(62, L'z') + L"\xD83D\xDE00";
    // 62 'z' characters plus a surrogate pair make 64 units. The cut at 63 ends on 0xD83D, which
    // lies in the 0xD800 to 0xDBFF range that TrayTipText checks, so that unit is dropped too and
    // 62 remain.
    EXPECT_EQ(TrayTipText(pair), std::wstring(62, L'z'));
}
