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
inline wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Every occurrence of `what` (not empty), left to right, replaced by `with` in one pass; what
// is put in is not looked at again.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view with);

} // namespace core
