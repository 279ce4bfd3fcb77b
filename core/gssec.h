// The master service's validate answer: the client proves it knows the game's key by
// encoding the six-character challenge with it (an RC4 key schedule, then a Base64-style
// packing into eight characters).
#pragma once

#include <string>
#include <string_view>

namespace core {

// Game name and key under which the master service lists our servers. The key is the
// public identifier the service issued for "halom"; the lab's fake master checks with it.
inline constexpr std::string_view kGameName = "halom";
inline constexpr std::string_view kGameKey = "e4Rd9J";

// One answer character for a 6-bit value (0..63): A-Z, a-z, 0-9, '+', '/'.
char GsValFunc(int value);

// The eight-character answer for `challenge` (only its first six bytes count) and `key`
// (six bytes). A challenge shorter than six bytes has no answer: the result is empty.
std::string GsSecKey(std::string_view challenge, std::string_view key);

} // namespace core
