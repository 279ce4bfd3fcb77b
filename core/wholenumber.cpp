/*
 * Reads decimal text as whole numbers. Both functions trim spaces and tabs and accept one leading
 * sign. ToWholeNumber also rounds a fraction half to even and checks the range, while IsNumber
 * checks only the shape and has no size limit.
 */
#include "core/wholenumber.h"

namespace core {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring_view TrimBlanks(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsNumber(std::wstring_view text)
{
    text = TrimBlanks(text);
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-'))
        text.remove_prefix(1);
    std::size_t digits = 0, dots = 0;
    // The text needs at most one dot, anywhere, and at least one digit: "1.2.3" and "." fail,
    // while ".5" and "5." pass.
    for (const wchar_t c : text) {
        if (IsDigit(c))
            ++digits;
        else if (c != L'.' || ++dots > 1)
            return false;
    }
    return digits > 0;
}

std::optional<long long> ToWholeNumber(std::wstring_view text, long long low, long long high)
{
    text = TrimBlanks(text);

    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }

    long long whole = 0;
    std::size_t i = 0, digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        // The check comes before multiplying, so whole never passes 10^18 + 9 and cannot overflow
        // long long; longer digit runs give nothing.
        if (whole > 100000000000000000LL)
            return std::nullopt; // far outside any range we read
        whole = whole * 10 + (text[i] - L'0');
    }

    // Rounding of the fraction: compare it with one half.
    int vsHalf = -1; // -1 below, 0 exactly, 1 above
    if (i < text.size() && text[i] == L'.') {
        ++i;
        std::size_t first = i;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            if (i == first)
                vsHalf = text[i] > L'5' ? 1 : text[i] == L'5' ? 0 : -2;
            else if (vsHalf == 0 && text[i] != L'0')
                vsHalf = 1;
        }
    }
    // Fraction digits count too, so ".5" reads as 0; any leftover character fails.
    if (i != text.size() || digits == 0)
        return std::nullopt;
    // A half goes to the even neighbour before the sign is applied: "2.5"→2, "3.5"→4, "2.51"→3,
    // "-2.5"→-2.
    if (vsHalf > 0 || (vsHalf == 0 && whole % 2 == 1))
        ++whole;

    long long value = negative ? -whole : whole;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace core
