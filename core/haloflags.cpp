/*
 * Unpacks the two numbers of the flags text into labelled rows. Each entry of the two constant
 * tables names a row and gives the number it reads, the field's lowest bit, its mask and a
 * decoder. Decode cuts the field out and hands it as decimal text to that decoder, which looks the
 * label up in a list indexed by value. DecodeGameFlags walks the game table and then the vehicle
 * table in their written order, and copies the Team Killing row's label aside.
 */
#include "core/haloflags.h"

#include "core/wholenumber.h"

#include <array>
#include <initializer_list>

namespace core {

namespace {

// Texts indexed by value; nullptr marks a value the table does not name.
std::wstring Lookup(std::wstring_view value, std::initializer_list<const wchar_t*> texts)
{
    // A value that is not a 32-bit number, is negative or lies past the list's end has no label.
    auto n = ToInt32(value);
    if (!n || *n < 0 || static_cast<std::size_t>(*n) >= texts.size())
        return {};
    // An initializer_list has no subscript, so its begin pointer is indexed; a nullptr gap reads
    // as empty, like an out-of-range value.
    auto text = texts.begin()[*n];
    return text ? text : L"";
}

std::wstring DecodeSeconds(std::wstring_view value)
{
    return Lookup(value, {L"None", L"5 Seconds", L"10 Seconds", L"15 Seconds"});
}

std::wstring DecodeNoYes(std::wstring_view value) { return Lookup(value, {L"No", L"Yes"}); }

std::wstring DecodeVehicles(std::wstring_view value)
{
    return Lookup(value, {L"Default", nullptr, L"Warthogs", L"Ghosts", L"Scorpions",
                          L"Rocket Warthogs", L"Banshees", L"Gun Turrets", L"Custom"});
}

struct Setting {
    const wchar_t* text;
    int number; // 0: first number, 1: second
    // Position of the field's lowest bit within the chosen number.
    int firstBit;
    // Mask applied after the shift: 1, 3, 7 or 15 for a field of one to four bits.
    long long mask;
    std::wstring (*decode)(std::wstring_view);
};

// Rows come out in this order, which is not bit order: Max. Lives sits in bits 0-1, Max. Health in
// bits 2-4 and Shield in bit 5.
constexpr Setting kGameSettings[] = {
    {L"Max. Lives", 0, 0, 3, DecodeMaxLives},
    {L"Weapon Set", 0, 15, 15, DecodeWeaponSet},
    {L"Team Killing", 0, 25, 3, DecodeTeamKilling},
    {L"Team Killing Penalty", 0, 27, 3, DecodeTeamKillPenalty},
    {L"Max. Respawn Time", 0, 6, 3, DecodeRespawnTime},
    {L"Suicide Penalty", 0, 12, 3, DecodeSuicidePenalty},
    {L"Radar", 0, 22, 3, DecodeRadar},
    {L"Friendly Indicators", 0, 24, 1, DecodeFriendlyIndicators},
    {L"Flag Indicators", 0, 20, 3, DecodeFlagIndicators},
    {L"Max. Health", 0, 2, 7, DecodeMaxHealth},
    {L"Invisibility", 0, 11, 1, DecodeInvisibility},
    {L"Player Equipment", 0, 19, 1, DecodePlayerEquipment},
    {L"Infinite Grenades", 0, 14, 1, DecodeInfiniteGrenades},
    {L"Shield", 0, 5, 1, DecodeShield},
    {L"Max. Respawn Growth", 0, 8, 3, DecodeRespawnGrowth},
    {L"Odd Man Out", 0, 10, 1, DecodeOddManOut},
};

// All three read the second number: respawn from bits 0-2, red from bits 3-6 and blue from bits
// 7-10.
constexpr Setting kVehicleSettings[] = {
    {L"Vehicle Respawn", 1, 0, 7, DecodeVehicleRespawn},
    {L"Red Vehicles", 1, 3, 15, DecodeRedVehicles},
    {L"Blue Vehicles", 1, 7, 15, DecodeBlueVehicles},
};

GameSettingRow Decode(const Setting& setting, const std::array<long long, 2>& numbers)
{
    // The quotient is truncated toward zero, so a negative number's shifted fields differ
    // from its bit fields: -1 gives 3 in bits 0-1 but 0 in bits 2-4.
    long long value = (numbers[setting.number] / (1LL << setting.firstBit)) & setting.mask;
    // Example: a first number of 1 gives Max. Lives 1, "1 Life", and Max. Health (1 / 4) & 7 = 0,
    // "50%".
    return {setting.text, setting.decode(std::to_wstring(value))};
}

} // namespace

std::wstring DecodeMaxLives(std::wstring_view v)
{
    return Lookup(v, {L"Infinite Lives", L"1 Life", L"3 Lives", L"5 Lives"});
}

std::wstring DecodeWeaponSet(std::wstring_view v)
{
    return Lookup(v, {L"Regular Map Weapons", L"Only Pistols", L"Only Rifles", L"Only Plasma Gun",
                      L"Only Sniper Rifle", L"No Sniping", L"Only Rocket Launchers",
                      L"Only Shotguns", L"Short Range Weapons", L"Human Weapons",
                      L"Covenant Weapons", L"Classic Weapons", L"Heavy Weapons"});
}

std::wstring DecodeTeamKilling(std::wstring_view v)
{
    return Lookup(v, {L"Not Allowed", L"Allowed", L"Shield Only", L"Explosives Only"});
}

std::wstring DecodeTeamKillPenalty(std::wstring_view v) { return DecodeSeconds(v); }

std::wstring DecodeRespawnTime(std::wstring_view v)
{
    return Lookup(v, {L"Instantaneous", L"5 Seconds", L"10 Seconds", L"15 Seconds"});
}

std::wstring DecodeSuicidePenalty(std::wstring_view v) { return DecodeSeconds(v); }

std::wstring DecodeRadar(std::wstring_view v)
{
    // Value 2 has no label and reads as empty.
    return Lookup(v, {L"No", L"All", nullptr, L"Team Only"});
}

std::wstring DecodeFriendlyIndicators(std::wstring_view v) { return DecodeNoYes(v); }

std::wstring DecodeFlagIndicators(std::wstring_view v)
{
    // The two-bit field can hold 3, which lies past this list and reads as empty.
    return Lookup(v, {L"Motion Tracker", L"Nav Points", L"None"});
}

std::wstring DecodeMaxHealth(std::wstring_view v)
{
    return Lookup(v, {L"50%", L"100%", L"150%", L"200%", L"300%", L"400%"});
}

std::wstring DecodeInvisibility(std::wstring_view v) { return DecodeNoYes(v); }

std::wstring DecodePlayerEquipment(std::wstring_view v)
{
    return Lookup(v, {L"Custom Equipment", L"Default Equipment"});
}

std::wstring DecodeInfiniteGrenades(std::wstring_view v) { return DecodeNoYes(v); }

// 0 gives "Yes" and 1 gives "No", the reverse of DecodeNoYes.
std::wstring DecodeShield(std::wstring_view v) { return Lookup(v, {L"Yes", L"No"}); }

std::wstring DecodeRespawnGrowth(std::wstring_view v) { return DecodeSeconds(v); }

std::wstring DecodeOddManOut(std::wstring_view v) { return DecodeNoYes(v); }

std::wstring DecodeVehicleRespawn(std::wstring_view v)
{
    return Lookup(v, {L"Never", L"30 Seconds", L"60 Seconds", L"90 Seconds", L"2 Minutes",
                      L"3 Minutes", L"5 Minutes"});
}

std::wstring DecodeRedVehicles(std::wstring_view v) { return DecodeVehicles(v); }

std::wstring DecodeBlueVehicles(std::wstring_view v) { return DecodeVehicles(v); }

std::optional<GameSettings> DecodeGameFlags(std::wstring_view flagsText)
{
    auto comma = flagsText.find(L',');
    if (comma == std::wstring_view::npos)
        return std::nullopt;
    auto second = flagsText.substr(comma + 1);
    // The second part ends at the next comma, so "5,7,9" yields 5 and 7 and the third part is
    // ignored.
    second = second.substr(0, second.find(L','));
    auto n0 = ToInt32(flagsText.substr(0, comma));
    auto n1 = ToInt32(second);
    if (!n0 || !n1)
        return std::nullopt;

    const std::array<long long, 2> numbers{*n0, *n1};
    GameSettings settings;
    for (const auto& setting : kGameSettings) {
        settings.game.push_back(Decode(setting, numbers));
        // The row is matched by decoder address: only the Team Killing row uses DecodeTeamKilling,
        // and the penalty row has its own decoder.
        if (setting.decode == DecodeTeamKilling)
            settings.teamKilling = settings.game.back().value;
    }
    for (const auto& setting : kVehicleSettings)
        settings.vehicles.push_back(Decode(setting, numbers));
    return settings;
}

} // namespace core
