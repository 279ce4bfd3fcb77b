// The eight style renderers. Each paints the whole button into the back buffer through the
// same frame: face, picture and caption, the edge rings (straight-edged shapes), the
// outline colour of the round and picture shapes, and the focus rectangle.
#include "imagebutton/rbbuttons.h"

namespace imagebutton {

namespace {

// Colours use the resolved layout, with red in the low byte. None (-1) is a value that no 24-bit
// colour equals, used where no colour is given.
constexpr long W = 0xFFFFFF;
constexpr long G = 0x808080;
constexpr long K = 0;
constexpr long None = -1;

using State = rbButtons_H::State;

long S(long colour, int amount, bool blueScale = false)
{
    return rbButtons_H::ShiftColor(colour, amount, blueScale);
}

// What the renderers ask of the button's state.
struct Look {
    // Flags are read once per paint. `s` is a reference, so a change made to State during the
    // render (DrawStyle7 swaps hoverForeColor) shows through `s` but not through the copied flags.
    // Shapes 0 to 3 count as straight, and 1 to 3 as slanted.
    explicit Look(const rbButtons_H& b)
        : s(b.state()), on(s.value), held(s.pressedLook), down(b.isDown()), over((s.stateFlags & kCursorOver) != 0),
          focus((s.stateFlags & kFocusLook) != 0), hovering(s.hoverTracking), enabled(b.Enabled()),
          straight(s.buttonShape <= 3), slanted(s.buttonShape >= 1 && s.buttonShape <= 3)
    {
    }
    const State& s;
    bool on, held, down, over, focus, hovering, enabled, straight, slanted;
    // The pressed look counts as held only in the option modes (mode > 0).
    bool heldOption() const { return held && s.mode > 0; }
};

// Sets the six pairs of ring colours: inner left/top, inner right/bottom, middle left/top,
// middle right/bottom, outer left/top, outer right/bottom.
void Rings(RenderArgs& a, long innerLT, long innerRB, long middleLT, long middleRB, long outerLT, long outerRB)
{
    // Pair p fills edgeColours 2p+1 and 2p+2. Middle left/top (p = 2), for example, goes to
    // indices 5 and 6. Index 0 is never set here.
    const long pairs[6] = {innerLT, innerRB, middleLT, middleRB, outerLT, outerRB};
    for (int p = 0; p < 6; ++p)
        a.edgeColours[static_cast<size_t>(2 * p + 1)] = a.edgeColours[static_cast<size_t>(2 * p + 2)] = pairs[p];
}

void Edges(rbButtons_H& b, RenderArgs& a, long penStyle)
{
    const State& s = b.state();
    // The 16 ring points are copied into the render arguments, and DrawEdges draws them in the
    // colours set by Rings.
    const auto points = EdgePoints(static_cast<int32_t>(s.buttonShape), b.ScaleWidth(), b.ScaleHeight(),
                                   static_cast<int32_t>(s.leftInset), static_cast<int32_t>(s.rightEdge));
    for (size_t i = 0; i < points.size(); ++i)
        a.edgePoints[i] = {points[i].x, points[i].y};
    b.DrawEdges(a.edgePoints, a.edgeColours, a.frameKind, penStyle);
}

// The outline step of the ellipse and picture shapes (every style but 2).
void StandardOutline(const Look& l, RenderArgs& a)
{
    // Shape 6 gets a black outline (index 12) only while hovering or down. Shapes 4 and 5 always
    // set paintResult to 1. Shapes 7 and 8 always get black.
    const long shape = l.s.buttonShape;
    if (shape == 6) {
        if (l.hovering || l.down)
            a.edgeColours[12] = K;
        else
            a.paintResult = 1;
    } else if (shape <= 5) {
        a.paintResult = 1;
    } else {
        a.edgeColours[12] = K;
    }
}

void Focus(rbButtons_H& b, RenderArgs& a, long colour, int solid, int aroundCaption)
{
    b.DrawFocusAndBorder(colour, solid, aroundCaption, a.edgePoints);
}

// The standard start of styles 0, 1, 4, 5 and 6: face, face painting and caption. False
// when nothing may be drawn. `d` is the disabled caption colour, reused as focus colour.
bool StandardStart(rbButtons_H& b, const Look& l, RenderArgs& a, long& f, long& d)
{
    const State& s = l.s;
    // A set button in an option mode uses the selected colour, and any other button uses the face
    // colour.
    f = (s.mode > 0 && l.on) ? s.selectedColor : s.faceColor;
    const long e = rbButtons_H::TranslateSysColor(static_cast<long>(s.gradientColor));
    b.PaintBackground(f, a.frameKind, a.paintResult, e, s.hoverFaceColor);
    // PaintBackground reports through paintResult. A result of 0 means nothing more is drawn.
    if (a.paintResult == 0)
        return false;
    // The caption is greyed only for a disabled button in an option mode. A disabled button in
    // mode 0 also gets None.
    d = (l.enabled || s.mode == 0) ? None : G;
    int singlePass = s.mode > 0 ? -1 : 0;
    b.DrawCaption(f, d, l.on ? -1 : 0, singlePass);
    return true;
}

// Styles 1 and 4: a pressed or held button is drawn sunk (frame 2) with a black focus
// rectangle, any other raised (frame 1); slanted shapes darken the focus colour.
void SunkOrRaised(const Look& l, RenderArgs& a, long f, long& d)
{
    if (l.on || l.heldOption()) {
        d = K;
        a.frameKind = 2;
    } else {
        // On slanted shapes the focus colour is the face shifted 48 darker.
        if (l.slanted)
            d = S(f, -48);
        // Raises a frame kind of 0 to 1. A kind of 2 or more that PaintBackground already chose is
        // kept.
        if (a.frameKind < 2)
            a.frameKind = 1;
    }
}

// Styles 0, 1, 4 and 6: the standard start; on a straight-edged shape the style's own
// rings (`rings` may change the focus colour `d`) and the edges; the outline; the focus in
// colour `d`.
template <typename StyleRings>
void DrawStandardStyle(rbButtons_H& b, RenderArgs& a, StyleRings&& rings)
{
    const Look l(b);
    long f = 0, d = 0;
    if (!StandardStart(b, l, a, f, d))
        return;
    if (l.straight) {
        // Rings and edges apply only to shapes 0 to 3, the ones EdgePoints describes.
        rings(l, f, d);
        Edges(b, a, -1);
    }
    StandardOutline(l, a);
    // A set Value draws the focus rectangle solid (-1).
    Focus(b, a, d, l.s.value ? -1 : 0, 0);
}

void DrawStyle0(rbButtons_H& b, RenderArgs& a)
{
    DrawStandardStyle(b, a, [&a](const Look& l, long f, long& d) {
        const long l0 = 0xE9E9E9;
        if (l.on || l.heldOption()) {
            a.frameKind = 3;
            d = K;
        } else if (l.slanted) {
            d = S(f, -48);
        }
        // Frame kinds: 0 plain, 1 raised inner ring, 2 sunk with the outer left/top following the
        // focus look, 3 set or held. For example, a set option gets kind 3, so only the middle and
        // outer rings are drawn.
        switch (a.frameKind) {
        case 0:
            Rings(a, None, None, l0, G, W, K);
            break;
        case 1:
            Rings(a, l0, G, W, K, K, K);
            break;
        case 2:
            Rings(a, None, None, None, G, l.focus ? K : W, K);
            break;
        default:
            Rings(a, None, None, None, l0, K, W);
            break;
        }
    });
}

void DrawStyle1(rbButtons_H& b, RenderArgs& a)
{
    DrawStandardStyle(b, a, [&a](const Look& l, long f, long& d) {
        SunkOrRaised(l, a, f, d);
        if (a.frameKind == 2)
            Rings(a, G, W, G, W, K, K);
        else
            Rings(a, W, G, W, G, K, K);
    });
}

void DrawStyle4(rbButtons_H& b, RenderArgs& a)
{
    DrawStandardStyle(b, a, [&a](const Look& l, long f, long& d) {
        SunkOrRaised(l, a, f, d);
        const bool sunk = a.frameKind == 2;
        Rings(a, None, None, None, None, sunk ? G : W, sunk ? W : G);
    });
}

void DrawStyle6(rbButtons_H& b, RenderArgs& a)
{
    DrawStandardStyle(b, a, [&a](const Look& l, long f, long& d) {
        const long l6 = S(0xDFDFDF, 8);
        if (l.heldOption() || l.on) {
            d = K;
            a.frameKind = 1;
        } else {
            // Only the pressed state sinks this style. kFocusLook does not affect the frame.
            a.frameKind = l.down ? 1 : 0; // the focus look plays no part
            if (l.slanted)
                d = S(f, -48);
        }
        // Kind 0 draws the light colour on left/top. Otherwise the colours swap so the face looks
        // sunk.
        if (a.frameKind == 0)
            Rings(a, None, None, l6, G, l6, G);
        else
            Rings(a, None, None, G, l6, G, l6);
    });
}

// A flat button whose edge shows only under the cursor.
void DrawStyle5(rbButtons_H& b, RenderArgs& a)
{
    const bool userMode = b.UserMode();
    const Look l(b);
    const State& s = l.s;
    long f = 0, d = 0;
    if (!StandardStart(b, l, a, f, d))
        return;
    // Set option buttons and shape 0 get a black focus rectangle. Other shapes use the container
    // back shifted 32 darker.
    const long focusColour = (!(l.on && s.mode > 0) && s.buttonShape > 0) ? S(s.containerBackColor, -32) : K;
    HDC dc = s.bufferDC;
    // In design mode the round shapes get a dotted ellipse drawn unclipped, and the clip is then
    // restored to innerRegion1. GDI's Arc with equal start and end points draws the whole ellipse.
    if (!userMode && s.buttonShape >= 4 && s.buttonShape <= 6) {
        SelectClipRgn(dc, nullptr);
        b.SelectTool(true, dc, 1, S(s.containerBackColor, -32), false, 1, PS_DOT);
        Arc(dc, 0, 0, b.ScaleWidth() - 1, b.ScaleHeight() - 1, 0, 0, 0, 0);
        SelectClipRgn(dc, s.innerRegion1);
    } else if (l.straight) {
        // Straight shapes show an edge only while the cursor is over the button or it is set.
        if (l.over || l.on) {
            if (l.on || l.heldOption())
                a.frameKind = 2;
            if (a.frameKind < 2)
                a.frameKind = 1;
            const bool sunk = a.frameKind == 2;
            Rings(a, None, None, None, None, sunk ? G : W, sunk ? W : G);
        } else if (userMode) {
            Rings(a, None, None, None, None, None, None);
        } else {
            // In design mode the edge is the container back shifted 64 darker. If that comes out
            // black, white is used so the outline still shows against dark containers.
            long x = S(s.containerBackColor, -64);
            if (x == K)
                x = W;
            Rings(a, None, None, None, None, x, x);
        }
        Edges(b, a, userMode ? PS_SOLID : PS_DOT);
    }
    StandardOutline(l, a);
    Focus(b, a, focusColour, s.value ? -1 : 0, 0);
}

void DrawStyle2(rbButtons_H& b, RenderArgs& a)
{
    const Look l(b);
    const State& s = l.s;
    long f0, f;
    if (s.mode == 0) {
        f0 = s.faceColor;
        // The pressed shade replaces the face only when there is no gradient.
        if (l.down && s.gradientMode == 0)
            f = s.shadeColor;
        else
            f = l.enabled ? f0 : S(f0, -24, true);
    } else {
        f0 = f = l.on ? s.selectedColor : s.faceColor;
    }
    long d = l.enabled ? None : S(f, -104, true);
    // With a gradient, its second colour is the resolved GradientColor lightened by 48. Otherwise
    // the face is flat.
    const long e = (s.buttonShape <= 6 && s.gradientMode != 0)
                       ? S(rbButtons_H::TranslateSysColor(static_cast<long>(s.gradientColor)), 48, true)
                       : f;
    b.PaintBackground(f, a.frameKind, a.paintResult, e, s.hoverFaceColor);
    if (a.paintResult == 0)
        return;
    int singlePass = -1;
    b.DrawCaption(f, d, l.on ? -1 : 0, singlePass);
    // Round and picture shapes get only an outline colour, in one fixed colour for focus and
    // another for hover. With neither, paintResult is set to 1.
    if (s.buttonShape >= 4) {
        if (l.focus && !l.hovering)
            a.edgeColours[12] = 0xEF826B;
        else if (l.hovering)
            a.edgeColours[12] = 0x0096E7;
        else
            a.paintResult = 1;
        return;
    }
    long z;
    if (l.enabled) {
        // A set or held option is kind 1 when focused, else 2. The cursor over an unpressed button
        // gives kind 3. Kind 1 drops to 0 when ShowFocusRect is off.
        if (l.on || l.heldOption())
            a.frameKind = l.focus ? 1 : 2;
        if (l.over && !(s.stateFlags & kPressed))
            a.frameKind = 3;
        else if (a.frameKind == 1 && !s.showFocusRect)
            a.frameKind = 0;
        auto sh = [f0](int amount) { return S(f0, amount, true); };
        // One row per frame kind fills indices 1 to 8 (inner and middle rings). Rows 0 and 2 are
        // shades of the face, and rows 1 and 3 are fixed colours.
        long c[4][8] = {
            {sh(-10), sh(10), sh(-24), sh(-32), sh(-5), sh(16), sh(-36), sh(-48)},
            {0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, 0xEF826B},
            {sh(-22), sh(-24), f0, sh(10), sh(-32), sh(-32), sh(5), sh(16)},
            {0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF, 0x31B2FF, 0xA6E9FF, 0x31B2FF, 0x0096E7},
        };
        // The clamp keeps any frame kind outside 0 to 3 on a valid row.
        const auto& row = c[std::clamp(a.frameKind, 0, 3)];
        for (size_t i = 0; i < 8; ++i)
            a.edgeColours[i + 1] = row[i];
        z = 0x733C00;
    } else {
        for (size_t i = 1; i <= 8; ++i)
            a.edgeColours[i] = None;
        z = S(f0, -84, true);
    }
    // The outer ring (indices 9 to 12) is drawn in one colour: fixed when enabled, a dark shade of
    // the face when disabled.
    for (size_t i = 9; i <= 12; ++i)
        a.edgeColours[i] = z;
    Edges(b, a, -1);
    HDC dc = s.bufferDC;
    const int sw = b.ScaleWidth(), shgt = b.ScaleHeight();
    const COLORREF zc = static_cast<COLORREF>(z);
    // Corner pixels are set only where the shape reaches the window's left edge (leftInset 0) or
    // right edge (width equals rightEdge).
    if (s.leftInset == 0) {
        SetPixelV(dc, 1, shgt - 2, zc);
        SetPixelV(dc, 1, 1, zc);
    }
    if (sw == s.rightEdge) {
        SetPixelV(dc, sw - 2, shgt - 2, zc);
        SetPixelV(dc, sw - 2, 1, zc);
    }
}

void DrawStyle7(rbButtons_H& b, RenderArgs& a)
{
    const Look l(b);
    // State is taken non-const because hoverForeColor is swapped around the DrawCaption call
    // below.
    State& s = b.state();
    long f = s.faceColor;
    if (s.mode == 0 && l.down)
        f = s.shadeColor;
    if (s.mode > 0 && l.on)
        f = s.selectedColor;
    long e;
    // With a gradient, the pressed face keeps faceColor instead of the shade, and the gradient
    // runs to GradientColor lightened by 31.
    if (s.gradientMode != 0 && !l.on) {
        e = S(rbButtons_H::TranslateSysColor(static_cast<long>(s.gradientColor)), 31);
        if (s.mode == 0 && l.down)
            f = s.faceColor;
    } else {
        e = f;
    }
    b.PaintBackground(f, a.frameKind, a.paintResult, e, s.hoverFaceColor);
    if (a.paintResult == 0)
        return;
    long t;
    if ((s.mode == 0 && l.down) || l.on)
        t = (!l.enabled && l.on) ? S(f, -32, true) : s.faceColor;
    else if (l.enabled)
        t = rbButtons_H::TranslateSysColor(static_cast<long>(b.ForeColor()));
    else
        t = s.mode > 0 ? G : None;
    long focusColour = None;
    int singlePass = s.mode > 0 ? -1 : 0;
    // hoverForeColor is set to t for the call and then restored, so DrawCaption sees t in both
    // colour slots. The stored hover colour becomes the focus colour.
    if (s.hoverForeColor == b.ForeColor() || l.on) {
        const uint32_t kept = s.hoverForeColor;
        s.hoverForeColor = static_cast<uint32_t>(t);
        b.DrawCaption(f, t, l.on ? -1 : 0, singlePass);
        s.hoverForeColor = kept;
        focusColour = static_cast<long>(kept);
    } else {
        b.DrawCaption(f, t, l.on ? -1 : 0, singlePass);
    }
    if (l.straight) {
        // A set button is drawn sunk (2), and a held but unset option is drawn flat (0).
        if (l.heldOption() || l.on)
            a.frameKind = l.on ? 2 : 0;
        long fc, wc, lc, dc;
        if (a.frameKind == 2) {
            // Sunk rings are shades of the face when there is a gradient, otherwise shades of
            // grey.
            const long g = s.gradientMode != 0 ? s.faceColor : G;
            fc = g;
            wc = S(g, -32);
            lc = S(g, -64);
            dc = S(g, -16);
        } else {
            fc = f;
            wc = W;
            lc = S(f, 31, true);
            dc = S(f, -64, true);
        }
        Rings(a, wc, fc, lc, dc, K, K);
        Edges(b, a, -1);
        HDC buffer = s.bufferDC;
        const int sw = b.ScaleWidth(), sh = b.ScaleHeight();
        auto px = [buffer](int x, int y, long c) { SetPixelV(buffer, x, y, static_cast<COLORREF>(c)); };
        // Single pixels round off the corners, again only where the shape reaches the window's
        // left or right edge.
        if (s.leftInset == 0) {
            px(3, 3, wc);
            px(1, sh - 3, fc);
            px(2, 2, lc);
            px(1, sh - 2, K);
            px(1, 1, K);
        }
        if (sw == s.rightEdge) {
            px(sw - 4, sh - 4, fc);
            px(sw - 3, 1, fc);
            px(sw - 3, sh - 3, dc);
            px(sw - 2, sh - 2, K);
            px(sw - 2, 1, K);
        }
    }
    StandardOutline(l, a);
    Focus(b, a, focusColour, s.value ? -1 : 0, -1);
}

void DrawStyle3(rbButtons_H& b, RenderArgs& a)
{
    const Look l(b);
    const State& s = l.s;
    long f = s.faceColor;
    if (s.mode == 0 && l.down)
        f = s.shadeColor;
    if (s.mode > 0 && l.on)
        f = s.selectedColor;
    const long e = rbButtons_H::TranslateSysColor(static_cast<long>(s.gradientColor));
    b.PaintBackground(f, a.frameKind, a.paintResult, e, s.hoverFaceColor);
    if (a.paintResult == 0)
        return;
    long d = l.enabled ? G : S(G, -16);
    int singlePass = -1;
    b.DrawCaption(f, d, 0, singlePass); // the caption and picture never move in this style
    if (l.straight) {
        const long dk = S(G, -26);
        long wc = W;
        if (l.enabled || s.mode > 0) {
            // Option modes choose kind 2 when set or held, else 3. PaintBackground's choice is
            // then overridden.
            if (s.mode > 0)
                a.frameKind = (l.on || l.held) ? 2 : 3;
            if (a.frameKind < 2)
                a.frameKind = 1;
            // Kinds 1 and 3 draw the middle left/top in white, and kind 2 draws it in the face
            // colour.
            const long middleLT = (a.frameKind == 1 || a.frameKind == 3) ? wc : f;
            Rings(a, None, None, middleLT, dk, None, None);
        } else {
            // A disabled button in mode 0 draws the inner and middle rings in the face colour, and
            // its outer light edge turns dark.
            Rings(a, f, f, f, f, None, None);
            wc = dk;
        }
        for (size_t i : {9u, 10u})
            a.edgeColours[i] = dk;
        for (size_t i : {11u, 12u})
            a.edgeColours[i] = wc;
        Edges(b, a, -1);
    }
    StandardOutline(l, a);
    // The focus rectangle is always solid, in one fixed colour, around the caption.
    Focus(b, a, 0xCC9999, -1, -1);
}

} // namespace

StyleRenderer RendererFor(long style)
{
    static constexpr StyleRenderer renderers[8] = {&DrawStyle0, &DrawStyle1, &DrawStyle2, &DrawStyle3,
                                                   &DrawStyle4, &DrawStyle5, &DrawStyle6, &DrawStyle7};
    // The renderer is chosen by style number. Any number outside 0 to 7, such as 9 or -1, gets
    // style 0.
    return renderers[style >= 0 && style <= 7 ? style : 0];
}

} // namespace imagebutton
