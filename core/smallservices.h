// Small text helpers shared across the program (no window system involved).
#pragma once

#include <string>
#include <string_view>

namespace core {

// True when the text splits into four or more parts at "." (at least three dots); the
// parts themselves are not examined.
bool IsDottedAddress(std::wstring_view text);

// ASCII letters in upper or lower case; other characters unchanged.
std::wstring AsciiUpper(std::wstring_view text);
std::wstring AsciiLower(std::wstring_view text);

} // namespace core
