// The gradient painter's arithmetic, apart from any window: angles, the rotation of the
// sweep line, the walk of line end points across the area and the blend of the two
// colours. Colours are 0x00BBGGRR. No window-system header here.
#pragma once

#include <cstdint>
#include <vector>

namespace popup {

struct GradientPointF {
    float x = 0;
    float y = 0;
};
struct GradientPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const GradientPoint&, const GradientPoint&) = default;
};

// a - 360 x floor(a / 360): within 0 (inclusive) to 360 (exclusive); -90 gives 270.
float NormalGradientAngle(float degrees);

// The quotient, or 0 when the divisor is 0.
double SafeDivide(double numerator, double denominator);

// Turns `point` about `centre` by `degrees` (the radians kept in single precision).
void RotatePoint(const GradientPointF& centre, GradientPointF& point, float degrees);

// Refills `colours` with `steps` colours (at least 2) from `first` to `last`; returns the count.
long BlendColors(uint32_t first, uint32_t last, long steps, std::vector<uint32_t>& colours);

// The end points of the gradient's lines over a w x h area: points 2k and 2k + 1 are the
// ends of line k, the first line just outside the edge where `angle` starts, the last one
// beyond the opposite edge.
std::vector<GradientPoint> GradientLinePoints(float angle, long width, long height);

} // namespace popup
