// The drawing engine: back buffer, repaint, layout, caption, edges, focus rectangle,
// caption font; with the colour and shape steps the renderers call.
#include <algorithm>

#include "imagebutton/rbbuttons.h"
#include "platform/controls/gdi.h"

namespace imagebutton {

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kGrey = 0x808080;
constexpr long kBlack = 0;

} // namespace

// GDI objects the buttons hold now (LiveGdiObjects).
long g_engineGdi = 0;

namespace {
HGDIOBJ Made(HGDIOBJ object)
{
    if (object)
        ++g_engineGdi;
    return object;
}
void Unmade(HGDIOBJ object)
{
    if (object && DeleteObject(object))
        --g_engineGdi;
}
} // namespace

// ---------------------------------------------------------------- colours

long rbButtons_H::TranslateSysColor(long colour)
{
    return colour >= 0 ? colour : static_cast<long>(GetSysColor(static_cast<int>(colour & 0xFF)));
}

long rbButtons_H::ShiftColor(long colour, int amount)
{
    const long c = TranslateSysColor(colour);
    auto channel = [&](int shift) {
        const int v = static_cast<int>((c >> shift) & 0xFF) + amount;
        return static_cast<long>(std::clamp(v, 0, 255)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void rbButtons_H::PaintBackground(long face, int& frameKind, int& paintResult, long, long hoverFace)
{
    frameKind = isDown() ? 2 : ((s_.stateFlags & kFocusLook) ? 1 : 0);
    paintResult = 1;
    const long fill = (s_.hoverTracking && !isDown() && !(s_.mode > 0 && s_.value)) ? hoverFace : face;
    DrawRect(s_.bufferDC, 0, 0, width_, height_, fill);
}

// ---------------------------------------------------------------- shapes

void rbButtons_H::RebuildRegion()
{
    s_.leftInset = 0;
    s_.rightEdge = width_;
}

// ---------------------------------------------------------------- back buffer and font

void rbButtons_H::BufferDC(int flag)
{
    if (!window_)
        return;
    HDC windowDC = GetDC(window_);
    if (!windowDC)
        return;
    if (flag == -1) {
        if (!s_.bufferDC) {
            s_.bufferDC = CreateCompatibleDC(windowDC);
            if (s_.bufferDC) {
                ++g_engineGdi;
                SetBkMode(s_.bufferDC, TRANSPARENT);
                HGDIOBJ brush = Made(CreateSolidBrush(0));
                HGDIOBJ pen = Made(CreatePen(PS_SOLID, 1, 0));
                s_.bufferOldBrush = SelectObject(s_.bufferDC, brush);
                s_.bufferOldPen = SelectObject(s_.bufferDC, pen);
                SetFontAndMetrics(L"Font");
            }
        }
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
    if (controls::SameKey(tag, L"Font")) {
        HFONT font = static_cast<HFONT>(Made(controls::CreateFontFor(font_)));
        if (!font)
            return;
        if (s_.bufferDC) {
            HGDIOBJ previous = SelectObject(s_.bufferDC, font);
            if (!s_.bufferOldFont)
                s_.bufferOldFont = previous;
        }
        Unmade(captionFont_);
        captionFont_ = font;
    } else if (controls::SameKey(tag, L"BackColor")) {
        s_.faceColor = TranslateSysColor(static_cast<long>(s_.buttonBackColor));
        s_.hoverFaceColor = TranslateSysColor(static_cast<long>(s_.hoverBackColor));
        s_.selectedColor = ShiftColor(s_.faceColor, 24);
        s_.shadeColor = ShiftColor(s_.faceColor, -32);
    } else if (controls::SameKey(tag, L"Picture")) {
        // Stored pictures come with their own part of the engine; only a host's is drawn yet.
        const int size = s_.hostPicture ? (s_.imageSize == 0 ? 16 : s_.imageSize) : 0;
        s_.pictureWidth = s_.pictureHeight = size;
        s_.pictureKind = 0;
    }
}

// ---------------------------------------------------------------- drawing tools

void rbButtons_H::SelectTool(bool create, HDC dc, int kind, long colour, bool withPen, int width, int style)
{
    if (!dc)
        return;
    if (!create) {
        if (s_.bufferOldBrush)
            Unmade(SelectObject(dc, s_.bufferOldBrush));
        if (s_.bufferOldPen)
            Unmade(SelectObject(dc, s_.bufferOldPen));
        return;
    }
    const COLORREF c = static_cast<COLORREF>(TranslateSysColor(colour));
    if (kind == 0) {
        Unmade(SelectObject(dc, Made(CreateSolidBrush(c))));
        if (withPen)
            Unmade(SelectObject(dc, Made(CreatePen(PS_SOLID, width, c))));
    } else if (kind == 1) {
        Unmade(SelectObject(dc, Made(CreatePen(style, width, c))));
    } else {
        SetTextColor(dc, c);
    }
}

void rbButtons_H::DrawRect(HDC dc, int x1, int y1, int x2, int y2, long fill, long pen, int penWidth, int penStyle)
{
    SelectTool(true, dc, 0, fill);
    SelectTool(true, dc, 1, pen < 0 ? fill : pen, false, penWidth, penStyle);
    Rectangle(dc, x1, y1, x2, y2);
}

// ---------------------------------------------------------------- repaint

void rbButtons_H::RedrawButton()
{
    if (s_.delayDrawing || !window_)
        return;
    BufferDC(-1);
    if (!s_.bufferDC)
        return;
    RenderArgs args;
    args.edgePoints = {};
    args.edgeColours.fill(-1);
    RendererFor(s_.buttonStyle)(*this, args);
    long outline = args.edgeColours[12];
    if (args.paintResult == 0)
        return;
    BufferDC(0);
    if (args.paintResult > 1) {
        HRGN region = nullptr;
        bool copy = false;
        const long shape = s_.buttonShape;
        if (shape >= 4 && shape <= 6) {
            if (s_.buttonStyle == 2 && !isDown())
                region = s_.innerRegion1;
            else if (shape == 6)
                copy = true;
        } else if (shape == 7 || shape == 8) {
            if (!s_.hoverTracking || isDown()) {
                if (s_.stateFlags & kFocusLook)
                    region = shape == 8 ? s_.innerRegion2 : s_.innerRegion1;
                if (s_.value && s_.buttonStyle != 2)
                    outline = ShiftColor(s_.shadeColor, -32);
            } else if (s_.buttonStyle != 2) {
                outline = s_.hoverFaceColor;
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
            if (copy)
                Unmade(region);
        }
    }
    GdiFlush();
}

void rbButtons_H::resize()
{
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
    if (!s_.delayDrawing) {
        RebuildRegion();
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
    const LayoutResult r = imagebutton::CalcLayout(in, [&](int32_t maxW, int32_t maxH, int32_t& tw, int32_t& th) {
        RECT box{0, 0, maxW, maxH};
        if (dc)
            DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK);
        tw = box.right - box.left;
        th = box.bottom - box.top;
    });
    s_.captionRect = {r.caption.left, r.caption.top, r.caption.right, r.caption.bottom};
    s_.imageRect = {r.image.left, r.image.top, r.image.right, r.image.bottom};
    if (r.rebuildImage)
        rebuild = -1;
    // The prepared picture is rebuilt here once pictures are drawn.
}

// ---------------------------------------------------------------- caption

void rbButtons_H::DrawCaption(long face, long& disabled, int pressed, int& singlePass)
{
    HDC dc = s_.bufferDC;
    RECT caption = s_.captionRect;
    RECT image = s_.imageRect;
    if ((pressed || isDown()) && s_.buttonStyle != 3) {
        const int dx = s_.buttonShape <= 3 ? 1 : 0;
        OffsetRect(&caption, dx, 1);
        OffsetRect(&image, dx, 1);
    }
    if (s_.hostPicture && s_.pictureWidth > 0)
        s_.hostPicture(dc, image);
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
    if (Enabled()) {
        if (s_.hoverTracking && !isDown())
            textColour = TranslateSysColor(static_cast<long>(s_.hoverForeColor));
        else if (s_.buttonStyle == 7 && (s_.value || s_.gradientMode == 0))
            textColour = disabled;
        else
            textColour = TranslateSysColor(static_cast<long>(foreColor_));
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
    if (!Enabled() && singlePass == 0)
        draw(caption, 0, 0, kGrey);
}

// ---------------------------------------------------------------- edges

void rbButtons_H::DrawEdges(const std::array<POINT, 16>& p, const std::array<long, 13>& colours, int, long penStyle)
{
    HDC dc = s_.bufferDC;
    const std::pair<int, int> segments[12] = {{0, 1},  {1, 2},  {2, 3},  {3, 4},  {5, 6},   {6, 7},
                                              {7, 8},  {8, 9},  {10, 11}, {11, 12}, {12, 13}, {13, 14}};
    long current = -2;
    for (int i = 0; i < 12; ++i) {
        const long colour = colours[i + 1];
        if (colour < 0)
            continue;
        if (colour != current) {
            const int style = (penStyle >= 0 && i >= 8) ? static_cast<int>(penStyle) : PS_SOLID;
            SelectTool(true, dc, 1, colour, false, 1, style);
            current = colour;
        }
        MoveToEx(dc, p[segments[i].first].x, p[segments[i].first].y, nullptr);
        LineTo(dc, p[segments[i].second].x, p[segments[i].second].y);
    }
    MoveToEx(dc, p[14].x, p[14].y, nullptr);
    LineTo(dc, p[15].x, p[15].y);
}

// ---------------------------------------------------------------- focus rectangle

void rbButtons_H::DrawFocusAndBorder(long& colour, int solid, int& aroundCaption, const std::array<POINT, 16>&)
{
    const long shape = s_.buttonShape;
    if (!(s_.stateFlags & kFocusLook) || shape >= 7 || (shape >= 4 && s_.buttonStyle == 2))
        return;
    if (shape >= 4)
        aroundCaption = -1;
    HDC dc = s_.bufferDC;
    const int sh = height_, sw = width_;
    const long a = s_.leftInset, b = s_.rightEdge;
    if (shape >= 1 && shape <= 3) {
        const int d1 = a != 0 ? 1 : 0;
        const int d2 = sw > b ? 1 : 0;
        POINT pts[5] = {{static_cast<LONG>(a + 4 - 6 * d1), sh - 5},
                        {4 + 4 * d1, 4},
                        {static_cast<LONG>(b + 4 * d2 - 5), 4},
                        {sw - 5 - 6 * d2, sh - 5},
                        {static_cast<LONG>(a + 3 - 4 * d1), sh - 5}};
        SelectTool(true, dc, 1, colour, false, 1, PS_SOLID);
        Polyline(dc, pts, 5);
        return;
    }
    if (colour < 0)
        colour = kBlack;
    SelectTool(true, dc, 1, colour, false, 1, PS_SOLID);
    RECT r;
    if (aroundCaption == -1) {
        if (!s_.caption.empty())
            r = s_.captionRect;
        else {
            r = s_.imageRect;
            r.bottom = std::min<LONG>(r.bottom, sh - 4);
            r.right = std::min<LONG>(r.right, sw - 4);
        }
        const int e = (s_.captionRect.right < b - 4 && a + 4 < s_.captionRect.left) ? 2 : 1;
        const int f = ((s_.value || isDown()) && s_.buttonStyle != 3) ? 1 : 0;
        const int g = shape <= 3 ? f : 0;
        OffsetRect(&r, g - e, f - e);
        r.right += 2 * e + g;
        r.bottom += 2 * e + f;
    } else {
        r = {0, 0, static_cast<LONG>(b - (a + 8)), sh - 8};
        OffsetRect(&r, static_cast<int>(a + 4), 4);
    }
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

// ---------------------------------------------------------------- style 0 (the classic raised button)

namespace {

void DrawStyle0(rbButtons_H& b, RenderArgs& a)
{
    auto& s = b.state();
    const bool on = s.mode > 0 && s.value;
    const long f = on ? s.selectedColor : s.faceColor;
    const long e = rbButtons_H::TranslateSysColor(static_cast<long>(s.gradientColor));
    b.PaintBackground(f, a.frameKind, a.paintResult, e, s.hoverFaceColor);
    if (a.paintResult == 0)
        return;
    long d = (b.Enabled() || s.mode == 0) ? -1 : kGrey;
    int singlePass = s.mode > 0 ? -1 : 0;
    b.DrawCaption(f, d, on ? -1 : 0, singlePass);
    if (s.buttonShape <= 3) {
        const long l0 = 0xE9E9E9;
        if (on || (s.pressedLook && s.mode > 0)) {
            a.frameKind = 3;
            d = kBlack;
        } else if (s.buttonShape >= 1) {
            d = rbButtons_H::ShiftColor(f, -48);
        }
        const long focusOuter = (s.stateFlags & kFocusLook) ? kBlack : kWhite;
        //                       inner l,t  inner r,b  middle l,t  middle r,b  outer l,t  outer r,b
        const long table[4][6] = {{-1, -1, l0, kGrey, kWhite, kBlack},
                                  {l0, kGrey, kWhite, kBlack, kBlack, kBlack},
                                  {-1, -1, -1, kGrey, focusOuter, kBlack},
                                  {-1, -1, -1, l0, kBlack, kWhite}};
        const auto& row = table[std::clamp(a.frameKind, 0, 3)];
        for (int pair = 0; pair < 6; ++pair) {
            // pairs: (1,2) (3,4) (5,6) (7,8) (9,10) (11,12)
            a.edgeColours[pair * 2 + 1] = row[pair];
            a.edgeColours[pair * 2 + 2] = row[pair];
        }
        const auto pts = EdgePoints(s.buttonShape, b.ScaleWidth(), b.ScaleHeight(), s.leftInset, s.rightEdge);
        for (int i = 0; i < 16; ++i)
            a.edgePoints[i] = {pts[i].x, pts[i].y};
        b.DrawEdges(a.edgePoints, a.edgeColours, a.frameKind, -1);
    }
    if (s.buttonShape == 6)
        a.edgeColours[12] = (s.hoverTracking || b.isDown()) ? kBlack : a.edgeColours[12];
    if (s.buttonShape <= 5 || (s.buttonShape == 6 && !(s.hoverTracking || b.isDown())))
        a.paintResult = 1;
    else
        a.edgeColours[12] = kBlack;
    int around = 0;
    b.DrawFocusAndBorder(d, s.value ? -1 : 0, around, a.edgePoints);
}

} // namespace

// Styles 1 to 7 draw as style 0 until their own renderers are in.
StyleRenderer RendererFor(long) { return &DrawStyle0; }

} // namespace imagebutton
