// Arithmetic of the toast and its close box, apart from any window: the fade tick, the
// drag step, the remembered position and the close box's looks.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// SetTransparency results.
inline constexpr int kTransparencyDone = 0;
inline constexpr int kTransparencyOutOfRange = 1;
inline constexpr int kTransparencyFailed = 2;

inline bool IsAlphaLevel(int level) { return level >= 0 && level <= 255; }

// What one fade tick asks of the window holding the body.
struct FadeTick {
    bool ran = false;       // false: the step is 0, nothing happened
    bool applyLevel = false; // apply `applied` as the window's alpha (false: out of range)
    int applied = 0;
    bool hide = false;      // the level was out of range during a fade-out
    bool unload = false;    // the fade reached the bottom: alpha 0 applied, unload the window
};

// One tick of the 10 ms fade: applies the level from before the step, then steps it and
// stops at either end. Level and step are 16-bit as stored.
FadeTick StepFade(std::int16_t& level, std::int16_t& direction);

// One drag step, all in twips and 32 bits: the new top-left corner of the window, rounded
// halves to even.
struct TwipPoint {
    int x = 0;
    int y = 0;
};
TwipPoint DragTarget(TwipPoint windowPos, TwipPoint offset, double x, double y);

// A stored "Top" or "Left": the number of twips, or `fallback` when missing or not a number.
inline constexpr int kDefaultPositionTwips = 1000;
int ParsePositionTwips(const std::wstring& text, int fallback = kDefaultPositionTwips);

// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
// Moves `box` the least distance that puts it inside `bounds` (its top-left edge wins when
// it is larger than `bounds`).
PixelRect MoveInside(PixelRect box, const PixelRect& bounds);

// Looks of the skinned button: 0 normal, 1 hover, 2 pressed.
inline constexpr int kLookNormal = 0;
inline constexpr int kLookHover = 1;
inline constexpr int kLookPressed = 2;

// Align (0..8) to DrawText position flags; any other value is left/top.
unsigned AlignToDrawTextFlags(int align);

// Top row of frame k (0..3) in a skin of `skinHeight` pixels of four stacked frames.
int SkinFrameTop(int frame, int skinHeight);

// One tick of the hover poll, once the holding window is known to be active.
struct PollStep {
    int paint = -1;      // look to paint, -1 for none
    bool stopPoll = false;
};
PollStep HoverPoll(bool over, bool pressed, int look);

// Whether a pointer at (x, y) in client pixels is over a w x h surface; the right and
// bottom edges themselves count as inside.
inline bool PointerOver(int x, int y, int w, int h) { return !(x < 0 || y < 0 || y > h || x > w); }

} // namespace ui
