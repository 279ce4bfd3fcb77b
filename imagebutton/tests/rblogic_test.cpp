#include "imagebutton/rblogic.h"

#include <gtest/gtest.h>

using namespace imagebutton;

TEST(ImageButtonCaption, AccessKeyRule)
{
    struct {
        const wchar_t* caption;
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
    EXPECT_EQ(CaptionLines(L"Join||Server"), L"Join\r\nServer");
    EXPECT_EQ(CaptionLines(L"a|b|||c"), L"a|b\r\n|c");
    EXPECT_EQ(CaptionWindowText(L"Join||Server"), L"Join Server");
}

namespace {
// A measure that gives 6 pixels per character of the longest line and 13 per line.
MeasureCaption FakeMeasure(const std::wstring& caption)
{
    return [caption](int32_t, int32_t, int32_t& w, int32_t& h) {
        std::wstring text = CaptionLines(caption);
        int lines = 1, longest = 0, current = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r')
                continue;
            if (text[i] == L'\n') {
                ++lines;
                current = 0;
                continue;
            }
            longest = std::max(longest, ++current);
        }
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
    in.imageSize = 40;
    EXPECT_EQ(CalcLayout(in, FakeMeasure(L"Join")).image, (Rect{3, 3, 97, 37}));
    EXPECT_TRUE(CalcLayout(in, FakeMeasure(L"Join")).rebuildImage);
}

TEST(ImageButtonLayout, EdgeRingsOfARectangle)
{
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
    EXPECT_EQ(saved.readLong(L"BackStyle", 0), 3); // ButtonStyle keeps its stored name
    EXPECT_FALSE(saved.has(L"cBHover"));
    EXPECT_FALSE(saved.has(L"Focus"));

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
    bag.write(L"cbhover", controls::Colour{0x00FF00});
    bag.write(L"CAPALIGN", int32_t{1});
    const StoredSettings s = LoadSettings(bag, {}, 0);
    EXPECT_EQ(s.hoverBackColor, 0x00FF00u);
    EXPECT_EQ(s.captionAlign, 1);
}
