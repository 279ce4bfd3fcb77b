/*
 * Checks the button's window-free logic: caption access keys and line breaks, caption and picture
 * layout, edge-ring points, saving and loading settings through a property bag, colour shifting,
 * derivation and gradients, picture scaling and key-colour runs, shape geometry, click offsets,
 * and the property description table. Most tests are tables of inputs and expected outputs. All
 * layout checks measure captions through FakeMeasure, so every caption size below follows its rule
 * of 6 pixels per character and 13 per line.
 */
#include "imagebutton/rblogic.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>
#include <utility>

using namespace imagebutton;

// The expected key is the character after the last single &, upper-cased: "&a and &b" gives B. A
// doubled && is a literal ampersand and gives no key. A trailing & gives '\0' rather than no key.
// In "&&&x" the first two pair up and the third marks x.
TEST(ImageButtonCaption, AccessKeyRule)
{
    struct {
        const wchar_t* caption;
        // nullopt means there is no marker; '\0' means a marker with no character after it.
        std::optional<wchar_t> key;
    } cases[] = {
        {L"&Refresh", L'R'},  {L"Re&fresh", L'F'},   {L"&a and &b", L'B'}, {L"Fish && Chips", std::nullopt},
        {L"Ends in &", L'\0'}, {L"&&&x", L'X'},     {L"plain", std::nullopt}, {L"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAccessKey(c.caption), c.key) << c.caption;
}

TEST(ImageButtonCaption, DoublePipeIsALineBreak)
{
    // Each || becomes CR LF.
    EXPECT_EQ(CaptionLines(L"Join||Server"), L"Join\r\nServer");
    // Of the three pipes, the first two form the break and the third stays; a single pipe is kept
    // as it is.
    EXPECT_EQ(CaptionLines(L"a|b|||c"), L"a|b\r\n|c");
    // In window text the break becomes a space.
    EXPECT_EQ(CaptionWindowText(L"Join||Server"), L"Join Server");
}

namespace {
// A measure that gives 6 pixels per character of the longest line and 13 per line.
MeasureCaption FakeMeasure(const std::wstring& caption)
{
    // Captures the caption by value, so the returned measure outlives the argument; the two
    // leading integers are ignored.
    return [caption](int32_t, int32_t, int32_t& w, int32_t& h) {
        std::wstring text = CaptionLines(caption);
        int lines = 1, longest = 0, current = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // '\r' is skipped, so CR LF counts as one break.
            if (text[i] == L'\r')
                continue;
            if (text[i] == L'\n') {
                ++lines;
                current = 0;
                continue;
            }
            longest = std::max(longest, ++current);
        }
        // Example: "Join||Server" becomes "Join\r\nServer"; the longest line has 6 characters,
        // giving 36 wide, and 2 lines give 26 high.
        w = 6 * longest;
        h = 13 * lines;
    };
}
} // namespace

TEST(ImageButtonLayout, CaptionPlacement)
{
    LayoutInput in;
    in.width = 100;
    in.height = 40;
    in.rightEdge = 100;
    in.hasCaption = true;
    struct {
        int32_t align;
        int32_t style;
        const wchar_t* caption;
        Rect expected;
    } cases[] = {
        {2, 0, L"Join", {38, 13, 62, 26}},         // centred: (100-24)/2
        {0, 0, L"Join", {4, 13, 28, 26}},          // left margin 4
        {1, 0, L"Join", {72, 13, 96, 26}},         // right margin 4
        {2, 0, L"Join||Server", {32, 7, 68, 33}},  // two lines, 26 high
        {2, 1, L"Join", {37, 12, 63, 27}},         // embossed grows by 2
        {2, 0, L"A very long caption indeed", {4, 13, 96, 26}}, // clipped to the margins
    };
    // "Join" measures 24 x 13, and the vertical placement is (40 - 13) / 2 = 13. Embossed grows to
    // 26 x 15, giving (100 - 26) / 2 = 37 and (40 - 15) / 2 = 12. The long caption, 156 wide, is
    // clipped to the margins 4 and 96.
    for (const auto& c : cases) {
        in.captionAlign = c.align;
        in.captionStyle = c.style;
        EXPECT_EQ(CalcLayout(in, FakeMeasure(c.caption)).caption, c.expected) << c.caption;
    }
}

TEST(ImageButtonLayout, PictureLeftOfCentredCaptionFormsOneBlock)
{
    LayoutInput in;
    in.width = 100;
    in.height = 40;
    in.rightEdge = 100;
    in.hasCaption = true;
    in.pictureWidth = in.pictureHeight = 16;
    in.imageSize = 16;
    in.pictureAlign = 1;
    in.captionAlign = 2;
    const auto r = CalcLayout(in, FakeMeasure(L"Join"));
    // Block = 16 + 4 + 24 = 44 wide, centred: starts at 28.
    EXPECT_EQ(r.image.left, 28);
    EXPECT_EQ(r.caption.left, r.image.right + 4);
    EXPECT_EQ(r.image.top, 12);
    EXPECT_FALSE(r.rebuildImage);
    // With an imageSize of 40 the image fills the face less 3 on each side, and rebuildImage is
    // set.
    in.imageSize = 40;
    EXPECT_EQ(CalcLayout(in, FakeMeasure(L"Join")).image, (Rect{3, 3, 97, 37}));
    EXPECT_TRUE(CalcLayout(in, FakeMeasure(L"Join")).rebuildImage);
}

TEST(ImageButtonLayout, PictureAlignmentsAndTheScaledPicture)
{
    // A 100 x 40 rectangle, a 16-pixel picture and "Join" (24 x 13), centred.
    struct {
        int32_t pictureAlign;
        int32_t imageSize;
        int32_t pictureWidth;
        Rect caption;
        Rect image;
        bool rebuild;
    } cases[] = {
        {0, 16, 16, {46, 13, 70, 26}, {4, 12, 20, 28}, false},  // left edge; caption centred in the rest
        {2, 16, 16, {30, 13, 54, 26}, {80, 12, 96, 28}, false}, // right edge
        {3, 16, 16, {28, 13, 52, 26}, {56, 12, 72, 28}, false}, // right of the caption, one block
        {4, 16, 16, {38, 23, 62, 35}, {42, 5, 58, 21}, false},  // top centre; caption cut at SH - 5
        {5, 16, 16, {38, 7, 62, 20}, {42, 22, 58, 35}, false},  // bottom centre; picture cut at SH - 5
        // PictureSize 4: no slot; a 32 x 16 picture scaled into 88 x 28 and centred.
        {0, 48, 32, {38, 13, 62, 26}, {22, 6, 78, 34}, true},
    };
    // Case 0: the image takes 4 to 20, and the caption centres between 20 and 96: (20 + 96 - 24) /
    // 2 = 46. Case 2: the image takes 80 to 96, and (4 + 80 - 24) / 2 = 30. Last case: ScaleToFit
    // turns 32 x 16 into 56 x 28 in the 88 x 28 box, centred at (100 - 56) / 2 = 22 and (40 - 28)
    // / 2 = 6.
    for (const auto& c : cases) {
        LayoutInput in;
        in.width = 100;
        in.height = 40;
        in.rightEdge = 100;
        in.hasCaption = true;
        in.pictureAlign = c.pictureAlign;
        in.imageSize = c.imageSize;
        in.pictureWidth = c.pictureWidth;
        in.pictureHeight = 16;
        const LayoutResult r = CalcLayout(in, FakeMeasure(L"Join"));
        EXPECT_EQ(r.caption, c.caption) << "align " << c.pictureAlign << " size " << c.imageSize;
        EXPECT_EQ(r.image, c.image) << "align " << c.pictureAlign << " size " << c.imageSize;
        EXPECT_EQ(r.rebuildImage, c.rebuild) << "align " << c.pictureAlign << " size " << c.imageSize;
    }
}

TEST(ImageButtonLayout, MarginsOfTheDiagonalAndPictureShapes)
{
    // 100 x 40, left diagonal meeting the bottom at 30, right one meeting the top at 70
    // (picture shapes: right edge 100). Margins: shape 1 L 23, X 100; shape 2 L 0, X 80;
    // shape 3 L 23, X 80; shapes 7 and 8 L 3, X 97. The caption keeps 4 inside them.
    struct {
        int32_t shape;
        int32_t leftInset, rightEdge;
        int32_t captionAlign;
        Rect caption;
    } cases[] = {
        {1, 30, 100, 0, {27, 13, 51, 26}}, {1, 30, 100, 1, {72, 13, 96, 26}}, {1, 30, 100, 2, {49, 13, 73, 26}},
        {2, 0, 70, 0, {4, 13, 28, 26}},    {2, 0, 70, 1, {52, 13, 76, 26}},   {2, 0, 70, 2, {28, 13, 52, 26}},
        {3, 30, 70, 0, {27, 13, 51, 26}},  {3, 30, 70, 1, {52, 13, 76, 26}},  {3, 30, 70, 2, {39, 13, 63, 26}},
        {7, 0, 100, 0, {7, 13, 31, 26}},   {7, 0, 100, 1, {69, 13, 93, 26}},  {7, 0, 100, 2, {39, 13, 63, 26}},
        {8, 0, 100, 0, {7, 13, 31, 26}},   {8, 0, 100, 1, {69, 13, 93, 26}},  {8, 0, 100, 2, {39, 13, 63, 26}},
        // A caption wider than the face stops 4 inside the margins.
        {3, 30, 70, 2, {27, 13, 76, 26}},
    };
    // Example for shape 1: the left margin is 23, so a left-aligned caption starts at 27. A
    // right-aligned one ends at 96, starting at 72. Centred between 27 and 96 gives (27 + 96 - 24)
    // / 2 = 49.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        LayoutInput in;
        in.width = 100;
        in.height = 40;
        in.shape = c.shape;
        in.leftInset = c.leftInset;
        in.rightEdge = c.rightEdge;
        in.captionAlign = c.captionAlign;
        in.hasCaption = true;
        // Only the last row uses the wide caption: 23 characters make 138 pixels, which is clipped
        // to 27 to 76 inside shape 3's margins.
        const bool wide = i + 1 == std::size(cases);
        EXPECT_EQ(CalcLayout(in, FakeMeasure(wide ? L"A caption much too wide" : L"Join")).caption, c.caption)
            << "shape " << c.shape << " align " << c.captionAlign;
    }
    // A picture shape shows its picture over the whole face.
    LayoutInput in;
    in.width = 100;
    in.height = 40;
    in.shape = 7;
    in.rightEdge = 100;
    in.imageSize = 48;
    in.pictureWidth = in.pictureHeight = 16;
    // A picture shape's image covers the whole 100 x 40 face.
    EXPECT_EQ(CalcLayout(in, FakeMeasure(L"")).image, (Rect{0, 0, 100, 40}));
}

TEST(ImageButtonLayout, EdgeRingsOfARectangle)
{
    // The rings lie 2, 1 and 0 pixels in from the edges. Right and bottom coordinates count from
    // width - 1 and height - 1: 80 - 1 - 2 = 77 and 30 - 1 - 2 = 27.
    const auto p = EdgePoints(0, 80, 30, 0, 80);
    EXPECT_EQ(p[0], (Point{2, 27}));
    EXPECT_EQ(p[1], (Point{2, 2}));
    EXPECT_EQ(p[2], (Point{77, 2}));
    EXPECT_EQ(p[3], (Point{77, 27}));
    EXPECT_EQ(p[5], (Point{1, 28}));
    EXPECT_EQ(p[6], (Point{1, 1}));
    EXPECT_EQ(p[7], (Point{78, 1}));
    EXPECT_EQ(p[8], (Point{78, 28}));
    EXPECT_EQ(p[10], (Point{0, 29}));
    EXPECT_EQ(p[12], (Point{79, 0}));
    EXPECT_EQ(p[13], (Point{79, 29}));
    EXPECT_EQ(p[15], (Point{79, 29}));
}

TEST(ImageButtonSettings, DefaultsAreLeftOutAndReadBack)
{
    StoredSettings fresh;
    fresh.font = {L"Tahoma", 8.25};
    controls::PropertyBag bag;
    // SaveSettings leaves out values equal to their write default, so a fresh set writes only four
    // keys.
    SaveSettings(fresh, bag);
    // Only the keys without a write default remain.
    std::vector<std::wstring> keys;
    for (const auto& [k, v] : bag.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Font", L"Mode", L"Value", L"cBack"}));

    StoredSettings s = fresh;
    s.caption = L"&Join||Server";
    s.captionAlign = 0;
    s.buttonStyle = 3;
    s.mode = 2;
    s.value = true;
    s.backColor = 0x400000;
    s.hoverBackColor = 0x400000; // equal to the back colour: not written
    s.foreColor = 0xFFFFFF;
    s.imageSize = 32;
    s.enabled = false;
    controls::PropertyBag saved;
    SaveSettings(s, saved);
    // ButtonStyle is stored under "BackStyle".
    EXPECT_EQ(saved.readLong(L"BackStyle", 0), 3); // ButtonStyle keeps its stored name
    EXPECT_FALSE(saved.has(L"cBHover"));
    // showFocusRect was left at its default, so "Focus" is not written.
    EXPECT_FALSE(saved.has(L"Focus"));

    // The container's font and back colour are only the read defaults; the saved Tahoma font wins.
    const StoredSettings back = LoadSettings(saved, {L"Arial", 10}, 0x123456);
    EXPECT_EQ(back.caption, s.caption);
    EXPECT_EQ(back.captionAlign, 0);
    EXPECT_EQ(back.buttonStyle, 3);
    EXPECT_EQ(back.mode, 2);
    EXPECT_TRUE(back.value);
    EXPECT_EQ(back.backColor, 0x400000u);
    EXPECT_EQ(back.hoverBackColor, 0x400000u); // read default: the back colour just read
    EXPECT_EQ(back.foreColor, 0xFFFFFFu);
    EXPECT_EQ(back.imageSize, 32);
    EXPECT_FALSE(back.enabled);
    // "Focus" was not written, so the read default of true applies.
    EXPECT_TRUE(back.showFocusRect);
    EXPECT_EQ(back.font.name, L"Tahoma");

    // An empty store gives the read defaults, with the container's font and back colour.
    const StoredSettings empty = LoadSettings({}, {L"Arial", 10}, 0x123456);
    EXPECT_EQ(empty.captionAlign, 2);
    EXPECT_EQ(empty.font.name, L"Arial");
    EXPECT_EQ(empty.backColor, 0x123456u);
    EXPECT_EQ(empty.hoverBackColor, 0x123456u);
    EXPECT_EQ(empty.foreColor, 0x80000012u);
    EXPECT_EQ(empty.gradientColor, 0x8000000Fu);
    EXPECT_EQ(empty.imageSize, 16);
    EXPECT_TRUE(empty.enabled);
}

TEST(ImageButtonSettings, KeysMatchWithoutCase)
{
    controls::PropertyBag bag;
    // Key names are written in a different case from the ones LoadSettings reads.
    bag.write(L"cbhover", controls::Colour{0x00FF00});
    bag.write(L"CAPALIGN", int32_t{1});
    const StoredSettings s = LoadSettings(bag, {}, 0);
    EXPECT_EQ(s.hoverBackColor, 0x00FF00u);
    EXPECT_EQ(s.captionAlign, 1);
}

TEST(ImageButtonColours, ShiftColourTable)
{
    struct {
        uint32_t colour;
        int amount;
        bool blueScale, retry, invert;
        uint32_t expected;
    } cases[] = {
        {0xFFFFFF, -32, false, false, false, 0xDFDFDF},
        {0x808080, -26, false, false, false, 0x666666},
        {0x000000, 20, false, true, false, 0x141414},
        {0xFFFFFF, 40, false, true, false, 0xD7D7D7}, // white again: retried with -40
        {0xFFFFFF, -32, true, false, false, 0xD5DFDF}, // blue 255 - 42
        {0x400000, 48, true, false, false, 0x503030},  // blue 64 + 48 * 64 / 192 = 80
        {0x400000, -20, true, false, false, 0x3A0000}, // -1280 / 192 truncates to -6
        {0x102030, 300, false, false, false, 0xFFFFFF},
        {0x102030, 0, false, false, true, 0xEFDFCF},
        {0x000000, 0, false, true, false, 0x404040}, // an amount of 0 retries with 64
        {0x000000, -10, false, true, false, 0x0A0A0A},
    };
    // The channels are checked all at once, as one packed colour.
    for (const auto& c : cases)
        EXPECT_EQ(ShiftColour(c.colour, c.amount, c.blueScale, c.retry, c.invert), c.expected)
            << std::hex << c.colour << " " << std::dec << c.amount;
}

TEST(ImageButtonColours, DerivedColoursByStyle)
{
    const uint32_t back = 0x400000, hover = 0x102030;
    struct {
        int32_t style;
        DerivedColours expected;
    } cases[] = {
        {0, {back, back, hover, 0xDFDFDF}},
        {5, {back, back, hover, 0xDFDFDF}},
        {7, {0x5F1F1F, 0x707070, 0x2F3F4F, 0x8A9090}},
        {2, {0x503030, 0x431010, 0x145060, 0xD5DFDF}},
        {3, {back, 0x8C8C8C, hover, 0xABABAB}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeriveColours(c.style, back, hover), c.expected) << c.style;
}

TEST(ImageButtonColours, GradientColours)
{
    // The gradient has n entries from the first colour to the last, both included; 0 gives none
    // and 1 gives only the first.
    EXPECT_TRUE(CalcGradient(0, 0, 0xFFFFFF).empty());
    EXPECT_EQ(CalcGradient(1, 0x102030, 0xFFFFFF), (std::vector<uint32_t>{0x102030}));
    // The middle of three entries halves each channel with truncation, so FF becomes 7F.
    EXPECT_EQ(CalcGradient(3, 0x000000, 0xFF8040), (std::vector<uint32_t>{0x000000, 0x7F4020, 0xFF8040}));
    // Four steps from FF to 00 give FF, AA, 55, 00.
    EXPECT_EQ(CalcGradient(4, 0xFFFFFF, 0x000000), (std::vector<uint32_t>{0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000}));
}

TEST(ImageButtonColours, GradientStripsFollowModeAndScreen)
{
    // 768-pixel screen: a face 200 high uses 2-pixel strips (768 / 200 < 4), 100 high 1-pixel.
    EXPECT_EQ(GradientStripSize(768, 200), 2);
    EXPECT_EQ(GradientStripSize(768, 100), 1);
    EXPECT_EQ(GradientStripSize(768, 0), 1);
    // Mode 3 on a 10 x 200 face with 2-pixel strips gives 100 strips, from white at rows 0 to 2
    // down to black at rows 198 to 200.
    auto tall = GradientStrips(3, 10, 200, 1024, 768, 0xFFFFFF, 0);
    ASSERT_EQ(tall.size(), 100u);
    EXPECT_EQ(tall[0].rect, (Rect{0, 0, 10, 2}));
    EXPECT_EQ(tall[0].colour, 0xFFFFFFu);
    EXPECT_EQ(tall[99].rect, (Rect{0, 198, 10, 200}));
    EXPECT_EQ(tall[99].colour, 0u);
    EXPECT_EQ(GradientStrips(3, 10, 100, 1024, 768, 0xFFFFFF, 0).size(), 100u);
    // An odd length keeps its last pixel in the last strip.
    auto odd = GradientStrips(1, 201, 5, 768, 768, 0, 0xFFFFFF);
    ASSERT_EQ(odd.size(), 100u);
    EXPECT_EQ(odd.back().rect, (Rect{198, 0, 201, 5}));
    // Mode 2 puts the first colour on the right, mode 4 at the bottom.
    auto right = GradientStrips(2, 50, 20, 1024, 768, 0x0000FF, 0xFF0000);
    EXPECT_EQ(right.front().rect.left, 0);
    EXPECT_EQ(right.front().colour, 0xFF0000u);
    EXPECT_EQ(right.back().colour, 0x0000FFu);
    auto bottom = GradientStrips(4, 50, 20, 1024, 768, 0x0000FF, 0xFF0000);
    // Mode 4 ends at the bottom row with the first colour.
    EXPECT_EQ(bottom.back().rect, (Rect{0, 19, 50, 20}));
    EXPECT_EQ(bottom.back().colour, 0x0000FFu);
    // Nothing for an empty face or no gradient.
    EXPECT_TRUE(GradientStrips(3, 0, 20, 1024, 768, 0, 0).empty());
    EXPECT_TRUE(GradientStrips(1, 20, 0, 1024, 768, 0, 0).empty());
    EXPECT_TRUE(GradientStrips(0, 20, 20, 1024, 768, 0, 0).empty());
}

TEST(ImageButtonPictures, ScaleToFitTable)
{
    struct {
        int32_t pw, ph, bw, bh, w, h;
    } cases[] = {
        {100, 50, 40, 40, 40, 20}, {10, 10, 40, 40, 40, 40}, {50, 100, 40, 40, 20, 40}, {3, 1, 10, 10, 10, 3},
        {0, 0, 40, 40, 0, 0},      {16, 16, 0, 0, 0, 0},     {16, 16, -4, 20, 0, 0},   {16, 0, 40, 40, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that both outputs are written even in the zero cases.
        int32_t w = -1, h = -1;
        ScaleToFit(c.pw, c.ph, c.bw, c.bh, w, h);
        EXPECT_EQ(w, c.w) << c.pw << "x" << c.ph << " in " << c.bw << "x" << c.bh;
        EXPECT_EQ(h, c.h) << c.pw << "x" << c.ph << " in " << c.bw << "x" << c.bh;
    }
}

TEST(ImageButtonPictures, KeyColourRunsWithNoiseTolerance)
{
    // 5 x 3, key 0xF0F0F0 at (0, 0); noise up to 3 counts as key, 4 does not.
    const uint32_t k = 0xF0F0F0, n3 = 0xF3EDF2, n4 = 0xF0F0EC, ink = 0x202020;
    std::vector<uint32_t> px = {
        k,   n3,  ink, k,   k,   // run 0..1, run 3..4 (reaches the row's end)
        ink, ink, ink, ink, ink, // none
        n4,  k,   ink, n3,  ink, // n4 is not key: runs 1..1, 3..3
    };
    // The arguments are pixels, width, height and row stride. Each run is start, exclusive end and
    // row. n3 differs from the key by 3 in each channel; n4 differs by 4 in one channel.
    auto runs = KeyTransparentRuns(px.data(), 5, 3, 5);
    EXPECT_EQ(runs, (std::vector<PixelRun>{{0, 2, 0}, {3, 5, 0}, {1, 2, 2}, {3, 4, 2}}));
    // Pixels within tolerance are rewritten to the key itself.
    EXPECT_EQ(px[1], k);  // noise set to exactly the key
    EXPECT_EQ(px[13], k);
    EXPECT_EQ(px[10], n4); // out of tolerance: kept
    // The first pixel decides, even when it belongs to the subject.
    std::vector<uint32_t> subject = {ink, 0xFFFFFF, ink};
    // The first pixel's colour is taken as the key: both ink pixels become runs, and the white
    // pixel between them is not part of either.
    EXPECT_EQ(KeyTransparentRuns(subject.data(), 3, 1, 3), (std::vector<PixelRun>{{0, 1, 0}, {2, 3, 0}}));
    EXPECT_TRUE(KeyTransparentRuns(nullptr, 0, 0, 0).empty());
}

TEST(ImageButtonShapes, GeometryByShapeAndStyle)
{
    // Shape 1, 20 high, 25 wide: the diagonal is 21; 25 - 21 = 4 is not enough, 30 is.
    ShapeOutline left = ShapeGeometry(1, 0, true, 25, 20);
    EXPECT_EQ(left.width, 30);
    EXPECT_EQ(left.leftInset, 21);
    EXPECT_EQ(left.rightEdge, 30);
    EXPECT_EQ(left.polygon, (std::array<Point, 4>{Point{0, 0}, Point{21, 21}, Point{31, 21}, Point{31, 0}}));
    // On a 60-wide shape 3 both diagonals are 21 wide, so the right edge is 60 - 21 = 39 and no
    // widening is needed.
    ShapeOutline both = ShapeGeometry(3, 2, true, 60, 20);
    EXPECT_EQ(both.width, 60);
    EXPECT_EQ(both.leftInset, 21);
    EXPECT_EQ(both.rightEdge, 39);
    EXPECT_TRUE(both.pixelCuts.empty() && both.triangleCuts.empty()); // shape 3 keeps its corners

    // Counts the one-pixel cuts and triangle cuts on an 80 x 24 outline for each shape, style and
    // enabled state.
    struct {
        int32_t shape, style;
        bool enabled;
        size_t pixels, triangles;
    } cuts[] = {
        {0, 0, true, 0, 0}, {0, 1, true, 4, 0}, {0, 2, true, 0, 4}, {0, 7, true, 0, 4}, {0, 3, true, 2, 0},
        {0, 3, false, 0, 0}, {0, 4, true, 0, 0}, {0, 5, true, 0, 0}, {0, 6, true, 0, 0}, {1, 1, true, 2, 0},
        {2, 2, true, 0, 2}, {2, 3, true, 1, 0}, {1, 3, false, 0, 0}, {3, 1, true, 0, 0}, {4, 2, true, 0, 0},
    };
    for (const auto& c : cuts) {
        ShapeOutline o = ShapeGeometry(c.shape, c.style, c.enabled, 80, 24);
        EXPECT_EQ(o.pixelCuts.size(), c.pixels) << c.shape << "/" << c.style;
        EXPECT_EQ(o.triangleCuts.size(), c.triangles) << c.shape << "/" << c.style;
    }
    // Style 3 cuts only the bottom-left and top-right pixels; shape 2's straight side is the left.
    EXPECT_EQ(ShapeGeometry(0, 3, true, 80, 24).pixelCuts, (std::vector<Rect>{{0, 23, 1, 24}, {79, 0, 80, 1}}));
    // For shape 2 the pixel cuts are the left corners, the side without a diagonal.
    EXPECT_EQ(ShapeGeometry(2, 1, true, 80, 24).pixelCuts, (std::vector<Rect>{{0, 0, 1, 1}, {0, 23, 1, 24}}));
    EXPECT_EQ(ShapeGeometry(5, 0, true, 80, 24).kind, ShapeOutline::Kind::Ellipse);
    // An empty size gives a zero width.
    EXPECT_EQ(ShapeGeometry(0, 0, true, 0, 0).width, 0);
}

TEST(ImageButtonShapes, ClickOffsets)
{
    // Indices 0 to 8 give the offsets; index 4, (1, 1), is the one the drawing tests use for
    // CustomClick.
    const Point expected[] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int32_t i = 0; i <= 8; ++i)
        EXPECT_EQ(ClickOffset(i), expected[i]) << i;
    // An index past 8 gives no offset.
    EXPECT_EQ(ClickOffset(9), (Point{0, 0}));
}

TEST(ImageButtonDesign, EverySettablePropertyHasItsOwnDescriptionInInterfaceOrder)
{
    // The button's settable properties, in its interface's order.
    const std::wstring properties[] = {
        L"ButtonStyle", L"Mode",         L"Caption",       L"CaptionAlign",   L"CaptionStyle",       L"CustomClick",
        L"ButtonShape", L"Picture",      L"PictureAlign",  L"Enabled",        L"ShowFocusRect",      L"Value",
        L"PictureSize", L"MousePointer", L"MouseIcon",     L"Font",           L"FontStyle",          L"ForeColor",
        L"BackColor",   L"GradientColor", L"GradientMode", L"ResetDefaultColors", L"HoverColorLocks", L"HoverForeColor",
        L"HoverBackColor"};
    // The table must match the property list one to one, in the same order.
    const auto& table = PropertyDescriptions();
    ASSERT_EQ(table.size(), std::size(properties));
    std::set<std::wstring> descriptions;
    for (size_t i = 0; i < table.size(); ++i) {
        const std::wstring& name = properties[i];
        EXPECT_EQ(table[i].name, name) << i;
        EXPECT_FALSE(std::wstring(table[i].description).empty()) << name;
        // insert's second is false for a repeat, which catches two properties sharing a text.
        EXPECT_TRUE(descriptions.insert(table[i].description).second) << name << L" repeats another's description";
        std::wstring lower = name;
        for (wchar_t& c : lower)
            c = static_cast<wchar_t>(std::towlower(c));
        // The lookup ignores case, so the lower-cased name finds the same entry.
        EXPECT_EQ(DescribeProperty(lower), table[i].description) << name;
    }

    // Texts a design tool shows as published, with their odd spacing and names.
    EXPECT_EQ(DescribeProperty(L"Caption"), L"The caption of the button. Double pipe (||) is a line break.");
    EXPECT_EQ(DescribeProperty(L"MouseIcon"),
              L"Icon or cursor used to display when mouse is over the button. MousePointer must be set to Custom.");
    EXPECT_EQ(DescribeProperty(L"ForeColor"), L"The color of the caption's font .");
    EXPECT_EQ(DescribeProperty(L"HoverBackColor"),
              L"Color of button background when mouse is hovering over it. Affects the HoverLockColors property.");

    // Read-only members and methods carry none.
    for (const wchar_t* none : {L"hDC", L"hWnd", L"Refresh", L"DelayDrawing", L""})
        EXPECT_EQ(DescribeProperty(none), L"") << none;
}
