// Window-free parts of the image button: caption text rules, the layout arithmetic, the
// edge-ring points and the stored settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/properties.h"

namespace imagebutton {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// "||" in a caption is a line break.
std::wstring CaptionLines(const std::wstring& caption);
// The caption as the window's own text (what accessibility tools read): breaks as spaces.
std::wstring CaptionWindowText(const std::wstring& caption);

// The access key of a caption: the character after the last single "&" ("&&" is a literal
// ampersand). nullopt when there is no such "&" (the key stays as it was); L'\0' when the
// caption ends in a single "&". Letters come back in upper case.
std::optional<wchar_t> FindAccessKey(const std::wstring& caption);

// What the layout step needs. Sizes are client pixels.
struct LayoutInput {
    int32_t width = 0, height = 0; // SW, SH
    int32_t shape = 0;
    int32_t leftInset = 0;
    int32_t rightEdge = 0;
    int32_t captionAlign = 2;
    int32_t captionStyle = 0;
    int32_t pictureAlign = 0;
    int32_t imageSize = 16;
    int32_t pictureWidth = 0, pictureHeight = 0; // both 0: no picture
    bool hasCaption = false;
};
struct LayoutResult {
    Rect caption;
    Rect image;
    bool rebuildImage = false;
};
// Measures the caption's lines word-wrapped into maxWidth x maxHeight: text width, height.
using MeasureCaption = std::function<void(int32_t maxWidth, int32_t maxHeight, int32_t& width, int32_t& height)>;

LayoutResult CalcLayout(const LayoutInput& in, const MeasureCaption& measure);

// The 16 points of the three edge rings (inner 0-4, middle 5-9, outer 10-15).
std::array<Point, 16> EdgePoints(int32_t shape, int32_t width, int32_t height, int32_t leftInset, int32_t rightEdge);

// ---- Colours. Colour numbers here are resolved (no system colours): red in the low byte.

// Adds `amount` to red and green, and to blue (or, with blueScale, blue moves in proportion
// to itself: b + amount * b / 192); each channel kept in 0..255; invert takes 255 minus
// each. With retry, a result of pure black or white is shifted again the other way (an
// amount of 0 then becomes 64).
uint32_t ShiftColour(uint32_t colour, int amount, bool blueScale = false, bool retry = false, bool invert = false);

// The face colours a style derives from the back colour and the hover back colour.
struct DerivedColours {
    uint32_t face = 0, shade = 0, hoverFace = 0, selected = 0;
    friend bool operator==(const DerivedColours&, const DerivedColours&) = default;
};
DerivedColours DeriveColours(int32_t style, uint32_t backColour, uint32_t hoverBackColour);

// n colours from first to last, channels stepped evenly and truncated.
std::vector<uint32_t> CalcGradient(int32_t n, uint32_t first, uint32_t last);

// One solid strip of a gradient face.
struct GradientStrip {
    Rect rect;
    uint32_t colour = 0;
    friend bool operator==(const GradientStrip&, const GradientStrip&) = default;
};
// The strips that fill a width x height face with a gradient from `first` to `last`:
// modes 1 and 2 run left to right, 3 and 4 top to bottom; 2 and 4 start `first` at the far
// end. Strips are 2 pixels wide when the screen (in pixels along the gradient) is less than
// 4 times the face, else 1. An empty face, or a mode other than 1 to 4, gives no strips.
std::vector<GradientStrip> GradientStrips(int32_t mode, int32_t width, int32_t height, int32_t screenWidth,
                                          int32_t screenHeight, uint32_t first, uint32_t last);
// The strip size alone (1 or 2) for a face `size` pixels long on a screen `screen` pixels long.
int32_t GradientStripSize(int32_t screen, int32_t size);

// ---- Pictures.

// A picture of pictureWidth x pictureHeight scaled to fit a box, proportions kept (scaled up
// as well as down). A picture or box without area gives 0 x 0.
void ScaleToFit(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight, int32_t& width,
                int32_t& height);

// A row's run of transparent pixels: x0 to x1 - 1 in row y.
struct PixelRun {
    int32_t x0 = 0, x1 = 0, y = 0;
    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};
// Keys a top-down picture of 32-bit pixels (0x00RRGGBB, as a DIB section holds them; the
// alpha byte is ignored) on the colour of its top-left pixel: every pixel whose red, green
// and blue are each within 3 of the key's becomes exactly the key, and the runs of such
// pixels come back row by row. `stride` is the row length in pixels.
std::vector<PixelRun> KeyTransparentRuns(uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

// ---- Shapes.

// The window outline a button shape gets, before its corner cuts.
struct ShapeOutline {
    enum class Kind { Rectangle, Polygon, Ellipse, Picture } kind = Kind::Rectangle;
    int32_t width = 0;              // the client width the shape needs (diagonals may widen it)
    std::array<Point, 4> polygon{}; // Polygon: the four corners
    Rect rect;                      // Rectangle / Ellipse
    int32_t leftInset = 0;
    int32_t rightEdge = 0;
    std::vector<Rect> pixelCuts;                // one-pixel rectangles removed
    std::vector<std::array<Point, 3>> triangleCuts; // triangles removed
};
// Shapes 0 to 6 (7 and 8 follow their picture: Kind::Picture with no cuts). `enabled` is the
// window's state (style 3 cuts its corners only while enabled).
ShapeOutline ShapeGeometry(int32_t shape, int32_t style, bool enabled, int32_t width, int32_t height);

// The one-pixel move of a pressed button for a CustomClick value (0 none, 1 to 8).
Point ClickOffset(int32_t customClick);

// What a design tool shows for each property: its name and description, in the interface's
// order.
struct PropertyDescription {
    const wchar_t* name;
    const wchar_t* description;
};
const std::array<PropertyDescription, 25>& PropertyDescriptions();
// The description of the property `name` (matched without regard to case); empty when the
// control has no such property.
std::wstring DescribeProperty(const std::wstring& name);

// The stored settings of one button, as kept in its window's layout.
struct StoredSettings {
    std::wstring caption;
    int32_t captionAlign = 2;
    int32_t buttonStyle = 0;
    int32_t buttonShape = 0;
    controls::FontDesc font;
    uint32_t foreColor = 0x80000012;
    uint32_t hoverForeColor = 0x80000012;
    uint32_t hoverBackColor = 0x8000000F;
    bool showFocusRect = true;
    int32_t hoverColorLocks = 0;
    uint32_t gradientColor = 0x8000000F;
    int32_t gradientMode = 0;
    int32_t captionStyle = 0;
    int32_t mode = 0;
    bool value = false;
    int32_t customClick = 0;
    int32_t pictureAlign = 0;
    std::wstring picture; // reference to the picture; empty for none
    int32_t imageSize = 16;
    bool enabled = true;
    uint32_t backColor = 0x8000000F;
    int32_t mousePointer = 0;
    std::wstring mouseIcon; // reference to the cursor; empty for none
};

// Writes the keys in their order, leaving out values equal to their defaults.
void SaveSettings(const StoredSettings& s, controls::PropertyBag& bag);
// Reads the keys in their order with the read defaults; containerFont and containerBack
// stand in for missing "Font" and "cBack".
StoredSettings LoadSettings(const controls::PropertyBag& bag, const controls::FontDesc& containerFont,
                            uint32_t containerBack);

} // namespace imagebutton
