// Whole numbers read from text the way the query replies and the settings boxes are read.
#pragma once

#include <optional>
#include <string_view>

namespace core {

// Decimal text with optional blanks around it and an optional sign; a fraction is taken to
// the nearest whole number, a half to the even neighbour. Anything else, empty text or a
// value outside [low, high] gives nothing.
std::optional<long long> ToWholeNumber(std::wstring_view text, long long low, long long high);

// Text that ToWholeNumber would read as a number if it were in range, of any size.
bool IsNumber(std::wstring_view text);

inline std::optional<int> ToInt16(std::wstring_view text)
{
    auto n = ToWholeNumber(text, -32768, 32767);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

inline std::optional<long> ToInt32(std::wstring_view text)
{
    auto n = ToWholeNumber(text, -2147483648LL, 2147483647LL);
    return n ? std::optional<long>(static_cast<long>(*n)) : std::nullopt;
}

} // namespace core
