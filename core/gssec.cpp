/*
 * Computes the validate answer. A 256-entry table is shuffled under the key as in an RC4 key
 * schedule, each challenge byte is XORed with a byte drawn from the still-swapping table, and the
 * six results are packed into eight 6-bit characters.
 */
#include "core/gssec.h"

#include <array>
#include <cstdint>
#include <utility>

namespace core {

char GsValFunc(int value)
{
    if (value < 26)
        return static_cast<char>('A' + value);
    if (value < 52)
        return static_cast<char>('a' + value - 26);
    if (value < 62)
        return static_cast<char>('0' + value - 52);
    // Any value above 63 also gives '/'.
    return value == 62 ? '+' : '/';
}

std::string GsSecKey(std::string_view challenge, std::string_view key)
{
    if (challenge.size() < 6 || key.empty())
        return {};

    std::array<std::uint8_t, 256> table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i);

    std::uint8_t a = 0;
    for (int i = 0; i < 256; ++i) {
        // The key repeats: entry i takes key byte i modulo the key's length.
        a = static_cast<std::uint8_t>(a + table[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(table[i], table[a]);
    }

    std::array<std::uint8_t, 6> work;
    a = 0;
    std::uint8_t b = 0;
    for (int i = 0; i < 6; ++i) {
        const auto c = static_cast<std::uint8_t>(challenge[i]);
        // The index steps by the challenge byte plus one, so the challenge decides which entries
        // swap.
        a = static_cast<std::uint8_t>(a + c + 1);
        const std::uint8_t x = table[a];
        b = static_cast<std::uint8_t>(b + x);
        const std::uint8_t y = table[b];
        table[a] = y;
        table[b] = x;
        work[i] = static_cast<std::uint8_t>(c ^ table[static_cast<std::uint8_t>(x + y)]);
    }

    std::string answer;
    // Each group of three bytes (24 bits) gives four characters; three 0xFF bytes give "////".
    for (int group = 0; group < 6; group += 3) {
        const int p = work[group], q = work[group + 1], r = work[group + 2];
        answer += GsValFunc(p >> 2);
        answer += GsValFunc(((p & 3) << 4) + (q >> 4));
        answer += GsValFunc(((q & 15) << 2) + (r >> 6));
        answer += GsValFunc(r & 63);
    }
    return answer;
}

} // namespace core
