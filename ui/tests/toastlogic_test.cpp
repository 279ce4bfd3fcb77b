/*
 * Tests the window-free toast logic: the fade step, the drag target in twips, parsing a stored
 * position, moving a box back onto a screen, and the skinned button's helpers. RunFade calls
 * StepFade tick after tick, each call updating the level and direction it is passed, and records
 * what each tick applied, hid or unloaded until the direction reaches 0 or a tick asks for an
 * unload. The expected ramps match those the window tests read from the real layered alpha.
 */
#include "ui/toastlogic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct FadeRun {
    std::vector<int> applied; // -1 where the level was out of range
    // Counts the ticks that asked to hide the window.
    int hides = 0;
    bool unloaded = false;
    // The level left after the last tick, 255 or 0 when a fade ends.
    int level = 0;
};

// Runs ticks until the fade stops (or a safety limit).
FadeRun RunFade(int level, int direction)
{
    std::int16_t l = static_cast<std::int16_t>(level);
    std::int16_t d = static_cast<std::int16_t>(direction);
    FadeRun run;
    // Ends when StepFade sets the direction to 0; the cap of 1000 ticks guards against a fade that
    // never stops.
    for (int i = 0; i < 1000 && d != 0; ++i) {
        // StepFade changes l and d in place, so the next call continues from where this one left
        // off.
        const ui::FadeTick tick = ui::StepFade(l, d);
        run.applied.push_back(tick.applyLevel ? tick.applied : -1);
        // The bool adds 1 for each tick that asked to hide.
        run.hides += tick.hide;
        if (tick.unload) {
            run.unloaded = true;
            break;
        }
    }
    run.level = l;
    return run;
}

std::vector<int> Ramp(int from, int step, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + i * step);
    return values;
}

TEST(StepFade, AppliesTheLevelBeforeEachStepAndStopsAtTheEnds)
{
    struct Case {
        int level, direction;
        std::vector<int> applied;
        bool unloaded;
        int restLevel;
    } cases[] = {
        {0, 36, {0, 36, 72, 108, 144, 180, 216}, false, 255}, // fade-in rests at 216 shown
        {255, 36, {255}, false, 255},
        {255, -8, Ramp(255, -8, 31), true, 0},  // 255 .. 15, then alpha 0 and unload
        {255, -2, Ramp(255, -2, 127), true, 0}, // 255 .. 3
        {0, 4, Ramp(0, 4, 63), false, 255},     // MakeVisible: 0 .. 248
        {255, -4, Ramp(255, -4, 63), true, 0},  // MakeInVisible: 255 .. 7
    };
    for (const Case& c : cases) {
        const FadeRun run = RunFade(c.level, c.direction);
        EXPECT_EQ(run.applied, c.applied) << c.level << " by " << c.direction;
        EXPECT_EQ(run.unloaded, c.unloaded) << c.level << " by " << c.direction;
        EXPECT_EQ(run.level, c.restLevel) << c.level << " by " << c.direction;
        // None of these fades starts out of range, so no tick hides.
        EXPECT_EQ(run.hides, 0);
    }
}

TEST(StepFade, NoStepDoesNothingAndOutOfRangeLevelHidesOnlyWhileFadingOut)
{
    std::int16_t level = 100, direction = 0;
    // With a step of 0 the tick does not run and the level stays untouched.
    EXPECT_FALSE(ui::StepFade(level, direction).ran);
    EXPECT_EQ(level, 100);

    level = 300;
    direction = -8;
    ui::FadeTick tick = ui::StepFade(level, direction);
    EXPECT_TRUE(tick.ran);
    // 300 is above 255, so the level is not applied; with a negative step the window is hidden
    // instead.
    EXPECT_FALSE(tick.applyLevel);
    EXPECT_TRUE(tick.hide);
    // 300 - 8 is past the top limit, so the same tick ends the fade at 255.
    EXPECT_EQ(level, 255);
    EXPECT_EQ(direction, 0);

    level = -5;
    direction = 36;
    tick = ui::StepFade(level, direction);
    // -5 is below 0: not applied, and no hide since the step is positive.
    EXPECT_FALSE(tick.applyLevel);
    EXPECT_FALSE(tick.hide);
    EXPECT_TRUE(tick.unload); // the low limit unloads whatever the sign of the step
}

TEST(DragTarget, KeepsTheGrabbedPointUnderThePointerFarBeyondSixteenBits)
{
    // A second monitor at 3840 px: 57600 twips would wrap in 16 bits.
    const ui::TwipPoint window{57600, 1500};
    const ui::TwipPoint offset{150, 90};
    // The grabbed point stays under the pointer: x = 57600 + 165 - 150 = 57615 and y = 1500 + 82.5
    // - 90 = 1492.5.
    const ui::TwipPoint moved = ui::DragTarget(window, offset, 165.0, 82.5);
    EXPECT_EQ(moved.x, 57615);
    EXPECT_EQ(moved.y, 1492); // 1492.5 to even
    // Large negative positions work as well: -40000 - 15 - 0 = -40015.
    const ui::TwipPoint left = ui::DragTarget({-40000, 0}, {0, 0}, -15.0, 0.0);
    EXPECT_EQ(left.x, -40015);
}

TEST(ParsePositionTwips, NumbersOrTheFallback)
{
    const std::pair<const wchar_t*, int> cases[] = {
        {L"1000", 1000}, {L"-2400", -2400}, {L"57600", 57600}, {L"15.5", 16}, {L"", 1000},
        {L"Not Found", 1000}, {L"12abc", 1000}, {L"1e300", 1000}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(ui::ParsePositionTwips(text), expected) << text;
}

TEST(MoveInside, BringsABoxOffTheScreenBackWithTheLeastMove)
{
    const ui::PixelRect screen{0, 0, 1920, 1080};
    // A 329 by 74 box on a 1920 by 1080 screen: off the right it moves to 1920 - 329 = 1591; below
    // the bottom it moves to 1080 - 74 = 1006.
    struct Case {
        ui::PixelRect box, expected;
    } cases[] = {
        {{100, 100, 429, 174}, {100, 100, 429, 174}},     // already inside
        {{3840, 500, 4169, 574}, {1591, 500, 1920, 574}}, // removed monitor on the right
        {{-900, -300, -571, -226}, {0, 0, 329, 74}},      // above and left
        {{1800, 1050, 2129, 1124}, {1591, 1006, 1920, 1080}},
        {{-50, 10, 2000, 60}, {0, 10, 2050, 60}},         // wider than the screen: left edge wins
    };
    for (const Case& c : cases) {
        const ui::PixelRect r = ui::MoveInside(c.box, screen);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(SkinnedButtonLogic, AlignFlagsAndFrameRows)
{
    const unsigned expected[] = {5, 1, 9, 4, 0, 8, 6, 2, 10};
    for (int align = 0; align <= 8; ++align)
        EXPECT_EQ(ui::AlignToDrawTextFlags(align), expected[align]) << align;
    // Align values outside 0 to 8 give 0.
    EXPECT_EQ(ui::AlignToDrawTextFlags(12), 0u);
    EXPECT_EQ(ui::AlignToDrawTextFlags(-1), 0u);

    // Frame n of a strip with 4 frames starts at n * height / 4, so 1 * 72 / 4 = 18 and 3 * 72 / 4
    // = 54.
    EXPECT_EQ(ui::SkinFrameTop(1, 72), 18);
    EXPECT_EQ(ui::SkinFrameTop(3, 72), 54);
    EXPECT_EQ(ui::SkinFrameTop(1, 74), 18); // 18.5 to even
    EXPECT_EQ(ui::SkinFrameTop(1, 78), 20); // 19.5 to even
    EXPECT_EQ(ui::SkinFrameTop(2, 78), 39);
}

TEST(SkinnedButtonLogic, HoverPollRepaintsOnlyOnAChangeOfLook)
{
    using ui::kLookHover;
    using ui::kLookNormal;
    using ui::kLookPressed;
    struct Case {
        bool over, pressed;
        int look, paint;
        bool stop;
    } cases[] = {
        {true, false, kLookNormal, kLookHover, false},
        {true, false, kLookHover, -1, false},
        {true, true, kLookHover, kLookPressed, false},
        {true, true, kLookPressed, -1, false},
        {false, true, kLookPressed, kLookHover, false}, // held and dragged off: hover, not normal
        {false, true, kLookHover, -1, false},
        {false, false, kLookHover, kLookNormal, true},
        {false, false, kLookNormal, -1, true},
    };
    for (const Case& c : cases) {
        const ui::PollStep step = ui::HoverPoll(c.over, c.pressed, c.look);
        EXPECT_EQ(step.paint, c.paint) << c.over << c.pressed << c.look;
        EXPECT_EQ(step.stopPoll, c.stop) << c.over << c.pressed << c.look;
    }
    EXPECT_TRUE(ui::PointerOver(18, 18, 18, 18)); // the edge itself counts as over
    EXPECT_FALSE(ui::PointerOver(19, 5, 18, 18));
    EXPECT_FALSE(ui::PointerOver(-1, 5, 18, 18));
}

} // namespace
