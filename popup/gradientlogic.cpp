/*
 * Works out the gradient painter's geometry and colour ramp without any window. Angles are first
 * reduced into 0 to 360 degrees. A horizontal line through the area's centre, long enough to cover
 * the area at any angle, is turned by the angle plus 90 degrees. It is then shifted just outside
 * one edge and copied one pixel at a time until its ends pass the opposite edge. BlendColors
 * builds the colour ramp separately, and Nearest rounds every coordinate and channel the same way.
 */
#include "popup/gradientlogic.h"

#include <algorithm>
#include <cmath>

namespace popup {

namespace {

// Uses the current rounding mode, which by default gives 0.5 to 0 and 1.5 to 2.
int32_t Nearest(double value) { return static_cast<int32_t>(std::nearbyint(value)); } // halves to even

} // namespace

float NormalGradientAngle(float degrees)
{
    // For 725 degrees, floor(725 / 360) is 2, so the result is 725 - 720 = 5.
    const float reduced = degrees - 360.0f * std::floor(degrees / 360.0f);
    return reduced >= 360.0f ? 0.0f : reduced; // a tiny negative angle would round up to 360
}

double SafeDivide(double numerator, double denominator) { return denominator == 0 ? 0 : numerator / denominator; }

void RotatePoint(const GradientPointF& centre, GradientPointF& point, float degrees)
{
    const float radians = static_cast<float>(degrees * 0.017453292519943278);
    const double c = std::cos(static_cast<double>(radians));
    const double s = std::sin(static_cast<double>(radians));
    const double dx = static_cast<double>(point.x) - centre.x;
    const double dy = static_cast<double>(point.y) - centre.y;
    // With 90 degrees, c is about 0 and s is 1, so a point r to the right of the centre moves to r
    // above it, since screen y grows downward.
    point.x = static_cast<float>(centre.x + dx * c + dy * s);
    point.y = static_cast<float>(centre.y + dy * c - dx * s);
}

long BlendColors(uint32_t first, uint32_t last, long steps, std::vector<uint32_t>& colours)
{
    // Any count below 2, including 0 or a negative one, becomes 2, so the first and last colours
    // always have a place.
    steps = std::max(steps, 2L);
    const auto channel = [](uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); };
    float delta[3];
    for (int c = 0; c < 3; ++c)
        delta[c] = static_cast<float>(SafeDivide(channel(last, 8 * c) - channel(first, 8 * c), static_cast<double>(steps)));
    colours.assign(static_cast<size_t>(steps), 0);
    // The ends are written exactly, so the loop only fills positions 1 to steps - 2; with 2 steps
    // the loop does not run.
    colours.front() = first;
    colours.back() = last;
    for (long i = 1; i < steps - 1; ++i) {
        uint32_t mixed = 0;
        for (int c = 0; c < 3; ++c) {
            const float value = static_cast<float>(channel(first, 8 * c)) + static_cast<float>(i) * delta[c];
            mixed |= static_cast<uint32_t>(std::clamp(Nearest(value), 0, 255)) << (8 * c);
        }
        colours[static_cast<size_t>(i)] = mixed;
    }
    return steps;
}

std::vector<GradientPoint> GradientLinePoints(float angle, long width, long height)
{
    angle = NormalGradientAngle(angle);
    // These are integer halves: a width of 101 puts the centre at x 50.
    const GradientPointF centre{static_cast<float>(width / 2), static_cast<float>(height / 2)};
    const double m = static_cast<double>(width > height ? width : height);
    // This is half the diagonal of a square on the longer side, plus 1. For 100 x 50: m is 100,
    // sqrt(20000) is about 141.42, and (141.42 + 2) / 2 gives about 71.71.
    const float radius = static_cast<float>((std::sqrt(m * m + m * m) + 2) / 2);
    GradientPointF p0{centre.x - radius, centre.y};
    GradientPointF p1{centre.x + radius, centre.y};
    // The turn is the angle plus 90, so the line lies across the direction in which the colours
    // change.
    const float turn = NormalGradientAngle(angle + 90);
    RotatePoint(centre, p0, turn);
    RotatePoint(centre, p1, turn);

    // The sweep starts just outside one edge and walks one pixel at a time to the other.
    const bool steep = std::fabs(p0.y - p1.y) >= std::fabs(p0.x - p1.x);
    const float maxX = std::max(p0.x, p1.x), minX = std::min(p0.x, p1.x);
    const float maxY = std::max(p0.y, p1.y), minY = std::min(p0.y, p1.y);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    float offsetX = 0, offsetY = 0;
    int stepX = 0, stepY = 0;
    // A line nearer to vertical is moved sideways and a flatter one is moved vertically.
    // Subtracting maxX puts the rightmost end at x 0, and w - minX puts the leftmost end at the
    // right edge; the y offsets place the line against the top or bottom edge in the same way.
    if (steep) {
        const bool fromLeft = angle <= 90 || angle > 270;
        offsetX = fromLeft ? -maxX : w - minX;
        stepX = fromLeft ? 1 : -1;
    } else {
        const bool fromBottom = angle <= 180;
        offsetY = fromBottom ? h - minY : -maxY;
        stepY = fromBottom ? -1 : 1;
    }

    std::vector<GradientPoint> points;
    points.reserve(1000);
    points.push_back({Nearest(p0.x + offsetX), Nearest(p0.y + offsetY)});
    points.push_back({Nearest(p1.x + offsetX), Nearest(p1.y + offsetY)});
    // Only the step direction picks the edge tested, and the test is strict, so a point lying
    // exactly on the far edge still counts as inside.
    const auto beyond = [&](const GradientPoint& p) {
        if (stepX > 0)
            return p.x > width;
        if (stepX < 0)
            return p.x < 0;
        if (stepY > 0)
            return p.y > height;
        return p.y < 0;
    };
    // Each new point is the point two places back moved one pixel along the step, so even and odd
    // positions each follow one end of the line. The loop stops after the first push that leaves
    // the two newest points both beyond the far edge.
    for (;;) {
        const GradientPoint& before = points[points.size() - 2];
        points.push_back({before.x + stepX, before.y + stepY});
        if (beyond(points[points.size() - 1]) && beyond(points[points.size() - 2]))
            break;
    }
    return points;
}

} // namespace popup
