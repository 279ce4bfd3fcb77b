/*
 * Keeps the toast's and close box's decisions as pure arithmetic on values passed in, so callers
 * apply the results to windows. Each function works alone. StepFade and HoverPoll are called once
 * per timer tick and return what to do, and StepFade also updates the stored level and step in
 * place.
 */
#include "ui/toastlogic.h"

#include "platform/controls/units.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace ui {

using controls::RoundHalfEven;

FadeTick StepFade(std::int16_t& level, std::int16_t& direction)
{
    FadeTick tick;
    if (direction == 0)
        return tick;
    tick.ran = true;
    tick.applyLevel = IsAlphaLevel(level);
    tick.applied = level;
    tick.hide = !tick.applyLevel && direction < 0;

    // For example, level 250 with step 10 applies 250, moves to 260, and is pinned to 255 with the
    // step cleared. Level 5 with step -10 applies 5, falls to -5, and gives level 0 with unload
    // set.
    level = static_cast<std::int16_t>(level + direction);
    const int step = std::abs(static_cast<int>(direction));
    if (level < step) {
        direction = 0;
        level = 0;
        tick.unload = true;
    }
    if (level > 255 - std::abs(static_cast<int>(direction))) {
        direction = 0;
        level = 255;
    }
    return tick;
}

TwipPoint DragTarget(TwipPoint windowPos, TwipPoint offset, double x, double y)
{
    return {RoundHalfEven(windowPos.x - offset.x + x), RoundHalfEven(windowPos.y - offset.y + y)};
}

int ParsePositionTwips(const std::wstring& text, int fallback)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double value = std::wcstod(begin, &end);
    // wcstod skips leading blanks. The 2e9 limit keeps the rounded value within int, and a value
    // past it falls back.
    if (end == begin || !std::isfinite(value) || std::fabs(value) > 2.0e9)
        return fallback;
    // Only spaces may follow the number, so "1500 " gives 1500 while "12abc" and "" return
    // fallback.
    while (*end == L' ')
        ++end;
    if (*end != L'\0')
        return fallback;
    return RoundHalfEven(value);
}

PixelRect MoveInside(PixelRect box, const PixelRect& bounds)
{
    int dx = 0;
    int dy = 0;
    // The left edge is checked after the right, so it wins when the box is too big. For example, a
    // box from 0 to 400 inside bounds 0 to 300 is first shifted by -100 and then put back to 0.
    if (box.right > bounds.right)
        dx = bounds.right - box.right;
    if (box.left + dx < bounds.left)
        dx = bounds.left - box.left;
    if (box.bottom > bounds.bottom)
        dy = bounds.bottom - box.bottom;
    if (box.top + dy < bounds.top)
        dy = bounds.top - box.top;
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

unsigned AlignToDrawTextFlags(int align)
{
    // Each entry combines DT_CENTER (1), DT_RIGHT (2), DT_VCENTER (4) and DT_BOTTOM (8). Align 0
    // gives 5, centred both ways, and align 4 gives 0, left and top.
    static const unsigned flags[] = {5, 1, 9, 4, 0, 8, 6, 2, 10};
    return align >= 0 && align <= 8 ? flags[align] : 0;
}

// For example, with 72 rows frame 2 starts at 36. With 74 rows frame 1 starts at 18.5, which
// rounds to 18.
int SkinFrameTop(int frame, int skinHeight) { return RoundHalfEven(frame * (skinHeight / 4.0)); }

PollStep HoverPoll(bool over, bool pressed, int look)
{
    PollStep step;
    if (over) {
        if (pressed) {
            if (look != kLookPressed)
                step.paint = kLookPressed;
        } else if (look != kLookHover) {
            step.paint = kLookHover;
        }
    } else if (pressed) {
        // A held button that the pointer has left shows the hover look.
        if (look != kLookHover)
            step.paint = kLookHover;
    } else {
        // Polling stops only when the pointer is away and the button is released. In every branch,
        // a look is painted only when it differs from the current one.
        step.stopPoll = true;
        if (look != kLookNormal)
            step.paint = kLookNormal;
    }
    return step;
}

} // namespace ui
