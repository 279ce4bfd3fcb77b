#include "docklet/trayrules.h"

#include <array>

namespace docklet {

namespace {

using enum TrayStep;

// The window system's mouse messages, as the icon's notifications carry them.
constexpr unsigned kMouseMove = 0x200, kLeftDown = 0x201, kLeftUp = 0x202, kLeftDouble = 0x203, kRightDown = 0x204,
                   kRightUp = 0x205, kRightDouble = 0x206, kMiddleDown = 0x207, kMiddleUp = 0x208,
                   kMiddleDouble = 0x209;

constexpr std::array kMove{MouseMove};
constexpr std::array kDown{Restore, MouseDown, Popup};
constexpr std::array kUp{Restore, MouseUp, Click, Popup};
// A left double-click shows the menu before its event; the other buttons after it.
constexpr std::array kLeftDoubleSteps{Restore, Popup, DblClick};
constexpr std::array kDoubleSteps{Restore, DblClick, Popup};

const std::array<MouseRow, 10> kRows{{
    {kMouseMove, stNone, 0, kMove},
    {kLeftDown, stOnLeftDown, kLeftButton, kDown},
    {kLeftUp, stOnLeftUp, kLeftButton, kUp},
    {kLeftDouble, stOnLeftDblClick, kLeftButton, kLeftDoubleSteps},
    {kRightDown, stOnRightDown, kRightButton, kDown},
    {kRightUp, stOnRightUp, kRightButton, kUp},
    {kRightDouble, stOnRightDblClick, kRightButton, kDoubleSteps},
    {kMiddleDown, stOnMiddleDown, kMiddleButton, kDown},
    {kMiddleUp, stOnMiddleUp, kMiddleButton, kUp},
    {kMiddleDouble, stOnMiddleDblClick, kMiddleButton, kDoubleSteps},
}};

} // namespace

const MouseRow* FindMouseRow(unsigned message)
{
    for (const MouseRow& row : kRows)
        if (row.message == message)
            return &row;
    return nullptr;
}

std::wstring TrayTipText(std::wstring_view tip)
{
    tip = tip.substr(0, kTrayTipLength);
    // Never leave half of a surrogate pair at the cut.
    if (tip.size() == kTrayTipLength && tip.back() >= 0xD800 && tip.back() <= 0xDBFF)
        tip.remove_suffix(1);
    return std::wstring(tip);
}

} // namespace docklet
