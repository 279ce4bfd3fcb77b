/*
 * Paints a two-colour linear gradient as a series of one-pixel solid lines. The setters store the
 * colours, with system colours resolved, and a normalised angle. Draw locks window updates and
 * measures the client area. DrawGradient then takes line endpoints in pairs from
 * GradientLinePoints and one blended colour per pair from BlendColors. Any std::exception in
 * either step is shown in a warning message box instead of being passed on.
 */
#include "popup/cgradient.h"

#include "platform/controls/msgbox.h"
#include "popup/gradientlogic.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace popup {

namespace {

uint32_t StoredColour(uint32_t colour)
{
    // The high bit marks a system colour index, and only indexes 0 to 24 are resolved: 0x80000005
    // becomes GetSysColor(5), while any other high-bit value is stored unchanged.
    const bool system = (colour & 0x80000000u) != 0 && (colour & 0x7FFFFFFFu) < 25;
    return system ? GetSysColor(static_cast<int>(colour & 0x7FFFFFFFu)) : colour;
}

std::wstring Describe(const std::exception& failure)
{
    const std::string text = failure.what();
    return std::wstring(text.begin(), text.end());
}

} // namespace

void CGradient::Color1(uint32_t colour) { color1_ = StoredColour(colour); }
void CGradient::Color2(uint32_t colour) { color2_ = StoredColour(colour); }
void CGradient::Angle(float degrees) { angle_ = NormalGradientAngle(degrees); }

long CGradient::BlendColors(uint32_t lColor1, uint32_t lColor2, long lSteps, std::vector<uint32_t>& laRetColors) const
{
    return popup::BlendColors(lColor1, lColor2, lSteps, laRetColors);
}

bool CGradient::Draw(HWND hwnd, HDC hDC)
{
    bool painted = false;
    // Suppresses redrawing of hwnd while painting; the lock is released below on both the normal
    // and the exception path.
    LockWindowUpdate(hwnd);
    try {
        RECT client{};
        if (GetClientRect(hwnd, &client) && client.right - client.left > 1 && client.bottom - client.top > 1)
            painted = DrawGradient(hDC, client.right - client.left, client.bottom - client.top) > 0;
    } catch (const std::exception& failure) {
        controls::ShowMessageBox(nullptr, Describe(failure), L"", MB_ICONWARNING);
        painted = false;
    }
    LockWindowUpdate(nullptr);
    return painted;
}

long CGradient::DrawGradient(HDC dc, long width, long height)
{
    try {
        const std::vector<GradientPoint> points = GradientLinePoints(angle_, width, height);
        const long n = static_cast<long>(points.size());
        std::vector<uint32_t> colours;
        // Asks for one colour per pair of points: with 10 points, nearbyint(5.0) asks for 5
        // colours, one for each of j = 0, 2, 4, 6, 8.
        popup::BlendColors(color1_, color2_, static_cast<long>(std::nearbyint(n / 2.0)), colours);
        long j = 0;
        for (; j <= n - 2; j += 2) {
            // Clamped to the last blended colour in case BlendColors returns fewer entries than
            // there are pairs.
            const size_t colour = std::min(static_cast<size_t>(j / 2), colours.size() - 1);
            HPEN pen = CreatePen(PS_SOLID, 1, colours[colour]);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, points[static_cast<size_t>(j)].x, points[static_cast<size_t>(j)].y, nullptr);
            LineTo(dc, points[static_cast<size_t>(j) + 1].x, points[static_cast<size_t>(j) + 1].y);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        // j ends at the number of points consumed, an even count. With 5 points the loop draws j =
        // 0 and 2 and returns 4; with fewer than two points it returns 0, so Draw reports nothing
        // painted.
        return j;
    } catch (const std::exception& failure) {
        controls::ShowMessageBox(nullptr, Describe(failure), L"GradientRect", MB_ICONWARNING);
        return 0;
    }
}

} // namespace popup
