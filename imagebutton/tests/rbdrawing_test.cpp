// What the engine draws: pixels of the back buffer sampled at positions taken from the
// layout (edge-ring segments, corner pixels, caption and picture rectangles), and the
// window regions of the shapes.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "imagebutton/rbbuttons.h"
#include "imagebutton/tests/buttontesting.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/ticks.h"

using namespace imagebutton;
using namespace imagebutton::testhelp;

namespace {

// White, mid grey and black as plain colour values, compared directly with what Pixel returns;
// they are symmetric, so byte order does not matter.
constexpr long W = 0xFFFFFF, G = 0x808080, K = 0;
// A negative value never comes back from GetPixel, so ExpectRings swaps it for the colour sampled
// at the button's centre before comparing.
constexpr long Face = -2; // the face colour shows: the segment is not drawn

// Wraps ShiftColour with the casts between uint32_t and long, so expected colours come out in the
// same type as Pixel; the third argument goes to ShiftColour's third parameter, the blue-scaled
// shift in the colour tests.
long Shift(long c, int a, bool b = false) { return static_cast<long>(ShiftColour(static_cast<uint32_t>(c), a, b)); }

// Owns a visible top-level container, every button a test creates, and the button class's cursor
// and screen-size probes, so hover and gradient behaviour do not depend on the real mouse or
// desktop.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The RegisterClassW result is not checked: a later test's call fails because the class
        // already exists, and CreateWindowW then uses the class that is already registered.
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"rbDrawingContainer";
        RegisterClassW(&wc);
        // WS_CLIPCHILDREN keeps the container's own painting off the button windows.
        container = CreateWindowW(L"rbDrawingContainer", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500, 400,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(container, nullptr);
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(container, SW_SHOWNA);
        // The lambda reads underCursor through the captured this on every call, so a test moves
        // the pretend cursor just by assigning that field.
        rbButtons_H::SetWindowUnderCursorProbe([this] { return underCursor; });
        // A fixed 1024 x 768 screen; GradientFaces depends on the 768-pixel height for its strip
        // sizes.
        rbButtons_H::SetScreenSizeProbe([] { return SIZE{1024, 768}; });
    }
    void TearDown() override
    {
        // The buttons are released first, while the probes are still installed and the container
        // still exists as their parent; the probes are reset before the container goes.
        buttons.clear();
        rbButtons_H::SetWindowUnderCursorProbe(nullptr);
        rbButtons_H::SetScreenSizeProbe(nullptr);
        DestroyWindow(container);
    }

    // Creates a w x h button at (10, 10) in the container. The ambient back colour &HC0C0C0 is
    // what style 5's design-time outline is derived from, and BackColor &H336699 is the face
    // colour that many checks compare against. The returned reference stays valid only until
    // buttons is cleared.
    rbButtons_H& add(int w, int h, long style = 0, const std::wstring& caption = L"", bool userMode = true)
    {
        controls::Ambient ambient;
        ambient.container = container;
        ambient.displayName = L"cmdTest";
        ambient.backColor = 0xC0C0C0;
        ambient.userMode = userMode;
        auto b = rbButtons_H::CreateNew(ambient, RECT{10, 10, 10 + w, 10 + h});
        EXPECT_NE(b, nullptr);
        // Caption, style and back colour are set between DelayDrawing(true) and
        // DelayDrawing(false).
        b->DelayDrawing(true);
        b->Caption(caption);
        b->ButtonStyle(style);
        b->BackColor(0x336699);
        b->DelayDrawing(false);
        buttons.push_back(std::move(b));
        return *buttons.back();
    }

    static long Pixel(const rbButtons_H& b, int x, int y)
    {
        // Reads the button's back buffer rather than the screen, so the result does not depend on
        // window overlap or on painting having happened.
        return static_cast<long>(GetPixel(b.state().bufferDC, x, y));
    }
    // Redraws with the given state bits and held flag, as the input handlers leave them.
    static void Show(rbButtons_H& b, uint16_t flags, bool held = false)
    {
        // The state is written directly, bypassing the message handlers, and Refresh redraws from
        // it.
        b.state().stateFlags = flags;
        b.state().pressedLook = held;
        b.Refresh();
    }
    // The middle pixel of each of the twelve edge segments, from the ring points.
    static std::array<POINT, 13> SegmentMiddles(const rbButtons_H& b)
    {
        const auto& s = b.state();
        // Each ring has five points and the rings start at 0, 5 and 10. For an 80 x 30 rectangle
        // the inner ring is (2,27), (2,2), (77,2), (77,27), so its segments run left, top, right,
        // bottom.
        const auto p = EdgePoints(static_cast<int32_t>(s.buttonShape), b.ScaleWidth(), b.ScaleHeight(),
                                  static_cast<int32_t>(s.leftInset), static_cast<int32_t>(s.rightEdge));
        // Indices 4 and 9 never start a segment; they only end the fourth segment of their ring.
        const int from[12] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13};
        // Slot 0 stays empty, so segment numbers 1 to 12 match the failure messages. For example,
        // the inner left segment of an 80 x 30 rectangle runs from (2,27) to (2,2), and its middle
        // is (2,14) after integer division.
        std::array<POINT, 13> m{};
        for (int i = 0; i < 12; ++i) {
            const Point a = p[static_cast<size_t>(from[i])], z = p[static_cast<size_t>(from[i] + 1)];
            m[static_cast<size_t>(i + 1)] = {(a.x + z.x) / 2, (a.y + z.y) / 2};
        }
        return m;
    }
    // Checks the twelve segments against expected colours (Face: not drawn).
    static void ExpectRings(const rbButtons_H& b, const std::array<long, 12>& expected, long face,
                            const std::string& what)
    {
        const auto m = SegmentMiddles(b);
        for (size_t i = 0; i < 12; ++i) {
            // Face stands for "not drawn", which here means the same colour as the centre of the
            // face.
            const long want = expected[i] == Face ? face : expected[i];
            EXPECT_EQ(Pixel(b, m[i + 1].x, m[i + 1].y), want)
                << what << ": segment " << (i + 1) << " at " << m[i + 1].x << "," << m[i + 1].y;
        }
    }

    HWND container = nullptr;
    // The window the cursor probe reports; nullptr means no window is under the cursor.
    HWND underCursor = nullptr;
    // Owns every button; clearing it destroys the buttons and invalidates the references add
    // returned.
    std::vector<std::unique_ptr<rbButtons_H>> buttons;
};

} // namespace

// One row of the ring table. style, mode, on (whether Value is set) and enabled configure the
// button; flags and held go to Show.
struct RingCase {
    const char* what;
    long style;
    long mode;
    bool on;
    uint16_t flags;
    bool held;
    bool enabled;
    std::array<long, 12> rings; // inner L T R B, middle L T R B, outer L T R B
};

TEST_F(DrawingTest, EdgeRingsOfEachStyleAndState)
{
    const long back = 0x336699;
    // The light greys of styles 0 and 6, and the dark grey of style 3.
    const long l0 = 0xE9E9E9, l6 = 0xE7E7E7, dk = 0x666666;
    const long f2 = Shift(back, 48, true);                  // style 2's face
    const long f7 = Shift(back, 31);                        // style 7's face
    // Style 2's outer ring colour, the same in every enabled state and at its corner pixels.
    const long z2 = 0x733C00;
    // Shifts style 2's face with the blue-scaled shift, as style 2's inner rings expect.
    auto s2 = [f2](int a) { return Shift(f2, a, true); };
    // down is pressed with the cursor over, the state a held left button leaves; over is hover
    // alone.
    const uint16_t focus = kFocusLook, down = kPressed | kCursorOver, over = kCursorOver;
    // x keeps the rows short.
    const long x = Face;
    // Example, "0 normal": no state bits, so the inner ring is not drawn, the middle ring is l0
    // left and top and grey right and bottom, and the outer ring is white left and top and black
    // right and bottom.
    const RingCase cases[] = {
        {"0 normal", 0, 0, false, 0, false, true, {x, x, x, x, l0, l0, G, G, W, W, K, K}},
        {"0 focus", 0, 0, false, focus, false, true, {l0, l0, G, G, W, W, K, K, K, K, K, K}},
        {"0 down", 0, 0, false, down, true, true, {x, x, x, x, x, x, G, G, W, W, K, K}},
        {"0 down focus", 0, 0, false, down | focus, true, true, {x, x, x, x, x, x, G, G, K, K, K, K}},
        {"0 check on", 0, 1, true, 0, false, true, {x, x, x, x, x, x, l0, l0, K, K, W, W}},
        {"0 option held", 0, 2, false, over, true, true, {x, x, x, x, x, x, l0, l0, K, K, W, W}},
        {"1 normal", 1, 0, false, 0, false, true, {W, W, G, G, W, W, G, G, K, K, K, K}},
        {"1 down", 1, 0, false, down, true, true, {G, G, W, W, G, G, W, W, K, K, K, K}},
        {"1 check on", 1, 1, true, 0, false, true, {G, G, W, W, G, G, W, W, K, K, K, K}},
        {"4 normal", 4, 0, false, 0, false, true, {x, x, x, x, x, x, x, x, W, W, G, G}},
        {"4 check on", 4, 1, true, 0, false, true, {x, x, x, x, x, x, x, x, G, G, W, W}},
        {"5 idle", 5, 0, false, 0, false, true, {x, x, x, x, x, x, x, x, x, x, x, x}},
        {"5 over", 5, 0, false, over, false, true, {x, x, x, x, x, x, x, x, W, W, G, G}},
        {"5 down", 5, 0, false, down, true, true, {x, x, x, x, x, x, x, x, G, G, W, W}},
        {"6 normal", 6, 0, false, 0, false, true, {x, x, x, x, l6, l6, G, G, l6, l6, G, G}},
        {"6 focus", 6, 0, false, focus, false, true, {x, x, x, x, l6, l6, G, G, l6, l6, G, G}},
        {"6 down", 6, 0, false, down, true, true, {x, x, x, x, G, G, l6, l6, G, G, l6, l6}},
        {"2 normal", 2, 0, false, 0, false, true,
         {s2(-10), s2(10), s2(-24), s2(-32), s2(-5), s2(16), s2(-36), s2(-48), z2, z2, z2, z2}},
        {"2 focus", 2, 0, false, focus, false, true,
         {0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, 0xEF826B, z2, z2, z2, z2}},
        {"2 over with focus", 2, 0, false, over | focus, false, true,
         {0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF, 0x31B2FF, 0xA6E9FF, 0x31B2FF, 0x0096E7, z2, z2, z2, z2}},
        {"2 down", 2, 0, false, down, true, true,
         {s2(-22), s2(-24), f2, s2(10), s2(-32), s2(-32), s2(5), s2(16), z2, z2, z2, z2}},
        {"2 disabled", 2, 0, false, 0, false, false,
         {x, x, x, x, x, x, x, x, s2(-84), s2(-84), s2(-84), s2(-84)}},
        {"7 normal", 7, 0, false, 0, false, true,
         {W, W, f7, f7, Shift(f7, 31, true), Shift(f7, 31, true), Shift(f7, -64, true), Shift(f7, -64, true), K, K, K, K}},
        {"7 down", 7, 0, false, down, true, true,
         {0x606060, 0x606060, G, G, 0x404040, 0x404040, 0x707070, 0x707070, K, K, K, K}},
        {"7 option on", 7, 2, true, 0, false, true,
         {0x606060, 0x606060, G, G, 0x404040, 0x404040, 0x707070, 0x707070, K, K, K, K}},
        {"3 normal", 3, 0, false, 0, false, true, {x, x, x, x, W, W, dk, dk, dk, dk, W, W}},
        {"3 down", 3, 0, false, down, true, true, {x, x, x, x, x, x, dk, dk, dk, dk, W, W}},
        {"3 check off", 3, 1, false, 0, false, true, {x, x, x, x, W, W, dk, dk, dk, dk, W, W}},
        {"3 disabled", 3, 0, false, 0, false, false, {x, x, x, x, x, x, x, x, dk, dk, dk, dk}},
    };
    // Each case builds a fresh 60 x 24 button and clears the list at the end, so no state carries
    // over to the next case.
    for (const RingCase& c : cases) {
        rbButtons_H& b = add(60, 24, c.style);
        // Mode, Value and Enabled are set while drawing is delayed, and Show's Refresh then draws
        // the result.
        b.DelayDrawing(true);
        b.Mode(c.mode);
        if (c.on)
            b.Value(true);
        b.Enabled(c.enabled);
        Show(b, c.flags, c.held);
        // The face shows at the centre of the button (no caption).
        const long face = Pixel(b, 30, 12);
        ExpectRings(b, c.rings, face, c.what);
        buttons.clear();
    }
}

TEST_F(DrawingTest, CornerPixelsOfStyles2And7)
{
    rbButtons_H& two = add(60, 24, 2);
    Show(two, 0);
    // On a 60 x 24 button these are the diagonal neighbours of the four corners.
    for (POINT p : {POINT{1, 22}, POINT{1, 1}, POINT{58, 22}, POINT{58, 1}})
        EXPECT_EQ(Pixel(two, p.x, p.y), 0x733C00) << p.x << "," << p.y;

    rbButtons_H& seven = add(60, 24, 7);
    Show(seven, 0);
    // The same value as f7, style 7's face.
    const long f = Shift(0x336699, 31);
    const struct {
        int x, y;
        long colour;
    } pixels[] = {
        {3, 3, W},  {1, 21, f}, {2, 2, Shift(f, 31, true)}, {1, 22, K}, {1, 1, K},
        {56, 20, f}, {57, 1, f}, {57, 21, Shift(f, -64, true)}, {58, 22, K}, {58, 1, K},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(Pixel(seven, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(DrawingTest, ShapedOutlinesOfStyle2AndTheEllipseRings)
{
    // Style 2 on shapes 4 to 8 outlines in blue with the focus look, orange while hovering.
    rbButtons_H& round = add(60, 30, 2);
    // With the window, style 2 draws these shapes as outlines only; the checks below read the
    // colours the renderer reports.
    round.ButtonShape(4);
    RenderArgs args;
    // Every entry starts at -1, so any entry the renderer does not set can be told apart from a
    // colour.
    args.edgeColours.fill(-1);
    round.state().stateFlags = kFocusLook;
    // The renderer is called directly, without Refresh, so only args is inspected.
    RendererFor(2)(round, args);
    EXPECT_EQ(args.edgeColours[12], 0xEF826B);
    args.edgeColours.fill(-1);
    // Focus is still set here, so hovering takes precedence over focus.
    round.state().hoverTracking = true;
    RendererFor(2)(round, args);
    EXPECT_EQ(args.edgeColours[12], 0x0096E7);
    round.state().hoverTracking = false;
    round.state().stateFlags = 0;
    args.edgeColours.fill(-1);
    RendererFor(2)(round, args);
    // With neither focus nor hover, paintResult reports that no outline was drawn.
    EXPECT_EQ(args.paintResult, 1); // no outline

    // An ellipse of style 0: a one-pixel white-to-grey ring after its rebuild, a two-pixel
    // grey-to-white ring while down.
    rbButtons_H& e = add(60, 30, 0);
    e.ButtonShape(4);
    Show(e, 0);
    const long face = 0x336699;
    // The ring is shaded by row: the top pixel takes the first entry of a 30-step white-to-grey
    // gradient, and the bottom pixel takes entry 29.
    EXPECT_EQ(Pixel(e, 30, 0), W);
    EXPECT_EQ(Pixel(e, 30, 29), static_cast<long>(CalcGradient(30, W, G)[29]));
    // Row 1 already shows the face, so the ring is one pixel thick.
    EXPECT_EQ(Pixel(e, 30, 1), face);
    EXPECT_TRUE(InWindowRegion(e, 30, 15));
    EXPECT_FALSE(InWindowRegion(e, 0, 0));
    // Pressed, with the cursor over and held, gives the two-pixel sunk ring.
    Show(e, kPressed | kCursorOver, true);
    const auto sunk = CalcGradient(30, G, W);
    EXPECT_EQ(Pixel(e, 30, 1), static_cast<long>(sunk[1]));
    // Scans upward from row 29 for the lowest pixel of column 30 that lies in innerRegion1 but not
    // in innerRegion2. The scan stops at row 15, the middle of the 30 rows.
    int bottom = 29; // the lowest pixel of the column between the two inner regions
    while (bottom > 15 && !(PtInRegion(e.state().innerRegion1, 30, bottom) && !PtInRegion(e.state().innerRegion2, 30, bottom)))
        --bottom;
    // Fails if the scan found no such band in the lower half.
    EXPECT_GT(bottom, 15);
    // That pixel takes the grey-to-white gradient entry for its own row.
    EXPECT_EQ(Pixel(e, 30, bottom), static_cast<long>(sunk[static_cast<size_t>(bottom)]));
    // Row 1 carries the sunk ring and row 2 is face, so the inner ring is one pixel thick at the
    // top.
    EXPECT_EQ(Pixel(e, 30, 2), face);
    EXPECT_EQ(Pixel(e, 30, 0), W); // the outer pixel keeps the rebuild's ring
}

TEST_F(DrawingTest, CornerCutsOfEachStyle)
{
    struct {
        long style;
        bool enabled;
        // out holds points that must fall outside the window region, and in holds points that must
        // stay inside it.
        std::vector<POINT> out, in;
    } cases[] = {
        {0, true, {}, {{0, 0}, {0, 23}, {59, 0}, {59, 23}}},
        {1, true, {{0, 0}, {0, 23}, {59, 0}, {59, 23}}, {{1, 0}, {0, 1}, {58, 23}}},
        {2, true, {{0, 0}, {1, 0}, {0, 1}, {0, 23}, {59, 0}, {58, 0}, {59, 1}, {59, 23}}, {{2, 2}, {57, 21}}},
        {7, true, {{0, 0}, {1, 0}, {0, 1}, {0, 23}, {1, 23}, {0, 22}, {59, 23}}, {{2, 2}, {56, 20}}},
        {3, true, {{0, 23}, {59, 0}}, {{0, 0}, {59, 23}}},
        {3, false, {}, {{0, 0}, {0, 23}, {59, 0}, {59, 23}}}, // a disabled style-3 button keeps its corners
        {5, true, {}, {{0, 0}, {59, 23}}},
    };
    for (const auto& c : cases) {
        rbButtons_H& b = add(60, 24, c.style);
        b.Enabled(c.enabled);
        // The plain rectangle. For style 3 the expected cuts are the bottom-left and top-right
        // pixels, as ShapeGeometry's table also expects.
        b.ButtonShape(0);
        for (POINT p : c.out)
            EXPECT_FALSE(InWindowRegion(b, p.x, p.y)) << "style " << c.style << " " << p.x << "," << p.y;
        for (POINT p : c.in)
            EXPECT_TRUE(InWindowRegion(b, p.x, p.y)) << "style " << c.style << " " << p.x << "," << p.y;
        buttons.clear();
    }
}

TEST_F(DrawingTest, DiagonalShapesWidenAndKeepTheirInsets)
{
    rbButtons_H& left = add(25, 20, 0);
    left.ButtonShape(1);
    // The left diagonal is 21 wide, and 25 - 21 leaves too little face, so the width grows to 30.
    EXPECT_EQ(left.ScaleWidth(), 30);
    EXPECT_EQ(left.state().leftInset, 21);
    // (0,19) lies below the diagonal that leaves the top-left corner.
    EXPECT_FALSE(InWindowRegion(left, 0, 19));   // under the left diagonal
    EXPECT_TRUE(InWindowRegion(left, 0, 0));
    EXPECT_TRUE(InWindowRegion(left, 29, 19));

    rbButtons_H& both = add(80, 20, 1);
    both.ButtonShape(3);
    // The right diagonal leaves the top edge at 80 - 21 = 59.
    EXPECT_EQ(both.state().rightEdge, 80 - 21);
    EXPECT_TRUE(InWindowRegion(both, 0, 0)); // shape 3 never gets corner cuts
    // (79,0) lies right of the diagonal, while (70,19) near the bottom is still inside it.
    EXPECT_FALSE(InWindowRegion(both, 79, 0));
    EXPECT_TRUE(InWindowRegion(both, 70, 19));
}

TEST_F(DrawingTest, CaptionLooks)
{
    // Disabled, flat: white one pixel down-right under the grey caption (etched).
    rbButtons_H& b = add(80, 24, 0, L"l");
    b.Enabled(false);
    b.Refresh();
    const RECT r = b.state().captionRect;
    // The scan covers the caption rectangle plus one extra column and one extra row, so it reaches
    // the white copy offset down-right.
    int greyX = -1, greyY = -1, whites = 0;
    for (int y = r.top; y <= r.bottom + 1; ++y)
        for (int x = r.left; x <= r.right + 1; ++x) {
            const long c = Pixel(b, x, y);
            // Because of y > greyY, only the first grey pixel of each lower row replaces the last
            // one found, leaving the leftmost grey pixel of the lowest grey row. Its down-right
            // neighbour lies below all grey, so it can only be the white etch.
            if (c == G && y > greyY) {
                greyX = x;
                greyY = y;
            }
            whites += c == W;
        }
    ASSERT_GE(greyY, 0) << "no grey caption";
    EXPECT_GT(whites, 0);
    EXPECT_EQ(Pixel(b, greyX + 1, greyY + 1), W);

    // Embossed: a dark copy one pixel up-left and a light copy one down-right of the text.
    for (long style : {1L, 2L}) {
        rbButtons_H& e = add(80, 24, 0, L"IIII");
        e.ForeColor(0x0000FF);
        e.CaptionStyle(style);
        const long face = 0x336699;
        const long upLeft = Shift(face, style == 2 ? 40 : -40), downRight = Shift(face, style == 2 ? -40 : 40);
        // Maps each colour seen around the caption to the bounding box of the pixels where it
        // appears.
        std::map<long, RECT> boxes;
        const RECT c = e.state().captionRect;
        for (int y = c.top - 2; y <= c.bottom + 2; ++y)
            for (int x = c.left - 2; x <= c.right + 2; ++x) {
                const long px = Pixel(e, x, y);
                // The first sighting of a colour seeds a one-pixel box, and later sightings widen
                // it.
                auto [it, fresh] = boxes.try_emplace(px, RECT{x, y, x, y});
                if (!fresh) {
                    it->second.left = std::min<LONG>(it->second.left, x);
                    it->second.top = std::min<LONG>(it->second.top, y);
                    it->second.right = std::max<LONG>(it->second.right, x);
                    it->second.bottom = std::max<LONG>(it->second.bottom, y);
                }
            }
        ASSERT_TRUE(boxes.count(0x0000FF) && boxes.count(upLeft) && boxes.count(downRight)) << style;
        const RECT text = boxes[0x0000FF];
        // The up-left copy's box starts one pixel left of and above the text's box, and the
        // down-right copy's box ends one pixel beyond it.
        EXPECT_EQ(boxes[upLeft].left, text.left - 1) << style;
        EXPECT_EQ(boxes[upLeft].top, text.top - 1) << style;
        EXPECT_EQ(boxes[downRight].right, text.right + 1) << style;
        EXPECT_EQ(boxes[downRight].bottom, text.bottom + 1) << style;
    }
}

TEST_F(DrawingTest, FocusRectangles)
{
    // Style 0: the dotted rectangle 4 pixels inside the face.
    rbButtons_H& b = add(60, 24, 0);
    Show(b, kFocusLook);
    int marked = 0;
    // Counts the non-face pixels along row 4. A dotted line marks some pixels but leaves face
    // between the dots.
    for (int x = 4; x < 56; ++x)
        marked += Pixel(b, x, 4) != 0x336699;
    EXPECT_GT(marked, 10);
    // Row 5 is face, so the rectangle is one pixel thick.
    EXPECT_EQ(Pixel(b, 30, 5), 0x336699);
    // Style 3: a solid rectangle in &HCC9999 two pixels around the caption.
    rbButtons_H& three = add(80, 30, 3, L"Go");
    Show(three, kFocusLook);
    const RECT c = three.state().captionRect;
    // captionRect's right and bottom are exclusive, so the last caption pixel is at right - 1 and
    // two pixels beyond it is right + 1.
    EXPECT_EQ(Pixel(three, c.left - 2, c.top - 2), 0xCC9999);
    EXPECT_EQ(Pixel(three, c.right + 1, c.bottom + 1), 0xCC9999);
}

TEST_F(DrawingTest, GradientFaces)
{
    // 768-pixel screen: a 200-pixel face uses 2-pixel strips, a 100-pixel face 1-pixel strips.
    rbButtons_H& tall = add(30, 200, 4);
    tall.DelayDrawing(true);
    tall.BackColor(0xFFFFFF);
    // Mode 3 runs the gradient from the back colour at the top to the gradient colour at the
    // bottom, in horizontal strips.
    tall.GradientColor(0);
    tall.GradientMode(3);
    tall.Refresh();
    // GradientStripSize(768, 200) is 2, so rows 100 and 101 share strip 50 and row 102 starts
    // strip 51.
    EXPECT_EQ(Pixel(tall, 15, 100), Pixel(tall, 15, 101));
    EXPECT_NE(Pixel(tall, 15, 101), Pixel(tall, 15, 102));
    rbButtons_H& shorter = add(30, 100, 4);
    shorter.DelayDrawing(true);
    shorter.BackColor(0xFFFFFF);
    shorter.GradientColor(0);
    shorter.GradientMode(3);
    shorter.Refresh();
    // At 1-pixel strips, 100 steps from white to black change colour on every row.
    EXPECT_NE(Pixel(shorter, 15, 50), Pixel(shorter, 15, 51));

    // Mode 2: the back colour on the right, the gradient colour on the left.
    rbButtons_H& wide = add(100, 24, 4);
    wide.DelayDrawing(true);
    wide.BackColor(0x0000FF);
    wide.GradientColor(0xFF0000);
    wide.GradientMode(2);
    wide.Refresh();
    // The list runs from the right edge, so x = 2 takes entry 99 - 2 = 97 of the 100-step gradient
    // from the back colour to the gradient colour.
    EXPECT_EQ(Pixel(wide, 2, 12), static_cast<long>(CalcGradient(100, 0x0000FF, 0xFF0000)[97]));
    EXPECT_EQ(Pixel(wide, 97, 12), static_cast<long>(CalcGradient(100, 0x0000FF, 0xFF0000)[2]));

    // Hovering shows the flat hover colour, unless the gradient colour is the hover colour.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    wide.HoverBackColor(0x00FF00);
    underCursor = wide.hWnd();
    // The move starts hover, because the probe now reports this button's window.
    SendMessageW(wide.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Pixel(wide, 50, 12), 0x00FF00);
    // The whole face, including where the gradient was, shows the flat hover colour.
    EXPECT_EQ(Pixel(wide, 2, 12), 0x00FF00);
    wide.HoverBackColor(0xFF0000);
    wide.Refresh();
    // The hover colour now equals the gradient colour, so the gradient is drawn again while
    // hovering.
    EXPECT_EQ(Pixel(wide, 2, 12), static_cast<long>(CalcGradient(100, 0x0000FF, 0xFF0000)[97]));
    underCursor = nullptr;
    // The tick lets hover tracking see that no window is under the cursor before teardown.
    ticks.advance(50);
}

TEST_F(DrawingTest, CustomClickMovesAHeldCommandButtonOnly)
{
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    // Returns the button window's top-left corner in the container's client coordinates.
    auto position = [this](const rbButtons_H& b) {
        RECT r;
        GetWindowRect(b.hWnd(), &r);
        POINT p{r.left, r.top};
        ScreenToClient(container, &p);
        return p;
    };
    rbButtons_H& b = add(60, 24, 0, L"Go");
    // ClickOffset(4) is (1, 1), so a held command button is drawn one pixel right and one pixel
    // down.
    b.CustomClick(4);
    const POINT home = position(b);
    underCursor = b.hWnd();
    // The move comes first, so the button is hovering when the press arrives.
    SendMessageW(b.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(position(b).x, home.x + 1);
    EXPECT_EQ(position(b).y, home.y + 1);
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(position(b).x, home.x);
    EXPECT_EQ(position(b).y, home.y);
    // Held, then the cursor leaves: back on the next hover tick.
    SendMessageW(b.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(position(b).x, home.x + 1);
    // The cursor is now over the container, off the button.
    underCursor = container;
    ticks.advance(50);
    EXPECT_EQ(position(b).x, home.x);
    EXPECT_EQ(position(b).y, home.y);
    SendMessageW(b.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));

    rbButtons_H& check = add(60, 24, 0, L"Check");
    // A check button (mode 1) does not move even with a CustomClick set.
    check.Mode(1);
    check.CustomClick(4);
    const POINT stay = position(check);
    underCursor = check.hWnd();
    SendMessageW(check.hWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(check.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(position(check).x, stay.x);
    EXPECT_EQ(position(check).y, stay.y);
    SendMessageW(check.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    underCursor = nullptr;
    ticks.advance(50);
}

TEST_F(DrawingTest, EmptyButtonsPaintNothingAndDoNotFail)
{
    // A 10 x 10 bitmap whose callback gives colour 0 for every pixel.
    auto picture = rbPicture::FromBitmap(MakeBitmap(10, 10, [](int, int) { return 0; }));
    // 8 styles times 9 shapes times 4 sizes makes 288 buttons. The test passes if none of them
    // crashes or throws while drawing.
    for (long style = 0; style <= 7; ++style)
        for (long shape = 0; shape <= 8; ++shape)
            for (SIZE size : {SIZE{0, 20}, SIZE{40, 0}, SIZE{0, 0}, SIZE{3, 3}}) {
                rbButtons_H& b = add(40, 20, style, L"Go");
                b.Picture(picture);
                b.PictureSize(4);
                // Odd styles also get gradient mode 3.
                b.GradientMode(style % 2 ? 3 : 0);
                b.ButtonShape(shape);
                // Resizes to the degenerate size after setup; SWP_NOMOVE and SWP_NOZORDER keep the
                // position and z-order.
                SetWindowPos(b.hWnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
                b.Refresh();
                b.Enabled(false);
                b.Refresh();
                // UpdateWindow delivers any pending WM_PAINT straight away, so the window's own
                // painting path also runs at that size.
                UpdateWindow(b.hWnd());
                buttons.clear();
            }
    SUCCEED();
}

TEST_F(DrawingTest, Style5ShowsADottedOutlineOnlyAtDesignTime)
{
    // Container back &HC0C0C0: the design-time outline is &H808080 (darkened by 64), dotted.
    rbButtons_H& design = add(60, 24, 5, L"", false);
    Show(design, 0);
    int outline = 0, face = 0;
    // Row 0 is the button's top edge, where the outline lies.
    for (int x = 4; x < 56; ++x) {
        const long c = Pixel(design, x, 0);
        outline += c == G;
        face += c == 0x336699;
    }
    EXPECT_GT(outline, 5);
    EXPECT_GT(face, 5); // dotted: the face shows between the dots
    rbButtons_H& run = add(60, 24, 5);
    Show(run, 0);
    // At run time the top edge shows only face.
    for (int x = 4; x < 56; ++x)
        EXPECT_EQ(Pixel(run, x, 0), 0x336699) << x;
}
