// A text or background colour as red, green, blue.
#pragma once

namespace core {

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

} // namespace core
