// Window-free parts of the image button: caption text rules, the layout arithmetic, the
// edge-ring points and the stored settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
// Fits a picture of w x h into a box, keeping its proportions (pictures; rectangle when absent).
using ScaleToFit = std::function<void(int32_t boxWidth, int32_t boxHeight, int32_t& width, int32_t& height)>;

LayoutResult CalcLayout(const LayoutInput& in, const MeasureCaption& measure, const ScaleToFit& scale = {});

// The 16 points of the three edge rings (inner 0-4, middle 5-9, outer 10-15).
std::array<Point, 16> EdgePoints(int32_t shape, int32_t width, int32_t height, int32_t leftInset, int32_t rightEdge);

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
