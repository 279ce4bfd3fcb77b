/*
 * Draws the toast's bitmaps pixel by pixel into plain colour arrays, with no window system
 * involved. Each public function builds a Canvas filled with black, paints gradients, edges and
 * shapes in a fixed order so later strokes cover earlier ones, then moves the finished pixels out.
 * Shapes are anti-aliased by sampling each pixel on a 4 x 4 grid and blending the colour by the
 * share of samples inside. The only state is the canvas being drawn; nothing is kept between
 * calls.
 */
#include "ui/toastart.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

int Channel(std::uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// Interpolates each of the three low bytes on its own and rounds half away from zero, so the top
// byte of the result is always 0. For example, Mix(0x000000, 0xFFFFFF, 0.5) gives 127.5 per
// channel, which rounds to 128, so the result is 0x808080.
std::uint32_t Mix(std::uint32_t from, std::uint32_t to, double amount)
{
    amount = std::clamp(amount, 0.0, 1.0);
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const double value = Channel(from, shift) + (Channel(to, shift) - Channel(from, shift)) * amount;
        result |= static_cast<std::uint32_t>(std::lround(value)) << shift;
    }
    return result;
}

class Canvas {
public:
    Canvas(int w, int h, std::uint32_t fill) { pixels_ = {w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, fill)}; }
    // Writes outside the canvas are dropped silently, so shapes near an edge need no clipping of
    // their own.
    void set(int x, int y, std::uint32_t color)
    {
        if (x >= 0 && y >= 0 && x < pixels_.width && y < pixels_.height)
            pixels_.colors[static_cast<std::size_t>(y) * pixels_.width + x] = color;
    }
    void blend(int x, int y, std::uint32_t color, double cover)
    {
        // A cover of 0 leaves the pixel untouched, so samples that miss the shape cost nothing and
        // never darken the background.
        if (x >= 0 && y >= 0 && x < pixels_.width && y < pixels_.height && cover > 0)
            set(x, y, Mix(pixels_.at(x, y), color, cover));
    }
    void rows(std::uint32_t top, std::uint32_t bottom)
    {
        for (int y = 0; y < pixels_.height; ++y) {
            // t runs from 0 on the first row to 1 on the last, so both end colours appear exactly.
            // A canvas one row high takes the top colour only.
            const double t = pixels_.height > 1 ? static_cast<double>(y) / (pixels_.height - 1) : 0.0;
            for (int x = 0; x < pixels_.width; ++x)
                set(x, y, Mix(top, bottom, t));
        }
    }
    void fill(int x0, int y0, int x1, int y1, std::uint32_t color) // right and bottom exclusive
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, color);
    }
    void sides(std::uint32_t color)
    {
        for (int y = 0; y < pixels_.height; ++y) {
            set(0, y, color);
            set(pixels_.width - 1, y, color);
        }
    }
    // Anti-aliased disc, by coverage of a 4 x 4 grid of samples per pixel.
    void disc(double cx, double cy, double r, std::uint32_t color)
    {
        // The box is one pixel wider on each side than the disc because the int cast truncates
        // toward zero and would otherwise cut off edge pixels.
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double px = x + (sx + 0.5) / 4 - cx;
                        const double py = y + (sy + 0.5) / 4 - cy;
                        inside += px * px + py * py <= r * r;
                    }
                blend(x, y, color, inside / 16.0);
            }
    }
    // Anti-aliased thick segment, by coverage as above.
    void line(double x0, double y0, double x1, double y1, double half, std::uint32_t color)
    {
        const int left = static_cast<int>(std::min(x0, x1) - half) - 1, right = static_cast<int>(std::max(x0, x1) + half) + 1;
        const int top = static_cast<int>(std::min(y0, y1) - half) - 1, bottom = static_cast<int>(std::max(y0, y1) + half) + 1;
        const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                        // Projects the sample onto the segment and clamps the projection, so
                        // distances past either end are measured to that end point and the stroke
                        // gets round caps.
                        const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0);
                        const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
                        inside += ex * ex + ey * ey <= half * half;
                    }
                blend(x, y, color, inside / 16.0);
            }
    }
    // Moves the pixels out, which leaves the canvas empty; call it only once, as the last step.
    Pixels take() { return std::move(pixels_); }

private:
    Pixels pixels_;
};

constexpr std::uint32_t kAccentTop = 0xC48A4E;    // steel blue
constexpr std::uint32_t kAccentBottom = 0x9A6534;
constexpr std::uint32_t kBodyTop = 0xFDFCFB;
constexpr std::uint32_t kBodyBottom = 0xEFEBE7;
constexpr std::uint32_t kIconBlue = 0xB8783A;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Paints one s x s frame of the close box starting at row top. shift moves both strokes of the
// cross down and right together.
void DrawCloseFrame(Canvas& canvas, int top, std::uint32_t face, bool framed, int shift)
{
    const int s = kCloseBoxSize;
    canvas.fill(0, top, s, top + s, face);
    if (framed) {
        canvas.fill(0, top, s, top + 1, kCloseFrameBorder);
        canvas.fill(0, top + s - 1, s, top + s, kCloseFrameBorder);
        canvas.fill(0, top, 1, top + s, kCloseFrameBorder);
        canvas.fill(s - 1, top, s, top + s, kCloseFrameBorder);
    }
    // With the 18-pixel box, 5.5 and 12.5 sit the same distance from the centre at 9, so the cross
    // is centred. A half-width of 0.95 makes each stroke about two pixels thick.
    const double a = 5.5 + shift, b = 12.5 + shift;
    canvas.line(a, top + a, b, top + b, 0.95, kCloseCross);
    canvas.line(b, top + a, a, top + b, 0.95, kCloseCross);
}

} // namespace

Pixels ToastTopStrip()
{
    Canvas canvas(kToastWidth, kTopStripHeight, 0);
    canvas.rows(kAccentTop, kAccentBottom);
    // The border row and the sheen are drawn after the gradient so they cover it. sides runs last,
    // so the outline stays unbroken down both edges.
    canvas.fill(0, 0, kToastWidth, 1, kToastBorder);
    canvas.fill(1, 1, kToastWidth - 1, 2, Mix(kAccentTop, kWhite, 0.35)); // a thin sheen
    canvas.sides(kToastBorder);
    return canvas.take();
}

Pixels ToastMiddleStrip()
{
    Canvas canvas(kToastWidth, kMiddleStripHeight, 0);
    canvas.rows(kBodyTop, kBodyBottom);
    canvas.sides(kToastBorder);
    // Information mark beside the text box (which starts 48 pixels in, 18 rows down).
    const double cx = 25.5, cy = 27.5;
    // The shadow is drawn first, slightly larger and 0.8 px lower, so only its lower rim shows
    // past the blue disc. The white dot and the stroke on top of the disc form the information
    // mark.
    canvas.disc(cx, cy + 0.8, 13.0, Mix(kBodyBottom, 0x000000, 0.12)); // soft shadow
    canvas.disc(cx, cy, 12.5, kIconBlue);
    canvas.disc(cx, cy - 5.5, 2.0, kWhite);
    canvas.line(cx, cy - 1.5, cx, cy + 6.5, 1.5, kWhite);
    return canvas.take();
}

Pixels ToastBottomStrip()
{
    Canvas canvas(kToastWidth, kBottomStripHeight, 0);
    // The three rows step from the body colour, to 25% and 55% toward the border, to the full
    // border, so the body fades into the outline.
    canvas.fill(0, 0, kToastWidth, 1, Mix(kBodyBottom, kToastBorder, 0.25));
    canvas.fill(0, 1, kToastWidth, 2, Mix(kBodyBottom, kToastBorder, 0.55));
    canvas.fill(0, 2, kToastWidth, 3, kToastBorder);
    canvas.sides(kToastBorder);
    return canvas.take();
}

Pixels CloseBoxSkin()
{
    // The four 18-pixel frames are stacked top to bottom. Only the hover and pressed frames get
    // the dark outline. The last frame is left entirely black as the hit mask.
    Canvas canvas(kCloseBoxSize, 4 * kCloseBoxSize, 0);
    DrawCloseFrame(canvas, 0, kCloseFace, false, 0);
    DrawCloseFrame(canvas, kCloseBoxSize, kCloseHoverFace, true, 0);
    DrawCloseFrame(canvas, 2 * kCloseBoxSize, kClosePressedFace, true, 0);
    canvas.fill(0, 3 * kCloseBoxSize, kCloseBoxSize, 4 * kCloseBoxSize, 0x000000);
    return canvas.take();
}

} // namespace ui
