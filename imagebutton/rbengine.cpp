// The drawing engine: back buffer, repaint, layout, caption, edges, focus rectangle,
// caption font; with the colour and shape steps the renderers call.
#include <algorithm>
#include <cstdlib>

#include "imagebutton/rbbuttons.h"
#include "platform/controls/gdi.h"
#include "platform/controls/units.h"

namespace imagebutton {

namespace {

// Fixed colours in COLORREF layout for the ring gradients, the disabled stamp and the mask steps.
// Being non-negative, TranslateSysColor returns them unchanged.
constexpr long kWhite = 0xFFFFFF;
constexpr long kGrey = 0x808080;
constexpr long kBlack = 0;

} // namespace

// GDI objects the buttons hold now (LiveGdiObjects).
long g_engineGdi = 0;

namespace {
// Wraps a creation call: a non-null handle is counted into g_engineGdi and returned as is, so
// creation and counting stay on one line.
HGDIOBJ Made(HGDIOBJ object)
{
    if (object)
        ++g_engineGdi;
    return object;
}
// The counterpart of Made. A null handle is skipped, and the count drops only when DeleteObject
// reports success, so a failed delete leaves the count as it was.
void Unmade(HGDIOBJ object)
{
    if (object && DeleteObject(object))
        --g_engineGdi;
}
} // namespace

// ---------------------------------------------------------------- colours

namespace {
// A function-local static, so the probe exists on first use whatever the order of static
// initialisation.
std::function<SIZE()>& ScreenProbe()
{
    static std::function<SIZE()> probe;
    return probe;
}
SIZE ScreenSize()
{
    // An installed probe wins, which lets a caller supply a screen size other than the system
    // metrics.
    if (ScreenProbe())
        return ScreenProbe()();
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
} // namespace

// Installing an empty function makes ScreenSize fall back to the primary screen metrics.
void rbButtons_H::SetScreenSizeProbe(std::function<SIZE()> probe) { ScreenProbe() = std::move(probe); }

long rbButtons_H::TranslateSysColor(long colour)
{
    // Non-negative values are plain colours and pass through. A negative value is a system colour
    // reference whose low byte is the index, so a negative value with low byte 5 yields
    // GetSysColor(5).
    return colour >= 0 ? colour : static_cast<long>(GetSysColor(static_cast<int>(colour & 0xFF)));
}

long rbButtons_H::ShiftColor(long colour, int amount, bool blueScale, bool retry, bool invert)
{
    // System colours are resolved first, so ShiftColour always works on a concrete 32-bit colour;
    // the flags pass through unchanged.
    return static_cast<long>(
        ShiftColour(static_cast<uint32_t>(TranslateSysColor(colour)), amount, blueScale, retry, invert));
}


void rbButtons_H::PaintBackground(long face, int& frameKind, int& paintResult, long gradientEnd, long hoverFace)
{
    // FrameShape sets the clip and answers 0 when ClickShift has just moved the window; the move
    // already queued a repaint, so this pass stops here.
    FrameShape(paintResult);
    if (paintResult == 0)
        return;
    // 2 for held down, 1 for the focus look, 0 otherwise.
    frameKind = isDown() ? 2 : ((s_.stateFlags & kFocusLook) ? 1 : 0);
    // A negative hover colour means none was given, so hovering keeps the face colour.
    if (hoverFace < 0)
        hoverFace = face;
    // A hovered command button that is not held, and a hovered check or option button that
    // is off, take the hover colour.
    const bool pressedOrOn = (isDown() || s_.mode > 0) && (s_.value || s_.mode == 0);
    // pressedOrOn reduces to isDown() when mode is 0, and to s_.value when mode is above 0. The
    // hover colour is used only when it is false.
    const long colour = s_.hoverTracking && !pressedOrOn ? hoverFace : face;
    HDC dc = s_.bufferDC;
    const int sw = width_, sh = height_;
    // A lit check or option, a picture shape (7 and up) or gradient mode 0 gets a flat or stepped
    // fill; otherwise the gradient branches below run.
    if (s_.value || s_.buttonShape >= 7 || s_.gradientMode == 0) {
        // A disabled command button in style 2 also takes one flat fill, so it loses the shading.
        if (s_.buttonStyle != 2 || (!Enabled() && s_.mode == 0)) {
            DrawRect(dc, 0, 0, sw, sh, colour);
        } else if (sh > 0) {
            // Style 2's face darkens by 25 steps from top to bottom.
            for (int i = 0; i <= sh; ++i) {
                // With sh = 20: row 0 shifts by 0, row 10 by RoundHalfEven(-12.5) = -12, and row
                // 20 by -25.
                const int amount = controls::RoundHalfEven(-25.0 / sh * i);
                DrawRect(dc, 0, i, sw, i + 1, ShiftColor(colour, amount, true));
            }
        }
    } else if (!s_.hoverTracking || isDown() || s_.gradientColor == s_.hoverBackColor) {
        // A negative end colour gives a gradient from the face to itself.
        FillGradient(face, gradientEnd < 0 ? face : gradientEnd);
    } else {
        // Hovered, not held, with a distinct hover colour: a flat fill replaces the gradient.
        DrawRect(dc, 0, 0, sw, sh, hoverFace);
    }
}

void rbButtons_H::FillGradient(long first, long last)
{
    // The screen size comes from the probe when one is set, so the strips can be produced without
    // a real display.
    const SIZE screen = ScreenSize();
    const auto strips = GradientStrips(static_cast<int32_t>(s_.gradientMode), width_, height_, screen.cx, screen.cy,
                                       static_cast<uint32_t>(TranslateSysColor(first)),
                                       static_cast<uint32_t>(TranslateSysColor(last)));
    // Each strip is one solid DrawRect, so the gradient is only as smooth as the strips
    // GradientStrips returns.
    for (const GradientStrip& g : strips)
        DrawRect(s_.bufferDC, g.rect.left, g.rect.top, g.rect.right, g.rect.bottom, static_cast<long>(g.colour));
}

// ---------------------------------------------------------------- shapes

namespace {

// Runs a step with the gradient mode set for that one call.
template <typename F> void WithGradientMode(long& mode, long value, F step)
{
    // The caller's mode is put back after the step, so the fixed mode-3 rings do not overwrite the
    // user's gradient setting.
    const long kept = mode;
    mode = value;
    step();
    mode = kept;
}

} // namespace

void rbButtons_H::CreateShapeRegion()
{
    // Inset and right edge are reset first; only the polygon and picture paths set them again, and
    // the others keep the full width.
    s_.leftInset = 0;
    s_.rightEdge = width_;
    // The buffer stops clipping to the inner regions before they are freed just below.
    if (s_.bufferDC)
        SelectClipRgn(s_.bufferDC, nullptr);
    Unmade(s_.innerRegion2);
    Unmade(s_.innerRegion1);
    s_.innerRegion1 = s_.innerRegion2 = nullptr;
    if (!window_)
        return;
    // A zero-sized window drops its region, so the whole window shows.
    if (width_ <= 0 || height_ <= 0) {
        SetWindowRgn(window_, nullptr, TRUE);
        return;
    }
    const long shape = s_.buttonShape;
    ShapeOutline outline = ShapeGeometry(static_cast<int32_t>(shape), static_cast<int32_t>(s_.buttonStyle), Enabled(),
                                         width_, height_);
    HRGN region = nullptr;
    switch (outline.kind) {
    case ShapeOutline::Kind::Rectangle:
        region = static_cast<HRGN>(Made(CreateRectRgn(0, 0, outline.rect.right, outline.rect.bottom)));
        break;
    case ShapeOutline::Kind::Polygon: {
        // A polygon shape can require a different width. While delayDrawing is set, resize skips
        // the shape rebuild and the repaint, so a resize raised by SetWindowPos does not re-enter
        // this method.
        if (outline.width != width_) {
            s_.delayDrawing = true;
            SetWindowPos(window_, nullptr, 0, 0, outline.width, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            s_.delayDrawing = false;
            // The container may refuse the size: the shape follows what the window got.
            outline = ShapeGeometry(static_cast<int32_t>(shape), static_cast<int32_t>(s_.buttonStyle), Enabled(),
                                    width_, height_);
        }
        POINT points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = {outline.polygon[static_cast<size_t>(i)].x, outline.polygon[static_cast<size_t>(i)].y};
        // The four outline points make the window region, using WINDING fill.
        region = static_cast<HRGN>(Made(CreatePolygonRgn(points, 4, WINDING)));
        // The polygon's slanted sides narrow the usable area. Layout and the focus rectangle read
        // these two edges.
        s_.leftInset = outline.leftInset;
        s_.rightEdge = outline.rightEdge;
        break;
    }
    case ShapeOutline::Kind::Ellipse: {
        region = static_cast<HRGN>(Made(CreateEllipticRgn(0, 0, width_, height_)));
        // Except in style 5, the ring is painted once into the buffer here. Later repaints clip to
        // an inner region, so the ring survives.
        if (s_.buttonStyle != 5 && s_.bufferDC && region) {
            // The raised ring: what the repaints leave outside the inner region.
            if (shape == 6) {
                HBRUSH black = static_cast<HBRUSH>(Made(CreateSolidBrush(0)));
                FrameRgn(s_.bufferDC, region, black, 1, 1);
                Unmade(black);
            } else {
                WithGradientMode(s_.gradientMode, 3, [this] { FillGradient(kWhite, kGrey); });
            }
        }
        // Rings one and two pixels inside the ellipse. FrameShape and RedrawButton select these as
        // clip or frame them.
        s_.innerRegion1 = static_cast<HRGN>(Made(CreateEllipticRgn(1, 1, width_ - 1, height_ - 1)));
        s_.innerRegion2 = static_cast<HRGN>(Made(CreateEllipticRgn(2, 2, width_ - 2, height_ - 2)));
        break;
    }
    case ShapeOutline::Kind::Picture:
        // pictureShapeRegion can resize the window and build the inner regions through
        // PrepareImage. On null, the code returns before any cut, so the window keeps its previous
        // region.
        region = pictureShapeRegion();
        if (!region)
            return; // the window keeps its old region
        break;
    }
    if (!region)
        return;
    // The cut regions are temporary and are never counted, so they are deleted directly rather
    // than through Unmade.
    for (const Rect& cut : outline.pixelCuts) {
        HRGN pixel = CreateRectRgn(cut.left, cut.top, cut.right, cut.bottom);
        if (pixel) {
            CombineRgn(region, region, pixel, RGN_DIFF);
            DeleteObject(pixel);
        }
    }
    // Corner triangles come off in the same way as the pixel cuts.
    for (const auto& triangle : outline.triangleCuts) {
        POINT points[3];
        for (int i = 0; i < 3; ++i)
            points[i] = {triangle[static_cast<size_t>(i)].x, triangle[static_cast<size_t>(i)].y};
        HRGN corner = CreatePolygonRgn(points, 3, WINDING);
        if (corner) {
            CombineRgn(region, region, corner, RGN_DIFF);
            DeleteObject(corner);
        }
    }
    // The window owns its region from here on.
    if (SetWindowRgn(window_, region, TRUE))
        --g_engineGdi;
    else
        Unmade(region);
    // If the outline gave no right edge, the full width is used.
    if (s_.rightEdge == 0)
        s_.rightEdge = width_;
}

// The region of a picture-shaped button (shapes 7 and 8): the control takes the picture's
// proportions, and the picture's transparent runs are cut out of the region and of the two
// inner regions. nullptr when it cannot be built; the old region then stays.
HRGN rbButtons_H::pictureShapeRegion()
{
    // Only a sized bitmap (kind 0) can shape the window; icons and host pictures return null.
    if (s_.pictureWidth == 0 || s_.pictureHeight == 0 || s_.pictureKind != 0)
        return nullptr;
    int32_t w = 0, h = 0;
    // ScaleToFit gives the fitted size within the current client size.
    ScaleToFit(s_.pictureWidth, s_.pictureHeight, width_, height_, w, h);
    if (w <= 0 || h <= 0)
        return nullptr;
    // The resize runs with delayDrawing set, for the same reason as the polygon resize in
    // CreateShapeRegion.
    if (w != width_ || h != height_) {
        s_.delayDrawing = true;
        SetWindowPos(window_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        s_.delayDrawing = false;
    }
    // width_ and height_ are read after SetWindowPos, so the region matches the size the window
    // ended with.
    s_.rightEdge = width_;
    if (width_ <= 0 || height_ <= 0)
        return nullptr;
    HRGN region = static_cast<HRGN>(Made(CreateRectRgn(0, 0, width_, height_)));
    if (!region)
        return nullptr;
    // Passing the region makes PrepareImage cut the transparent runs out of it and rebuild both
    // inner regions. If any of the three is missing, all of them are freed.
    if (!PrepareImage(width_, height_, region) || !s_.innerRegion1 || !s_.innerRegion2) {
        Unmade(region);
        Unmade(s_.innerRegion1);
        Unmade(s_.innerRegion2);
        s_.innerRegion1 = s_.innerRegion2 = nullptr;
        return nullptr;
    }
    // Each inner region is moved so that its bounding box starts one or two pixels inside the
    // outer box. With bounds.left 3 and the inner box at 2, innerRegion1 shifts by 2 and lands at
    // 4.
    RECT bounds, own;
    GetRgnBox(region, &bounds);
    GetRgnBox(s_.innerRegion1, &own);
    OffsetRgn(s_.innerRegion1, bounds.left - own.left + 1, bounds.top - own.top + 1);
    GetRgnBox(s_.innerRegion2, &own);
    OffsetRgn(s_.innerRegion2, bounds.left - own.left + 2, bounds.top - own.top + 2);
    if (s_.bufferDC) {
        // Shape 8 gets the raised gradient ring; shape 7 gets a one-pixel frame in the button's
        // back colour.
        if (s_.buttonShape == 8) {
            WithGradientMode(s_.gradientMode, 3, [this] { FillGradient(kWhite, kGrey); });
        } else {
            HBRUSH back = static_cast<HBRUSH>(
                Made(CreateSolidBrush(static_cast<COLORREF>(TranslateSysColor(static_cast<long>(s_.buttonBackColor))))));
            FrameRgn(s_.bufferDC, region, back, 1, 1);
            Unmade(back);
        }
        // Later painting is clipped to the first inner region, which keeps the ring just drawn.
        SelectClipRgn(s_.bufferDC, s_.innerRegion1);
    }
    return region;
}

void rbButtons_H::FrameShape(int& answer)
{
    // The answer feeds paintResult: 0 stops the paint, 1 means no clip, 3 means clip to
    // innerRegion1, and 4 means clip to innerRegion2. RedrawButton frames only for values above 1.
    int moved = 0;
    ClickShift(moved);
    if (moved) {
        answer = 0;
        return;
    }
    answer = 1;
    HDC dc = s_.bufferDC;
    const long shape = s_.buttonShape;
    // A style-5 button at rest, neither hovered, held nor lit, is drawn flat with no ring and no
    // clip.
    if (!s_.hoverTracking && !isDown() && !s_.value && s_.buttonStyle == 5) {
        SelectClipRgn(dc, nullptr);
        return;
    }
    SelectClipRgn(dc, nullptr);
    // Style 5 shows a raised gradient ring when lit, or on any shape other than 6 and 7, and then
    // clips inside it.
    if (s_.buttonStyle == 5 && (s_.value || (shape != 6 && shape != 7))) {
        WithGradientMode(s_.gradientMode, 3, [this] { FillGradient(kWhite, kGrey); });
        SelectClipRgn(dc, s_.innerRegion2);
        answer = 4;
    }
    // The raised path serves buttons that are up and off, and always shapes 6 and 7. Shape 6
    // without hover returns with whatever clip and answer were set above.
    if ((!isDown() && !s_.value) || shape == 6 || shape == 7) {
        if (shape == 6 && !s_.hoverTracking)
            return;
        if (shape == 6 || shape == 7) {
            // GetWindowRgn copies the window's region into an empty region. That copy gets a
            // one-pixel frame: black for shape 6, the back colour for shape 7.
            HRGN copy = static_cast<HRGN>(Made(CreateRectRgn(0, 0, 0, 0)));
            if (copy && GetWindowRgn(window_, copy) != ERROR) {
                const long colour = shape == 6 ? kBlack : TranslateSysColor(static_cast<long>(s_.buttonBackColor));
                HBRUSH brush = static_cast<HBRUSH>(Made(CreateSolidBrush(static_cast<COLORREF>(colour))));
                FrameRgn(dc, copy, brush, 1, 1);
                Unmade(brush);
            }
            Unmade(copy);
        }
        SelectClipRgn(dc, s_.innerRegion1);
        answer = 3;
    } else {
        // Down or on: the sunken two-pixel ring, grey at the top.
        SelectClipRgn(dc, s_.innerRegion1);
        // Grey at the top and white at the bottom, which reverses the raised ring. Clipping to
        // innerRegion2 afterwards keeps this two-pixel band.
        WithGradientMode(s_.gradientMode, 3, [this] { FillGradient(kGrey, kWhite); });
        SelectClipRgn(dc, s_.innerRegion2);
        answer = 4;
    }
}

void rbButtons_H::ClickShift(int& moved)
{
    moved = 0;
    // Only command buttons (mode 0) with a custom click offset move.
    if (s_.customClick == 0 || s_.mode != 0 || !window_)
        return;
    HWND parent = GetParent(window_);
    RECT r;
    GetWindowRect(window_, &r);
    // The screen rectangle is turned into parent client coordinates, because SetWindowPos places a
    // child window in those.
    POINT topLeft{r.left, r.top};
    if (parent)
        ScreenToClient(parent, &topLeft);
    const Point offset = ClickOffset(static_cast<int32_t>(s_.customClick));
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // kShifted makes the move happen once per press, so repaints while held do not drift the
    // window.
    if (isDown() && !(s_.stateFlags & kShifted)) {
        SetWindowPos(window_, nullptr, topLeft.x + offset.x, topLeft.y + offset.y, 0, 0, flags);
        s_.stateFlags |= kShifted;
        // The current buffer is shown at the new position at once. moved = -1 makes FrameShape
        // answer 0 and ends this paint.
        BufferDC(0);
        InvalidateRect(window_, nullptr, FALSE); // the pressed look comes with the next paint
        moved = -1;
    } else if ((s_.stateFlags & kShifted) && !isDown()) {
        // On release the window moves back, but moved stays 0, so the same paint goes on to draw
        // the up look.
        SetWindowPos(window_, nullptr, topLeft.x - offset.x, topLeft.y - offset.y, 0, 0, flags);
        s_.stateFlags &= static_cast<uint16_t>(~kShifted);
    }
}

// ---------------------------------------------------------------- pictures

namespace {

// A 32-bit top-down DIB section of w x h; `bits` gets its pixels.
HBITMAP CreateDib32(HDC dc, int w, int h, uint32_t*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so bits[y * w + x] is row y counted from the
    // top. bits is null if creation fails.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<uint32_t*>(pixels);
    return bitmap;
}

// A memory DC that is deleted, with its selection put back, when it goes.
struct WorkDC {
    // Owns both the DC and the object: the destructor restores the selection, deletes the DC and
    // then deletes the object.
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    HGDIOBJ object = nullptr;
    WorkDC(HDC like, HGDIOBJ selected) : dc(CreateCompatibleDC(like)), object(selected)
    {
        if (dc && object)
            old = SelectObject(dc, object);
    }
    ~WorkDC()
    {
        if (dc) {
            if (old)
                SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (object)
            DeleteObject(object);
    }
    WorkDC(const WorkDC&) = delete;
    WorkDC& operator=(const WorkDC&) = delete;
    // True only when the DC exists and the object was selected; a WorkDC built with no object is
    // therefore always false.
    explicit operator bool() const { return dc && old; }
};

} // namespace

bool rbButtons_H::PrepareImage(int w, int h, HRGN region)
{
    // The previous prepared image is freed whenever a picture exists, even for icon and host
    // pictures, which keep none.
    if (!s_.picture)
        return false;
    Unmade(s_.preparedImage);
    s_.preparedImage = nullptr;
    if (s_.pictureKind != 0)
        return true; // icons are drawn as they are
    if (w <= 0 || h <= 0 || !window_)
        return false;
    HDC windowDC = GetDC(window_);
    uint32_t* bits = nullptr;
    HBITMAP prepared = static_cast<HBITMAP>(Made(CreateDib32(windowDC, w, h, bits)));
    HDC dc = CreateCompatibleDC(windowDC);
    HDC source = CreateCompatibleDC(windowDC);
    // The window DC is needed only as a template; the memory DCs stand on their own.
    ReleaseDC(window_, windowDC);
    bool ok = prepared && dc && source && bits;
    if (ok) {
        HGDIOBJ oldTarget = SelectObject(dc, prepared);
        HGDIOBJ oldSource = SelectObject(source, s_.picture->bitmap());
        SetStretchBltMode(dc, COLORONCOLOR);
        // The whole picture is stretched to w x h, with COLORONCOLOR dropping the lines it
        // removes.
        ok = StretchBlt(dc, 0, 0, w, h, source, 0, 0, s_.pictureWidth, s_.pictureHeight, SRCCOPY) != 0;
        // Drawing must be finished before the pixels are read straight from the DIB memory.
        GdiFlush();
        if (ok) {
            // Row stride equals w, because the DIB is 32-bit and unpadded.
            const auto runs = KeyTransparentRuns(bits, w, h, w);
            if (region) {
                Unmade(s_.innerRegion1);
                Unmade(s_.innerRegion2);
                // Both inner regions start as full rectangles and lose grown copies of each
                // transparent run.
                s_.innerRegion1 = static_cast<HRGN>(Made(CreateRectRgn(0, 0, width_, height_)));
                s_.innerRegion2 = static_cast<HRGN>(Made(CreateRectRgn(0, 0, width_, height_)));
                HRGN cut = CreateRectRgn(0, 0, 0, 0);
                ok = cut && s_.innerRegion1 && s_.innerRegion2;
                for (const PixelRun& run : runs) {
                    if (!ok)
                        break;
                    // Run x0=10, x1=14, y=5: the region loses [10,14)x[5,6), innerRegion1 loses
                    // [9,15)x[4,7), and innerRegion2 loses [8,16)x[3,8). The inner regions thereby
                    // keep one and two pixels away from transparent edges.
                    const std::pair<HRGN, int> targets[] = {{region, 0}, {s_.innerRegion1, 1}, {s_.innerRegion2, 2}};
                    for (const auto& [target, grow] : targets) {
                        SetRectRgn(cut, run.x0 - grow, run.y - grow, run.x1 + grow, run.y + 1 + grow);
                        // ok latches false on the first failure, and the outer loop stops at the
                        // next run.
                        ok = ok && CombineRgn(target, target, cut, RGN_DIFF) != ERROR;
                    }
                }
                if (cut)
                    DeleteObject(cut);
            }
        }
        // Selections are put back before the DCs are deleted, so the picture and the prepared
        // bitmap are no longer held by them.
        SelectObject(source, oldSource);
        SelectObject(dc, oldTarget);
    }
    if (dc)
        DeleteDC(dc);
    if (source)
        DeleteDC(source);
    // On failure preparedImage stays null, as it was cleared above.
    if (!ok) {
        Unmade(prepared);
        return false;
    }
    s_.preparedImage = prepared;
    // The recorded size is what PictureToDC uses when it is given an empty source rectangle.
    s_.preparedWidth = w;
    s_.preparedHeight = h;
    return true;
}

void rbButtons_H::PictureToDC(HDC target, const RECT& targetRect, HBITMAP bitmap, const RECT& sourceRect, int& width,
                              int& height)
{
    // width and height are in-out: they arrive as the wanted drawn size and leave as the size
    // actually drawn.
    if (!target || !bitmap)
        return;
    int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
    // An empty source rectangle means the whole prepared image.
    if (sw <= 0 || sh <= 0) {
        sw = static_cast<int>(s_.preparedWidth);
        sh = static_cast<int>(s_.preparedHeight);
    }
    int tw = targetRect.right - targetRect.left, th = targetRect.bottom - targetRect.top;
    // An empty target rectangle takes the drawn size as its own size.
    if (tw <= 0 || th <= 0) {
        tw = width;
        th = height;
    }
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0 || width <= 0 || height <= 0)
        return;
    if (tw < width || th < height) {
        // Target 32x16 with wanted 40x40 gives ratio min(0.8, 0.4) = 0.4, so 16x16 is drawn and
        // the proportions are kept.
        const double ratio = std::min(static_cast<double>(tw) / width, static_cast<double>(th) / height);
        width = controls::RoundHalfEven(width * ratio);
        height = controls::RoundHalfEven(height * ratio);
    }
    HDC screen = GetDC(nullptr);
    WorkDC source(screen, nullptr);
    HGDIOBJ oldSource = source.dc ? SelectObject(source.dc, bitmap) : nullptr;
    // Compositing happens in a copy of the target area, which then goes back in one blit.
    WorkDC save(screen, CreateCompatibleBitmap(screen, tw, th));
    WorkDC image(screen, CreateCompatibleBitmap(screen, sw, sh));
    WorkDC mask(screen, CreateBitmap(sw, sh, 1, 1, nullptr));
    ReleaseDC(nullptr, screen);
    if (source.dc && oldSource && save && image && mask) {
        // The key colour is the pixel at the source rectangle's top-left, wherever that sits in
        // the bitmap.
        const COLORREF key = GetPixel(source.dc, sourceRect.left, sourceRect.top);
        // The target's mapping mode is copied, so the saved area and the copy back use the same
        // mapping.
        SetMapMode(save.dc, GetMapMode(target));
        BitBlt(save.dc, 0, 0, tw, th, target, targetRect.left, targetRect.top, SRCCOPY);
        BitBlt(image.dc, 0, 0, sw, sh, source.dc, sourceRect.left, sourceRect.top, SRCCOPY);
        // Mask: 1 where the picture shows its key colour.
        SetBkColor(image.dc, key);
        SetTextColor(image.dc, kWhite);
        BitBlt(mask.dc, 0, 0, sw, sh, image.dc, 0, 0, SRCCOPY);
        // The key colour becomes black in the picture, so OR leaves the background there.
        SetTextColor(image.dc, kBlack);
        SetBkColor(image.dc, kWhite);
        BitBlt(image.dc, 0, 0, sw, sh, mask.dc, 0, 0, 0x220326);
        SetBkColor(save.dc, kWhite);
        SetTextColor(save.dc, kBlack);
        SetStretchBltMode(save.dc, COLORONCOLOR);
        // The mask ANDed in clears the picture area and keeps the background where the key was.
        // OR-ing in the image then adds the picture, scaled from sw x sh into width x height at
        // the origin.
        StretchBlt(save.dc, 0, 0, width, height, mask.dc, 0, 0, sw, sh, SRCAND);
        StretchBlt(save.dc, 0, 0, width, height, image.dc, 0, 0, sw, sh, SRCPAINT);
        BitBlt(target, targetRect.left, targetRect.top, tw, th, save.dc, 0, 0, SRCCOPY);
    }
    // The bitmap is deselected before the destructor deletes the DC. source owns no object, so the
    // caller's bitmap is never deleted.
    if (source.dc && oldSource)
        SelectObject(source.dc, oldSource);
}

void rbButtons_H::DrawImage(RECT r)
{
    // With no picture size there is nothing to draw; SetFontAndMetrics sets the size.
    if (s_.pictureWidth + s_.pictureHeight == 0)
        return;
    // Picture shapes cover the whole control; held down, the rectangle shrinks by one pixel on
    // each side.
    if (s_.buttonShape >= 7) {
        r = RECT{0, 0, width_, height_};
        if (isDown())
            InflateRect(&r, -1, -1);
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return;
    // A bitmap is prepared lazily at this draw size. No region is passed, so the window's region
    // is left alone.
    if (s_.pictureKind == 0 && !s_.preparedImage)
        PrepareImage(w, h, nullptr);
    HDC buffer = s_.bufferDC;
    const bool enabled = Enabled();
    HDC target = buffer;
    RECT at = r;
    HBITMAP work = nullptr;
    HDC workDC = nullptr;
    HGDIOBJ workOld = nullptr;
    // While disabled, the picture is drawn into a work bitmap and then stamped onto the face.
    if (!enabled) {
        // Drawn on white first, so the silhouette can be stamped onto the face.
        work = CreateCompatibleBitmap(buffer, w, h);
        workDC = CreateCompatibleDC(buffer);
        if (!work || !workDC) {
            if (work)
                DeleteObject(work);
            if (workDC)
                DeleteDC(workDC);
            return;
        }
        workOld = SelectObject(workDC, work);
        // In the work bitmap the picture sits at the origin, not at r.
        at = RECT{0, 0, w, h};
        FillRect(workDC, &at, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        target = workDC;
    }
    // Kind 1 is an icon, kind 2 is drawn by the host callback, and anything else uses the prepared
    // bitmap.
    if (s_.pictureKind == 1) {
        DrawIconEx(target, at.left, at.top, s_.picture->icon(), w, h, 0, nullptr, DI_NORMAL);
    } else if (s_.pictureKind == 2) {
        if (s_.hostPicture)
            s_.hostPicture(target, at);
    } else if (s_.preparedImage) {
        // Local copies, because PictureToDC may shrink them.
        int dw = w, dh = h;
        PictureToDC(target, at, s_.preparedImage, RECT{}, dw, dh);
    }
    if (!enabled) {
        const COLORREF oldBack = SetBkColor(buffer, kWhite);
        HBRUSH grey = CreateSolidBrush(kGrey);
        HGDIOBJ oldBrush = SelectObject(buffer, grey);
        BitBlt(buffer, r.left, r.top, w, h, workDC, 0, 0, 0xB8074A); // white keeps the face, black shows grey
        SelectObject(buffer, oldBrush);
        DeleteObject(grey);
        SetBkColor(buffer, oldBack);
        // The work bitmap is deselected before the DC and the bitmap are freed.
        SelectObject(workDC, workOld);
        DeleteDC(workDC);
        DeleteObject(work);
    }
}

// ---------------------------------------------------------------- back buffer and font

void rbButtons_H::BufferDC(int flag)
{
    // flag -1 makes sure the back buffer exists at the current size. Any other flag copies the
    // buffer to the window.
    if (!window_)
        return;
    HDC windowDC = GetDC(window_);
    if (!windowDC)
        return;
    if (flag == -1) {
        if (!s_.bufferDC) {
            // The buffer DC is counted by hand, since it is not made through Made.
            s_.bufferDC = CreateCompatibleDC(windowDC);
            if (s_.bufferDC) {
                ++g_engineGdi;
                SetBkMode(s_.bufferDC, TRANSPARENT);
                // A black brush and pen are selected so that the DC's originals are saved;
                // SelectTool(false, ...) puts them back later.
                HGDIOBJ brush = Made(CreateSolidBrush(0));
                HGDIOBJ pen = Made(CreatePen(PS_SOLID, 1, 0));
                s_.bufferOldBrush = SelectObject(s_.bufferDC, brush);
                s_.bufferOldPen = SelectObject(s_.bufferDC, pen);
                // The caption font goes in as soon as the buffer exists, so layout measures text
                // with it.
                SetFontAndMetrics(L"Font");
            }
        }
        // A bitmap is made only when none is attached. resize clears bufferOldBitmap, so the next
        // call makes one at the new size; the size is at least 1x1.
        if (s_.bufferDC && !s_.bufferOldBitmap) {
            HGDIOBJ bitmap = Made(CreateCompatibleBitmap(windowDC, std::max(width_, 1), std::max(height_, 1)));
            if (bitmap)
                s_.bufferOldBitmap = SelectObject(s_.bufferDC, bitmap);
        }
    } else if (s_.bufferDC) {
        BitBlt(windowDC, 0, 0, width_, height_, s_.bufferDC, 0, 0, SRCCOPY);
    }
    ReleaseDC(window_, windowDC);
}

void rbButtons_H::SetFontAndMetrics(const std::wstring& tag)
{
    // The tag picks which derived state to refresh, and tags that match none of the three do
    // nothing. For a font, the new font replaces the one in the buffer before the old caption font
    // is freed.
    if (controls::SameKey(tag, L"Font")) {
        HFONT font = static_cast<HFONT>(Made(controls::CreateFontFor(font_)));
        if (!font)
            return;
        if (s_.bufferDC) {
            HGDIOBJ previous = SelectObject(s_.bufferDC, font);
            // Only the first swap records the DC's original font; later swaps return fonts that
            // Unmade frees through captionFont_.
            if (!s_.bufferOldFont)
                s_.bufferOldFont = previous;
        }
        Unmade(captionFont_);
        captionFont_ = font;
    } else if (controls::SameKey(tag, L"BackColor")) {
        // The four derived colours are always refreshed together from the current back and hover
        // colours.
        const DerivedColours d =
            DeriveColours(static_cast<int32_t>(s_.buttonStyle),
                          static_cast<uint32_t>(TranslateSysColor(static_cast<long>(s_.buttonBackColor))),
                          static_cast<uint32_t>(TranslateSysColor(static_cast<long>(s_.hoverBackColor))));
        s_.faceColor = static_cast<long>(d.face);
        s_.shadeColor = static_cast<long>(d.shade);
        s_.hoverFaceColor = static_cast<long>(d.hoverFace);
        s_.selectedColor = static_cast<long>(d.selected);
    } else if (controls::SameKey(tag, L"Picture")) {
        // Size and kind are reset first, so a picture that cannot be read ends up sized 0 and is
        // skipped by DrawImage.
        s_.pictureWidth = s_.pictureHeight = 0;
        s_.pictureKind = 0;
        if (s_.picture && s_.picture->bitmap()) {
            BITMAP bm{};
            if (GetObjectW(s_.picture->bitmap(), sizeof bm, &bm)) {
                s_.pictureWidth = bm.bmWidth;
                s_.pictureHeight = std::abs(bm.bmHeight);
            }
        } else if (s_.picture && s_.picture->icon()) {
            s_.pictureKind = 1;
            ICONINFO info{};
            // GetIconInfo hands back the icon's colour and mask bitmaps, which the caller must
            // delete; both are deleted after the size is read.
            if (GetIconInfo(s_.picture->icon(), &info)) {
                BITMAP bm{};
                if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
                    s_.pictureWidth = bm.bmWidth;
                    s_.pictureHeight = std::abs(bm.bmHeight);
                }
                if (info.hbmColor)
                    DeleteObject(info.hbmColor);
                if (info.hbmMask)
                    DeleteObject(info.hbmMask);
            }
        } else if (s_.hostPicture) {
            s_.pictureKind = 2;
            // A host picture is square at imageSize: 0 gives 16x16 and 24 gives 24x24.
            s_.pictureWidth = s_.pictureHeight = s_.imageSize == 0 ? 16 : s_.imageSize;
        }
        // The prepared bitmap is dropped when there is no picture or the picture is not a bitmap.
        if (s_.pictureWidth + s_.pictureHeight == 0 || s_.pictureKind != 0) {
            Unmade(s_.preparedImage);
            s_.preparedImage = nullptr;
        }
    }
}

// ---------------------------------------------------------------- drawing tools

void rbButtons_H::SelectTool(bool create, HDC dc, int kind, long colour, bool withPen, int width, int style)
{
    if (!dc)
        return;
    // Puts back the brush and pen saved by BufferDC and frees the ones that were selected.
    if (!create) {
        if (s_.bufferOldBrush)
            Unmade(SelectObject(dc, s_.bufferOldBrush));
        if (s_.bufferOldPen)
            Unmade(SelectObject(dc, s_.bufferOldPen));
        return;
    }
    const COLORREF c = static_cast<COLORREF>(TranslateSysColor(colour));
    if (kind == 0) {
        // Each swap frees the tool it replaces; that tool was made and counted by an earlier call
        // or by BufferDC.
        Unmade(SelectObject(dc, Made(CreateSolidBrush(c))));
        if (withPen)
            Unmade(SelectObject(dc, Made(CreatePen(PS_SOLID, width, c))));
    } else if (kind == 1) {
        Unmade(SelectObject(dc, Made(CreatePen(style, width, c))));
    } else {
        // Kind 2 only sets the text colour and creates no object.
        SetTextColor(dc, c);
    }
}

void rbButtons_H::DrawRect(HDC dc, int x1, int y1, int x2, int y2, long fill, long pen, int penWidth, int penStyle)
{
    // Rectangle fills with the brush and outlines with the pen. A negative pen reuses the fill
    // colour, so DrawRect(dc, 0, 0, sw, sh, c) draws a solid block of c.
    SelectTool(true, dc, 0, fill);
    SelectTool(true, dc, 1, pen < 0 ? fill : pen, false, penWidth, penStyle);
    Rectangle(dc, x1, y1, x2, y2);
}

// ---------------------------------------------------------------- repaint

void rbButtons_H::RedrawButton()
{
    // While delayDrawing is set, during the resizes that shapes start, nothing is repainted.
    if (s_.delayDrawing || !window_ || width_ <= 0 || height_ <= 0)
        return; // an empty button paints nothing
    BufferDC(-1);
    if (!s_.bufferDC)
        return;
    RenderArgs args;
    // -1 marks an edge colour as unset, and DrawEdges skips negative entries.
    args.edgePoints = {};
    args.edgeColours.fill(-1);
    // The style's renderer fills the buffer through the engine's steps and leaves the frame kind,
    // paint result and edge colours in args.
    RendererFor(s_.buttonStyle)(*this, args);
    // Entry 12 is the default outline colour; the picture-shape cases below can override it.
    long outline = args.edgeColours[12];
    if (args.paintResult == 0)
        return;
    // The buffer is copied out first, because the outline is framed straight onto the window DC
    // over it.
    BufferDC(0);
    if (args.paintResult > 1) {
        HRGN region = nullptr;
        bool copy = false;
        const long shape = s_.buttonShape;
        // Ellipse shapes: in style 2, up, the first inner ring is framed; otherwise shape 6 frames
        // its whole window outline.
        if (shape >= 4 && shape <= 6) {
            if (s_.buttonStyle == 2 && !isDown())
                region = s_.innerRegion1;
            else if (shape == 6)
                copy = true;
        } else if (shape == 7 || shape == 8) {
            // Picture shapes, not hovered or held: with the focus look an inner ring is framed,
            // and a lit button outlines in the shade colour darkened by 32.
            if (!s_.hoverTracking || isDown()) {
                if (s_.stateFlags & kFocusLook)
                    region = shape == 8 ? s_.innerRegion2 : s_.innerRegion1;
                if (s_.value && s_.buttonStyle != 2)
                    outline = ShiftColor(s_.shadeColor, -32);
            } else if (s_.buttonStyle != 2) {
                outline = s_.hoverFaceColor;
                // When hovered, there is no frame if the hover face equals the container's back
                // colour.
                if (outline != s_.containerBackColor)
                    copy = true;
            } else
                copy = true;
        }
        if (copy) {
            region = static_cast<HRGN>(Made(CreateRectRgn(0, 0, 0, 0)));
            if (GetWindowRgn(window_, region) == ERROR) {
                Unmade(region);
                region = nullptr;
            }
        }
        if (region) {
            HDC dc = GetDC(window_);
            HBRUSH brush = static_cast<HBRUSH>(Made(CreateSolidBrush(static_cast<COLORREF>(TranslateSysColor(outline)))));
            FrameRgn(dc, region, brush, 1, 1);
            Unmade(brush);
            ReleaseDC(window_, dc);
            // Only the temporary copy is freed; the inner regions stay owned by s_.
            if (copy)
                Unmade(region);
        }
    }
    GdiFlush();
}

void rbButtons_H::resize()
{
    // The new client size is read, and the old buffer bitmap is detached and freed, so
    // BufferDC(-1) builds one that fits.
    if (!window_)
        return;
    RECT client;
    GetClientRect(window_, &client);
    width_ = client.right;
    height_ = client.bottom;
    if (s_.bufferDC && s_.bufferOldBitmap) {
        Unmade(SelectObject(s_.bufferDC, s_.bufferOldBitmap));
        s_.bufferOldBitmap = nullptr;
    }
    BufferDC(-1);
    // Shape, then layout, then paint: layout reads the insets that the shape step sets.
    if (!s_.delayDrawing) {
        CreateShapeRegion();
        int rebuild = 0;
        CalcLayout(rebuild);
        RedrawButton();
    }
}

// ---------------------------------------------------------------- layout

void rbButtons_H::CalcLayout(int& rebuild)
{
    if (!window_)
        return;
    LayoutInput in;
    in.width = width_;
    in.height = height_;
    in.shape = s_.buttonShape;
    in.leftInset = s_.leftInset;
    in.rightEdge = s_.rightEdge;
    in.captionAlign = s_.captionAlign;
    in.captionStyle = s_.captionStyle;
    in.pictureAlign = s_.pictureAlign;
    in.imageSize = s_.imageSize;
    in.pictureWidth = s_.pictureWidth;
    in.pictureHeight = s_.pictureHeight;
    in.hasCaption = !s_.caption.empty();
    const std::wstring text = CaptionLines(s_.caption);
    HDC dc = s_.bufferDC;
    // The measuring callback wraps text within maxW x maxH using the buffer's caption font.
    // Without a buffer it reports the full box.
    const LayoutResult r = imagebutton::CalcLayout(in, [&](int32_t maxW, int32_t maxH, int32_t& tw, int32_t& th) {
        RECT box{0, 0, maxW, maxH};
        if (dc)
            DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK);
        tw = box.right - box.left;
        th = box.bottom - box.top;
    });
    s_.captionRect = {r.caption.left, r.caption.top, r.caption.right, r.caption.bottom};
    s_.imageRect = {r.image.left, r.image.top, r.image.right, r.image.bottom};
    // rebuild is in-out: -1, from the caller or from the layout, prepares the picture at the image
    // rectangle's size.
    if (r.rebuildImage)
        rebuild = -1;
    if (rebuild == -1)
        PrepareImage(s_.imageRect.right - s_.imageRect.left, s_.imageRect.bottom - s_.imageRect.top, nullptr);
}

// ---------------------------------------------------------------- caption

void rbButtons_H::DrawCaption(long face, long& disabled, int pressed, int& singlePass)
{
    HDC dc = s_.bufferDC;
    RECT caption = s_.captionRect;
    RECT image = s_.imageRect;
    // Pressed, except in style 3, caption and image shift down by 1; shapes 0 to 3 also shift
    // right by 1.
    if ((pressed || isDown()) && s_.buttonStyle != 3) {
        const int dx = s_.buttonShape <= 3 ? 1 : 0;
        OffsetRect(&caption, dx, 1);
        OffsetRect(&image, dx, 1);
    }
    // A lit picture shape draws no image here.
    if (!(s_.buttonShape >= 7 && s_.value))
        DrawImage(image);
    // The caption is skipped when it is empty, and also for shapes above 4 unless lit.
    if (s_.caption.empty() || (s_.buttonShape > 4 && !s_.value))
        return;
    const std::wstring text = CaptionLines(s_.caption);
    UINT format = DT_WORDBREAK | (s_.captionAlign == 0 ? DT_LEFT : s_.captionAlign == 1 ? DT_RIGHT : DT_CENTER);
    auto draw = [&](const RECT& base, int dx, int dy, long colour) {
        RECT r = base;
        OffsetRect(&r, dx, dy);
        SelectTool(true, dc, 2, colour);
        DrawTextW(dc, text.c_str(), -1, &r, format);
    };
    long textColour;
    RECT main = caption;
    // Hover colour, then style 7's lit or flat colour, which is taken from the disabled argument,
    // then the fore colour.
    if (Enabled()) {
        if (s_.hoverTracking && !isDown())
            textColour = TranslateSysColor(static_cast<long>(s_.hoverForeColor));
        else if (s_.buttonStyle == 7 && (s_.value || s_.gradientMode == 0))
            textColour = disabled;
        else
            textColour = TranslateSysColor(static_cast<long>(foreColor_));
        // Embossed text: style 2 puts a copy shifted by +40 at (-1, 0) and one shifted by -40 at
        // (1, 2); other styles swap the two. The main text then moves down 1.
        if (s_.captionStyle != 0) {
            const int k = s_.captionStyle == 2 ? 40 : -40;
            draw(caption, -1, 0, ShiftColor(face, k));
            draw(caption, 1, 2, ShiftColor(face, -k));
            OffsetRect(&main, 0, 1);
        }
    } else if (disabled < 0 || s_.gradientMode != 0) {
        textColour = kWhite;
        OffsetRect(&main, 1, 1);
        singlePass = 0;
    } else {
        textColour = disabled;
    }
    draw(main, 0, 0, textColour);
    // The caller can also ask for the grey pass by passing singlePass as 0.
    if (!Enabled() && singlePass == 0)
        draw(caption, 0, 0, kGrey);
}

// ---------------------------------------------------------------- edges

void rbButtons_H::DrawEdges(const std::array<POINT, 16>& p, const std::array<long, 13>& colours, int, long penStyle)
{
    // Three polylines through points 0-4, 5-9 and 10-14. Segment i uses colours[i + 1], and
    // negative entries leave that segment out.
    HDC dc = s_.bufferDC;
    const std::pair<int, int> segments[12] = {{0, 1},  {1, 2},  {2, 3},  {3, 4},  {5, 6},   {6, 7},
                                              {7, 8},  {8, 9},  {10, 11}, {11, 12}, {12, 13}, {13, 14}};
    long current = -2;
    for (int i = 0; i < 12; ++i) {
        const long colour = colours[i + 1];
        if (colour < 0)
            continue;
        // The pen changes only when the colour changes. penStyle applies just to the four segments
        // of the third polyline.
        if (colour != current) {
            const int style = (penStyle >= 0 && i >= 8) ? static_cast<int>(penStyle) : PS_SOLID;
            SelectTool(true, dc, 1, colour, false, 1, style);
            current = colour;
        }
        MoveToEx(dc, p[segments[i].first].x, p[segments[i].first].y, nullptr);
        LineTo(dc, p[segments[i].second].x, p[segments[i].second].y);
    }
    // The closing segment 14 to 15 has no colour of its own and uses whatever pen was last
    // selected.
    MoveToEx(dc, p[14].x, p[14].y, nullptr);
    LineTo(dc, p[15].x, p[15].y);
}

// ---------------------------------------------------------------- focus rectangle

void rbButtons_H::DrawFocusAndBorder(long& colour, int solid, int& aroundCaption, const std::array<POINT, 16>&)
{
    const long shape = s_.buttonShape;
    // No focus mark without the focus look, on picture shapes, or on shapes 4 and up in style 2.
    if (!(s_.stateFlags & kFocusLook) || shape >= 7 || (shape >= 4 && s_.buttonStyle == 2))
        return;
    if (shape >= 4)
        aroundCaption = -1;
    HDC dc = s_.bufferDC;
    const int sh = height_, sw = width_;
    const long a = s_.leftInset, b = s_.rightEdge;
    if (shape >= 1 && shape <= 3) {
        // d1 and d2 are 1 when an inset narrows that side. With a = 0 and b = sw the outline runs
        // (4,sh-5), (4,4), (sw-5,4), (sw-5,sh-5), (3,sh-5).
        const int d1 = a != 0 ? 1 : 0;
        const int d2 = sw > b ? 1 : 0;
        POINT pts[5] = {{static_cast<LONG>(a + 4 - 6 * d1), sh - 5},
                        {4 + 4 * d1, 4},
                        {static_cast<LONG>(b + 4 * d2 - 5), 4},
                        {sw - 5 - 6 * d2, sh - 5},
                        {static_cast<LONG>(a + 3 - 4 * d1), sh - 5}};
        SelectTool(true, dc, 1, colour == -1 ? kBlack : colour, false, 1, PS_SOLID); // -1 (no colour) draws black
        Polyline(dc, pts, 5);
        return;
    }
    if (colour < 0)
        colour = kBlack;
    SelectTool(true, dc, 1, colour, false, 1, PS_SOLID);
    RECT r;
    // Around the caption, or around the image clipped 4 pixels from the bottom and right when
    // there is no caption.
    if (aroundCaption == -1) {
        if (!s_.caption.empty())
            r = s_.captionRect;
        else {
            r = s_.imageRect;
            r.bottom = std::min<LONG>(r.bottom, sh - 4);
            r.right = std::min<LONG>(r.right, sw - 4);
        }
        // The gap is 2 when the caption clears both edges, else 1. With caption 20..80, a = 0 and
        // b = 100, the gap is 2.
        const int e = (s_.captionRect.right < b - 4 && a + 4 < s_.captionRect.left) ? 2 : 1;
        const int f = ((s_.value || isDown()) && s_.buttonStyle != 3) ? 1 : 0;
        const int g = shape <= 3 ? f : 0;
        // Shape 4, pressed, gap 2, caption (20,10,80,30): the offset (-2,-1) gives (18,9,78,29),
        // then right +4 = 82 and bottom +5 = 34. This matches the one-pixel downward shift of the
        // caption in DrawCaption.
        OffsetRect(&r, g - e, f - e);
        r.right += 2 * e + g;
        r.bottom += 2 * e + f;
    } else {
        // With no caption focus, the box is inset 4 from both edges: a = 0, b = 100 and sh = 30
        // give (4,4,96,26).
        r = {0, 0, static_cast<LONG>(b - (a + 8)), sh - 8};
        OffsetRect(&r, static_cast<int>(a + 4), 4);
    }
    // solid 0 uses DrawFocusRect with black text and white background. That rectangle is an XOR
    // mark, so drawing it twice removes it.
    if (solid == 0) {
        SetTextColor(dc, 0);
        SetBkColor(dc, 0xFFFFFF);
        DrawFocusRect(dc, &r);
    } else {
        POINT pts[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
        Polyline(dc, pts, 5);
    }
}

} // namespace imagebutton
