/*
 * Converts between Windows-1252 bytes and wide characters through one 32-entry table covering
 * bytes 128 to 159, while every other byte keeps its own value. Decoding looks each byte up
 * directly, and encoding reverses the table by a linear search.
 */
#include "maps/cp1252.h"

namespace maps {

namespace {
// Bytes 128 to 159; the rest of the upper half equals Unicode.
constexpr wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

wchar_t Cp1252ToUnicode(unsigned char byte)
{
    // Only this range differs from Latin-1. Byte 130 reads kHighControls[2], while bytes 65 and
    // 233 come back unchanged.
    if (byte >= 128 && byte < 160)
        return kHighControls[byte - 128];
    return static_cast<wchar_t>(byte);
}

std::wstring DecodeCp1252(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    // The cast to unsigned char keeps bytes above 127 from turning negative where char is signed.
    for (char c : bytes)
        text.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::string EncodeCp1252(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        if (code < 128 || (code >= 160 && code < 256)) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        char mapped = '?';
        // A character found at index i becomes byte 128 + i, and one not in the table stays '?'.
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] == c) {
                mapped = static_cast<char>(128 + i);
                break;
            }
        }
        bytes.push_back(mapped);
    }
    return bytes;
}

} // namespace maps
