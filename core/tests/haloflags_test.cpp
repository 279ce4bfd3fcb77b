/*
 * Checks two decoders. The first turns a pair of comma-separated whole numbers into named game and
 * vehicle setting rows. The second reads decimal text as a whole number within a range. The flag
 * tests set one field at a time at its bit position and read back that row's text. Text that does
 * not decode gives no settings at all, while a field value with no name gives an empty row text.
 * The number tests pair ToWholeNumber with IsNumber, which accepts numbers of any size.
 */
#include "core/haloflags.h"
#include "core/wholenumber.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Finds a row by its exact text. A missing row is reported as a failure here, because the empty
// value returned would otherwise pass every case that expects an empty text.
std::wstring ValueOf(const std::vector<GameSettingRow>& rows, std::wstring_view text)
{
    for (const auto& row : rows)
        if (row.text == text)
            return row.value;
    ADD_FAILURE() << "no row " << std::wstring(text);
    return {};
}

} // namespace

TEST(GameFlags, SixSeventyTable)
{
    // Traced for the first field: 6 is binary 110, so bits 0-1 hold 2, which names "3 Lives".
    // Value 1 names "1 Life" and value 3 names "5 Lives".
    auto settings = DecodeGameFlags(L"6,70");
    ASSERT_TRUE(settings);
    const std::vector<GameSettingRow> game{
        {L"Max. Lives", L"3 Lives"},          {L"Weapon Set", L"Regular Map Weapons"},
        {L"Team Killing", L"Not Allowed"},    {L"Team Killing Penalty", L"None"},
        {L"Max. Respawn Time", L"Instantaneous"}, {L"Suicide Penalty", L"None"},
        {L"Radar", L"No"},                    {L"Friendly Indicators", L"No"},
        {L"Flag Indicators", L"Motion Tracker"}, {L"Max. Health", L"100%"},
        {L"Invisibility", L"No"},             {L"Player Equipment", L"Custom Equipment"},
        {L"Infinite Grenades", L"No"},        {L"Shield", L"Yes"},
        {L"Max. Respawn Growth", L"None"},    {L"Odd Man Out", L"No"}};
    const std::vector<GameSettingRow> vehicles{{L"Vehicle Respawn", L"5 Minutes"},
                                               {L"Red Vehicles", L"Custom"},
                                               {L"Blue Vehicles", L"Default"}};
    EXPECT_EQ(settings->game, game);
    EXPECT_EQ(settings->vehicles, vehicles);
    // The team-killing text is also given apart from the rows, and it must agree with its row.
    EXPECT_EQ(settings->teamKilling, L"Not Allowed");
}

TEST(GameFlags, FieldsAndNegativeNumbers)
{
    struct Case {
        const wchar_t* flags;
        const wchar_t* row;
        const wchar_t* value;
    };
    // Each number puts one field at a chosen value: 100663296 is 2^25 + 2^26, and 393216 is 12
    // shifted left by 15. A field value with no name reads as an empty text and does not fail the
    // whole decode. Blanks around the numbers are allowed, a fraction rounds half to even, and a
    // third number is ignored.
    const Case cases[] = {
        {L"100663296,0", L"Team Killing", L"Explosives Only"}, // bits 25 and 26
        {L"8388608,0", L"Radar", L""},                          // 2 in bits 22-23
        {L"12582912,0", L"Radar", L"Team Only"},
        {L"0,8", L"Red Vehicles", L""},                         // vehicle value 1
        {L"0,256", L"Blue Vehicles", L"Warthogs"},              // 2 in bits 7-10
        {L"491520,0", L"Weapon Set", L""},                      // 15 in bits 15-18
        {L"393216,0", L"Weapon Set", L"Heavy Weapons"},          // 12
        {L"32,0", L"Shield", L"No"},
        {L"3145728,0", L"Flag Indicators", L""},
        // The quotient is truncated toward zero: -1 keeps 3 in bits 0-1 but 0 above.
        {L"-1,0", L"Max. Lives", L"5 Lives"},
        {L"-1,0", L"Max. Health", L"50%"},
        {L"-1,0", L"Shield", L"Yes"},
        {L"-1,0", L"Vehicle Respawn", L"Never"},
        {L"-64,0", L"Max. Respawn Time", L"15 Seconds"}, // -64 / 64 = -1, And 3
        {L" 6 , 70 ", L"Max. Lives", L"3 Lives"},
        {L"6.5,70", L"Max. Lives", L"3 Lives"},           // half to even: 6
        {L"6,70,99", L"Vehicle Respawn", L"5 Minutes"},
    };
    // The vehicle rows are appended to the game rows so that one lookup serves either kind.
    for (const auto& c : cases) {
        auto settings = DecodeGameFlags(c.flags);
        ASSERT_TRUE(settings) << c.flags;
        auto rows = settings->game;
        rows.insert(rows.end(), settings->vehicles.begin(), settings->vehicles.end());
        EXPECT_EQ(ValueOf(rows, c.row), c.value) << c.flags << L" " << c.row;
    }
    // With bits 25 and 26 both set, the separate team-killing field gives the same text as its
    // row.
    EXPECT_EQ(DecodeGameFlags(L"100663296,0")->teamKilling, L"Explosives Only");
}

TEST(GameFlags, MalformedTextDoesNotDecode)
{
    // Each text lacks one of the two numbers, uses another separator or a hex form, or holds a
    // non-decimal character. 2147483648 is one past the signed 32-bit maximum; the check that
    // follows shows both ends of that range decode.
    for (auto flags : {L"", L"6", L",", L"6,", L",70", L"x,70", L"6,y", L"2147483648,0",
                       L"6;70", L"0x10,1"})
        EXPECT_FALSE(DecodeGameFlags(flags)) << flags;
    EXPECT_TRUE(DecodeGameFlags(L"-2147483648,2147483647"));
}

// Each single-field decoder takes the field's value as text. Values past the last named one,
// negative values and non-numbers all give an empty text.
TEST(GameFlags, DecodersNameOnlyTheirValues)
{
    EXPECT_EQ(DecodeMaxLives(L"1"), L"1 Life");
    EXPECT_EQ(DecodeMaxLives(L"4"), L"");
    EXPECT_EQ(DecodeMaxLives(L"-1"), L"");
    EXPECT_EQ(DecodeMaxLives(L"x"), L"");
    EXPECT_EQ(DecodeWeaponSet(L"5"), L"No Sniping");
    EXPECT_EQ(DecodeTeamKillPenalty(L"2"), L"10 Seconds");
    EXPECT_EQ(DecodeSuicidePenalty(L"3"), L"15 Seconds");
    EXPECT_EQ(DecodeRespawnGrowth(L"1"), L"5 Seconds");
    EXPECT_EQ(DecodeFlagIndicators(L"1"), L"Nav Points");
    EXPECT_EQ(DecodeMaxHealth(L"5"), L"400%");
    EXPECT_EQ(DecodeMaxHealth(L"6"), L"");
    EXPECT_EQ(DecodePlayerEquipment(L"1"), L"Default Equipment");
    EXPECT_EQ(DecodeInvisibility(L"1"), L"Yes");
    EXPECT_EQ(DecodeInfiniteGrenades(L"1"), L"Yes");
    EXPECT_EQ(DecodeOddManOut(L"1"), L"Yes");
    EXPECT_EQ(DecodeFriendlyIndicators(L"1"), L"Yes");
    EXPECT_EQ(DecodeVehicleRespawn(L"4"), L"2 Minutes");
    EXPECT_EQ(DecodeVehicleRespawn(L"7"), L"");
    EXPECT_EQ(DecodeRedVehicles(L"7"), L"Gun Turrets");
    EXPECT_EQ(DecodeBlueVehicles(L"9"), L"");
}

TEST(WholeNumber, ReadsDecimalTextRoundingHalvesToEven)
{
    struct Case {
        const wchar_t* text;
        std::optional<long long> value;
    };
    // The range here is -32768 to 32767. Halves round to even (2.5 gives 2, 3.5 gives 4, -2.5
    // gives -2), and 2.51 rounds up to 3. A bare point, an exponent, a comma, a doubled sign and a
    // hex prefix are all refused.
    const Case cases[] = {
        {L"12", 12},     {L" -7 ", -7},    {L"+3", 3},       {L"2.5", 2},   {L"3.5", 4},
        {L"2.51", 3},    {L"-2.5", -2},    {L".5", 0},       {L"1.", 1},    {L"32767", 32767},
        {L"32768", {}},  {L"-32768", -32768}, {L"", {}},     {L" ", {}},    {L"1e3", {}},
        {L"1,5", {}},    {L"--1", {}},     {L".", {}},       {L"0x1", {}},  {L"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        auto n = ToWholeNumber(c.text, -32768, 32767);
        EXPECT_EQ(n, c.value) << c.text;
        // Whatever is read in range is a number; a number is such text of any size.
        if (n) {
            EXPECT_TRUE(IsNumber(c.text)) << c.text;
        }
    }
    // IsNumber has no range, so out-of-range values such as 65536 and a twenty-digit number still
    // pass it.
    for (const wchar_t* text : {L"99999999999999999999", L" -32768.5 ", L"65536"})
        EXPECT_TRUE(IsNumber(text)) << text;
    // Trailing letters, a second point and the forms refused above are not numbers.
    for (const wchar_t* text : {L"", L" ", L".", L"1e3", L"1,5", L"--1", L"0x1", L"1.2.3", L"12a"})
        EXPECT_FALSE(IsNumber(text)) << text;
}
