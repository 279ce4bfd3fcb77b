/*
 * Computes a button's geometry, colours and stored settings as plain values, without drawing
 * anything. Caption text is reshaped for line breaks and access keys, and CalcLayout places the
 * caption and image using a caption-measuring callback supplied by the caller. Edge points, shape
 * outlines and corner cuts describe the outline of each shape. Colour shifts, gradient strips,
 * picture scaling and colour-key runs feed the painting code; KeyTransparentRuns is the only
 * function that writes into caller memory. Settings go to and from a PropertyBag under short keys,
 * and a fixed table gives design-time property descriptions.
 */
#include "imagebutton/rblogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/controls/units.h"

namespace imagebutton {

using controls::Colour;
using controls::PropertyBag;

// Each "||" becomes CRLF and a lone pipe is kept, e.g. "Ok||Go" gives "Ok\r\nGo", and "|||" gives
// CRLF followed by "|".
std::wstring CaptionLines(const std::wstring& caption)
{
    std::wstring out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'|' && i + 1 < caption.size() && caption[i + 1] == L'|') {
            out += L"\r\n";
            ++i;
        } else
            out += caption[i];
    }
    return out;
}

// Gives the single-line form: every CRLF becomes one space, so "Ok||Go" gives "Ok Go".
std::wstring CaptionWindowText(const std::wstring& caption)
{
    std::wstring out = CaptionLines(caption);
    std::wstring text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == L'\r' && i + 1 < out.size() && out[i + 1] == L'\n') {
            text += L' ';
            ++i;
        } else
            text += out[i];
    }
    return text;
}

// The last single ampersand wins and "&&" is a literal; e.g. "&Save && &Exit" yields 'E'. An
// ampersand at the very end yields a present key of L'\0', and a caption with no marker yields no
// key.
std::optional<wchar_t> FindAccessKey(const std::wstring& caption)
{
    std::optional<wchar_t> key;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == L'&') {
            ++i; // a literal ampersand
            continue;
        }
        wchar_t c = i + 1 < caption.size() ? caption[i + 1] : L'\0';
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        key = c;
    }
    return key;
}

LayoutResult CalcLayout(const LayoutInput& in, const MeasureCaption& measure)
{
    const int32_t sw = in.width, sh = in.height;
    // l is the face's left edge, x its right limit and w its usable width. E.g. for shape 1 with
    // leftInset 21, l = 21 - 7 + 3 = 17 and w = sw - 17; for shape 2 with sw 100 and rightEdge 79,
    // x = w = 21 / 3 + 79 = 86.
    int32_t l = 0, x = sw, w = in.rightEdge;
    switch (in.shape) {
    case 1:
        l = in.leftInset - in.leftInset / 3 + 3;
        x = sw;
        w = sw - l;
        break;
    case 2:
        x = w = (sw - in.rightEdge) / 3 + in.rightEdge;
        break;
    case 3:
        l = in.leftInset - in.leftInset / 3 + 3;
        x = (sw - in.rightEdge) / 3 + in.rightEdge;
        w = x - l;
        break;
    case 7:
    case 8:
        l = 3;
        x = w = in.rightEdge - 3;
        break;
    default:
        break;
    }

    // An imageSize of 0 means 16. A side strip for the picture is reserved only at sizes up to 32;
    // larger sizes are placed separately below.
    const int32_t size = in.imageSize == 0 ? 16 : in.imageSize;
    const bool hasPicture = in.pictureWidth + in.pictureHeight > 0;
    int32_t ls = 0, rs = 0, ts = 0, bs = 0;
    if (hasPicture && size <= 32) {
        switch (in.pictureAlign) {
        case 0:
        case 1:
            ls = size;
            break;
        case 2:
        case 3:
            rs = size;
            break;
        case 4:
            ts = size;
            break;
        case 5:
            bs = size;
            break;
        default:
            break;
        }
    }

    int32_t tw = 0, th = 0;
    if (in.hasCaption && measure) {
        // The caption is measured inside the face less 4 pixels on each side and less the reserved
        // strips; a nonzero captionStyle adds 2 pixels to each measured dimension.
        measure(w - 8 - (ls + rs), sh - 8 - (ts + bs), tw, th);
        if (in.captionStyle != 0) {
            tw += 2;
            th += 2;
        }
    }

    int32_t dx;
    // Alignment 0 is left, 1 is right and anything else centres. E.g. l 0, w 100, ls 16, tw 40
    // with picture align 1 gives dx = 16 + 30 + 4 = 50, and the picture lands at 30, so picture,
    // gap and caption span 30 to 90.
    if (in.captionAlign == 0)
        dx = l + 4 + ls + (ls > 0 ? 4 : 0);
    else if (in.captionAlign == 1)
        dx = x - rs - 4 - tw - (rs > 0 ? 4 : 0);
    else if (ls > 0 && in.pictureAlign == 1)
        dx = ls + l + (w - (tw + ls + 4)) / 2 + 4;
    else if (rs > 0 && in.pictureAlign == 3)
        dx = l + (w - (tw + rs + 4)) / 2;
    else
        dx = ls + l + (w - ls - rs - tw) / 2;
    Rect caption{dx, 0, dx + tw, th};
    Rect image;

    auto moveCaptionDown = [&](int32_t dy) {
        caption.top += dy;
        caption.bottom += dy;
    };
    // Vertical placement, e.g. sh 60, th 14, ts 16 with a top picture: v = 15, so the image top is
    // 15 and the caption top is 33.
    if (!hasPicture) {
        moveCaptionDown((sh - th) / 2);
    } else {
        switch (in.pictureAlign) {
        case 4: {
            const int32_t v = (sh - (th + ts)) / 2;
            image.top = v;
            moveCaptionDown(v + ts + 2);
            image.left = l + (w - size) / 2;
            break;
        }
        case 5: {
            const int32_t v = (sh - (th + bs)) / 2;
            image.top = v + th + 4;
            moveCaptionDown(v + 2);
            image.left = l + (w - size) / 2;
            break;
        }
        default:
            // Picture align 1 sits 4 pixels left of the caption and 3 sits 4 pixels right of it;
            // with no caption these fall back to the left edge and the right edge respectively.
            if (in.pictureAlign == 1)
                image.left = in.hasCaption ? caption.left - 4 - ls : l + 4;
            else if (in.pictureAlign == 2)
                image.left = x - 4 - rs;
            else if (in.pictureAlign == 3)
                image.left = in.hasCaption ? caption.right + 4 : x - 4 - rs;
            else
                image.left = l + 4;
            moveCaptionDown((sh - th) / 2);
            image.top = (sh - size) / 2;
            break;
        }
        image.right = image.left + size;
        image.bottom = image.top + size;
    }

    // Clamps a rectangle to 4 pixels inside the face, with 5 at the bottom; it only moves edges
    // inward.
    auto limit = [&](Rect& r) {
        r.top = std::max(r.top, 4);
        r.left = std::max(r.left, l + 4);
        r.right = std::min(r.right, x - 4);
        r.bottom = std::min(r.bottom, sh - 5);
    };
    limit(caption);

    LayoutResult result;
    // Sizes up to 32 are clamped like the caption; size 40 fills the button inset by 1 pixel for
    // shape 6 and by 3 otherwise; shapes 7 and 8 fill the whole button; other sizes scale the
    // picture into the face less 12 and centre it.
    if (size <= 32) {
        limit(image);
    } else if (size == 40) {
        image = in.shape == 6 ? Rect{1, 1, sw - 1, sh - 1} : Rect{3, 3, sw - 3, sh - 3};
        result.rebuildImage = true;
    } else if (in.shape == 7 || in.shape == 8) {
        image = Rect{0, 0, sw, sh};
    } else if (hasPicture) {
        int32_t pw = 0, ph = 0;
        ScaleToFit(in.pictureWidth, in.pictureHeight, w - 12, sh - 12, pw, ph);
        image.left = l + (w - pw) / 2;
        image.top = (sh - ph) / 2;
        image.right = image.left + pw;
        image.bottom = image.top + ph;
        result.rebuildImage = true;
    }
    result.caption = caption;
    result.image = image;
    return result;
}

std::array<Point, 16> EdgePoints(int32_t shape, int32_t sw, int32_t sh, int32_t a, int32_t b)
{
    // sL and sR are 1 when the left or right side is diagonal. p[5..9] are p[0..4] each moved by
    // the shift table, e.g. with sL 0, p5 = p0 + (-1, 1); p[10..14] lie on the outermost rows and
    // columns.
    const int32_t sL = (shape == 1 || shape == 3) ? 1 : 0;
    const int32_t sR = (shape == 2 || shape == 3) ? 1 : 0;
    std::array<Point, 16> p;
    p[0] = {a + 2 - 4 * sL, sh - 3};
    p[1] = {2 + 2 * sL, 2};
    p[2] = {b + 3 * sR - 3, 2};
    p[3] = {sw - 3 - 3 * sR, sh - 3};
    p[4] = {a + 1 - 4 * sL, sh - 3};
    const Point shift[5] = {{sL - 1, 1}, {-sL - 1, -1}, {1 - sR, -1}, {sR + 1, 1}, {-1, 1}};
    for (int i = 0; i < 5; ++i)
        p[5 + i] = {p[i].x + shift[i].x, p[i].y + shift[i].y};
    p[10] = {a - sL, sh - 1 + sL};
    p[11] = {0, 0};
    p[12] = {b + sR - 1, 0};
    p[13] = {sw - 1, sh - 1 + sR};
    p[14] = {a - 2 * sL - 1, sh - 1};
    p[15] = {sw - 1, sh - 1};
    return p;
}

// ---------------------------------------------------------------- colours

uint32_t ShiftColour(uint32_t colour, int amount, bool blueScale, bool retry, bool invert)
{
    // A retry negates the amount, so a second pure black or white cannot come from the same
    // amount; the bound only guards the zero amount's one extra round.
    for (int round = 0; round < 3; ++round) {
        const int r0 = static_cast<int>(colour & 0xFF);
        const int g0 = static_cast<int>((colour >> 8) & 0xFF);
        const int b0 = static_cast<int>((colour >> 16) & 0xFF);
        int r = r0 + amount;
        int g = g0 + amount;
        // Channels come from the 0x00BBGGRR layout. With blueScale, blue changes in proportion to
        // itself, e.g. b0 96 and amount 48 gives +24, while red and green get the full 48.
        int b = blueScale ? b0 + (amount * b0) / 192 : b0 + amount;
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        if (invert) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        const uint32_t result = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
        if (!retry || (result != 0 && result != 0xFFFFFF))
            return result;
        amount = amount == 0 ? 64 : -amount;
    }
    // Reached only when all three rounds produced pure black or white; the input's low 24 bits are
    // returned.
    return colour & 0xFFFFFF;
}

DerivedColours DeriveColours(int32_t style, uint32_t back, uint32_t hover)
{
    // Styles other than 7, 2 and 3 keep the starting colours and derive only selected; style 3
    // changes only shade and selected.
    DerivedColours d{back, back, hover, 0};
    switch (style) {
    case 7:
        d.face = ShiftColour(back, 31);
        d.hoverFace = ShiftColour(hover, 31);
        d.shade = ShiftColour(0x808080, -16);
        d.selected = ShiftColour(0x808080, 16, true);
        break;
    case 2:
        d.face = ShiftColour(back, 48, true);
        d.hoverFace = ShiftColour(hover, 48, true);
        // Style 2 derives shade from the face shifted just above, so this must come after it.
        d.shade = ShiftColour(d.face, -32, true);
        d.selected = ShiftColour(0xFFFFFF, -32, true);
        break;
    case 3:
        d.shade = ShiftColour(0x808080, 12);
        d.selected = ShiftColour(d.shade, 31);
        break;
    default:
        d.selected = ShiftColour(0xFFFFFF, -32);
        break;
    }
    return d;
}

std::vector<uint32_t> CalcGradient(int32_t n, uint32_t first, uint32_t last)
{
    std::vector<uint32_t> colours;
    if (n <= 0)
        return colours;
    colours.reserve(static_cast<size_t>(n));
    colours.push_back(first);
    double value[3], step[3];
    for (int c = 0; c < 3; ++c) {
        value[c] = static_cast<double>((first >> (8 * c)) & 0xFF);
        const double end = static_cast<double>((last >> (8 * c)) & 0xFF);
        // The step spreads the difference over n - 1 gaps, e.g. n 3 from 0 to 255 steps 127.5 and
        // floors to 0, 127, 255; n of 1 gives only first.
        step[c] = n > 1 ? (end - value[c]) / (n - 1) : 0.0;
    }
    for (int32_t k = 1; k < n; ++k) {
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c) {
            value[c] = std::clamp(value[c] + step[c], 0.0, 255.0);
            colour |= static_cast<uint32_t>(std::floor(value[c])) << (8 * c);
        }
        colours.push_back(colour);
    }
    return colours;
}

int32_t GradientStripSize(int32_t screen, int32_t size)
{
    if (size <= 0)
        return 1;
    // Strips are 2 pixels when the element exceeds a quarter of the screen, e.g. 1024 / 300 is
    // about 3.4, which gives 2; otherwise they are 1 pixel.
    return static_cast<double>(screen) / size < 4.0 ? 2 : 1;
}

std::vector<GradientStrip> GradientStrips(int32_t mode, int32_t width, int32_t height, int32_t screenWidth,
                                          int32_t screenHeight, uint32_t first, uint32_t last)
{
    std::vector<GradientStrip> strips;
    if (width <= 0 || height <= 0 || mode < 1 || mode > 4)
        return strips;
    // Modes 1 and 2 lay strips across the width, and 3 and 4 down the height; 2 and 4 run the
    // colours backward. E.g. width 301 with strip 2 gives 150 strips, the last covering 298 to
    // 301.
    const bool vertical = mode >= 3;
    const int32_t size = vertical ? height : width;
    const int32_t strip = GradientStripSize(vertical ? screenHeight : screenWidth, size);
    const int32_t n = size / strip;
    const std::vector<uint32_t> colours = CalcGradient(n, first, last);
    const bool reversed = mode == 2 || mode == 4;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t from = k * strip;
        const int32_t to = k == n - 1 ? size : from + strip; // an odd last pixel joins the last strip
        GradientStrip g;
        g.rect = vertical ? Rect{0, from, width, to} : Rect{from, 0, to, height};
        g.colour = colours[static_cast<size_t>(reversed ? n - 1 - k : k)];
        strips.push_back(g);
    }
    return strips;
}

// ---------------------------------------------------------------- pictures

void ScaleToFit(int32_t pictureWidth, int32_t pictureHeight, int32_t boxWidth, int32_t boxHeight, int32_t& width,
                int32_t& height)
{
    width = height = 0;
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return;
    // The smaller ratio keeps both sides inside the box, e.g. 200x100 into 88x48 uses 0.44 and
    // gives 88x44.
    const double ratio = std::min(static_cast<double>(boxWidth) / pictureWidth, static_cast<double>(boxHeight) / pictureHeight);
    width = controls::RoundHalfEven(pictureWidth * ratio);
    height = controls::RoundHalfEven(pictureHeight * ratio);
}

std::vector<PixelRun> KeyTransparentRuns(uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    std::vector<PixelRun> runs;
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return runs;
    // The key is the top-left pixel's colour. Pixels within 3 of it on every channel are set to
    // exactly the key with their top byte kept, and each row yields half-open runs; e.g.
    // key,key,X,key gives [0,2) and [3,4).
    const uint32_t key = pixels[0] & 0xFFFFFF;
    auto near = [key](uint32_t p) {
        for (int c = 0; c < 3; ++c) {
            const int a = static_cast<int>((p >> (8 * c)) & 0xFF), b = static_cast<int>((key >> (8 * c)) & 0xFF);
            if (std::abs(a - b) > 3)
                return false;
        }
        return true;
    };
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        int32_t open = -1;
        for (int32_t x = 0; x < width; ++x) {
            if (near(row[x])) {
                row[x] = (row[x] & 0xFF000000) | key;
                if (open < 0)
                    open = x;
                if (x == width - 1)
                    runs.push_back({open, width, y});
            } else if (open >= 0) {
                runs.push_back({open, x, y});
                open = -1;
            }
        }
    }
    return runs;
}

// ---------------------------------------------------------------- shapes

namespace {

// Cuts single corner pixels on one side; style 3 skips the top-left and bottom-right cuts, leaving
// only the bottom-left and top-right ones.
void CutPixels(ShapeOutline& o, bool left, int32_t style, int32_t sw, int32_t sh)
{
    if (left) {
        if (style != 3)
            o.pixelCuts.push_back({0, 0, 1, 1});
        o.pixelCuts.push_back({0, sh - 1, 1, sh});
    } else {
        if (style != 3)
            o.pixelCuts.push_back({sw - 1, sh - 1, sw, sh});
        o.pixelCuts.push_back({sw - 1, 0, sw, 1});
    }
}

// Cuts corner triangles on one side, 2 pixels along the top corner and 3 along the bottom.
void CutTriangles(ShapeOutline& o, bool left, int32_t sw, int32_t sh)
{
    if (left) {
        o.triangleCuts.push_back({Point{0, 0}, Point{2, 0}, Point{0, 2}});
        o.triangleCuts.push_back({Point{0, sh}, Point{3, sh}, Point{0, sh - 3}});
    } else {
        o.triangleCuts.push_back({Point{sw, 0}, Point{sw - 2, 0}, Point{sw, 2}});
        o.triangleCuts.push_back({Point{sw, sh}, Point{sw - 3, sh}, Point{sw, sh - 3}});
    }
}

} // namespace

ShapeOutline ShapeGeometry(int32_t shape, int32_t style, bool enabled, int32_t sw, int32_t sh)
{
    ShapeOutline o;
    o.width = sw;
    o.rightEdge = sw;
    // Pixel cuts apply to style 1, or to style 3 only when enabled; triangle cuts apply to styles
    // 2 and 7; other styles get no corner cuts.
    const bool pixelStyle = style == 1 || (style == 3 && enabled);
    const bool triangleStyle = style == 2 || style == 7;
    if (shape == 0) {
        o.kind = ShapeOutline::Kind::Rectangle;
        o.rect = {0, 0, sw + 1, sh + 1};
        for (bool left : {true, false}) {
            if (pixelStyle)
                CutPixels(o, left, style, sw, sh);
            else if (triangleStyle)
                CutTriangles(o, left, sw, sh);
        }
    } else if (shape >= 1 && shape <= 3) {
        // Diagonals run at 45 degrees over the full height plus one; the face keeps more
        // than 4 pixels beside one diagonal, widening in steps of 5.
        const int32_t d = sh + 1;
        int32_t w0 = sw;
        // E.g. sw 20, sh 19: d = 20, 20 - 20 = 0 is too narrow, so w0 becomes 25, which leaves 5.
        while (w0 - d <= 4)
            w0 += 5;
        o.width = w0;
        o.kind = ShapeOutline::Kind::Polygon;
        o.polygon = {Point{0, 0}, Point{0, sh + 1}, Point{w0 + 1, sh + 1}, Point{w0 + 1, 0}};
        o.rightEdge = w0;
        if (shape == 1 || shape == 3) {
            o.polygon[1].x = d;
            o.leftInset = d;
        }
        if (shape == 2 || shape == 3) {
            o.polygon[3].x = w0 - d + 1;
            o.rightEdge = w0 - d;
        }
        // Only a shape with one straight side gets corner cuts, on that side; shape 3 has two
        // diagonals and gets none.
        if (shape != 3) {
            const bool left = shape == 2; // the straight side
            if (pixelStyle)
                CutPixels(o, left, style, w0, sh);
            else if (triangleStyle)
                CutTriangles(o, left, w0, sh);
        }
    } else if (shape >= 4 && shape <= 6) {
        o.kind = ShapeOutline::Kind::Ellipse;
        o.rect = {0, 0, sw, sh};
    } else {
        o.kind = ShapeOutline::Kind::Picture;
    }
    return o;
}

Point ClickOffset(int32_t customClick)
{
    static constexpr Point offsets[9] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};
    // Indices 0 to 8 pick an offset from the table; any other value gives no offset.
    return customClick >= 0 && customClick <= 8 ? offsets[customClick] : Point{};
}

void SaveSettings(const StoredSettings& s, PropertyBag& bag)
{
    bag.write(L"Caption", s.caption, L"");
    bag.write(L"CapAlign", s.captionAlign, int32_t{2});
    bag.write(L"BackStyle", s.buttonStyle, int32_t{0});
    bag.write(L"Shape", s.buttonShape, int32_t{0});
    bag.write(L"Font", s.font);
    bag.write(L"cFore", Colour{s.foreColor}, Colour{0x80000012});
    bag.write(L"cFHover", Colour{s.hoverForeColor}, Colour{0x80000012});
    // The hover back colour's default is the current back colour, matching the fallback used in
    // LoadSettings.
    bag.write(L"cBhover", Colour{s.hoverBackColor}, Colour{s.backColor});
    bag.write(L"Focus", s.showFocusRect, true);
    bag.write(L"LockHover", s.hoverColorLocks, int32_t{0});
    bag.write(L"cGradient", Colour{s.gradientColor}, Colour{0x8000000F});
    bag.write(L"Gradient", s.gradientMode, int32_t{0});
    bag.write(L"CapStyle", s.captionStyle, int32_t{0});
    bag.write(L"Mode", s.mode);
    bag.write(L"Value", s.value);
    bag.write(L"CustomClick", s.customClick, int32_t{0});
    bag.write(L"ImgAlign", s.pictureAlign, int32_t{0});
    bag.write(L"Image", s.picture, L"");
    bag.write(L"ImgSize", s.imageSize, int32_t{16});
    bag.write(L"Enabled", s.enabled, true);
    bag.write(L"cBack", Colour{s.backColor});
    bag.write(L"mPointer", s.mousePointer, int32_t{0});
    bag.write(L"mIcon", s.mouseIcon, L"");
}

StoredSettings LoadSettings(const PropertyBag& bag, const controls::FontDesc& containerFont, uint32_t containerBack)
{
    // Missing keys take the defaults shown; the font and back colour default to the container's.
    // backColor is read before hoverBackColor because it serves as that value's fallback.
    StoredSettings s;
    s.caption = bag.readText(L"Caption", L"");
    s.captionAlign = bag.readLong(L"CapAlign", 2);
    s.buttonStyle = bag.readLong(L"BackStyle", 0);
    s.buttonShape = bag.readLong(L"Shape", 0);
    s.gradientMode = bag.readLong(L"Gradient", 0);
    s.gradientColor = bag.readColour(L"cGradient", 0x8000000F);
    s.foreColor = bag.readColour(L"cFore", 0x80000012);
    s.font = bag.readFont(L"Font", containerFont);
    s.showFocusRect = bag.readBool(L"Focus", true);
    s.mode = bag.readLong(L"Mode", 0);
    s.value = bag.readBool(L"Value", false);
    s.customClick = bag.readLong(L"CustomClick", 0);
    s.picture = bag.readText(L"Image", L"");
    s.imageSize = bag.readLong(L"ImgSize", 16);
    s.pictureAlign = bag.readLong(L"ImgAlign", 0);
    s.hoverForeColor = bag.readColour(L"cFHover", 0x80000012);
    s.enabled = bag.readBool(L"Enabled", true);
    s.backColor = bag.readColour(L"cBack", containerBack);
    s.hoverBackColor = bag.readColour(L"cBHover", s.backColor);
    s.hoverColorLocks = bag.readLong(L"LockHover", 0);
    s.captionStyle = bag.readLong(L"CapStyle", 0);
    s.mouseIcon = bag.readText(L"mIcon", L"");
    s.mousePointer = bag.readLong(L"mPointer", 0);
    return s;
}

// ---------------------------------------------------------------- design tools

const std::array<PropertyDescription, 25>& PropertyDescriptions()
{
    static const std::array<PropertyDescription, 25> table{{
    {L"ButtonStyle", L"Various operating system button styles"},
    {L"Mode", L"Command button, check box or option button mode"},
    {L"Caption", L"The caption of the button. Double pipe (||) is a line break."},
    {L"CaptionAlign", L"Horizontal alignment of caption on the button."},
    {L"CaptionStyle", L"Flat, Embossed or Engraved effects"},
    {L"CustomClick", L"Custom shaped buttons only. Moves the button vs the traditional click effect."},
    {L"ButtonShape", L"Rectangular or various diagonal shapes"},
    {L"Picture", L"The image used to display on the button."},
    {L"PictureAlign", L"Alignment of the button image in relation to the caption and/or button."},
    {L"Enabled", L"Determines if events are fired for this button."},
    {L"ShowFocusRect", L"Allows or prevents a focus rectangle from being displayed. In design mode, this may always be displayed for button set as Default."},
    {L"Value", L"Applicable to only check box or option button modes: True or False"},
    {L"PictureSize", L"Various sizes for images used on buttons. Last 2 options center image automatically."},
    {L"MousePointer", L"Various optional mouse pointers to use when mouse is over the button"},
    {L"MouseIcon", L"Icon or cursor used to display when mouse is over the button. MousePointer must be set to Custom."},
    {L"Font", L"Font used to display the caption."},
    {L"FontStyle", L"Various font attributes that can be changed directly."},
    {L"ForeColor", L"The color of the caption's font ."},
    {L"BackColor", L"Button back color. See also ResetDefaultColors"},
    {L"GradientColor", L"Secondary color used for gradient shades. The BackColor property is the primary color."},
    {L"GradientMode", L"Various directions to draw the gradient shading."},
    {L"ResetDefaultColors", L"Resets button's back color and text color to Window's standard. The hover properties are also reset."},
    {L"HoverColorLocks", L"Can ensure the hover colors match the caption and back colors. Click for more options."},
    {L"HoverForeColor", L"Color of button caption's text when mouse is hovering over it. Affects the HoverLockColors property."},
    {L"HoverBackColor", L"Color of button background when mouse is hovering over it. Affects the HoverLockColors property."},
    }};
    return table;
}

std::wstring DescribeProperty(const std::wstring& name)
{
    // Linear search by SameKey; an unknown name returns an empty description.
    for (const PropertyDescription& p : PropertyDescriptions())
        if (controls::SameKey(name, p.name))
            return p.description;
    return {};
}

} // namespace imagebutton
