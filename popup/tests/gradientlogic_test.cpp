// The gradient painter's arithmetic: angles, rotation, blends and the walk of its lines.
#include "popup/gradientlogic.h"

#include <gtest/gtest.h>

namespace {

using namespace popup;

TEST(GradientAngle, KeptWithinOneTurn)
{
    struct Case {
        float written;
        float read;
    } cases[] = {{-45, 315}, {360, 0}, {-90, 270}, {720.5f, 0.5f}, {0, 0}, {359, 359}, {-360, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NormalGradientAngle(c.written), c.read) << c.written;
}

TEST(GradientArithmetic, SafeDivideAndRotation)
{
    EXPECT_EQ(SafeDivide(5, 0), 0);
    EXPECT_EQ(SafeDivide(5, 2), 2.5);
    GradientPointF p{11, 5};
    RotatePoint({10, 5}, p, 90); // a quarter turn: right of the centre becomes above it
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    RotatePoint({10, 5}, p, 180);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 6, 1e-5);
}

TEST(GradientBlend, FewStepsGiveTheTwoColoursAndStepsDivideTheWayEvenly)
{
    for (long steps : {-3L, 0L, 1L, 2L}) {
        std::vector<uint32_t> colours{1, 2, 3, 4};
        EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, steps, colours), 2);
        EXPECT_EQ(colours, (std::vector<uint32_t>{0x0000FF, 0xFF0000}));
    }
    std::vector<uint32_t> colours;
    ASSERT_EQ(BlendColors(0x000000, 0x0A14C8, 4, colours), 4);
    // Each channel moves by a quarter of its way per step (divided by the steps, not steps - 1).
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x000000, 0x020532, 0x050A64, 0x0A14C8}));
}

TEST(GradientLines, FirstLineAtTheStartingEdgeAndTheLastBeyondTheOther)
{
    struct Case {
        float angle;
        GradientPoint firstStart, firstEnd; // ends of line 0
        GradientPoint step;                 // from one line to the next
    } cases[] = {
        // 40 x 20: centre (20, 10), half-length of a line 29.28.
        {0, {0, 39}, {0, -19}, {1, 0}},    // vertical lines from the left edge
        {90, {49, 20}, {-9, 20}, {0, -1}}, // horizontal lines from the bottom edge (y = h)
        {180, {40, -19}, {40, 39}, {-1, 0}},
        {270, {-9, 0}, {49, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const auto points = GradientLinePoints(c.angle, 40, 20);
        ASSERT_GE(points.size(), 4u);
        ASSERT_EQ(points.size() % 2, 0u);
        EXPECT_EQ(points[0], c.firstStart);
        EXPECT_EQ(points[1], c.firstEnd);
        EXPECT_EQ(points[2].x - points[0].x, c.step.x);
        EXPECT_EQ(points[2].y - points[0].y, c.step.y);
        // The walk ends with one line wholly beyond the far edge.
        const GradientPoint& last = points.back();
        const int far = c.step.x > 0 ? last.x - 40 : c.step.x < 0 ? -last.x : c.step.y > 0 ? last.y - 20 : -last.y;
        EXPECT_EQ(far, 1);
    }
}

} // namespace
