// The game settings packed into a server's "player_flags" value: two decimal numbers
// joined by "," (only the first two parts count), unpacked into 16 game settings and 3
// vehicle settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The decoders: a setting's value as decimal text in, its text out (empty for a value the
// table does not name).
std::wstring DecodeMaxLives(std::wstring_view value);
std::wstring DecodeWeaponSet(std::wstring_view value);
std::wstring DecodeTeamKilling(std::wstring_view value);
std::wstring DecodeTeamKillPenalty(std::wstring_view value);
std::wstring DecodeRespawnTime(std::wstring_view value);
std::wstring DecodeSuicidePenalty(std::wstring_view value);
std::wstring DecodeRadar(std::wstring_view value);
std::wstring DecodeFriendlyIndicators(std::wstring_view value);
std::wstring DecodeFlagIndicators(std::wstring_view value);
std::wstring DecodeMaxHealth(std::wstring_view value);
std::wstring DecodeInvisibility(std::wstring_view value);
std::wstring DecodePlayerEquipment(std::wstring_view value);
std::wstring DecodeInfiniteGrenades(std::wstring_view value);
std::wstring DecodeShield(std::wstring_view value);
std::wstring DecodeRespawnGrowth(std::wstring_view value);
std::wstring DecodeOddManOut(std::wstring_view value);
std::wstring DecodeVehicleRespawn(std::wstring_view value);
std::wstring DecodeRedVehicles(std::wstring_view value);
std::wstring DecodeBlueVehicles(std::wstring_view value);

// One row of the game-settings or vehicle-settings list: row text and decoded value.
struct GameSettingRow {
    std::wstring text;
    std::wstring value;
    bool operator==(const GameSettingRow&) const = default;
};

struct GameSettings {
    std::vector<GameSettingRow> game;     // 16 rows, in display order
    std::vector<GameSettingRow> vehicles; // 3 rows
    std::wstring teamKilling;             // also shown beside "Team Killing:"
};

// Nothing for empty text, text without ",", or a first or second part that is not a
// 32-bit whole number.
std::optional<GameSettings> DecodeGameFlags(std::wstring_view flagsText);

} // namespace core
