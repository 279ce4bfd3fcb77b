// CGradient: paints a two-colour linear gradient at any angle over a window's client area,
// line by line with solid pens. Internal to the Popup library; no window of it uses the
// painter, which stands ready as a self-contained utility.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace popup {

class CGradient {
public:
    // Paints over the client area of `hwnd` through its device context `hDC`, with window
    // updates locked meanwhile. True when something was painted; an area 1 pixel wide or
    // high paints nothing.
    bool Draw(HWND hwnd, HDC hDC);

    long BlendColors(uint32_t lColor1, uint32_t lColor2, long lSteps, std::vector<uint32_t>& laRetColors) const;

    // A system colour (&H800000nn with nn below 25) is stored as its present RGB value.
    void Color1(uint32_t colour);
    uint32_t Color1() const { return color1_; }
    void Color2(uint32_t colour);
    uint32_t Color2() const { return color2_; }
    // Kept within 0 to 360: -90 reads back as 270, 360 as 0.
    void Angle(float degrees);
    float Angle() const { return angle_; }

private:
    long DrawGradient(HDC dc, long width, long height);

    uint32_t color1_ = 0xFFFFD0;
    uint32_t color2_ = 0x400000;
    float angle_ = 315;
};

} // namespace popup
