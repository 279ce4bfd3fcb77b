/*
 * Computes the balloon's geometry from measured text sizes; every function is pure. LayoutBalloon
 * places the controls in twips for the "Balloon" and "Input" styles and widens or heightens the
 * window to fit the texts. PlaceBalloon turns the tail tip into the window's top-left pixel inside
 * the work area. The region, border and corner functions give pixel shapes for a window of a given
 * size. InputAnswer joins the input boxes' texts.
 */
#include "popup/balloonlayout.h"
#include "popup/popupnames.h"

#include <algorithm>
#include <cstdint>

namespace popup {

namespace {
// Initial places of the controls (twips).
constexpr int kInitialWidth = 3600;
constexpr int kInitialHeight = 1980;
constexpr int kMinWidth = 3000;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 285;
constexpr int kCloseSize = 270;
constexpr int kCloseTop = 360;

// Rounds toward negative infinity, unlike C++ division: -7/15 gives -1 here where plain division
// gives 0. So a twip position left of or above zero maps to the pixel that contains it.
int FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}
} // namespace

std::wstring BalloonTitle(const std::wstring& title)
{
    // An empty title falls back to the library title; the tail is appended in both cases.
    return (title.empty() ? std::wstring(kLibraryTitle) : title) + kTitleTail;
}

int IconPicture(int icon)
{
    switch (icon) {
    case 16:
        return 1;
    case 48:
        return 3;
    case 64:
        return 4;
    default:
        return 0;
    }
}

int CloseImageLeft(int windowWidth)
{
    // Example: a width of 3600 gives 3600 - 405 - 1 = 3194.
    return windowWidth - kCloseSize * 3 / 2 - 1;
}

BalloonLayout LayoutBalloon(const BalloonOptions& o, int titleWidth, int titleHeight, int messageWidth,
                            int messageHeight)
{
    BalloonLayout l;
    l.width = kInitialWidth;
    l.height = kInitialHeight;
    l.title = {true, 420, 450, titleWidth, titleHeight};
    l.message = {true, 360, 720, messageWidth, messageHeight};
    l.icon = {false, 120, 420, 240, 240};
    l.close = {false, 0, kCloseTop, kCloseSize, kCloseSize};
    l.ok = {false, 0, 0, kButtonWidth, kButtonHeight};
    l.yes = l.ok;
    l.no = l.ok;
    l.input = {false, 240, 1080, 1815, 285};
    l.input2 = {false, 240, 1440, 1815, 285};

    // Icon: an unknown value shows no icon rather than failing the set-up.
    l.iconPicture = IconPicture(o.icon);
    l.icon.visible = l.iconPicture != 0;
    l.icon.top = o.icon == vbExclamation ? 360 : 420;
    // The title moves right past the icon when one shows.
    l.title.left = l.icon.visible ? 480 : 120;

    auto setWidth = [&l](int w) { l.width = std::max(w, kMinWidth); };
    // Adds a 240-twip margin to the wider of the title and message right edges, with a floor of
    // 3000. A message of width 2000 gives 2600, so the width is 3000.
    setWidth(std::max(l.title.left + l.title.width, l.message.left + l.message.width) + 240);
    l.height = l.message.top + l.message.height + 180;

    const bool input = o.style == kStyleInput;
    const bool balloon = o.style == kStyleBalloon;
    if (input) {
        setWidth(l.width + kButtonWidth);
        l.noCaption = kCancelCaption;
        l.input.visible = true;
        // The second box shows for any count but 1. Only a count of exactly 2 moves it below the
        // first; otherwise it keeps its initial top of 1440.
        l.input2.visible = o.intBoxes != 1;
        l.input.width = l.input2.width = l.width - 430;
        l.input.left = l.input2.left = 240;
        l.input.top = l.message.top + l.message.height + 100;
        l.height = l.input.top + 450;
        l.ok.visible = l.no.visible = true;
        l.ok.left = l.no.left = l.width - 1050;
        l.ok.top = 480;
        l.no.top = 840;
        if (o.intBoxes == 2) {
            l.input2.top = l.input.top + 430;
            l.height = l.input2.top + 420;
        }
    } else if (balloon) {
        l.close.visible = o.showClose;
        // A negative time is a failed set-up; 0 leaves the timer off.
        if (o.autoCloseTime < 0) {
            l.failed = true;
        } else {
            l.autoCloseMs = o.autoCloseTime * 1000; // at most 32767 s: fits 32 bits
        }
        l.ok.visible = o.button1 || o.button3;
        l.yes.visible = l.no.visible = o.button2 || o.button3;
        if (o.button1 || o.button2 || o.button3)
            l.height += 600;
        // Adding 600 first keeps the buttons 570 twips above the bottom. At width 3600, OK sits at
        // 1373, Yes at 473 and No at 2273.
        const int top = l.height - 570;
        l.ok.top = l.yes.top = l.no.top = top;
        const int w = kButtonWidth;
        l.ok.left = l.width / 2 - w / 2;
        l.yes.left = l.width / 4 - w / 2;
        l.no.left = (l.width / 4) * 3 - w / 2;
    } else {
        // Neither style: nothing could ever answer, so treat it as a failed set-up.
        l.failed = true;
    }
    // Forces the close image and a 10-second auto-close even when the caller turned the close
    // image off.
    if (l.failed) {
        l.close.visible = true;
        l.autoCloseMs = kFallbackAutoCloseSeconds * 1000;
    }
    // Computed last so that it follows every change to the width.
    l.close.left = CloseImageLeft(l.width);
    return l;
}

PixelPoint PlaceBalloon(PixelPoint tip, int widthTwips, int heightTwips, const PixelRect& work)
{
    const int64_t t = kTwipsPerPixel;
    // The tail starts 16 pixels (240 twips) in from the left, so this shift puts its tip at `tip`.
    const int64_t x = tip.x * t - 240;
    const int64_t y = tip.y * t;
    const int64_t right = work.right * t - 50;
    const int64_t bottom = work.bottom * t - 420;
    // If the balloon would pass the right or bottom limit, it is moved back to end at that limit.
    // The left and top clamps below win when the balloon is larger than the work area.
    int64_t left = x + widthTwips <= right ? x : right - widthTwips;
    int64_t top = y + heightTwips <= bottom ? y : bottom - heightTwips;
    left = std::max(left, work.left * t);
    top = std::max(top, work.top * t);
    // Example: tip (100,200) with a 3600 x 1980 balloon on a 1920 x 1040 work area fits, so x =
    // 1260 twips gives pixel 84 and y = 3000 gives pixel 200.
    return {FloorDiv(left, t), FloorDiv(top, t)};
}

std::vector<PixelRect> BalloonRegionRects(int w, int h)
{
    std::vector<PixelRect> r;
    // Row y runs from x=16 to 17+y, exclusive, so its width grows by one pixel per row and the
    // tail forms a right triangle.
    for (int y = 0; y <= 18; ++y)
        r.push_back({16, y, 17 + y, y + 1}); // the tail
    // Stepped runs round off the box, which starts at row 19; the last rectangle is the full-width
    // body between rows 24 and h-6.
    const PixelRect corners[] = {
        // top-left
        {5, 19, 6, 20}, {3, 20, 6, 22}, {2, 21, 6, 22}, {1, 22, 6, 24},
        // top-right
        {w - 6, 19, w - 5, 21}, {w - 6, 20, w - 3, 21}, {w - 6, 21, w - 2, 22}, {w - 6, 22, w - 1, 23},
        {w - 6, 23, w - 1, 24},
        // bottom-left
        {0, h - 6, 16, h - 5}, {1, h - 6, 16, h - 3}, {2, h - 6, 16, h - 2}, {3, h - 6, 16, h - 1},
        // bottom-right
        {w - 6, h - 6, w, h - 5}, {w - 6, h - 5, w - 1, h - 3}, {w - 6, h - 3, w - 2, h - 2},
        {w - 6, h - 2, w - 3, h - 1}, {w - 6, h - 1, w - 5, h},
        // strips and body
        {5, 19, w - 6, 24}, {5, h - 6, w - 6, h}, {0, 24, w, h - 6},
    };
    r.insert(r.end(), std::begin(corners), std::end(corners));
    return r;
}

namespace {

PixelPoint Pixels(int xTwips, int yTwips) { return {xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel}; }

PixelRect PixelsOf(int left, int top, int width, int height)
{
    // Right and bottom come from the twip edges rather than the pixel width, so
    // PixelsOf(0,0,555,450) gives {0,0,37,30}.
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, (left + width) / kTwipsPerPixel,
            (top + height) / kTwipsPerPixel};
}

} // namespace

std::vector<PixelLine> BalloonBorderLines(int widthTwips, int heightTwips)
{
    const int w = widthTwips, h = heightTwips;
    // Example: the top line starts at 540,285 twips, which is pixel (36,19).
    return {
        {Pixels(540, 285), Pixels(w - 105, 285)},         // top
        {Pixels(120, h - 15), Pixels(w - 105, h - 15)},   // bottom
        {Pixels(0, 405), Pixels(0, h - 120)},             // left
        {Pixels(w - 15, 405), Pixels(w - 15, h - 120)},   // right
    };
}

std::vector<PixelRect> BalloonCornerRects(int widthTwips, int heightTwips)
{
    const int w = widthTwips, h = heightTwips;
    return {
        PixelsOf(0, 0, 555, 450),
        PixelsOf(w - 105, 0, 105, 480),
        PixelsOf(0, h - 135, 120, 135),
        PixelsOf(w - 135, h - 120, 135, 120),
    };
}

std::optional<std::wstring> InputAnswer(const std::wstring& first, const std::wstring& second, bool secondVisible)
{
    // Fails when the first box is empty, or when the second is visible and empty. Otherwise both
    // texts are joined with a comma, so a hidden, empty second box gives "abc,".
    if (first.empty() || (secondVisible && second.empty()))
        return std::nullopt;
    return first + L"," + second;
}

} // namespace popup
