/*
 * Tests the stored-settings layer: keyed reads and writes on a PropertyBag, the default-aware
 * write, conversions between value kinds, the window layout text form in both directions, its
 * error messages, colour text and picture values. Each test builds its inputs in place and checks
 * results through the public reads, so the tests also show the exact text and numbers the parser
 * accepts.
 */
#include "platform/controls/properties.h"

#include <gtest/gtest.h>

using namespace controls;

// The third write differs from the first only in case, so it replaces the value in place: the bag
// keeps two items, and the first key keeps its original spelling "Caption".
TEST(ControlsPropertyBag, KeysIgnoreCaseAndKeepWriteOrder)
{
    PropertyBag bag;
    bag.write(L"Caption", L"Join");
    bag.write(L"cBhover", Colour{0x400000});
    bag.write(L"CAPTION", L"Leave"); // replaces in place
    ASSERT_EQ(bag.items().size(), 2u);
    EXPECT_EQ(bag.items()[0].first, L"Caption");
    EXPECT_EQ(bag.readText(L"caption", L""), L"Leave");
    EXPECT_EQ(bag.readColour(L"cBHover", 0), 0x400000u);
}

TEST(ControlsPropertyBag, DefaultsAreNotWrittenAndReadBack)
{
    PropertyBag bag;
    // The value equals the default, so nothing is stored, and a read with the same default gives
    // that value back.
    bag.write(L"CapAlign", int32_t{2}, int32_t{2});
    bag.write(L"Focus", true, true);
    bag.write(L"Mode", int32_t{0}); // no default: always written
    EXPECT_FALSE(bag.has(L"CapAlign"));
    EXPECT_FALSE(bag.has(L"Focus"));
    EXPECT_TRUE(bag.has(L"Mode"));
    EXPECT_EQ(bag.readLong(L"CapAlign", 2), 2);
    EXPECT_TRUE(bag.readBool(L"Focus", true));

    // Writing the default over a stored value removes it.
    bag.write(L"BackStyle", int32_t{3}, int32_t{0});
    EXPECT_TRUE(bag.has(L"BackStyle"));
    // Writing the default over the stored 3 removes the key, and has() finds neither spelling
    // afterwards.
    bag.write(L"BackStyle", int32_t{0}, int32_t{0});
    EXPECT_FALSE(bag.has(L"backstyle"));
}

// "-2147483633" taken as 32 bits is 4294967296 - 2147483633 = 2147483663, which is 0x8000000F.
// "junk" converts to neither a number nor a boolean, so both reads fall back to their defaults.
// The text "1" is no font, so the Arial default comes back.
TEST(ControlsPropertyBag, ReadsConvertBetweenKinds)
{
    PropertyBag bag;
    bag.write(L"a", L"1");
    bag.write(L"b", L"0");
    bag.write(L"c", true);
    bag.write(L"d", L"&H80000012");
    bag.write(L"e", L"-2147483633"); // a colour stored as a signed decimal
    bag.write(L"f", L"junk");
    bag.write(L"g", FontDesc{L"Tahoma", 9});
    EXPECT_TRUE(bag.readBool(L"a", false));
    EXPECT_FALSE(bag.readBool(L"b", true));
    EXPECT_EQ(bag.readLong(L"c", 0), -1);
    EXPECT_EQ(bag.readColour(L"d", 0), 0x80000012u);
    EXPECT_EQ(bag.readColour(L"e", 0), 0x8000000Fu);
    EXPECT_EQ(bag.readLong(L"f", 7), 7);
    EXPECT_TRUE(bag.readBool(L"f", true));
    EXPECT_EQ(bag.readFont(L"g", {}).name, L"Tahoma");
    EXPECT_EQ(bag.readFont(L"a", FontDesc{L"Arial", 10}).name, L"Arial");
    EXPECT_EQ(bag.readText(L"missing", L"x"), L"x");
}

// The caption holds literal quote characters, which the text form must double and undouble. "Odd"
// has a space in its name and weight 600, which is not bold (below 700), so the weight has to
// survive on its own. The picture bytes include 0x00 and 0xFF.
TEST(ControlsLayout, TextFormRoundTrip)
{
    FormLayout layout;
    auto& b = layout.add(L"cmdMenu", 3, L"rbButtons_H");
    b.props.write(L"Caption", L"Say \"hi\"||now");
    b.props.write(L"Mode", int32_t{2});
    b.props.write(L"Value", false);
    b.props.write(L"cBack", Colour{0x400000});
    b.props.write(L"Font", FontDesc{L"Tahoma", 8.25, 700, true, false, true, 1});
    b.props.write(L"Odd", FontDesc{L"X Y", 12, 600});
    b.props.write(L"Picture", Picture{{0x42, 0x4D, 0x00, 0xFF}});
    layout.add(L"cmdColors").props.write(L"CapAlign", int32_t{-1});

    const std::wstring text = FormatLayout(layout);
    FormLayout back;
    std::wstring error;
    ASSERT_TRUE(ParseLayout(text, back, &error)) << error;
    ASSERT_EQ(back.controls().size(), 2u);
    EXPECT_EQ(back.controls()[0].name, L"cmdMenu");
    EXPECT_EQ(back.controls()[0].index, 3);
    EXPECT_EQ(back.controls()[0].type, L"rbButtons_H");
    EXPECT_EQ(back.controls()[0].props, layout.controls()[0].props); // the second add may have moved b
    ASSERT_NE(back.find(L"CMDCOLORS"), nullptr);
    EXPECT_EQ(back.find(L"cmdColors")->props.readLong(L"CapAlign", 2), -1);
    // Name and index must both match; only element 3 was added.
    EXPECT_EQ(back.find(L"cmdMenu", 4), nullptr);
}

// The text covers a comment line, blank lines, indented keys, a key with no spaces around "=", a
// colour with a trailing "&", and a font given only the "bold" flag, which must read back with a
// weight of at least 700. A section with no keys yields an empty bag.
TEST(ControlsLayout, ParsesHandWrittenText)
{
    const wchar_t* text = LR"(
# main window buttons
[cmdMenu(0) rbButtons_H]
  Caption = "&Refresh"
  BackStyle=3
  cFore = &HFFFFFF&
  Font = font("Tahoma", 8, bold)
[cmdColors]
)";
    FormLayout layout;
    ASSERT_TRUE(ParseLayout(text, layout));
    const auto* c = layout.find(L"cmdMenu", 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->props.readText(L"caption", L""), L"&Refresh");
    EXPECT_EQ(c->props.readLong(L"BackStyle", 0), 3);
    EXPECT_EQ(c->props.readColour(L"cFore", 0), 0xFFFFFFu);
    EXPECT_TRUE(c->props.readFont(L"Font", {}).bold());
    EXPECT_TRUE(layout.find(L"cmdColors")->props.empty());
}

// Line numbers count from 1, and value errors name the key. The rejected inputs are trailing junk
// after digits, a number beyond 32 bits, an unknown font flag, an index that is not a number, and
// a section with no closing bracket.
TEST(ControlsLayout, RejectsMalformedLines)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    } cases[] = {
        {L"Caption = \"x\"", L"line 1: value outside a control"},
        {L"[a]\nCaption \"x\"", L"line 2: expected key = value"},
        {L"[a]\nCaption = \"x", L"line 2: bad value for Caption"},
        {L"[a]\nMode = 12abc", L"line 2: bad value for Mode"},
        {L"[a(x)]", L"line 1: bad index"},
        {L"[a\n", L"line 1: section without ]"},
        {L"[a]\nFont = font(\"T\", 8, heavy)", L"line 2: bad value for Font"},
        {L"[a]\nMode = 99999999999", L"line 2: bad value for Mode"},
    };
    for (const auto& c : cases) {
        FormLayout layout;
        std::wstring error;
        EXPECT_FALSE(ParseLayout(c.text, layout, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Lowercase "&h" and a trailing "&" are accepted. Decimal -1 wraps to all bits set. "&H" alone
// fails, as do nine hex digits, which exceed 32 bits. Formatting writes uppercase hex with no
// trailing "&".
TEST(ControlsColourText, ParseAndFormat)
{
    EXPECT_EQ(ParseColourText(L"&H400000"), 0x400000u);
    EXPECT_EQ(ParseColourText(L"&h80000008&"), 0x80000008u);
    EXPECT_EQ(ParseColourText(L"16777215"), 0xFFFFFFu);
    EXPECT_EQ(ParseColourText(L"-1"), 0xFFFFFFFFu);
    EXPECT_FALSE(ParseColourText(L"&H"));
    EXPECT_FALSE(ParseColourText(L"&H123456789"));
    EXPECT_FALSE(ParseColourText(L"blue"));
    EXPECT_EQ(FormatColourText(0x80000012u), L"&H80000012");
}

// Hex digits may be lowercase, and empty quotes give an empty picture. An odd digit count, non-hex
// digits, a missing quote and a missing closing parenthesis are all rejected. Only a stored
// Picture reads as a picture, and a picture does not read as a number.
TEST(ControlsPicture, OnlyWellFormedPicturesReadAsPictures)
{
    EXPECT_EQ(ParseValue(L"picture(\"424d00ff\")")->asPicture(), (Picture{{0x42, 0x4D, 0x00, 0xFF}}));
    EXPECT_EQ(ParseValue(L"picture(\"\")")->asPicture(), Picture{});
    for (const wchar_t* bad : {L"picture(\"4\")", L"picture(\"zz\")", L"picture(424D)", L"picture(\"42\""})
        EXPECT_FALSE(ParseValue(bad).has_value()) << bad;
    // A number (such as an older layout's 0) or a text is no picture.
    EXPECT_FALSE(PropValue(int32_t{0}).asPicture().has_value());
    EXPECT_FALSE(PropValue(L"424D").asPicture().has_value());
    EXPECT_FALSE(PropValue(Picture{{1}}).asLong().has_value());
}
