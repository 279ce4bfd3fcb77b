/*
 * Converts error texts between wide strings and UTF-8. Utf8 encodes and joins UTF-16 surrogate
 * pairs when wchar_t is 16 bits. FromUtf8 decodes one sequence at a time through FirstUtf8Sequence
 * and AppendCodePoint. Malformed input in either direction becomes U+FFFD instead of failing.
 * Error passes its UTF-8 text to runtime_error for what() and keeps the wide text as its
 * description.
 */
#include "base/error.h"

namespace base {

std::string Utf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // The mask undoes sign extension. A high surrogate followed by a low one is merged:
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c &= 0xFFFF;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        // A lone surrogate, or a value past U+10FFFF from a 32-bit wchar_t, is written as U+FFFD,
        // the bytes EF BF BD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example, U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void AppendCodePoint(std::wstring& text, char32_t point)
{
    if constexpr (sizeof(wchar_t) == 2) {
        // A 16-bit wchar_t needs a pair here: 0x1F600 - 0x10000 = 0xF600, which gives D83D and
        // DE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (point >> 10));
            text += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
            return;
        }
    }
    text += static_cast<wchar_t>(point);
}

Utf8Sequence FirstUtf8Sequence(std::string_view bytes)
{
    // bytes[0] is read unchecked, so the view must not be empty; FromUtf8 calls this only while
    // bytes remain.
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    char32_t point = lead, smallest = 0;
    if (lead < 0x80)
        return {point, 1};
    if ((lead & 0xE0) == 0xC0)
        length = 2, point = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, point = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, point = lead & 0x07, smallest = 0x10000;
    else
        return {std::nullopt, 1};
    // A truncated sequence or a bad continuation byte uses up only the lead byte, so decoding
    // resumes at the next byte.
    if (length > bytes.size())
        return {std::nullopt, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80)
            return {std::nullopt, 1};
        point = point << 6 | (next & 0x3F);
    }
    // Overlong forms such as C0 80 for U+0000, surrogates and values past U+10FFFF are rejected
    // but use up the whole sequence.
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {std::nullopt, length};
    return {point, length};
}

std::wstring FromUtf8(std::string_view bytes)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::wstring out;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Sequence sequence = FirstUtf8Sequence(bytes.substr(i));
        AppendCodePoint(out, sequence.point.value_or(kReplacement));
        // Each step advances by at least one byte, so the loop always ends.
        i += sequence.length;
    }
    return out;
}

Error::Error(Fault fault, const std::wstring& description, long code)
    : std::runtime_error(Utf8(description)), fault_(fault), code_(code), description_(description)
{
}

} // namespace base
