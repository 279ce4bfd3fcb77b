// The colour theme's texts, the editor's field cascade, swatches and spectrum.
#include "ui/themelogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ui::theme;
using Field = ColourFields::Field;

// Accepts &H followed by one to eight hex digits in either case, or signed decimal that fits in 32
// bits as two's complement; anything else gives nullopt.
TEST(ThemeColourText, HexadecimalSignedDecimalAndSystemColours)
{
    struct Case {
        std::wstring text;
        std::optional<uint32_t> colour;
    } cases[] = {
        {L"&H400000", 0x400000},
        {L"&hf7f7f7", 0xF7F7F7},
        {L"&H80000008", 0x80000008}, // system colour 8, not a blue
        {L"&HFFFFFFFF", 0xFFFFFFFF},
        {L"4194304", 0x400000}, // the decimal text of &H400000
        {L"-2147483640", 0x80000008},
        {L" 16777215 ", 0xFFFFFF},
        {L"+255", 0xFF},
        {L"2147483647", 0x7FFFFFFF},
        {L"-2147483648", 0x80000000},
        // Not colours: each counts as its slot's default.
        {L"zzz", std::nullopt},
        {L"", std::nullopt},
        {L"&H", std::nullopt},
        {L"&H123456789", std::nullopt}, // more than eight digits
        {L"&HGG", std::nullopt},
        {L"2147483648", std::nullopt}, // outside 32 bits
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999999", std::nullopt},
        {L"12.5", std::nullopt},
        {L"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColourText(c.text), c.colour) << std::string(c.text.begin(), c.text.end());
    // texts2's default is &HF7F7F7, used when the text does not parse.
    EXPECT_EQ(ColourOrDefault(L"zzz", Slot::texts2), 0xF7F7F7u);
    EXPECT_EQ(ColourOrDefault(L"255", Slot::texts2), 0xFFu);
    // Stored text is decimal, negative when the top bit is set.
    EXPECT_EQ(StoredColourText(0xFFFFFF), L"16777215");
    EXPECT_EQ(StoredColourText(0x80000008), L"-2147483640");
}

TEST(ThemeColourText, SlotsNamesAndDefaultsInTheirOrder)
{
    const wchar_t* names[] = {L"backColor", L"texts", L"texts2", L"shapes", L"shapesbrdr"};
    const wchar_t* defaults[] = {L"&H400000", L"&H400000", L"&HF7F7F7", L"&HE0E0E0", L"&H80000008"};
    // The name and default arrays follow kSlots' order, and each default text must parse to
    // DefaultColour.
    for (size_t i = 0; i < kSlots.size(); ++i) {
        EXPECT_STREQ(ValueName(kSlots[i]), names[i]);
        EXPECT_STREQ(DefaultText(kSlots[i]), defaults[i]);
        EXPECT_EQ(ParseColourText(DefaultText(kSlots[i])), DefaultColour(kSlots[i]));
    }
    EXPECT_EQ(EditorSlot(L"Text Color"), Slot::texts);
    EXPECT_EQ(EditorSlot(L"Text Color 2"), Slot::texts2);
    EXPECT_EQ(EditorSlot(L"Background Color"), Slot::backColor);
    EXPECT_EQ(EditorSlot(L"Label Color"), Slot::shapes);
    EXPECT_EQ(EditorSlot(L"Label Border"), Slot::shapesbrdr);
    EXPECT_EQ(EditorSlot(L""), std::nullopt);
}

TEST(ThemeEditorFields, TypingRunsTheCascadeUntilTheFieldsAgree)
{
    struct Case {
        const char* what;
        uint32_t start;
        Field field;
        std::wstring typed;
        uint32_t colour;
        std::wstring r, g, b, hex, number;
    } cases[] = {
        {"G 0 with R and B 255", 0xFFFFFF, Field::G, L"0", 16711935, L"255", L"0", L"255", L"FF00FF", L"16711935"},
        {"R above 255 counts as 255", 0x000000, Field::R, L"300", 0x0000FF, L"255", L"0", L"0", L"FF0000", L"255"},
        {"a negative R counts as 0", 0xFFFFFF, Field::R, L"-9", 0xFFFF00, L"0", L"255", L"255", L"00FFFF", L"16776960"},
        {"letters leave the colour", 0xFFFFFF, Field::B, L"x", 0xFFFFFF, L"255", L"255", L"x", L"FFFFFF", L"16777215"},
        {"an empty field leaves it too", 0xFFFFFF, Field::G, L"", 0xFFFFFF, L"255", L"", L"255", L"FFFFFF", L"16777215"},
        {"typed hex leaves the preview", 0xFFFFFF, Field::HEXvalue, L"00FF00", 0xFFFFFF, L"255", L"255", L"255", L"FFFFFF",
         L"16777215"},
        {"a number sets everything", 0xFFFFFF, Field::LongValue, L"32768", 0x8000, L"0", L"128", L"0", L"008000", L"32768"},
        {"a bad number leaves the colour", 0xFFFFFF, Field::LongValue, L"12ab", 0xFFFFFF, L"255", L"255", L"255", L"FFFFFF",
         L"12ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourFields fields;
        // A fresh ColourFields starts as white, so a white start needs no pick.
        if (c.start != 0xFFFFFF)
            fields.pick(c.start);
        fields.typed(c.field, c.typed);
        EXPECT_EQ(fields.colour(), c.colour);
        EXPECT_EQ(fields.text(Field::R), c.r);
        EXPECT_EQ(fields.text(Field::G), c.g);
        EXPECT_EQ(fields.text(Field::B), c.b);
        // Typed hex is left as typed; the refreshers put back what the colour says otherwise.
        EXPECT_EQ(fields.text(Field::HEXvalue), c.field == Field::HEXvalue ? c.typed : c.hex);
        EXPECT_EQ(fields.text(Field::LongValue), c.number);
    }
}

TEST(ThemeEditorFields, PicksRefreshEveryFieldAndAChosenSlotOnlyThePreview)
{
    ColourFields fields;
    // Swatch 32 is 0xFF0000, blue in the high byte, which is 16711680.
    fields.pick(SwatchColour(32)); // pure blue
    EXPECT_EQ(fields.text(Field::B), L"255");
    EXPECT_EQ(fields.text(Field::R), L"0");
    EXPECT_EQ(fields.text(Field::HEXvalue), L"0000FF");
    EXPECT_EQ(fields.text(Field::LongValue), L"16711680");
    // setColour changes the colour but leaves the fields as the last pick set them.
    fields.setColour(0x123456);
    EXPECT_EQ(fields.colour(), 0x123456u);
    EXPECT_EQ(fields.text(Field::LongValue), L"16711680");
    fields.pick(0x0080FF); // red 255, green 128, blue 0
    EXPECT_EQ(fields.text(Field::HEXvalue), L"FF8000");
}

TEST(ThemeEditorSwatches, TheTableFromDarkToLightWithGreysFirst)
{
    struct Case {
        int row, column, index;
        uint32_t colour;
    } cases[] = {
        {0, 0, 0, 0x000000}, {0, 1, 9, 0x000080},  {1, 0, 2, 0x808080},  {2, 1, 7, 0x0000FF},
        {2, 6, 32, 0xFF0000}, {3, 2, 11, 0x80C0FF}, {4, 0, 5, 0xFFFFFF},  {4, 1, 1, 0xC0C0FF},
        {4, 7, 35, 0xFFC0FF}, {0, 7, 39, 0x800080}, {3, 0, 4, 0xE0E0E0},  {4, 2, 10, 0xC0E0FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SwatchAt(c.row, c.column).index, c.index);
        EXPECT_EQ(SwatchAt(c.row, c.column).colour, c.colour);
        EXPECT_EQ(SwatchColour(c.index), c.colour);
    }
    // Every index from 0 to 39 is there once.
    std::vector<int> seen(40, 0);
    // kSwatchRows by kSwatchColumns must cover 40 cells for every index to appear once; at()
    // throws on any index outside 0 to 39.
    for (int r = 0; r < kSwatchRows; ++r)
        for (int c = 0; c < kSwatchColumns; ++c)
            ++seen.at(static_cast<size_t>(SwatchAt(r, c).index));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 40);
}

TEST(ThemeEditorSpectrum, RedAtTheTopMiddleBlackLeftWhiteRight)
{
    // Colours are 0xBBGGRR, so 0x0000FF is red; at every height x 0 is black and x 60 white.
    EXPECT_EQ(SpectrumPixel(30, 0), 0x0000FFu); // red
    for (int y : {0, 40, 114}) {
        EXPECT_EQ(SpectrumPixel(0, y), 0x000000u);
        EXPECT_EQ(SpectrumPixel(60, y), 0xFFFFFFu);
    }
    // Down the middle column: yellow, green, blue, then nearly red again at the bottom.
    struct Hue {
        int y;
        int r, g, b;
    } hues[] = {{19, 255, 252, 0}, {38, 4, 255, 0}, {77, 4, 0, 255}, {114, 255, 0, 13}};
    for (const Hue& h : hues) {
        SCOPED_TRACE(h.y);
        const uint32_t c = SpectrumPixel(30, h.y);
        EXPECT_NEAR(static_cast<int>(c & 0xFF), h.r, 3);
        EXPECT_NEAR(static_cast<int>(c >> 8 & 0xFF), h.g, 3);
        EXPECT_NEAR(static_cast<int>(c >> 16 & 0xFF), h.b, 3);
    }
}

} // namespace
