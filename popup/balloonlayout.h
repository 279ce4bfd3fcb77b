// The balloon's arithmetic, apart from any window: the set-up's layout of its controls,
// its placement on the work area and the rectangles of its region. Sizes are twips
// (15 per pixel) where the window works in twips, pixels where it works in pixels.
// No window-system header here.
#pragma once

#include "platform/controls/units.h"

#include <optional>
#include <string>
#include <vector>

namespace popup {

// The balloon works at the standard DPI.
inline constexpr int kTwipsPerPixel = controls::kTwipsPerInch / controls::kDefaultDpi;

// Library title used when the caller gives none, and what the set-up appends to a title.
inline constexpr wchar_t kLibraryTitle[] = L"Popup";
inline constexpr wchar_t kTitleTail[] = L"     ";
inline constexpr wchar_t kStyleBalloon[] = L"Balloon";
inline constexpr wchar_t kStyleInput[] = L"Input";
inline constexpr wchar_t kCancelCaption[] = L"Cancel";

// Texts are wrapped (the message) or cut short (the title) within this width.
inline constexpr int kMaxTextWidthPixels = 420;
// Auto-close given to a balloon whose set-up failed, so it still answers "MiscEv".
inline constexpr int kFallbackAutoCloseSeconds = 10;

// The title as the balloon shows it (and writes back to the caller).
std::wstring BalloonTitle(const std::wstring& title);

// The picture index of an icon value: 1, 3 or 4; 0 for no icon (0 and unknown values).
int IconPicture(int icon);

// What the set-up needs of the 20 arguments.
struct BalloonOptions {
    std::wstring style = kStyleBalloon;
    int icon = 0;
    bool showClose = true;
    int autoCloseTime = 0; // seconds
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
    int intBoxes = 1;
};

// One control's place in twips.
struct Placed {
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct BalloonLayout {
    int width = 3600; // outer size in twips
    int height = 1980;
    Placed title;     // lblTitle
    Placed message;   // lblMsg
    Placed icon;      // imgIcon
    int iconPicture = 0;
    Placed close;     // imgX
    Placed ok, yes, no;            // cmdOK, cmdYes, cmdNo
    std::wstring noCaption;        // "Cancel" for "Input"; otherwise empty (caller's Caption3)
    Placed input, input2;          // txtInput, txtInput2
    int autoCloseMs = 0;           // 0: Timer1 does not fire
    bool failed = false;           // set-up fell back to close image and auto-close
};

// Lays the balloon out as its set-up does (resize rule included: never narrower than 3000).
// titleText and messageText are the measured label sizes in twips.
BalloonLayout LayoutBalloon(const BalloonOptions& options, int titleWidth, int titleHeight,
                            int messageWidth, int messageHeight);

// Left edge of the close image for a window of the given width (resize handler).
int CloseImageLeft(int windowWidth);

struct PixelPoint {
    int x = 0;
    int y = 0;
};
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    bool contains(PixelPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Top-left corner in pixels of a balloon whose tail tip should be at `tip`: pushed back
// from the right and bottom edges of the work area as the balloon always was, and kept
// inside its left and top edges.
PixelPoint PlaceBalloon(PixelPoint tip, int widthTwips, int heightTwips, const PixelRect& workArea);

// The rectangles whose union is the balloon's region for a client area of w x h pixels.
std::vector<PixelRect> BalloonRegionRects(int w, int h);

// The border: four straight black lines along the box's edges, in pixels for a window of
// the given size in twips (the end point is not drawn). The corner pictures, drawn first,
// hold the border where the region is cut: the tail and the four rounded corners.
struct PixelLine {
    PixelPoint from;
    PixelPoint to;
};
std::vector<PixelLine> BalloonBorderLines(int widthTwips, int heightTwips);
// The places of the four corner pictures in pixels: 0 top-left (with the tail), 1 top-right,
// 2 bottom-left, 3 bottom-right.
std::vector<PixelRect> BalloonCornerRects(int widthTwips, int heightTwips);

// The text an "Input" balloon's OK passes to InputBack; nullopt while a visible box is empty.
std::optional<std::wstring> InputAnswer(const std::wstring& first, const std::wstring& second,
                                        bool secondVisible);

} // namespace popup
