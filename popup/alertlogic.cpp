/*
 * Computes the sliding alert's slot numbers, window rectangles, slide steps and picture pixels
 * without touching any window. The caller keeps the slot counter and passes it by reference to
 * NextAlertSlot and ReleaseAlertSlot. FirstAlertRect gives the starting rectangle of an alert
 * stacked by slot near the screen's bottom-right corner. SlideInStep or SlideOutStep is then
 * called once per tick until it returns nullopt. The picture functions give one colour per pixel
 * for the body and the close image.
 */
#include "popup/alertlogic.h"

#include <algorithm>

namespace popup {

std::wstring MissingResourceText(long id)
{
    return L"Resource with identifier '" + std::to_wstring(id) + L"' not found";
}

int NextAlertSlot(int& alertSlot)
{
    // Any value outside 0..kAlertSlots-1, negative or the last slot, restarts at 1; for example 4
    // gives 1, 0 gives 1 and 2 gives 3.
    alertSlot = alertSlot >= kAlertSlots || alertSlot < 0 ? 1 : alertSlot + 1;
    return alertSlot;
}

void ReleaseAlertSlot(int& alertSlot, int slot)
{
    // Only the alert holding the latest slot resets the counter to 0, so the next alert starts at
    // slot 1 again; an older alert closing leaves the count alone.
    if (slot == alertSlot)
        alertSlot = 0;
}

bool AlertDurationAccepted(long duration) { return duration >= 0 && duration <= kMaxAlertDuration; }

AlertRect FirstAlertRect(int screenWidthPixels, int screenHeightPixels, int frameWidth, int frameHeight, int slot)
{
    AlertRect r;
    r.height = kAlertStartHeight;
    r.width = kAlertBodyWidth + frameWidth;
    // Screen pixels times 15 give twips; the window's right edge ends 200 twips inside the
    // screen's right edge.
    r.left = 15 * screenWidthPixels - r.width - 200;
    // Slot 1 starts 200 twips below the screen's bottom, and each later slot stands one full alert
    // height higher.
    r.top = 15 * screenHeightPixels - FullAlertHeight(frameHeight) * (slot - 1) + 200;
    return r;
}

std::optional<AlertRect> SlideInStep(const AlertRect& now, int fullHeight)
{
    if (now.height >= fullHeight)
        return std::nullopt;
    // The last step is clipped so the height lands exactly on fullHeight: from 90 in steps of 10
    // it reaches 1690, then grows by 5 to 1695.
    const int grow = std::min(now.height + kSlideInStep, fullHeight) - now.height;
    AlertRect next = now;
    next.height += grow;
    next.top -= grow;
    return next;
}

std::optional<AlertRect> SlideOutStep(const AlertRect& now)
{
    // Nothing is clipped here; from 1695 in steps of 5 the slide stops at exactly 120.
    if (now.height <= kSlideOutEndHeight)
        return std::nullopt;
    AlertRect next = now;
    next.height -= kSlideOutStep;
    next.top += kSlideOutStep;
    return next;
}

} // namespace popup

namespace popup {

namespace {
uint32_t Rgb(int r, int g, int b)
{
    // Each channel is clamped to 0..255 and packed as 0x00BBGGRR.
    return static_cast<uint32_t>(std::clamp(r, 0, 255)) | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8
           | static_cast<uint32_t>(std::clamp(b, 0, 255)) << 16;
}
} // namespace

uint32_t AlertBodyPixel(int x, int y)
{
    // Out-of-range coordinates take the colour of the nearest edge pixel.
    x = std::clamp(x, 0, kAlertPictureWidth - 1);
    y = std::clamp(y, 0, kAlertPictureHeight - 1);
    // Deep blue, lighter towards the top, with a thin light rule under a 6-pixel band.
    if (y < 6)
        return Rgb(40, 70, 150);
    if (y == 6)
        return Rgb(150, 180, 230);
    // The lift fades from near 50 at the top to 0 at the bottom; for example y=7 gives 50*137/144
    // = 47.
    const int lift = 50 * (kAlertPictureHeight - y) / kAlertPictureHeight;
    // Brightens the leftmost 40 columns: x=0 adds 10, x=39 adds 0.
    const int sheen = x < 40 ? (40 - x) / 4 : 0;
    return Rgb(10 + lift / 3 + sheen, 20 + lift / 2 + sheen, 80 + lift + sheen);
}

uint32_t CloseImagePixel(bool hover, int x, int y)
{
    // A rounded square with a cross: grey at rest, red under the mouse.
    const bool corner = (x == 0 || x == kCloseImageWidth - 1) && (y == 0 || y == kCloseImageHeight - 1);
    // The four corner pixels take the body's top-left colour, so the square looks rounded against
    // the body.
    if (corner)
        return AlertBodyPixel(0, 0);
    const bool edge = x == 0 || y == 0 || x == kCloseImageWidth - 1 || y == kCloseImageHeight - 1;
    if (edge)
        return hover ? Rgb(255, 220, 220) : Rgb(200, 210, 230);
    // The cross fills a 6 x 6 cell starting at (4,3) along both diagonals, so its ends are (4,3),
    // (9,8), (9,3) and (4,8).
    const int dx = x - 4, dy = y - 3;
    const bool cross = dx >= 0 && dx <= 5 && dy >= 0 && dy <= 5 && (dx == dy || dx == 5 - dy);
    if (cross)
        return Rgb(255, 255, 255);
    return hover ? Rgb(200, 40, 40) : Rgb(70, 90, 140);
}

} // namespace popup
